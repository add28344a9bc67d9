// Base of the persistent managers: the first instance registers itself, survives scene changes and
// runs OnInit; later copies destroy their whole scene object on creation.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace fs {

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() { return s_instance.Get(); }

 protected:
  virtual void OnInit() {}

  // Subclasses that need Awake call this first.
  void Awake() override {
    T* self = static_cast<T*>(this);
    T* current = s_instance.Get();
    if (!current) {
      s_instance = self;
      DontDestroyOnLoad(sceneObject());
      OnInit();
    } else if (current != self) {
      Destroy(&sceneObject());
    }
  }

 private:
  static inline Ref<T> s_instance;
};

}  // namespace fs
