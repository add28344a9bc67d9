/*
 * Builds the publish panel as an inactive object tree and adds it to the resources as a template.
 * The generic modal pop-up supplies the window, header, message and button row; this code adds the
 * preview, moves the message and creates three buttons. The panel component is added early because
 * the picture, message and buttons are then wired to it.
 */
#include "sharing/SharingTemplates.h"

#include "platform/data/Resources.h"
#include "platform/ui/Graphic.h"
#include "sharing/ScreenShotPublishPanel.h"
#include "ui/UiBuilder.h"

namespace fs {

using namespace UiBuilder;
using namespace UiBuilder::Palette;

std::unique_ptr<SceneObject> MakeScreenShotPublishPanelTemplate() {
  ModalParts parts = ModalPopUp("ScreenShotPublishPanel", {880, 640}, "Title");
  parts.header.SetText("Your screenshot");
  auto& panel = parts.root->AddComponent<ScreenShotPublishPanel>();

  // A frame around the picture, which keeps the screen's 16:9 shape.
  SceneObject& preview = Child(parts.window, "Preview");
  // Anchor and pivot are both top centre, so the frame hangs 98 units below the window's top edge.
  // 608 by 342 is 16:9, as 38 x 16 = 608 and 38 x 9 = 342.
  Place(preview, {0.5f, 1}, {0.5f, 1}, {0, -98}, {608, 342}).pivot = {0.5f, 1};
  auto& frame = preview.AddComponent<Image>();
  frame.color = Backdrop;
  frame.type = Image::Type::Sliced;
  frame.cornerRadius = 10;
  frame.raycastTarget = false;
  SceneObject& picture = Child(preview, "Picture");
  // Stretched over the frame but 16 units smaller each way, 592 by 326, so the frame's colour
  // shows around the picture.
  Place(picture, {0, 0}, {1, 1}, {0, 0}, {-16, -16});
  auto& img = picture.AddComponent<RawImage>();
  img.raycastTarget = false;
  panel._img = &img;

  // The message sits between the picture and the buttons: empty unless something went wrong.
  auto& message = RectTransform::Ensure(parts.message.sceneObject());
  message.anchorMin = {0, 0};
  message.anchorMax = {1, 0};
  message.anchoredPosition = {0, 166};
  message.sizeDelta = {-80, 36};
  parts.message.fontSize = 24;
  parts.message.color = Color{1.0f, 0.55f, 0.5f, 1};
  panel._statusTxt = &parts.message;

  Button& save = AddButton(parts.buttons, "SaveButton", Positive, "Save");
  Button& share = AddButton(parts.buttons, "ShareButton", Neutral, "Share");
  Button& close = AddButton(parts.buttons, "CloseButton", Negative, "Close");
  // The handlers capture nothing and receive the panel as an argument, so no pointer to this
  // template's own panel is fixed inside them.
  save.onClick.AddPersistentListener<ScreenShotPublishPanel>(panel, [](ScreenShotPublishPanel& p) { p.OnClickGallery(); });
  share.onClick.AddPersistentListener<ScreenShotPublishPanel>(panel, [](ScreenShotPublishPanel& p) { p.OnClickShare(); });
  close.onClick.AddPersistentListener<ScreenShotPublishPanel>(panel, [](ScreenShotPublishPanel& p) { p.ClosePanel(); });
  parts.root->SetActive(false);
  // The root is a member of parts, not a local of its own, so the move must be spelled out: a
  // unique_ptr cannot be copied.
  return std::move(parts.root);
}

void ProvideSharingTemplates(Resources& resources) {
  resources.AddTemplate("UI/ScreenShotPublishPanel", MakeScreenShotPublishPanelTemplate());
}

}  // namespace fs
