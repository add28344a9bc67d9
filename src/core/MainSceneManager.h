// MainSceneManager: the main menu's actions — scene buttons, the quit question (also on Back), the
// rate and more-games prompts, sharing, the privacy page, the version label, and the two resets
// (delete all data after a confirmation; forget the consent answer and quit so it is asked again).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Label.h"
#include "ui/ConfirmPopUpData.h"
#include "ui/ConfirmationPopUp.h"

namespace fs {

class MainSceneManager : public Component {
  FS_COMPONENT(MainSceneManager)

 public:
  std::string packageName = "com.fieldstrip.game";
  std::string publisherName = "Fieldstrip";
  std::string privacyPolicyUrl;
  std::string subjectTxt;
  std::string extraTextShare;
  ConfirmPopUpData::Data rateApp;
  ConfirmPopUpData::Data moreGames;
  Ref<ConfirmationPopUp> confirmationPopUp;
  Ref<Label> versionText;
  Ref<SceneObject> infoPanel;
  Ref<SceneObject> QuitButton;

  void LoadScene(const std::string& name);
  void LoadTheRapidshot();  // the tap mode with the selected gun
  void QuitApp();
  void RateApp();
  void MoreGames();
  void PrivacyPolicyLink();
  void ShareIt();
  void ShareIntent(const std::string& subject, const std::string& extraText);
  void DeleteAll();
  // After every key and file was deleted: the game's managers go back to a new player's state.
  static inline Event<> AllDataDeleted;
  void UpdateGDPR();

 protected:
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Confirm(const ConfirmPopUpData::Data& texts, std::function<void()> onYes, bool destructive = false);
  void Ask(const ConfirmPopUpData::Data& texts, std::function<void()> onYes);  // Confirm without "[NAME]"
  bool popUpActive() const;
  bool _popUpWasActive = false;  // at the end of the last frame: Back then belongs to the pop-up
};

}  // namespace fs
