// Timed routines: C++20 coroutines hosted by a component and resumed by the frame loop.
//
//   Routine Blink(Light& l) {
//     while (true) { l.Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(light));
//
// Waits: NextFrame (resumes in the next frame, after Update), WaitSeconds (scaled game time),
// WaitSecondsRealtime, WaitUntil / WaitWhile (checked once per frame after Update; a condition that
// already holds does not wait), EndOfFrame (after LateUpdate of this frame). `co_await` on another
// Routine runs it inside this one to its end. A routine whose host is destroyed or deactivated is
// stopped where it waits and never resumes; an exception ends it and is logged as an error.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace fs {

namespace detail {
struct RoutineTask;
enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Condition, EndOfFrame };
void Suspend(RoutineTask* task, std::coroutine_handle<> at, WaitKind kind, double seconds,
             std::function<bool()> condition);
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(_h); }
  bool done() const { return !_h || _h.done(); }
  Handle handle() const { return _h; }

  // Awaiting a routine runs it inside the awaiting one, under the same host.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().task = parent.promise().task;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  Awaiter operator co_await() const& noexcept { return {_h}; }

 private:
  explicit Routine(Handle h) : _h(h) {}
  void Destroy() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h.promise().task, h, detail::WaitKind::NextFrame, 0, {});
  }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h.promise().task, h, detail::WaitKind::Seconds, seconds, {});
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time, then calls `then` (when set): the routine of a delayed completion.
inline Routine AfterSeconds(float seconds, std::function<void()> then) {
  co_await WaitSeconds{seconds};
  if (then) then();
}

struct WaitSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h.promise().task, h, detail::WaitKind::SecondsRealtime, seconds, {});
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h.promise().task, h, detail::WaitKind::Condition, 0, condition);
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h.promise().task, h, detail::WaitKind::Condition, 0, [c = condition] { return !c(); });
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h.promise().task, h, detail::WaitKind::EndOfFrame, 0, {});
  }
  void await_resume() const noexcept {}
};

}  // namespace fs
