#include "range/targets/TargetKinds.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace fs::GamePlay {

void TimeoutTarget::Update() {
  UpdateHealthBar();
  if (CurrentState() != State::WakeUp || Animating()) return;
  _timeOut -= Time::deltaTime();
  if (_timeOut <= 0) WakeDown();
}

// A target that cannot move (no speed) goes down rather than standing in its lane for ever.
void MoveTarget::Update() {
  if (CurrentState() != State::WakeUp || Animating()) return;
  if (_speed <= 0) return WakeDown();
  Transform& t = transform();
  t.SetPosition(Vector3::MoveTowards(t.position(), EndPoint, _speed * Time::deltaTime()));
  if ((t.position() - EndPoint).sqrMagnitude() < 0.1f) WakeDown();
}

namespace {
// Data and animation events reach a target through its most derived registered type.
template <class T>
void DescribeTarget(TypeBuilder<T>& type) {
  type.Field("_anim", &T::_anim)
      .Field("_health", &T::_health)
      .Field("_haveHealth", &T::_haveHealth)
      .Field("partsToDisableFaster", &T::partsToDisableFaster);
  type.Operation("WakeUp", &T::WakeUp)
      .Operation("WakeDown", &T::WakeDown)
      .Operation("OnCompleteWakeUpAnim", &T::OnCompleteWakeUpAnim)
      .Operation("OnCompleteWakeDownAnim", &T::OnCompleteWakeDownAnim)
      .Operation("OnCompleteShootAnim", &T::OnCompleteShootAnim);
}
}  // namespace

FS_REGISTER_COMPONENT(Target) { DescribeTarget(type); }
FS_REGISTER_COMPONENT(TimeoutTarget) {
  DescribeTarget(type);
  type.Field("_timeOut", &TimeoutTarget::_timeOut);
}
FS_REGISTER_COMPONENT(MoveTarget) {
  DescribeTarget(type);
  type.Field("_speed", &MoveTarget::_speed).Field("StartPoint", &MoveTarget::StartPoint).Field("EndPoint", &MoveTarget::EndPoint);
}

}  // namespace fs::GamePlay
