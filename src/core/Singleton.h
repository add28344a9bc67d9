// Base of the persistent managers: the first instance registers itself, survives scene changes and
// runs OnInit; later copies destroy their whole scene object on creation. Managers made on first use
// reach their instance through InstanceOrMake / InstanceOrCreate, which create it at most once.
#pragma once

#include <mutex>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace fs {

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() { return s_instance.Get(); }

 protected:
  virtual void OnInit() {}

  // Subclasses that need Awake call this first. An OnInit that throws leaves nothing registered:
  // its object goes, so a manager that could not start never serves, and the error propagates.
  void Awake() override {
    T* self = static_cast<T*>(this);
    T* current = s_instance.Get();
    if (!current) {
      s_instance = self;
      DontDestroyOnLoad(sceneObject());
      try {
        OnInit();
      } catch (...) {
        s_instance = nullptr;
        Destroy(&sceneObject());
        throw;
      }
    } else if (current != self) {
      Destroy(&sceneObject());
    }
  }

  // The registered instance; when there is none, `make()` creates one (it registers itself as it
  // wakes) and its answer is returned, nullptr when it could not. Creation happens under lockObj,
  // checked again inside it.
  template <class Make>
  static T* InstanceOrMake(Make&& make) {
    if (T* live = s_instance.Get()) return live;
    std::lock_guard<std::mutex> lock(lockObj());
    if (T* live = s_instance.Get()) return live;
    return make();
  }

  // The same, made on a new persistent scene object of that name.
  static T& InstanceOrCreate(const std::string& hostName = "") {
    return *InstanceOrMake([&] { return &SceneObject::Create(hostName).AddComponent<T>(); });
  }

  // Guards lazy creation (and whatever else the manager must not do while one is being made).
  static std::mutex& lockObj() {
    static std::mutex m;
    return m;
  }

 private:
  static inline Ref<T> s_instance;
};

}  // namespace fs
