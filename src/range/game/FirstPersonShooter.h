// FirstPersonShooter: the range's eyes and trigger until the built gun is held in first person.
// A press of the left button (the first finger) away from the interface fires one bullet along
// the ray through the middle of the screen, at most once per fire rate; moving with the left or
// right button held looks around, yaw and pitch held within their bounds. Disabled, it neither
// looks nor fires (the game over cuts both).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"

namespace fs::GamePlay {

class FirstPersonShooter : public Component {
  FS_COMPONENT(FirstPersonShooter)

 public:
  Ref<Transform> _pivotTransform;  // pitches; the main camera sits under it (the object itself yaws)
  float _fireRate = 0.2f;          // seconds between shots
  float _sensitivity = 0.12f;      // degrees per pixel dragged
  Vector2 _yawBound{-35, 35};      // degrees from the starting heading: from, to
  Vector2 _pitchBound{-20, 25};    // degrees, positive looks down: min, max

  Event<> Shooted;

  // Fires the centre-screen ray now unless the fire rate forbids it or time stands still; true
  // when a bullet left (hit or miss).
  bool Fire();
  // Turns the view by (dx, dy) pixels of drag, within the bounds.
  void Look(float dx, float dy);

  float Yaw() const { return _yaw; }
  float Pitch() const { return _pitch; }
  int ShotsFired() const { return _shotsFired; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();

  float _yaw = 0;
  float _pitch = 0;
  float _startYaw = 0;
  float _startPitch = 0;
  double _nextShotTime = 0;
  int _shotsFired = 0;
  bool _looking = false;
  Vector2 _lastPointer;
};

}  // namespace fs::GamePlay
