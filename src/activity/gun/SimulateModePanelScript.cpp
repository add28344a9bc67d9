/*
 * Turns presses on the simulate panel into manual actions on the current gun and keeps the buttons
 * in step with what that gun can do. The gun comes from the level manager when the panel is
 * enabled, or later if the manager does not exist yet. A held shot is tracked by one flag: the
 * press hands the panel to the gun as its task, and release, hiding or disabling completes that
 * task once. Button states are worked out from a plain set of facts, so the rules themselves need
 * no gun.
 */
#include "activity/gun/SimulateModePanelScript.h"

#include "activity/gun/LevelManagerSim.h"
#include "core/LateCall.h"
#include "mechanics/gun/Gun.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "ui/GameButtons.h"

namespace fs {

// Copies the configured buttons only. The gun, the held state and the listener tokens belong to
// one instance, and a copy adds its own listeners in Awake.
SimulateModePanelScript::SimulateModePanelScript(const SimulateModePanelScript& other)
    : Component(other),
      ITaskCompleted(other),
      reloadBtn(other.reloadBtn),
      loadBtn(other.loadBtn),
      fireModeSwitchBtn(other.fireModeSwitchBtn),
      fireBtn(other.fireBtn) {}

SimulateModePanelScript::ButtonStates SimulateModePanelScript::StatesFor(const ButtonFacts& f) {
  ButtonStates s;
  // A held trigger keeps fire enabled even when the gun cannot shoot: triggering true with
  // canShoot false still gives true. ShootEnd ignores a disabled button, so dropping this would
  // lose the release.
  s.fire = f.triggering || f.canShoot;
  s.reload = f.canReload;
  // Needs a source holding cartridges as well as the gun's consent: canLoad true with bullets 0
  // gives false.
  s.load = f.hasProvider && f.bullets != 0 && f.canLoad;
  s.fireModeSwitch = f.canSwitch;
  return s;
}

SimulateModePanelScript::ButtonFacts SimulateModePanelScript::FactsOf(const Gun& gun, bool triggering) {
  ButtonFacts f;
  f.triggering = triggering;
  f.canShoot = gun.CanShoot();
  f.canReload = gun.CanReload();
  f.canLoad = gun.CanLoad();
  f.canSwitch = gun.CanSwitch();
  BulletProviderHolder* holder = gun.BulletProvideHolder();
  // The holder and its provider may each be absent; the count then reads 0.
  BulletProvider* provider = holder ? holder->bulletProvider() : nullptr;
  f.hasProvider = provider != nullptr;
  f.bullets = provider ? provider->currentBullets() : 0;
  return f;
}

LevelManagerSim* SimulateModePanelScript::LevelManager() const { return LevelManagerSim::Instance(); }

void SimulateModePanelScript::Awake() {
  _showing = sceneObject().activeSelf();
  if (PressButton* fire = fireBtn.Get()) {
    // The listeners hold a Ref and check it on each call, so they do nothing once the panel is
    // gone.
    Ref<SimulateModePanelScript> self(this);
    _downToken = fire->onPointerDown.AddListener([self] {
      if (auto* p = self.Get()) p->ShootStart();
    });
    _upToken = fire->onPointerUp.AddListener([self] {
      if (auto* p = self.Get()) p->ShootEnd();
    });
  }
}

void SimulateModePanelScript::OnDestroy() {
  if (PressButton* fire = fireBtn.Get()) {
    fire->onPointerDown.RemoveListener(_downToken);
    fire->onPointerUp.RemoveListener(_upToken);
  }
}

void SimulateModePanelScript::OnEnable() {
  if (LevelManagerSim* manager = LevelManager()) {
    SetGun(manager->gun());
    return;
  }
  // The panel can be enabled before the manager exists, so the gun is fetched once the condition
  // holds. Both the panel and the manager are checked again at that moment.
  Ref<SimulateModePanelScript> self(this);
  LateCall::Create(&sceneObject()).Call([] { return LevelManagerSim::Instance() != nullptr; },
                                        [self] {
                                          if (auto* p = self.Get())
                                            if (LevelManagerSim* m = LevelManagerSim::Instance()) p->SetGun(m->gun());
                                        });
}

// Deactivated with the fire button held (the panel's parent hidden, the scene left): the
// button's release never comes, so the trigger is let go here.
void SimulateModePanelScript::OnDisable() { ReleaseTrigger(); }

void SimulateModePanelScript::SetGun(Gun* gun) {
  // Setting the same gun again changes nothing. That includes null while no gun is set, which
  // leaves the buttons' visibility as it was.
  if (gun == _gun.Get()) return;
  _gun = gun;
  if (Button* b = reloadBtn.Get()) b->sceneObject().SetActive(gun != nullptr);
  // The switch button is shown only for a gun that has a safety switch; whether it can be pressed
  // is decided separately in UpdateButtonStates.
  if (Button* b = fireModeSwitchBtn.Get()) b->sceneObject().SetActive(gun && gun->MSafetySwitchDetails().hasSafetySwitch());
  UpdateButtonStates();
}

void SimulateModePanelScript::Show(bool, std::function<void()> onFinished) {
  sceneObject().SetActive(true);
  _showing = true;
  if (onFinished) onFinished();
}

void SimulateModePanelScript::Hide(bool, std::function<void()> onFinished) {
  // The trigger is let go while the panel is still active. If deactivation then runs OnDisable,
  // its second release finds the flag cleared and does nothing.
  ReleaseTrigger();
  sceneObject().SetActive(false);
  _showing = false;
  if (onFinished) onFinished();
}

bool SimulateModePanelScript::FireButtonIntractable() const {
  Button* b = fireBtn.Get();
  return b && b->interactable();
}

// With a gun set, this value holds only until the next UpdateButtonStates, which writes the fire
// button again.
void SimulateModePanelScript::SetFireButtonIntractable(bool value) {
  if (Button* b = fireBtn.Get()) b->SetInteractable(value);
}

void SimulateModePanelScript::ShootStart() {
  if (!FireButtonIntractable() || _triggering) return;
  Gun* g = gun();
  if (!g) return;
  // Set before the gun is called, so a release arriving during that call is not ignored by
  // ReleaseTrigger.
  _triggering = true;
  g->FireManually(this);
}

void SimulateModePanelScript::ShootEnd() {
  if (!FireButtonIntractable()) return;
  ReleaseTrigger();
}

void SimulateModePanelScript::ReleaseTrigger() {
  if (!_triggering) return;
  // Cleared before the event, so a listener that leads back here cannot complete the same shot
  // twice.
  _triggering = false;
  OnComplete.Invoke(this);
}

void SimulateModePanelScript::Reload() {
  if (Gun* g = gun()) g->ReloadManually();
}

void SimulateModePanelScript::Load() {
  if (Gun* g = gun()) g->LoadManually();
}

void SimulateModePanelScript::SwitchFireMode() {
  if (Gun* g = gun()) g->SwitchFireModeManually();
}

void SimulateModePanelScript::FixedUpdate() { UpdateButtonStates(); }

namespace {
void ShowAvailable(Button* button, bool enabled) {
  if (button) button->SetInteractable(enabled);
}
}  // namespace

void SimulateModePanelScript::UpdateButtonStates() {
  Gun* g = gun();
  // Without a gun the buttons keep their last enabled state.
  if (!g) return;
  const ButtonStates s = StatesFor(FactsOf(*g, _triggering));
  ShowAvailable(fireBtn.Get(), s.fire);
  ShowAvailable(reloadBtn.Get(), s.reload);
  ShowAvailable(loadBtn.Get(), s.load);
  ShowAvailable(fireModeSwitchBtn.Get(), s.fireModeSwitch);
}

FS_REGISTER_COMPONENT(SimulateModePanelScript) {
  type.Field("reloadBtn", &SimulateModePanelScript::reloadBtn)
      .Field("fireBtn", &SimulateModePanelScript::fireBtn)
      .Field("loadBtn", &SimulateModePanelScript::loadBtn)
      .Field("fireModeSwitchBtn", &SimulateModePanelScript::fireModeSwitchBtn);
  type.Operation("ShootStart", &SimulateModePanelScript::ShootStart)
      .Operation("ShootEnd", &SimulateModePanelScript::ShootEnd)
      .Operation("Reload", &SimulateModePanelScript::Reload)
      .Operation("Load", &SimulateModePanelScript::Load)
      .Operation("SwitchFireMode", &SimulateModePanelScript::SwitchFireMode);
}

}  // namespace fs
