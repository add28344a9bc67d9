/*
 * Connects the menu's controls to the stored settings and its panels to the animator. Start copies
 * stored values into the controls without notifying, and the setting actions later copy the
 * controls back into DataManager. The panel actions set an animator flag and switch the X button
 * the opposite way, and QuitPanel reads the settings flag back to decide what to do. Each control
 * is optional: an empty reference skips its part.
 */
#include "core/MainActivity.h"

#include "core/Application.h"
#include "core/MusicManager.h"
#include "core/SceneLoader.h"
#include "persistence/DataManager.h"
#include "persistence/Keys.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

void Main_Activity::Start() {
  if (Slider* s = touchSensitivitySlider.Get()) {
    // The value is set without notifying, so filling in the slider does not call its listeners and
    // write the same number back.
    if (DataManager::HasKey(DataKeys::TchSns.name))
      s->SetValueWithoutNotify(DataManager::GetFloat(DataKeys::TchSns.name, DataKeys::TchSns.def));
    else
      DataManager::SetFloat(DataKeys::TchSns.name, 0);
  } else if (!DataManager::HasKey(DataKeys::TchSns.name)) {
    // With no slider in the scene the key is still created, so it exists after Start on either
    // path.
    DataManager::SetFloat(DataKeys::TchSns.name, 0);
  }
  // Exactly 1 shows as on; 0 or any other stored number shows as off. As with the slider,
  // listeners are not called, so opening the menu does not count as a player's change.
  if (Toggle* t = musicTgl.Get()) t->SetIsOnWithoutNotify(DataManager::GetInt(DataKeys::Music.name, DataKeys::Music.def) == 1);
  if (Toggle* t = autoReloadTgl.Get())
    t->SetIsOnWithoutNotify(DataManager::GetInt(DataKeys::AutoReload.name, DataKeys::AutoReload.def) == 1);
  if (Toggle* t = vibrationTgl.Get())
    t->SetIsOnWithoutNotify(DataManager::GetInt(DataKeys::Vibration.name, DataKeys::Vibration.def) == 1);
}

void Main_Activity::SetFlag(const char* flag, bool value) {
  if (Animator* a = mainAnimator.Get()) a->SetBool(flag, value);
}
bool Main_Activity::Flag(const char* flag) const {
  Animator* a = mainAnimator.Get();
  // A missing animator reads as a cleared flag, which sends QuitPanel to its second branch.
  return a && a->GetBool(flag);
}
void Main_Activity::ShowX(bool show) {
  if (SceneObject* x = xButton.Get()) x->SetActive(show);
}

void Main_Activity::LoadScene(const std::string& name) { SceneLoader::LoadScene(name, "Loading"); }

void Main_Activity::SettingShow() {
  SetFlag(kShowSetting, true);
  ShowX(false);
}
void Main_Activity::SettingHide() {
  SetFlag(kShowSetting, false);
  ShowX(true);
}
void Main_Activity::InfoPanelShow() {
  SetFlag(kShowInfo, true);
  ShowX(false);
}
void Main_Activity::InfoPanelHide() {
  SetFlag(kShowInfo, false);
  ShowX(true);
}

void Main_Activity::QuitPanel() {
  // Open settings take the request first: one call closes them and leaves the quit panel alone,
  // and the next call toggles the quit panel.
  if (Flag(kShowSetting)) {
    SettingHide();
  } else if (SceneObject* q = quitPanel.Get()) {
    // activeSelf is the object's own switch, so the toggle flips that and not the state inherited
    // from a parent.
    q->SetActive(!q->activeSelf());
  }
}

void Main_Activity::QuitApplication() { Application::Quit(); }

void Main_Activity::Music() {
  // Store first, because PlayMusic takes its decision from the stored value and not from the
  // toggle. Switching off writes 0, then PlayMusic reads 0 and stops the source.
  if (Toggle* t = musicTgl.Get()) DataManager::SetInt(DataKeys::Music.name, t->isOn() ? 1 : 0);
  if (MusicManager* m = MusicManager::Instance()) m->PlayMusic();
}
void Main_Activity::AutoReload() {
  if (Toggle* t = autoReloadTgl.Get()) DataManager::SetInt(DataKeys::AutoReload.name, t->isOn() ? 1 : 0);
}
void Main_Activity::Vibration() {
  if (Toggle* t = vibrationTgl.Get()) DataManager::SetInt(DataKeys::Vibration.name, t->isOn() ? 1 : 0);
}
void Main_Activity::TouchSensitivity() {
  // Stores the slider's value as it stands, with no scaling; Start puts the same number back.
  if (Slider* s = touchSensitivitySlider.Get()) DataManager::SetFloat(DataKeys::TchSns.name, s->value());
}
void Main_Activity::PrivacyPolicyLink() { Application::OpenURL(privacyPolicyUrl); }
void Main_Activity::LicenceLink() { Application::OpenURL(licenceUrl); }
void Main_Activity::ArtistLink() { Application::OpenURL(artistUrl); }

FS_REGISTER_COMPONENT(Main_Activity) {
  type.Field("mainAnimator", &Main_Activity::mainAnimator)
      .Field("quitPanel", &Main_Activity::quitPanel)
      .Field("xButton", &Main_Activity::xButton)
      .Field("touchSensitivitySlider", &Main_Activity::touchSensitivitySlider)
      .Field("vibrationTgl", &Main_Activity::vibrationTgl)
      .Field("autoReloadTgl", &Main_Activity::autoReloadTgl)
      .Field("musicTgl", &Main_Activity::musicTgl)
      .Field("privacyPolicyUrl", &Main_Activity::privacyPolicyUrl)
      .Field("licenceUrl", &Main_Activity::licenceUrl)
      .Field("artistUrl", &Main_Activity::artistUrl);
  type.Operation("LoadScene", &Main_Activity::LoadScene)
      .Operation("SettingShow", &Main_Activity::SettingShow)
      .Operation("SettingHide", &Main_Activity::SettingHide)
      .Operation("InfoPanelShow", &Main_Activity::InfoPanelShow)
      .Operation("InfoPanelHide", &Main_Activity::InfoPanelHide)
      .Operation("QuitPanel", &Main_Activity::QuitPanel)
      .Operation("QuitApplication", &Main_Activity::QuitApplication)
      .Operation("Music", &Main_Activity::Music)
      .Operation("AutoReload", &Main_Activity::AutoReload)
      .Operation("Vibration", &Main_Activity::Vibration)
      .Operation("TouchSensitivity", &Main_Activity::TouchSensitivity)
      .Operation("PrivacyPolicyLink", &Main_Activity::PrivacyPolicyLink)
      .Operation("LicenceLink", &Main_Activity::LicenceLink)
      .Operation("ArtistLink", &Main_Activity::ArtistLink);
}

}  // namespace fs
