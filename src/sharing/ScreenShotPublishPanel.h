// ScreenShotPublishPanel: shows a captured picture and offers to keep it (the gallery) or share it
// (the share sheet), once the storage permission is there. A save or share that fails keeps the
// panel open and says why; one that works closes it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "ui/ShowHideable.h"

namespace fs {

class Texture2D;

class ScreenShotPublishPanel : public ShowHideable {
  FS_COMPONENT(ScreenShotPublishPanel)

 public:
  static constexpr const char* STORAGE_MESSAGE =
      "Please allow the write storage permission in the Settings to use this feature";
  static constexpr const char* GALLERY_TITLE = "Screenshot";
  static constexpr const char* GALLERY_DESCRIPTION = "Solider Screenshot";
  static constexpr const char* SHARE_SUBJECT = "Subject goes here";
  static constexpr const char* SHARE_TEXT = "Hello world!";

  Ref<RawImage> _img;        // the preview
  Ref<Label> _statusTxt;     // why the last save or share did not close the panel

  const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture2D> texture);
  // The name the preview's texture has in the texture library (one per panel).
  const std::string& previewTextureName() const { return _previewName; }

  void ClosePanel() { Hide(true, {}); }
  void OnClickGallery();
  void OnClickShare();
  // True when the storage permission is granted. Otherwise asks for it (once at a time) and runs
  // `retry` if it is then allowed, or, refused for good, explains with the shared pop-up.
  bool CheckAndAskPermission(const std::string& message, std::function<void()> retry);

  void SetShowing(bool showing) override;

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool HavePicture();
  void Fail(const std::string& logLine, const std::string& shown);
  void ShowStatus(const std::string& text);

  std::shared_ptr<Texture2D> _texture;
  std::string _previewName;
  bool _asking = false;
};

}  // namespace fs
