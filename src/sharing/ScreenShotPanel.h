// ScreenShotPanel: the screenshot button's panel. Its button captures the frame as drawn and hands
// the picture to the publish panel; showing it checks the permissions the panel needs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sharing/ScreenShotPublishPanel.h"
#include "ui/ShowHideable.h"

namespace fs {

class ScreenShotPanel : public ShowHideable {
  FS_COMPONENT(ScreenShotPanel)

 public:
  static const std::vector<std::string>& PERMISSIONS();  // the camera permission

  Ref<SceneObject> _permissionDenied;           // shown when a needed permission is refused
  Ref<ScreenShotPublishPanel> _publishPanel;    // where a capture goes

  void Show(bool animate, std::function<void()> onFinished) override;
  // Captures once the current frame has been drawn, then shows the publish panel with it.
  void OnClickScreenShot();

 private:
  void CheckPermissions();
  void ShowPermissionDenied();
};

}  // namespace fs
