// NotCopied: a runtime member (a detector, a built path) that a copy of the component starts
// without, so that an instantiated copy builds its own instead of sharing or aliasing the original's.
#pragma once

namespace fs {

template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
  auto operator->() { return &value; }
  auto operator->() const { return &value; }
};

}  // namespace fs
