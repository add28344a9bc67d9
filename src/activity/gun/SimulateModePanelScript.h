// SimulateModePanelScript: the simulate mode's buttons. Fire is held (a scripted finger pulls the
// trigger and lets go with the button), load draws the bolt, reload changes the magazine and the
// switch moves the selector. Every physics step each button is enabled only while the gun can do
// what it does; the fire button stays enabled through a held burst so its release always arrives.
#pragma once

#include <functional>

#include "mechanics/gun/ITaskCompleted.h"
#include "platform/core/Event.h"
#include "ui/ShowHideable.h"

namespace fs {

class Button;
class Gun;
class LevelManagerSim;
class PressButton;

class SimulateModePanelScript : public Component, public IShowHideable, public ITaskCompleted {
  FS_COMPONENT(SimulateModePanelScript)

 public:
  // What the enabling rules look at, taken from the gun each step.
  struct ButtonFacts {
    bool triggering = false;
    bool canShoot = false, canReload = false, canLoad = false, canSwitch = false;
    bool hasProvider = false;  // the gun's holder has a cartridge source (a fitted magazine, a tube)
    int bullets = 0;           // cartridges in that source
  };
  struct ButtonStates {
    bool fire = false, reload = false, load = false, fireModeSwitch = false;
    friend bool operator==(const ButtonStates&, const ButtonStates&) = default;
  };
  static ButtonStates StatesFor(const ButtonFacts& facts);
  static ButtonFacts FactsOf(const Gun& gun, bool triggering);

  // Configured.
  Ref<Button> reloadBtn, loadBtn, fireModeSwitchBtn;
  Ref<PressButton> fireBtn;

  SimulateModePanelScript() = default;
  SimulateModePanelScript(const SimulateModePanelScript& other);

  bool Showing() const override { return _showing; }
  void Show(bool animate, std::function<void()> onFinished) override;
  // Hiding with the fire button held lets go of the trigger first.
  void Hide(bool animate, std::function<void()> onFinished) override;

  Gun* gun() const { return _gun.Get(); }
  void SetGun(Gun* gun);
  bool FireButtonIntractable() const;
  void SetFireButtonIntractable(bool value);
  bool triggering() const { return _triggering; }
  LevelManagerSim* LevelManager() const;

  void ShootStart();
  void ShootEnd();
  void Reload();
  void Load();
  void SwitchFireMode();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void ReleaseTrigger();
  void UpdateButtonStates();

  bool _showing = false;
  Ref<Gun> _gun;
  bool _triggering = false;
  EventToken _downToken, _upToken;
};

}  // namespace fs
