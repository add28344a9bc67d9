// UiEvent: a widget's notice (button click, value changed) with two kinds of listeners: persistent
// ones, configured with the widget (bound to a target component, so a copied tree calls the copy),
// and runtime ones added by code, which RemoveAllListeners clears. Persistent ones run first.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace fs {

template <class... Args>
class UiEvent {
 public:
  // A configured call: `call` runs on `target` while it lives; a call with no target runs as is.
  struct PersistentCall {
    Ref<Component> target;
    std::function<void(Component*, Args...)> call;
  };

  EventToken AddListener(std::function<void(Args...)> listener) { return _runtime.Add(std::move(listener)); }
  void RemoveListener(EventToken token) { _runtime.Remove(token); }
  void RemoveAllListeners() { _runtime.Clear(); }
  size_t runtimeListenerCount() const { return _runtime.HandlerCount(); }

  template <class T>
  void AddPersistentListener(T& target, std::function<void(T&, Args...)> call) {
    persistentCalls.push_back(
        {Ref<Component>(&target), [call = std::move(call)](Component* c, Args... a) { call(*static_cast<T*>(c), a...); }});
  }
  void AddPersistentListener(std::function<void(Args...)> call) {
    persistentCalls.push_back({{}, [call = std::move(call)](Component*, Args... a) { call(a...); }});
  }

  void Invoke(Args... args) {
    auto calls = persistentCalls;  // a listener may reconfigure the widget
    for (auto& p : calls) {
      if (!p.call) continue;
      if (p.target.index() != 0) {
        Component* c = p.target.Get();
        if (!c) continue;  // its target was destroyed
        p.call(c, args...);
      } else {
        p.call(nullptr, args...);
      }
    }
    _runtime.Invoke(args...);
  }

  std::vector<PersistentCall> persistentCalls;

 private:
  Event<Args...> _runtime;
};

}  // namespace fs
