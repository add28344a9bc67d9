/*
 * Places a copy of a template at each usable impact and queues a reference to it, newest at the
 * back, so trimming from the front removes the oldest. References to destroyed holes turn empty
 * and are purged before counting. Two small timed components remove or switch off their own
 * object.
 */
#include "range/targets/BulletHoles.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs::GamePlay {

void BulletHoleDamagable::Damage(Transform& parent, const DamageData& damage) {
  // A squared length under 1e-12, that is a normal shorter than 1e-6, gives no direction to face.
  if (!damage.DamagePoint || !damage.Normal || damage.Normal->sqrMagnitude() < 1e-12f) return;
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(_holeEffect) : nullptr;
  if (!tmpl) {
    Debug::LogError("The bullet hole template '" + _holeEffect + "' does not exist");
    return;
  }
  Vector3 normal = damage.Normal->normalized();
  SceneObject& hole = Instantiate(*tmpl, *damage.DamagePoint + normal * 0.02f, Quaternion::LookRotation(normal),
                                  parent.parent());
  if (!hole.activeSelf()) hole.SetActive(true);
  _holes.emplace_back(hole);
  // Called for its purge: holes already gone must not count towards the limit.
  HoleCount();
  // Clamping to 0 ends the loop on an empty queue when the limit is negative.
  while (static_cast<int>(_holes.size()) > std::max(0, _maxHoles)) {
    if (SceneObject* oldest = _holes.front().Get()) Destroy(oldest);
    _holes.pop_front();
  }
}

int BulletHoleDamagable::HoleCount() {
  std::erase_if(_holes, [](const Ref<SceneObject>& h) { return !h; });
  return static_cast<int>(_holes.size());
}

void Effect::Start() { Destroy(&sceneObject(), _lifeTime); }

void MyDestroyOverTime::OnEnable() { StartRoutine(SwitchOffLater()); }

Routine MyDestroyOverTime::SwitchOffLater() {
  co_await WaitSeconds{m_TimeOut};
  sceneObject().SetActive(false);
}

FS_REGISTER_COMPONENT(BulletHoleDamagable) {
  type.Field("_holeEffect", &BulletHoleDamagable::_holeEffect).Field("_maxHoles", &BulletHoleDamagable::_maxHoles);
}
FS_REGISTER_COMPONENT(Effect) { type.Field("_lifeTime", &Effect::_lifeTime); }
FS_REGISTER_COMPONENT(MyDestroyOverTime) { type.Field("m_TimeOut", &MyDestroyOverTime::m_TimeOut); }

}  // namespace fs::GamePlay
