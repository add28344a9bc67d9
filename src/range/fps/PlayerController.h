// PlayerController: turns the look input into the first-person view. The object itself yaws (world
// y angle), its pivot pitches (local x angle, positive looks down); the drag panel's delta drives
// both each frame, and on the desktop so does the mouse held with the right button. Yaw stays
// within its bounds (from, to: degrees clockwise, possibly across 0), pitch within its limits.
// Without a drag panel look input is off (the range cuts it at the game over).
#pragma once

#include "activity/DragPanel.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"

namespace fs::GamePlay {

class PlayerController : public Component {
  FS_COMPONENT(PlayerController)

 public:
  static inline Ref<PlayerController> Instance;

  Ref<Transform> _pivotTransform;
  Ref<DragPanel> _dragPanel;
  Vector2 _yawBound{325, 35};   // degrees: from, to
  Vector2 _pitchBound{-20, 25};  // degrees: min (up), max (down)
  float _mouseLookSensitivity = 0.12f;  // degrees a pixel, right button held

  // An angle into [0, 360).
  static float Normalize(float angle);

  float Pitch() const;
  void SetPitch(float degrees);
  float Yaw() const;
  void SetYaw(float degrees);
  DragPanel* GetDragPanel() const { return _dragPanel.Get(); }
  void SetDragPanel(DragPanel* panel) { _dragPanel = panel; }

  // One frame of look input by (yaw, pitch) degrees, clamped.
  void Look(Vector2 delta);
  // Each shot tips the view up a little.
  void OnShooted();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool _mouseLooking = false;
};

}  // namespace fs::GamePlay
