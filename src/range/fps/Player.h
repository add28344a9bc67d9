// Player: the first-person character. It takes the hands once, sets them on its holder in their
// normal pose, and gives them the main and the weapon camera; its look controller reads the drag
// panel, which the range clears at the game over.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "range/fps/GunHand.h"
#include "range/fps/PlayerController.h"

namespace fs::GamePlay {

class Player : public Component {
  FS_COMPONENT(Player)

 public:
  Ref<PlayerController> _controller;
  Ref<Transform> _gunHandHolder;
  Ref<Camera> wpnCamera;
  Ref<Camera> _cam;
  Ref<GunHand> _defaultGunHand;  // the range's own hands, for guns that bring none

  GunHand* GetGunHand() const { return _gunHand.Get(); }
  // Once; never to none (InvalidOperationException).
  void SetGunHand(GunHand* hand);
  DragPanel* GetDragPanel() const { return _controller ? _controller->GetDragPanel() : nullptr; }
  void SetDragPanel(DragPanel* panel) {
    if (_controller) _controller->SetDragPanel(panel);
  }

 private:
  Ref<GunHand> _gunHand;
};

}  // namespace fs::GamePlay
