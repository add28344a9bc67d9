#include "economy/EconomyTemplates.h"

#include "economy/SharedUIManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/PopUpTemplates.h"

namespace fs {
namespace {

const Color kBackdrop{0.02f, 0.03f, 0.05f, 0.6f};
const Color kWindow{0.13f, 0.15f, 0.19f, 1};
const Color kTitle{1.0f, 0.82f, 0.29f, 1};
const Color kText{0.93f, 0.94f, 0.96f, 1};
const Color kNeutral{0.24f, 0.49f, 0.85f, 1};

SceneObject& Child(SceneObject& parent, const char* name) {
  SceneObject& child = SceneObject::Create(name, &parent.transform());
  child.AddComponent<RectTransform>();
  return child;
}

RectTransform& Place(SceneObject& o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
  auto& r = *o.GetComponent<RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  return r;
}

Label& AddLabel(SceneObject& o, float size, Color color, const char* text) {
  auto& l = o.AddComponent<Label>();
  l.fontSize = size;
  l.color = color;
  l.alignment = TextAnchor::MiddleCenter;
  l.raycastTarget = false;
  l.text = text;
  return l;
}

}  // namespace

std::unique_ptr<SceneObject> MakeNotEnoughToBuyPanelTemplate() {
  auto root = SceneObject::CreateDetached("NotEnoughToBuyPanel");
  root->AddComponent<RectTransform>();
  Place(*root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  root->AddComponent<Image>().color = kBackdrop;
  auto& panel = root->AddComponent<NotEnoughToBuyPanel>();

  SceneObject& window = Child(*root, "Window");
  Place(window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {680, 400});
  auto& img = window.AddComponent<Image>();
  img.color = kWindow;
  img.type = Image::Type::Sliced;
  img.cornerRadius = 24;

  SceneObject& title = Child(window, "Title");
  Place(title, {0, 1}, {1, 1}, {0, -36}, {-64, 56}).pivot = {0.5f, 1};
  AddLabel(title, 40, kTitle, "Not Enough Coins");
  SceneObject& message = Child(window, "Message");
  Place(message, {0, 0}, {1, 1}, {0, 20}, {-80, -240});
  AddLabel(message, 30, kText, "You need more coins to buy this. Earn coins on the range or watch a video.");

  SceneObject& close = Child(window, "CloseButton");
  Place(close, {0.5f, 0}, {0.5f, 0}, {0, 40}, {240, 88}).pivot = {0.5f, 0};
  auto& closeImg = close.AddComponent<Image>();
  closeImg.color = kNeutral;
  closeImg.type = Image::Type::Sliced;
  closeImg.cornerRadius = 18;
  auto& button = close.AddComponent<Button>();
  button.targetGraphic = &closeImg;
  SceneObject& text = Child(close, "Text");
  Place(text, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  AddLabel(text, 32, kText, "Close");
  button.onClick.AddPersistentListener<NotEnoughToBuyPanel>(panel, [](NotEnoughToBuyPanel& p) { p.CloseButtonClicked(); });

  root->SetActive(false);
  return root;
}

SharedUIManager& CreateSharedUI() {
  if (SharedUIManager* existing = SharedUIManager::instance()) return *existing;
  SceneObject& root = SceneObject::Create("SharedUI");
  root.SetActive(false);  // the manager's Awake must see its panels wired
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = 100;  // over every scene's own canvases

  auto confirm = MakeConfirmationPopUpTemplate();
  auto notEnough = MakeNotEnoughToBuyPanelTemplate();
  auto popUp = MakePopUpPanelTemplate();
  SceneObject& confirmObject = Instantiate(*confirm, &root.transform());
  SceneObject& notEnoughObject = Instantiate(*notEnough, &root.transform());
  SceneObject& popUpObject = Instantiate(*popUp, &root.transform());
  confirmObject.SetActive(false);
  popUpObject.SetActive(false);

  auto& manager = root.AddComponent<SharedUIManager>();
  manager._confirmationPopUp = confirmObject.GetComponent<ConfirmationPopUp>();
  manager._notEnoughToBuyPanel = notEnoughObject.GetComponent<NotEnoughToBuyPanel>();
  manager._popUpPanel = popUpObject.GetComponent<PopUpPanel>();
  root.SetActive(true);
  return manager;
}

}  // namespace fs
