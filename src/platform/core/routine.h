#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace fm {

// A timed routine: a coroutine that waits game seconds or one frame between
// its steps. Make one by writing a function that returns Routine and uses
// `co_await wait(s)` or `co_await next_frame()`, then hand it to
// Component::start_routine.
class Routine {
 public:
  struct promise_type {
    float wait_seconds = 0.0f;  // what the last co_await asked for
    bool wait_frame_only = true;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Resume after `seconds` of game time have passed, and never in the frame
// in which the routine paused.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait_seconds = seconds;
    handle.promise().wait_frame_only = false;
  }
  void await_resume() const noexcept {}
};

// Resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait_seconds = 0.0f;
    handle.promise().wait_frame_only = true;
  }
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }
inline NextFrame next_frame() { return NextFrame{}; }

}  // namespace fm
