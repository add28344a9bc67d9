/*
 * Turns the menu's buttons and the Back key into actions, the riskier ones behind a shared
 * confirmation pop-up. QuitApp, DeleteAll and, through Ask, RateApp and MoreGames all reach
 * Confirm, which fills the pop-up and leaves the action to run from its result callback. Update
 * and LateUpdate share _popUpWasActive, so that a Back press answered by the pop-up does not also
 * raise the quit question. Links, sharing and the consent reset run at once, without a question.
 */
#include "core/MainSceneManager.h"

#include "core/Application.h"
#include "core/GameManager.h"
#include "core/MainActivity.h"
#include "core/SceneLoader.h"
#include "persistence/DataManager.h"
#include "persistence/Keys.h"
#include "platform/core/Debug.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"
#include "platform/services/Share.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/EventSystem.h"

namespace fs {

void MainSceneManager::OnEnable() {
  // Set on each enable, so the label follows the running application's version and not text saved
  // in the scene.
  if (Label* v = versionText.Get()) v->SetText("Version  " + Application::version());
}

void MainSceneManager::LoadScene(const std::string& name) { SceneLoader::LoadScene(name, "Loading"); }

void MainSceneManager::LoadTheRapidshot() { GameManager::LoadTheRapidshotFromMenu(); }

bool MainSceneManager::popUpActive() const {
  ConfirmationPopUp* p = confirmationPopUp.Get();
  // activeInHierarchy also counts the parents: a pop-up under a hidden parent is not on screen and
  // does not hold Back.
  return p && p->sceneObject().activeInHierarchy();
}

void MainSceneManager::Update() {
  if (!EventSystem::BackKeyDown()) return;
  if (SceneObject* info = infoPanel.Get(); info && info->activeSelf()) {
    info->SetActive(false);
    // The menu's animation holds the panel open while its flag is set: clear it too.
    if (auto* menu = GetComponent<Main_Activity>()) menu->InfoPanelHide();
  }
  // The pop-up answers Back itself (No); whichever runs first this frame, do not reopen it.
  if (!popUpActive() && !_popUpWasActive) QuitApp();
}

// Remembers the state for the next frame's Update. Say the pop-up is open at the end of frame 1
// and closes itself on Back in frame 2 before this component updates: popUpActive() is then false,
// but the flag is still true, so no quit question appears. This line then clears the flag, and
// Back in frame 3 asks.
void MainSceneManager::LateUpdate() { _popUpWasActive = popUpActive(); }

void MainSceneManager::QuitApp() {
  Confirm({"Exit Game?", "Are you sure you want ot quit the game?", "Yes", "No"}, [] { Application::Quit(); });
}

void MainSceneManager::Confirm(const ConfirmPopUpData::Data& texts, std::function<void()> onYes, bool destructive) {
  ConfirmationPopUp* p = confirmationPopUp.Get();
  // With no pop-up the action is dropped, not run: nothing that needs a Yes happens without one.
  if (!p) return;
  ConfirmationPopUp::PopUpDetails d;
  d.destructive = destructive;
  d.topHeader = texts.title;
  d.message = texts.message;
  d.positiveTitle = texts.positiveBtnTitle;
  d.negativeTitle = texts.negativeBtnTitle;
  // The callback moves into the pop-up's details because the answer comes after this method has
  // returned. It must not be empty: calling an empty std::function throws.
  d.OnResult = [onYes = std::move(onYes)](bool yes) {
    if (yes) onYes();
  };
  // The details go in before the pop-up is activated, so it does not come up with the previous
  // question's texts.
  p->SetTile(std::move(d));
  p->SetActive(true);
}

void MainSceneManager::Ask(const ConfirmPopUpData::Data& texts, std::function<void()> onYes) {
  Confirm(ConfirmPopUpData::GetModified(texts, {{"[NAME]", ""}}), std::move(onYes));
}

void MainSceneManager::RateApp() {
  std::string url = "market://details?id=" + packageName;
  // The link is captured by value, so the answer does not depend on this component or on later
  // changes to packageName.
  Ask(rateApp, [url] {
    Application::OpenURL(url);
    // Written on Yes, whatever becomes of the link; a No leaves the key as it was.
    DataManager::SetInt(DataKeys::DontShowAgain.name, 1);
  });
}

void MainSceneManager::MoreGames() {
  std::string url = "market://search?q=pub:" + publisherName;
  Ask(moreGames, [url] { Application::OpenURL(url); });
}

void MainSceneManager::PrivacyPolicyLink() { Application::OpenURL(privacyPolicyUrl); }
void MainSceneManager::ShareIt() { ShareIntent(subjectTxt, extraTextShare); }

// Errors of the share service are swallowed: sharing is a courtesy, never a reason to stop.
void MainSceneManager::ShareIntent(const std::string& subject, const std::string& extraText) {
  try {
    ShareOutcome r = Services::share().ShareText(subject, extraText);
    if (!r.ok) Debug::Log("Share: " + r.message);
  } catch (const std::exception& e) {
    Debug::Log(std::string("Share failed: ") + e.what());
  }
}

// Every preference, the line store's files and everything else in the app data folder (the
// analytics log among them), once the player confirms.
void MainSceneManager::DeleteAll() {
  Confirm({"Delete all data?", "Your coins, unlocked items, builds and settings will be deleted. This cannot be undone.",
           "Delete", "Cancel"},
          [] {
            // Both stores are emptied before the event fires, so listeners that read them find no
            // old values, and anything they write while resetting is not wiped afterwards.
            Preferences::DeleteAll();
            DataManager::DeleteAll();
            AllDataDeleted.Invoke();
          },
          true);
}

void MainSceneManager::UpdateGDPR() {
  // The key must go before the quit request, so that the next start finds no stored answer.
  Preferences::DeleteKey(PrefKeys::GdprConsent.name);
  Application::Quit();
}

FS_REGISTER_COMPONENT(MainSceneManager) {
  type.Field("packageName", &MainSceneManager::packageName)
      .Field("publisherName", &MainSceneManager::publisherName)
      .Field("privacyPolicyUrl", &MainSceneManager::privacyPolicyUrl)
      .Field("subjectTxt", &MainSceneManager::subjectTxt)
      .Field("extraTextShare", &MainSceneManager::extraTextShare)
      .Field("rateApp", &MainSceneManager::rateApp)
      .Field("moreGames", &MainSceneManager::moreGames)
      .Field("confirmationPopUp", &MainSceneManager::confirmationPopUp)
      .Field("versionText", &MainSceneManager::versionText)
      .Field("infoPanel", &MainSceneManager::infoPanel)
      .Field("QuitButton", &MainSceneManager::QuitButton);
  type.Operation("LoadScene", &MainSceneManager::LoadScene)
      .Operation("LoadTheRapidshot", &MainSceneManager::LoadTheRapidshot)
      .Operation("QuitApp", &MainSceneManager::QuitApp)
      .Operation("RateApp", &MainSceneManager::RateApp)
      .Operation("MoreGames", &MainSceneManager::MoreGames)
      .Operation("PrivacyPolicyLink", &MainSceneManager::PrivacyPolicyLink)
      .Operation("ShareIt", &MainSceneManager::ShareIt)
      .Operation("DeleteAll", &MainSceneManager::DeleteAll)
      .Operation("UpdateGDPR", &MainSceneManager::UpdateGDPR);
}

}  // namespace fs
