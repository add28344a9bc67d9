/*
 * Builds interface trees from small steps that rest on each other: Child makes an object with a
 * rectangle, Place positions it, and labels, images and buttons are added on top. ModalPopUp
 * combines them into a detached tree that the caller owns through the returned root. The
 * references returned beside it point into that tree, so they are valid only while it lives.
 */
#include "ui/UiBuilder.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace fs::UiBuilder {

SceneObject& Child(SceneObject& parent, const char* name) {
  SceneObject& child = SceneObject::Create(name, &parent.transform());
  child.AddComponent<RectTransform>();
  return child;
}

RectTransform& Place(SceneObject& o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
  auto& r = RectTransform::Ensure(o);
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
  // Lets a press through to what lies behind, such as the button background that a title covers
  // completely in MakeButton.
  l.raycastTarget = false;
  l.text = text;
  return l;
}

SceneObject& ModalWindow(SceneObject& root, Vector2 size) {
  Place(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  root.AddComponent<Image>().color = Palette::Backdrop;
  SceneObject& window = Child(root, "Window");
  Place(window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  auto& img = window.AddComponent<Image>();
  img.color = Palette::Window;
  img.type = Image::Type::Sliced;
  img.cornerRadius = 24;
  return window;
}

SceneObject& ButtonRow(SceneObject& window) {
  SceneObject& row = Child(window, "Buttons");
  // The width is the window's less 64: a 600-wide window gives a 536-wide row. The bottom pivot
  // set next makes the 40 measure from the window's edge to the row's.
  auto& r = Place(row, {0, 0}, {1, 0}, {0, 40}, {-64, 88});
  r.pivot = {0.5f, 0};
  auto& h = row.AddComponent<HorizontalLayoutGroup>();
  h.spacing = 24;
  h.childAlignment = TextAnchor::MiddleCenter;
  h.childControlWidth = h.childControlHeight = true;
  h.childForceExpandWidth = h.childForceExpandHeight = true;
  return row;
}

ModalParts ModalPopUp(const char* rootName, Vector2 size, const char* headerName) {
  auto root = SceneObject::CreateDetached(rootName);
  root->AddComponent<RectTransform>();
  SceneObject& window = ModalWindow(*root, size);
  SceneObject& header = Child(window, headerName);
  Place(header, {0, 1}, {1, 1}, {0, -36}, {-64, 56}).pivot = {0.5f, 1};
  SceneObject& message = Child(window, "Message");
  // With a centred pivot this leaves 110 free above and 150 below, clear of the header (which ends
  // 92 down) and the buttons (which end 128 up).
  Place(message, {0, 0}, {1, 1}, {0, 20}, {-80, -260});
  Label& headerLabel = AddLabel(header, 40, Palette::Title);
  Label& messageLabel = AddLabel(message, 30, Palette::Text);
  // Moving the pointer does not move the object, so window and the labels stay valid while
  // ButtonRow, evaluated last, still adds to the tree.
  return {std::move(root), window, headerLabel, messageLabel, ButtonRow(window)};
}

Button& MakeButton(SceneObject& o, Color color, float cornerRadius, float fontSize, const char* title, Label** titleLabel) {
  auto& img = o.AddComponent<Image>();
  img.color = color;
  img.type = Image::Type::Sliced;
  img.cornerRadius = cornerRadius;
  auto& button = o.AddComponent<Button>();
  button.targetGraphic = &img;
  SceneObject& text = Child(o, "Text");
  Place(text, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Label& label = AddLabel(text, fontSize, Palette::Text, title);
  if (titleLabel) *titleLabel = &label;
  return button;
}

Button& AddButton(SceneObject& row, const char* name, Color color, const char* title) {
  SceneObject& b = Child(row, name);
  // The row shares spare width on top of this: two buttons in a 536-wide row grow from 200 to 256
  // each, with 24 between.
  auto& el = b.AddComponent<LayoutElement>();
  el.preferredWidth = 200;
  el.preferredHeight = 88;
  return MakeButton(b, color, 18, 32, title);
}

}  // namespace fs::UiBuilder
