#pragma once
// Routines: long-running steps written as C++20 coroutines.
//
//   Routine Blink() {
//     co_await Wait{0.5f};      // half a second of scaled game time
//     co_await NextFrame{};     // the next frame's routine step
//     co_await EndOfFrame{};    // after this frame is drawn (a capture sees it)
//   }
//   StartRoutine(Blink());      // runs at once up to its first wait
//
// A routine belongs to the component that started it and ends, its frame destroyed, when
// that component's object is destroyed or hidden. A timed wait resumes in the first frame
// whose accumulated scaled time reaches it; the time it overshoots is not lost, so the next
// wait counts from the moment the last one was due.

#include <exception>
#include <utility>

#include "platform/Coroutine.h"

namespace ml {

struct Wait {
  float seconds = 0.0f;
};
struct NextFrame {};
struct EndOfFrame {};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    // g++ 12 would otherwise build an aggregate promise from the coroutine's arguments.
    promise_type() {}

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    coro::suspend_always await_transform(Wait w) {
      kind = WaitKind::Seconds;
      seconds = w.seconds;
      return {};
    }
    coro::suspend_always await_transform(NextFrame) {
      kind = WaitKind::NextFrame;
      return {};
    }
    coro::suspend_always await_transform(EndOfFrame) {
      kind = WaitKind::EndOfFrame;
      return {};
    }

    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_{};
};

// Identifies a started routine so that it can be stopped; 0 is "none".
using RoutineId = unsigned long long;

}  // namespace ml
