// Spawn points: places in a target manager's layout where one target at a time can stand. A timed
// point raises a standing target on itself; a moving point starts one at the start of its track.
// A point is busy from the moment it makes a target until that target goes down or is shot down.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "range/targets/TargetKinds.h"

namespace fs::GamePlay {

class SpawnPoint : public Component {
 public:
  bool _haveHealth = false;  // targets made here have health

  bool HaveHealth() const { return _haveHealth; }
  GamePlay::Target* target() const { return _targetz.Get(); }
  void SetTarget(GamePlay::Target* target);
  float Health() const { return _healthOfTargets; }
  void SetHealth(float health) { _healthOfTargets = health; }
  bool Available() const { return !_targetz; }

  // Makes this point's target; none (with an error logged) when its template is missing.
  GamePlay::Target* InstantiateTarget();

 protected:
  SpawnPoint() = default;
  SpawnPoint(const SpawnPoint& o) : Component(o), _haveHealth(o._haveHealth), _healthOfTargets(o._healthOfTargets) {}
  void OnDestroy() override { SetTarget(nullptr); }
  virtual GamePlay::Target* CreateTarget() = 0;
  // The target component of a copy of the named template, or none.
  template <class T>
  T* Spawn(const std::string& templateName, Vector3 position, Quaternion rotation);

 private:
  void OnTargetGone(GamePlay::Target* target);

  Ref<GamePlay::Target> _targetz;
  float _healthOfTargets = 100;
};

class MoveTargetSpawnnerPoint : public SpawnPoint {
  FS_COMPONENT(MoveTargetSpawnnerPoint)

 public:
  std::string _moveTarget = "Range/Targets/MovingTarget";  // template of a MoveTarget
  Ref<Transform> _startPoint;
  Ref<Transform> _endPoint;
  float Speed = 1;

 protected:
  GamePlay::Target* CreateTarget() override;
};

class TimeOutTargetSpawnnerPoint : public SpawnPoint {
  FS_COMPONENT(TimeOutTargetSpawnnerPoint)

 public:
  std::string _targetTemplate = "Range/Targets/PopUpTarget";  // template of a TimeoutTarget
  float TimeOut = 3;  // seconds

 protected:
  GamePlay::Target* CreateTarget() override;
};

}  // namespace fs::GamePlay
