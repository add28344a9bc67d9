// NoticeToast: a short message at the top of the screen that goes away by itself, over every
// canvas and never in the way of a press (the storage layer tells the player through it that
// progress cannot be saved). Texts shown while one is up wait their turn.
#pragma once

#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace fs {

class NoticeToast : public Component {
  FS_COMPONENT(NoticeToast)

 public:
  float showSeconds = 5;  // unscaled: a paused game still shows it

  // The toast of the persistent scene, made on first use.
  static NoticeToast& instance();
  static void Show(const std::string& text);

  // The text up now; empty when none is.
  std::string current() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Next();

  Ref<SceneObject> _panel;
  Ref<Label> _label;
  std::deque<std::string> _waiting;
  double _hideAt = 0;

  static inline Ref<NoticeToast> s_instance;
};

}  // namespace fs
