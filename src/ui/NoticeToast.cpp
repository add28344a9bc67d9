/*
 * Builds one persistent toast on first use and feeds it from a queue. Show appends a text and
 * starts it at once if none is up; otherwise Update calls Next when the current one has had its
 * time. Next either puts up the front text with a new deadline or, with the queue empty, hides the
 * panel.
 */
#include "ui/NoticeToast.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "ui/UiBuilder.h"

namespace fs {

NoticeToast& NoticeToast::instance() {
  if (auto* live = s_instance.Get()) return *live;
  SceneObject& root = SceneObject::Create("NoticeToast");
  root.AddComponent<Canvas>().sortingOrder = 31000;  // over the game, under a full-screen ad
  DontDestroyOnLoad(root);
  return root.AddComponent<NoticeToast>();
}

void NoticeToast::Awake() {
  // A second toast removes its whole object and leaves the first one, with its queue, in place.
  if (s_instance.Get() && s_instance.Get() != this) {
    Destroy(&sceneObject());
    return;
  }
  s_instance = this;
  SceneObject& panel = UiBuilder::Child(sceneObject(), "Panel");
  // At the top, clear of the corner buttons and of the menus' button rows at the bottom.
  auto& r = UiBuilder::Place(panel, {0.5f, 1}, {0.5f, 1}, {0, -10}, {940, 52});
  r.pivot = {0.5f, 1};
  auto& back = panel.AddComponent<Image>();
  back.color = {0.10f, 0.11f, 0.14f, 0.92f};
  back.type = Image::Type::Sliced;
  back.cornerRadius = 20;
  back.raycastTarget = false;  // presses go through to the game
  SceneObject& text = UiBuilder::Child(panel, "Text");
  UiBuilder::Place(text, {0, 0}, {1, 1}, {0, 0}, {-40, 0});
  _label = &UiBuilder::AddLabel(text, 22, UiBuilder::Palette::Text);
  _panel = &panel;
  // Starts hidden, so current() is empty and the first Show goes straight to Next.
  panel.SetActive(false);
}

void NoticeToast::Show(const std::string& text) {
  NoticeToast& t = instance();
  t._waiting.push_back(text);
  if (t.current().empty()) t.Next();
}

std::string NoticeToast::current() const {
  SceneObject* p = _panel.Get();
  Label* l = _label.Get();
  return p && l && p->activeSelf() ? l->text : std::string();
}

void NoticeToast::Next() {
  SceneObject* p = _panel.Get();
  Label* l = _label.Get();
  if (!p || !l) return;
  if (_waiting.empty()) {
    p->SetActive(false);
    return;
  }
  l->SetText(_waiting.front());
  _waiting.pop_front();
  p->SetActive(true);
  // The deadline counts from when this text appears, not from when it was queued: shown at 12 s
  // with showSeconds at 5, it ends at 17 s.
  _hideAt = Time::unscaledTime() + showSeconds;
}

void NoticeToast::Update() {
  if (!current().empty() && Time::unscaledTime() >= _hideAt) Next();
}

}  // namespace fs
