/*
 * Previews a captured picture and lets the player save it to the gallery or share it. SetTexture
 * must supply the picture first; both actions then pass through the same two gates, the storage
 * permission and HavePicture. If the permission has to be asked for, the action stops and is
 * called again from the start once it is granted. Success hides the panel, while failure goes
 * through Fail, which logs the detail, shows a plain message and leaves the panel open for another
 * try.
 */
#include "sharing/ScreenShotPublishPanel.h"

#include <exception>

#include "core/PermissionManager.h"
#include "economy/SharedUIManager.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Texture.h"
#include "platform/services/Permissions.h"
#include "platform/services/Services.h"
#include "platform/services/Share.h"
#include "platform/ui/BackKeyHolder.h"
#include "sharing/ScreenshotFiles.h"

namespace fs {

void ScreenShotPublishPanel::SetTexture(std::shared_ptr<Texture2D> texture) {
  // The name is made once per panel and kept for later pictures, so panels do not share an entry
  // in the texture library. The first panel to need one gets "screenshot/preview-1".
  if (_previewName.empty()) {
    static int panels = 0;  // the frame thread only
    _previewName = "screenshot/preview-" + std::to_string(++panels);
  }
  _texture = std::move(texture);
  TextureLibrary::Add(_previewName, _texture);
  if (RawImage* img = _img.Get()) {
    img->texture = _previewName;
    img->uvRect = {0, 0, 1, 1};  // the whole picture
  }
  // A message about the previous picture would be misleading under the new one.
  ShowStatus("");
}

void ScreenShotPublishPanel::SetShowing(bool showing) {
  // Clears what an earlier visit left behind; on closing, the text is left as it is.
  if (showing) ShowStatus("");
  ShowHideable::SetShowing(showing);
}

void ScreenShotPublishPanel::Update() {
  // The panel closes only if the shared holder grants it the back press, so it does not react to
  // the key on its own.
  if (BackKeyHolder::Panels().Take(Input::backPressed(), &BackKeyHolder::Questions())) Hide(true, {});
}

// Reported on enable and disable, so the holder also hears of it when the panel's object is
// switched off without Hide.
void ScreenShotPublishPanel::OnEnable() { BackKeyHolder::Panels().Shown(); }
void ScreenShotPublishPanel::OnDisable() { BackKeyHolder::Panels().Hidden(); }

void ScreenShotPublishPanel::OnDestroy() {
  // A panel that never received a picture has no name and registered nothing.
  if (!_previewName.empty()) TextureLibrary::Add(_previewName, nullptr);  // let the picture go
}

void ScreenShotPublishPanel::OnClickGallery() {
  // On false this attempt is over. The retry calls the same method again after a grant, and the
  // check then passes at once.
  if (!CheckAndAskPermission(STORAGE_MESSAGE, [this] { OnClickGallery(); })) return;
  if (!HavePicture()) return;
  try {
    std::string uri = Services::share().SaveImageToGallery(*_texture, GALLERY_TITLE, GALLERY_DESCRIPTION);
    // The gallery answers an empty location when it kept nothing.
    if (uri.empty()) return Fail("The gallery did not keep the screenshot", "The screenshot was not saved. Please try again.");
    Debug::Log("Screenshot saved: " + uri);
    Hide(true, {});
  } catch (const std::exception& e) {
    Fail(std::string("Saving the screenshot failed: ") + e.what(), "The screenshot was not saved. Please try again.");
  }
}

void ScreenShotPublishPanel::OnClickShare() {
  if (!CheckAndAskPermission(STORAGE_MESSAGE, [this] { OnClickShare(); })) return;
  if (!HavePicture()) return;
  try {
    std::string path = ScreenshotFiles::SharedPicturePath();
    ScreenshotFiles::WritePng(*_texture, path);
    // One share of the plain path: the share service copies it where others can read it.
    ShareOutcome outcome = Services::share().ShareFile(path, SHARE_SUBJECT, SHARE_TEXT, ScreenshotFiles::PNG_MIME_TYPE);
    // The service reports a refused share through the outcome, while an exception, for example
    // from writing the file, lands in the catch below. Both leave the panel open with a message.
    if (!outcome.ok) return Fail("Sharing the screenshot failed: " + outcome.message, "The screenshot was not shared. Please try again.");
    Hide(true, {});
  } catch (const std::exception& e) {
    Fail(std::string("Sharing the screenshot failed: ") + e.what(), "The screenshot was not shared. Please try again.");
  }
}

// Returns true only if the permission is already held. Otherwise it asks and keeps the retry for
// later, or, if asking is no longer possible, explains the refusal; in both cases the caller must
// stop.
bool ScreenShotPublishPanel::CheckAndAskPermission(const std::string& message, std::function<void()> retry) {
  const std::string permission = Permission::ExternalStorageWrite;
  PermissionStatus status = PermissionManager::GetPermissionStatus(permission);
  if (status == PermissionStatus::Allowed) return true;
  if (status != PermissionStatus::DeniedAndNeverAsk) {
    if (_asking) return false;  // a second tap while the question is open asks nothing more
    _asking = true;
    StartRoutine(PermissionManager::AskPermissions({permission}, [this, permission, retry = std::move(retry)] {
      // Cleared before the answer is looked at, so that after a refusal the next tap can ask
      // again.
      _asking = false;
      // A panel closed meanwhile does not save behind the player's back.
      if (Showing() && PermissionManager::GetPermissionStatus(permission) == PermissionStatus::Allowed && retry) retry();
    }));
    return false;
  }
  SharedUIManager* ui = SharedUIManager::instance();
  PopUpPanel* popUp = ui ? ui->popUpPanel() : nullptr;
  if (!popUp) {
    Debug::LogWarning("No shared pop-up panel to explain the refused permission");
    // Without the pop-up, the explanation goes to the panel's own status line so the tap still
    // gets an answer.
    ShowStatus(message);
    return false;
  }
  popUp->SetMViewModel({"Permission Denied", message, {{"Ok", {}}}});
  popUp->Show(true, {});
  return false;
}

bool ScreenShotPublishPanel::HavePicture() {
  if (_texture) return true;
  Fail("The publish panel has no screenshot", "Take a screenshot first.");
  return false;
}

// Takes two texts: the log line carries the technical cause, and the player sees only the second.
void ScreenShotPublishPanel::Fail(const std::string& logLine, const std::string& shown) {
  Debug::LogError(logLine);
  ShowStatus(shown);
}

void ScreenShotPublishPanel::ShowStatus(const std::string& text) {
  if (Label* l = _statusTxt.Get()) l->SetText(text);
}

FS_REGISTER_COMPONENT(ScreenShotPublishPanel) {
  type.Field("_img", &ScreenShotPublishPanel::_img).Field("_statusTxt", &ScreenShotPublishPanel::_statusTxt);
  type.Operation("ClosePanel", &ScreenShotPublishPanel::ClosePanel)
      .Operation("OnClickGallery", &ScreenShotPublishPanel::OnClickGallery)
      .Operation("OnClickShare", &ScreenShotPublishPanel::OnClickShare)
      .Operation("Exit", &ScreenShotPublishPanel::Exit)
      .Operation("SetShowing", &ScreenShotPublishPanel::SetShowing);
}

}  // namespace fs
