// FirstPersonControls: the first-person part of a range panel, shared by both range scenes: the fire
// button (held: automatic fire keeps going), the aim toggle and the crosshair, the reload button, the
// bullet label and the look sensitivity slider (stored under "sense"). On the desktop the left
// button away from the interface fires and the wheel zooms in (forward) and out. While the hands
// look through a magnifying scope it shows the scope overlay in place of the crosshair, except
// while the game is paused.
#pragma once

#include "activity/DragPanel.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "range/fps/Player.h"
#include "ui/GameButtons.h"

namespace fs::GamePlay {

class FirstPersonControls : public Component {
  FS_COMPONENT(FirstPersonControls)

 public:
  Ref<PressButton> _fireBtn;
  Ref<Label> _bulletTxt;
  Ref<ToggleButton> _aimBtn;  // shows the hands' aiming (AutoControl off: aiming ends once zoomed out)
  Ref<SceneObject> _aimPoint;  // the crosshair
  Ref<SceneObject> _scopeOverlay;  // the view through a magnifying scope (ScopeOverlay)
  Ref<Slider> _sliderSense;
  Ref<DragPanel> dragPanel;

  Player* GetPlayer() const { return _player.Get(); }
  GunHand* GetGunHand() const { return _gunHand.Get(); }
  // Once, with the player's hands; never none (InvalidOperationException).
  void SetPlayer(Player* player);

  void UpdateBulletText();
  void UpdateAimImg();
  void OnAimClick();
  void OnClickReload();
  void SaveAndUpdateSliderSenseVal();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnFireDown();
  void OnFireUp();
  void OnAimStateChanged(bool aiming);
  void UpdateScopeOverlay();

  Ref<Player> _player;
  Ref<GunHand> _gunHand;
  Ref<FPSGun> _fpsGun;
  bool _mouseFiring = false;
  bool _scopeShown = false;
};

}  // namespace fs::GamePlay
