#pragma once
// How the core waits on the page: it suspends the run on a PageWait, whose `start` hands the
// page its side (a key wait, a timer, a file or the print dialog), and returns to the browser.
// When that side ends, the page calls the exported qx_web_resume with its result, which resumes
// the run right there; co_await gives the result. One wait stands at a time.

#include "console/task.h"

namespace qx {

// Called by PageWait as the run suspends.
void parkRun(coro::coroutine_handle<> run);
// What the page handed qx_web_resume for the wait just ended.
int pageResult();

template <typename Start>
struct PageWait {
  Start start;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> run) {
    parkRun(run);
    start();
  }
  int await_resume() const noexcept { return pageResult(); }
};

template <typename Start>
PageWait(Start) -> PageWait<Start>;

}  // namespace qx
