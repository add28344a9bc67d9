/*
 * Start hands the configured scene name to the scene loader without looking at the stored terms
 * answer, while the button actions write that answer or open a configured link.
 */
#include "core/LoadTheScene.h"

#include "core/Application.h"
#include "core/SceneLoader.h"
#include "persistence/Keys.h"
#include "platform/data/TypeRegistry.h"
#include "platform/storage/PreferenceStore.h"

namespace fs {

void LoadTheScene::Start() { SceneLoader::LoadScene(sceneName, "Loading"); }
// Stores 1 and does nothing more; the load requested in Start does not wait for it.
void LoadTheScene::UserAcceptTerms() { Preferences::SetInt(PrefKeys::UserAcceptTerms.name, 1); }
void LoadTheScene::PrivacyPolicyLink() { Application::OpenURL(privacyLink); }
void LoadTheScene::TermsOfServiceLink() { Application::OpenURL(termsOfServiceLink); }

FS_REGISTER_COMPONENT(LoadTheScene) {
  type.Field("sceneName", &LoadTheScene::sceneName)
      .Field("privacyLink", &LoadTheScene::privacyLink)
      .Field("termsOfServiceLink", &LoadTheScene::termsOfServiceLink);
  // The registered strings are separate from the C++ identifiers, so renaming a method does not
  // change the name it is registered under.
  type.Operation("UserAcceptTerms", &LoadTheScene::UserAcceptTerms)
      .Operation("PrivacyPolicyLink", &LoadTheScene::PrivacyPolicyLink)
      .Operation("TermsOfServiceLink", &LoadTheScene::TermsOfServiceLink);
}

}  // namespace fs
