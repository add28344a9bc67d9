/*
 * Makes targets from templates and tracks the one that occupies each point. InstantiateTarget lets
 * the derived class create and configure its kind, applies the health settings, then subscribes to
 * the target's two end events. Either event clears the reference, which makes the point available
 * again.
 */
#include "range/targets/SpawnPoint.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs::GamePlay {

// Leaves the old target's events before joining the new one's, so a replaced target can no longer
// free this point. Passing null just releases it.
void SpawnPoint::SetTarget(GamePlay::Target* target) {
  if (GamePlay::Target* old = _targetz.Get()) {
    old->WakedDown.Remove(this, &SpawnPoint::OnTargetGone);
    old->ShootedDown.Remove(this, &SpawnPoint::OnTargetGone);
  }
  _targetz = target;
  if (target) {
    target->WakedDown.Add(this, &SpawnPoint::OnTargetGone);
    target->ShootedDown.Add(this, &SpawnPoint::OnTargetGone);
  }
}

void SpawnPoint::OnTargetGone(GamePlay::Target* target) {
  // This runs inside the target's own event call, and SetTarget removes the listeners during it,
  // so the event must allow removal while it is being invoked.
  if (target == _targetz.Get()) SetTarget(nullptr);
}

GamePlay::Target* SpawnPoint::InstantiateTarget() {
  GamePlay::Target* made = CreateTarget();
  if (!made) return nullptr;
  // Target::Start reads both values to set the starting health and request a bar, so they have to
  // be in place before it runs.
  made->SetHaveHealth(HaveHealth());
  made->SetMaxHealth(Health());
  SetTarget(made);
  return made;
}

template <class T>
T* SpawnPoint::Spawn(const std::string& templateName, Vector3 position, Quaternion rotation) {
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(templateName) : nullptr;
  if (!tmpl) {
    Debug::LogError("Spawn point '" + name() + "': the target template '" + templateName + "' does not exist");
    return nullptr;
  }
  SceneObject& copy = Instantiate(*tmpl, position, rotation);
  T* target = copy.GetComponent<T>();
  if (!target) {
    Debug::LogError("Spawn point '" + name() + "': the template '" + templateName + "' has no " + T::StaticTypeName());
    // The copy without the wanted component is removed, and the null target is returned below.
    Destroy(&copy);
  }
  return target;
}

GamePlay::Target* MoveTargetSpawnnerPoint::CreateTarget() {
  // A missing end falls back to the point's own transform; with both missing, the track starts and
  // ends at the same place.
  Transform* start = _startPoint ? _startPoint.Get() : &transform();
  Transform* end = _endPoint ? _endPoint.Get() : &transform();
  auto* target = Spawn<MoveTarget>(_moveTarget, start->position(), start->rotation());
  if (!target) return nullptr;
  target->StartPoint = start->position();
  target->EndPoint = end->position();
  target->SetSpeed(Speed);
  return target;
}

GamePlay::Target* TimeOutTargetSpawnnerPoint::CreateTarget() {
  auto* target = Spawn<TimeoutTarget>(_targetTemplate, transform().position(), transform().rotation());
  if (target) target->SetTimeOut(TimeOut);
  return target;
}

// SpawnPoint has no registration of its own, so each concrete kind lists the inherited _haveHealth
// itself. The health amount is not a registered field and comes through SetHealth.
FS_REGISTER_COMPONENT(MoveTargetSpawnnerPoint) {
  type.Field("_haveHealth", &MoveTargetSpawnnerPoint::_haveHealth)
      .Field("_moveTarget", &MoveTargetSpawnnerPoint::_moveTarget)
      .Field("_startPoint", &MoveTargetSpawnnerPoint::_startPoint)
      .Field("_endPoint", &MoveTargetSpawnnerPoint::_endPoint)
      .Field("Speed", &MoveTargetSpawnnerPoint::Speed);
}
FS_REGISTER_COMPONENT(TimeOutTargetSpawnnerPoint) {
  type.Field("_haveHealth", &TimeOutTargetSpawnnerPoint::_haveHealth)
      .Field("_targetTemplate", &TimeOutTargetSpawnnerPoint::_targetTemplate)
      .Field("TimeOut", &TimeOutTargetSpawnnerPoint::TimeOut);
}

}  // namespace fs::GamePlay
