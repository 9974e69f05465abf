#pragma once
// Task<T>: a piece of the run that may wait for the host (a key, a pause, a file, the printer).
//
// Every function that reaches a wait is a coroutine returning Task<T>, and its caller takes the
// result with co_await. A task starts when it is first awaited (or started by its owner) and,
// once done, resumes whoever awaited it. An exception thrown inside travels up the chain as it
// would through plain calls: co_await rethrows it in the awaiting coroutine.
//
// The terminal edition's waits finish at once, so its tasks never suspend and runToCompletion
// runs one as a plain call. The browser's waits suspend: web/ parks the handle and resumes it
// from a key or a timer.

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace qx::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace qx::coro
#else
// libc++ before 14 (Emscripten 3.1.6) has them as a Coroutines TS header only.
#include <experimental/coroutine>
namespace qx::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace qx::coro
#endif

namespace qx {

template <typename T>
class Task;

namespace detail {

class PromiseBase {
 public:
  coro::suspend_always initial_suspend() noexcept { return {}; }

  // Hands control back to the awaiting coroutine, if any (a started task has none). A task that
  // ends while its awaiter is still starting it leaves the awaiter to go on by itself, so a
  // chain of waits that finish at once never deepens the stack. (Symmetric transfer would need
  // WebAssembly's tail calls, which not every browser has.)
  struct FinalAwaiter {
    PromiseBase* promise;
    bool await_ready() noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) noexcept { promise->finish(); }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {this}; }

  void unhandled_exception() { error_ = std::current_exception(); }

  // Runs the task of this promise, `self`, for `awaiting`: true when it suspended, so that the
  // awaiter suspends too until finish() resumes it.
  bool startFor(coro::coroutine_handle<> self, coro::coroutine_handle<> awaiting);

 protected:
  void rethrowError();

 private:
  void finish();

  coro::coroutine_handle<> continuation_;
  // True while the awaiter runs the task inside its own await_suspend.
  bool starting_ = false;
  std::exception_ptr error_;
};

template <typename T>
class Promise : public PromiseBase {
 public:
  Task<T> get_return_object();
  void return_value(T value) { value_.emplace(std::move(value)); }
  T take() {
    rethrowError();
    return std::move(*value_);
  }

 private:
  std::optional<T> value_;
};

template <>
class Promise<void> : public PromiseBase {
 public:
  Task<void> get_return_object();
  void return_void() {}
  void take() { rethrowError(); }
};

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = coro::coroutine_handle<promise_type>;

  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  // co_await: runs the task, and the awaiting coroutine goes on with its result once it is done:
  // at once when it never suspended, else when it ends.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(coro::coroutine_handle<> awaiting) noexcept {
    return handle_.promise().startFor(handle_, awaiting);
  }
  T await_resume() { return handle_.promise().take(); }

  // For the owner of a whole run: starts it; it runs until its first wait that suspends, or its
  // end. done() says which; result() then takes what it returned, or rethrows what ended it.
  void start() { handle_.resume(); }
  bool done() const { return handle_.done(); }
  T result() { return handle_.promise().take(); }

 private:
  Handle handle_;
};

template <typename T>
Task<T> detail::Promise<T>::get_return_object() {
  return Task<T>(coro::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> detail::Promise<void>::get_return_object() {
  return Task<void>(coro::coroutine_handle<Promise<void>>::from_promise(*this));
}

// Runs a task whose waits all finish at once (the terminal edition's, the headless twin's, a
// replay checked without a screen) and returns its result. A task that suspends all the same
// is a fault of the host: it throws std::logic_error.
template <typename T>
T runToCompletion(Task<T> task) {
  task.start();
  if (!task.done()) throw std::logic_error("a wait suspended on a host that never resumes it");
  return task.result();
}

}  // namespace qx
