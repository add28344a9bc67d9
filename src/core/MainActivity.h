// Main_Activity: the main menu's panels and settings. The settings and info panels open and close
// through the menu's animation controller (flags "Show Setting" and "show info"); the settings
// toggles and the touch-sensitivity slider show and store their values in the key-value store.
#pragma once

#include <string>

#include "platform/animation/Animator.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace fs {

class Main_Activity : public Component {
  FS_COMPONENT(Main_Activity)

 public:
  static constexpr const char* kShowSetting = "Show Setting";
  static constexpr const char* kShowInfo = "show info";

  Ref<Animator> mainAnimator;
  Ref<SceneObject> quitPanel;
  Ref<SceneObject> xButton;
  Ref<Slider> touchSensitivitySlider;
  Ref<Toggle> vibrationTgl;
  Ref<Toggle> autoReloadTgl;
  Ref<Toggle> musicTgl;
  std::string privacyPolicyUrl;
  std::string licenceUrl;
  std::string artistUrl;

  void LoadScene(const std::string& name);
  void SettingShow();
  void SettingHide();
  void InfoPanelShow();
  void InfoPanelHide();
  void QuitPanel();
  void QuitApplication();

  void Music();
  void AutoReload();
  void Vibration();
  void TouchSensitivity();
  void PrivacyPolicyLink();
  void LicenceLink();
  void ArtistLink();

 protected:
  void Start() override;

 private:
  void SetFlag(const char* flag, bool value);
  bool Flag(const char* flag) const;
  void ShowX(bool show);
};

}  // namespace fs
