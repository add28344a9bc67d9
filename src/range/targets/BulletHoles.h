// Bullet holes on scenery: a surface that takes hits leaves a hole effect at the point of impact,
// just off the surface and facing out of it, and keeps at most a bounded number of its own.
// Effect removes its object a while after its first frame; MyDestroyOverTime switches its object
// off again a while after each activation.
#pragma once

#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "range/targets/HitTypes.h"

namespace fs::GamePlay {

class BulletHoleDamagable : public Component, public IDamagable {
  FS_COMPONENT(BulletHoleDamagable)

 public:
  std::string _holeEffect = "Range/Effects/BulletHole";  // template of an Effect
  int _maxHoles = 50;  // the oldest hole goes when a new one would pass this

  // Needs both the point and the normal: without them there is nowhere to put a hole.
  void Damage(Transform& parent, const DamageData& damage) override;
  int HoleCount();

 private:
  std::deque<Ref<SceneObject>> _holes;
};

class Effect : public Component {
  FS_COMPONENT(Effect)

 public:
  float _lifeTime = 10;  // seconds

 protected:
  void Start() override;
};

class MyDestroyOverTime : public Component {
  FS_COMPONENT(MyDestroyOverTime)

 public:
  float m_TimeOut = 3;  // seconds

 protected:
  void OnEnable() override;

 private:
  Routine SwitchOffLater();
};

}  // namespace fs::GamePlay
