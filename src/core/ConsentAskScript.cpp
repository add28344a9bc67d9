/*
 * Decides at start whether to ask for consent or go straight on, and records the answer in the
 * preference store. Both answers lead to the same next scene; only the stored string differs.
 */
#include "core/ConsentAskScript.h"

#include "core/Application.h"
#include "persistence/Keys.h"
#include "platform/data/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/storage/PreferenceStore.h"

namespace fs {

namespace {
// The menu scene, loaded directly: the loading panel does not exist yet on the first scene.
void LoadNext() { SceneManager::Current().LoadScene(1); }
}  // namespace

void ConsentAskScript::Start() {
  // Tests that the key exists, not its value, so a stored "false" counts as answered too.
  bool answered = Preferences::HasKey(PrefKeys::GdprConsent.name);
  if (SceneObject* panel = AcceptPanel.Get()) panel->SetActive(!answered);
  if (answered) LoadNext();
}

void ConsentAskScript::OnCLickYes() {
  Preferences::SetString(PrefKeys::GdprConsent.name, "true");
  LoadNext();
}

void ConsentAskScript::OnCLickNo() {
  Preferences::SetString(PrefKeys::GdprConsent.name, "false");
  LoadNext();
}

// Moves on without storing anything, so by itself it does not stop the question from showing at
// the next start.
void ConsentAskScript::UserChoosed() { LoadNext(); }
void ConsentAskScript::OnClickPrivacyPolicy() { Application::OpenURL(privacyPolicyUrl); }

FS_REGISTER_COMPONENT(ConsentAskScript) {
  type.Field("AcceptPanel", &ConsentAskScript::AcceptPanel).Field("privacyPolicyUrl", &ConsentAskScript::privacyPolicyUrl);
  type.Operation("OnCLickYes", &ConsentAskScript::OnCLickYes)
      .Operation("OnCLickNo", &ConsentAskScript::OnCLickNo)
      .Operation("UserChoosed", &ConsentAskScript::UserChoosed)
      .Operation("OnClickPrivacyPolicy", &ConsentAskScript::OnClickPrivacyPolicy);
}

}  // namespace fs
