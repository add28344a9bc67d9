/*
 * Takes a screenshot and passes it to the publish panel, and asks for the needed permissions when
 * shown. Show opens the panel first and then runs CheckPermissions, which may start a routine that
 * asks the player. The capture is answered later through a callback, which holds the panel by Ref.
 */
#include "sharing/ScreenShotPanel.h"

#include <exception>

#include "core/PermissionManager.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/Permissions.h"

namespace fs {

const std::vector<std::string>& ScreenShotPanel::PERMISSIONS() {
  static const std::vector<std::string> permissions{Permission::Camera};
  return permissions;
}

void ScreenShotPanel::Show(bool, std::function<void()> onFinished) {
  // The caller's animate flag is ignored: this panel opens without animation.
  ShowHideable::Show(false, std::move(onFinished));
  CheckPermissions();
}

void ScreenShotPanel::CheckPermissions() {
  std::vector<std::string> toAsk;
  for (const std::string& p : PERMISSIONS()) {
    PermissionStatus s = PermissionManager::GetPermissionStatus(p);
    // One permanently refused permission settles the matter, so the notice appears and none of the
    // others is asked for.
    if (s == PermissionStatus::DeniedAndNeverAsk) return ShowPermissionDenied();
    if (s != PermissionStatus::Allowed) toAsk.push_back(p);
  }
  if (toAsk.empty()) return;
  // The list is copied into the callback, which runs after this function has returned. The
  // statuses are read again there, and a single refusal brings up the notice.
  StartRoutine(PermissionManager::AskPermissions(toAsk, [this, toAsk] {
    for (const std::string& p : toAsk)
      if (PermissionManager::GetPermissionStatus(p) != PermissionStatus::Allowed) return ShowPermissionDenied();
  }));
}

void ScreenShotPanel::ShowPermissionDenied() {
  if (SceneObject* o = _permissionDenied.Get()) o->SetActive(true);
}

void ScreenShotPanel::OnClickScreenShot() {
  // A photo of the posed soldier, without the buttons over it. The panel may be gone by the time
  // the frame has been drawn.
  ScreenCapture::CaptureSceneAsTexture([self = Ref<ScreenShotPanel>(this)](std::shared_ptr<Texture2D> picture) {
    ScreenShotPanel* panel = self.Get();
    if (!panel) return;
    try {
      ScreenShotPublishPanel* publish = panel->_publishPanel.Get();
      if (!publish || !picture) {
        Debug::LogWarning("The screenshot has no publish panel to go to");
        return;
      }
      // The picture is set before the panel is shown, so it does not open on an earlier one.
      publish->SetTexture(std::move(picture));
      publish->Show(true, {});
    } catch (const std::exception& e) {
      Debug::LogWarning(std::string("The screenshot was not shown: ") + e.what());  // the panel stays hidden
    }
  });
}

FS_REGISTER_COMPONENT(ScreenShotPanel) {
  type.Field("_permissionDenied", &ScreenShotPanel::_permissionDenied).Field("_publishPanel", &ScreenShotPanel::_publishPanel);
  type.Operation("OnClickScreenShot", &ScreenShotPanel::OnClickScreenShot)
      .Operation("Exit", &ScreenShotPanel::Exit)
      .Operation("SetShowing", &ScreenShotPanel::SetShowing);
}

}  // namespace fs
