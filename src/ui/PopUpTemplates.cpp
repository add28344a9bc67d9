#include "ui/PopUpTemplates.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/ConfirmationPopUp.h"
#include "ui/PopUpPanel.h"

namespace fs {

namespace {

const Color kBackdrop{0.02f, 0.03f, 0.05f, 0.6f};
const Color kWindow{0.13f, 0.15f, 0.19f, 1};
const Color kTitle{1.0f, 0.82f, 0.29f, 1};
const Color kText{0.93f, 0.94f, 0.96f, 1};
const Color kPositive{0.20f, 0.66f, 0.33f, 1};
const Color kNegative{0.75f, 0.26f, 0.24f, 1};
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

Label& AddLabel(SceneObject& o, float size, Color color, TextAnchor align) {
  auto& l = o.AddComponent<Label>();
  l.fontSize = size;
  l.color = color;
  l.alignment = align;
  l.raycastTarget = false;
  return l;
}

SceneObject& Window(SceneObject& root, Vector2 size) {
  Place(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  root.AddComponent<Image>().color = kBackdrop;
  SceneObject& window = Child(root, "Window");
  Place(window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  auto& img = window.AddComponent<Image>();
  img.color = kWindow;
  img.type = Image::Type::Sliced;
  img.cornerRadius = 24;
  return window;
}

// A row along the window's bottom; its buttons share it evenly.
SceneObject& ButtonRow(SceneObject& window) {
  SceneObject& row = Child(window, "Buttons");
  auto& r = Place(row, {0, 0}, {1, 0}, {0, 40}, {-64, 88});
  r.pivot = {0.5f, 0};
  auto& h = row.AddComponent<HorizontalLayoutGroup>();
  h.spacing = 24;
  h.childAlignment = TextAnchor::MiddleCenter;
  h.childControlWidth = h.childControlHeight = true;
  h.childForceExpandWidth = h.childForceExpandHeight = true;
  return row;
}

Button& AddButton(SceneObject& row, const char* name, Color color, const char* title) {
  SceneObject& b = Child(row, name);
  auto& el = b.AddComponent<LayoutElement>();
  el.preferredWidth = 200;
  el.preferredHeight = 88;
  auto& img = b.AddComponent<Image>();
  img.color = color;
  img.type = Image::Type::Sliced;
  img.cornerRadius = 18;
  auto& button = b.AddComponent<Button>();
  button.targetGraphic = &img;
  SceneObject& text = Child(b, "Text");
  Place(text, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  AddLabel(text, 32, kText, TextAnchor::MiddleCenter).text = title;
  return button;
}

}  // namespace

std::unique_ptr<SceneObject> MakePopUpPanelTemplate() {
  auto root = SceneObject::CreateDetached("PopUpPanel");
  root->AddComponent<RectTransform>();
  SceneObject& window = Window(*root, {760, 440});
  auto& panel = root->AddComponent<PopUpPanel>();

  SceneObject& title = Child(window, "Title");
  Place(title, {0, 1}, {1, 1}, {0, -36}, {-64, 56}).pivot = {0.5f, 1};
  panel._titleTxt = &AddLabel(title, 40, kTitle, TextAnchor::MiddleCenter);
  SceneObject& message = Child(window, "Message");
  Place(message, {0, 0}, {1, 1}, {0, 20}, {-80, -260});
  panel._messageTxt = &AddLabel(message, 30, kText, TextAnchor::MiddleCenter);

  SceneObject& row = ButtonRow(window);
  const Color colors[] = {kPositive, kNeutral, kNegative};
  const char* names[] = {"Button0", "Button1", "Button2"};
  for (int i = 0; i < 3; ++i) panel._buttons.emplace_back(&AddButton(row, names[i], colors[i], "OK"));
  return root;
}

std::unique_ptr<SceneObject> MakeConfirmationPopUpTemplate() {
  auto root = SceneObject::CreateDetached("ConfirmationPopUp");
  root->AddComponent<RectTransform>();
  SceneObject& window = Window(*root, {760, 440});
  auto& popUp = root->AddComponent<ConfirmationPopUp>();

  SceneObject& header = Child(window, "TopHeader");
  Place(header, {0, 1}, {1, 1}, {0, -36}, {-64, 56}).pivot = {0.5f, 1};
  popUp.topHeaderTxt = &AddLabel(header, 40, kTitle, TextAnchor::MiddleCenter);
  SceneObject& message = Child(window, "Message");
  Place(message, {0, 0}, {1, 1}, {0, 20}, {-80, -260});
  popUp.messageTxt = &AddLabel(message, 30, kText, TextAnchor::MiddleCenter);

  SceneObject& row = ButtonRow(window);
  Button& yes = AddButton(row, "YesButton", kPositive, "Yes");
  Button& no = AddButton(row, "NoButton", kNegative, "No");
  Button& ok = AddButton(row, "OkButton", kNeutral, "OK");
  ok.sceneObject().SetActive(false);
  popUp.yesButton = &yes.sceneObject();
  popUp.noButton = &no.sceneObject();
  popUp.okButton = &ok.sceneObject();

  // Close before answering: an answer that asks the next question re-opens the pop-up, and must not
  // be closed by the click that answered the first one.
  auto closeThenAnswer = [](ConfirmationPopUp& p) {
    p.SetActive(false);
    p.OnClickPositive();
  };
  yes.onClick.AddPersistentListener<ConfirmationPopUp>(popUp, closeThenAnswer);
  ok.onClick.AddPersistentListener<ConfirmationPopUp>(popUp, closeThenAnswer);
  no.onClick.AddPersistentListener<ConfirmationPopUp>(popUp, [](ConfirmationPopUp& p) { p.OnClickNegative(); });
  return root;
}

}  // namespace fs
