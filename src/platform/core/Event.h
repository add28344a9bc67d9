// Multicast events. Handlers run synchronously in subscription order. A member-function handler is
// removed by naming the same object and member again; a lambda by the token Add returned. A handler
// removed while the event is being raised is not called afterwards; one added meanwhile waits for the
// next raise. Copying an event copies no subscriptions (a cloned component starts unsubscribed).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace fs {

struct EventToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  template <class C>
  void Add(C* object, void (C::*member)(Args...)) {
    _entries.push_back({[object, member](Args... a) { (object->*member)(a...); }, KeyOf(object, member), 0, false});
  }
  template <class C>
  void Remove(C* object, void (C::*member)(Args...)) {
    RemoveWhere([key = KeyOf(object, member)](const Entry& e) { return e.token == 0 && e.key == key; });
  }
  EventToken Add(Handler handler) {
    uint64_t id = NextToken();
    _entries.push_back({std::move(handler), {}, id, false});
    return {id};
  }
  void Remove(EventToken token) {
    if (token) RemoveWhere([id = token.id](const Entry& e) { return e.token == id; });
  }
  void Clear() {
    for (auto& e : _entries) e.removed = true;
    Compact();
  }

  void Invoke(Args... args) {
    ++_raising;
    size_t count = _entries.size();  // handlers added during the raise wait for the next one
    for (size_t i = 0; i < count; ++i) {
      if (_entries[i].removed) continue;
      Handler h = _entries[i].fn;  // the entry may move if a handler subscribes
      h(args...);
    }
    --_raising;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

  bool HasHandlers() const {
    for (auto& e : _entries)
      if (!e.removed) return true;
    return false;
  }
  size_t HandlerCount() const {
    size_t n = 0;
    for (auto& e : _entries) n += e.removed ? 0 : 1;
    return n;
  }

 private:
  using Key = std::array<unsigned char, 24>;
  struct Entry {
    Handler fn;
    Key key;
    uint64_t token;
    bool removed;
  };

  template <class C, class M>
  static Key KeyOf(C* object, M member) {
    static_assert(sizeof(member) + sizeof(void*) <= sizeof(Key), "member pointer too large");
    Key k{};
    const void* o = object;
    std::memcpy(k.data(), &o, sizeof o);
    std::memcpy(k.data() + sizeof o, &member, sizeof member);
    return k;
  }
  static uint64_t NextToken() {
    static uint64_t next = 0;
    return ++next;
  }
  template <class Pred>
  void RemoveWhere(Pred pred) {
    // Remove the most recent matching subscription, as a repeated Add is undone by one Remove.
    for (size_t i = _entries.size(); i-- > 0;) {
      if (!_entries[i].removed && pred(_entries[i])) {
        _entries[i].removed = true;
        break;
      }
    }
    Compact();
  }
  void Compact() {
    if (_raising) return;
    std::erase_if(_entries, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> _entries;
  int _raising = 0;
};

}  // namespace fs
