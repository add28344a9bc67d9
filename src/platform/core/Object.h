// Object: anything a weak handle can point at (scene objects, components, assets).
// Ref<T>: a weak handle (slot index + generation). It reads empty once its target is gone, so
// "unset or destroyed" is one check. Handles copied while an object tree is being cloned are
// recorded, so that references inside the tree can be pointed at the copy afterwards.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>

namespace fs {

class Object;

namespace detail {
struct HandleSlot {
  Object* target = nullptr;
  uint32_t generation = 1;
};
Object* ResolveHandle(uint32_t index, uint32_t generation);
}  // namespace detail

class Object {
 public:
  Object();
  Object(const Object&);             // a copy is a new object with its own handle
  Object& operator=(const Object&);  // keeps this object's handle
  virtual ~Object();

  uint32_t handleIndex() const { return _handleIndex; }
  uint32_t handleGeneration() const { return _handleGeneration; }

 private:
  uint32_t _handleIndex;
  uint32_t _handleGeneration;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* o)
      : _index(o ? o->handleIndex() : 0), _generation(o ? o->handleGeneration() : 0) {}
  RefBase(const RefBase& other);
  RefBase& operator=(const RefBase& other) = default;

  Object* GetObject() const { return _index ? detail::ResolveHandle(_index, _generation) : nullptr; }
  explicit operator bool() const { return GetObject() != nullptr; }
  void Reset() { _index = _generation = 0; }
  bool SameTarget(const RefBase& o) const { return _index == o._index && _generation == o._generation; }

  uint32_t index() const { return _index; }
  uint32_t generation() const { return _generation; }
  void Retarget(uint32_t index, uint32_t generation) {
    _index = index;
    _generation = generation;
  }

 private:
  uint32_t _index = 0;
  uint32_t _generation = 0;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads as "unset"
  Ref(const T* target) : RefBase(target) {}  // NOLINT: a pointer converts to a handle
  Ref(const T& target) : RefBase(&target) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(other) {}  // NOLINT: derived handle to base handle

  // The live target, or nullptr when unset or destroyed.
  T* Get() const { return static_cast<T*>(GetObject()); }
  // Reaching through an empty handle is a programming error: debug builds stop here, not later.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* Checked() const {
    T* target = Get();
    assert(target && "Ref used through -> or * while its target is destroyed or unset");
    return target;
  }
};

// Handle to a derived type, empty when the target is of another type.
template <class D, class B>
Ref<D> RefCast(const Ref<B>& r) {
  return Ref<D>(dynamic_cast<D*>(r.Get()));
}

namespace detail {
// Active while an object tree is being cloned: every handle copied meanwhile is recorded.
class CloneRecorder {
 public:
  virtual void Record(RefBase* copied) = 0;
  static CloneRecorder* active;

 protected:
  ~CloneRecorder() = default;
};
}  // namespace detail

}  // namespace fs
