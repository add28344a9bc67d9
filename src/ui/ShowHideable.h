// The show/hide contract of panels, and its plain form: a panel is shown by activating its scene
// object and hidden by deactivating it. Asking for the state it is already in does nothing and calls
// no completion callback.
#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace fs {

class IShowHideable {
 public:
  virtual ~IShowHideable() = default;
  virtual bool Showing() const = 0;
  virtual void Show(bool animate, std::function<void()> onFinished) = 0;
  virtual void Hide(bool animate, std::function<void()> onFinished) = 0;
};

class ShowHideable : public Component, public IShowHideable {
  FS_COMPONENT(ShowHideable)

 public:
  bool Showing() const override;
  virtual void SetShowing(bool showing);
  // `animate` is accepted for the contract; this form shows and hides at once.
  void Show(bool animate = true, std::function<void()> onFinished = {}) override;
  void Hide(bool animate = true, std::function<void()> onFinished = {}) override;
  void Exit() { Hide(true, {}); }
};

}  // namespace fs
