// The two kinds of pop-up target: one that stands for a time, one that slides along a track.
#pragma once

#include "platform/core/Vector.h"
#include "range/targets/Target.h"

namespace fs::GamePlay {

class TimeoutTarget : public Target {
  FS_COMPONENT(TimeoutTarget)

 public:
  float _timeOut = 3;  // seconds left standing

  float TimeOut() const { return _timeOut; }
  void SetTimeOut(float seconds) { _timeOut = seconds; }

 protected:
  void Update() override;
};

// Shows no health bar: it is always on the move.
class MoveTarget : public Target {
  FS_COMPONENT(MoveTarget)

 public:
  float _speed = 1;  // units per second
  Vector3 StartPoint;
  Vector3 EndPoint;

  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }

 protected:
  void Update() override;
};

}  // namespace fs::GamePlay
