/*
 * Passes the panel's buttons, mouse and wheel on to the hands and shows their state back.
 * SetPlayer links the panel to the hands and their gun; from then on events drive the bullet label
 * and the aim button, while the scope overlay is polled in Update. Until a player is set, the
 * input handlers do nothing. The crosshair is shared by the aim click, the aim event and the
 * overlay, which is why each looks at _scopeShown or the zoom before showing it.
 */
#include "range/fps/FirstPersonControls.h"

#include "persistence/Keys.h"
#include "platform/core/Errors.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "range/fps/FPSGun.h"

namespace fs::GamePlay {

void FirstPersonControls::Awake() {
  if (_fireBtn) {
    _fireBtn->onPointerDown.AddListener([this] { OnFireDown(); });
    _fireBtn->onPointerUp.AddListener([this] { OnFireUp(); });
  }
  if (_aimBtn) {
    _aimBtn->SetIsOn(false);
    _aimBtn->Clicked.Add([this](ToggleButton*) { OnAimClick(); });
  }
}

void FirstPersonControls::Start() {
  const float sense = Preferences::GetFloat(PrefKeys::Sense.name, PrefKeys::Sense.def);
  // Set without notifying, so showing the stored value does not count as a change by the user.
  if (_sliderSense) _sliderSense->SetValueWithoutNotify(sense);
  if (dragPanel) dragPanel->UpdateSensitivity(sense);
}

void FirstPersonControls::SetPlayer(Player* player) {
  if (!player || !player->GetGunHand()) throw InvalidOperationException("The panel needs a player with hands");
  if (_player) throw InvalidOperationException("The panel already has its player");
  _player = player;
  _gunHand = player->GetGunHand();
  _gunHand->AimStateChanged.Add(this, &FirstPersonControls::OnAimStateChanged);
  // The gun is looked up once, here, so the label follows the gun the hands hold at this moment.
  _fpsGun = _gunHand->GetFPSGun();
  if (_fpsGun) _fpsGun->BulletsChanged.Add(this, &FirstPersonControls::UpdateBulletText);
  UpdateBulletText();
  UpdateAimImg();
}

void FirstPersonControls::OnDestroy() {
  if (GunHand* hand = _gunHand.Get()) hand->AimStateChanged.Remove(this, &FirstPersonControls::OnAimStateChanged);
  if (FPSGun* gun = _fpsGun.Get()) gun->BulletsChanged.Remove(this, &FirstPersonControls::UpdateBulletText);
}

// With 7 rounds left of 30 the label reads "7/30".
void FirstPersonControls::UpdateBulletText() {
  if (_bulletTxt && _fpsGun) _bulletTxt->SetText(std::to_string(_fpsGun->CurrentBullet) + "/" + std::to_string(_fpsGun->MaxBullet));
}

void FirstPersonControls::UpdateAimImg() {
  if (_aimPoint) _aimPoint->SetActive(!_scopeShown);
}

// Works only on a change, comparing with the last state shown. Pausing while zoomed through a
// scope hides the overlay, and the crosshair stays hidden too unless the gun keeps its reticle on
// zoom, because the hands are still aiming.
void FirstPersonControls::UpdateScopeOverlay() {
  GunHand* hand = _gunHand.Get();
  const bool shown = hand && hand->LookingThroughScope() && Time::timeScale() != 0;
  if (shown == _scopeShown) return;
  _scopeShown = shown;
  if (_scopeOverlay) _scopeOverlay->SetActive(shown);
  // The overlay carries its own reticle; without it the crosshair is as the zoom left it.
  if (_aimPoint) _aimPoint->SetActive(!shown && (!hand || !hand->Aiming() || hand->overrideShowReticleOnZoom()));
}

void FirstPersonControls::OnAimStateChanged(bool aiming) {
  if (_aimBtn) _aimBtn->SetIsOn(aiming);
  // Zoomed out (by the button or by a reload): the crosshair is back.
  if (!aiming) UpdateAimImg();
}

// Aiming stays true until the zoom-out ends, so a click during it asks for the zoom-out again
// rather than a zoom-in. The crosshair returns at once, except when the scope overlay is still up:
// then it comes back with the aim event at the end.
void FirstPersonControls::OnAimClick() {
  GunHand* hand = _gunHand.Get();
  if (!hand) return;
  if (hand->Aiming()) {
    hand->TryStopAiming();
    UpdateAimImg();
  } else if (hand->TryStartAiming() && _aimPoint && !hand->overrideShowReticleOnZoom()) {
    _aimPoint->SetActive(false);
  }
}

void FirstPersonControls::OnClickReload() {
  if (GunHand* hand = _gunHand.Get()) hand->Reload();
}

void FirstPersonControls::SaveAndUpdateSliderSenseVal() {
  if (!_sliderSense) return;
  Preferences::SetFloat(PrefKeys::Sense.name, _sliderSense->value());
  if (dragPanel) dragPanel->UpdateSensitivity(_sliderSense->value());
}

void FirstPersonControls::OnFireDown() {
  if (GunHand* hand = _gunHand.Get()) hand->StartAttacking();
}

void FirstPersonControls::OnFireUp() {
  if (GunHand* hand = _gunHand.Get()) hand->StopAttacking();
}

void FirstPersonControls::Update() {
  // Runs before the pause check below, since the overlay has to go away when time stops.
  UpdateScopeOverlay();
  GunHand* hand = _gunHand.Get();
  if (!hand || Time::timeScale() == 0) return;
  // _mouseFiring remembers that the press began away from the interface, so letting go over a
  // button still ends the fire. The release is read from the button's held state, not from a
  // one-frame event, so one that happens during a pause is noticed on the first frame after it.
  if (Input::GetMouseButtonDown(0) && !EventSystem::IsPointerOverUi()) {
    _mouseFiring = true;
    hand->StartAttacking();
  } else if (_mouseFiring && !Input::GetMouseButton(0)) {
    _mouseFiring = false;
    hand->StopAttacking();
  }
  const float wheel = Input::mouseScrollDelta().y;
  // Aiming turns true as soon as the zoom-in starts, so further forward scrolling does not toggle
  // it back.
  if ((wheel > 0 && !hand->Aiming()) || (wheel < 0 && hand->Aiming())) OnAimClick();
}

// No Update will see the release once the panel is off, so fire started by the mouse is ended
// here.
void FirstPersonControls::OnDisable() {
  if (_mouseFiring)
    if (GunHand* hand = _gunHand.Get()) hand->StopAttacking();
  _mouseFiring = false;
}

FS_REGISTER_COMPONENT(FirstPersonControls) {
  type.Field("_fireBtn", &FirstPersonControls::_fireBtn)
      .Field("_bulletTxt", &FirstPersonControls::_bulletTxt)
      .Field("_aimBtn", &FirstPersonControls::_aimBtn)
      .Field("_aimPoint", &FirstPersonControls::_aimPoint)
      .Field("_scopeOverlay", &FirstPersonControls::_scopeOverlay)
      .Field("_sliderSense", &FirstPersonControls::_sliderSense)
      .Field("dragPanel", &FirstPersonControls::dragPanel);
  type.Operation("OnAimClick", &FirstPersonControls::OnAimClick)
      .Operation("OnClickReload", &FirstPersonControls::OnClickReload)
      .Operation("SaveAndUpdateSliderSenseVal", &FirstPersonControls::SaveAndUpdateSliderSenseVal);
}

}  // namespace fs::GamePlay
