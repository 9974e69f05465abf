#include "web/page_wait.h"

#include <emscripten.h>

#include <utility>

namespace qx {
namespace {

coro::coroutine_handle<> parked;
int result = 0;

}  // namespace

void parkRun(coro::coroutine_handle<> run) {
  parked = run;
}

int pageResult() {
  return result;
}

}  // namespace qx

// Called by the page when the side of the wait it was handed ends (web/site/host.js): the run
// goes on from there until its next wait, or its end.
extern "C" EMSCRIPTEN_KEEPALIVE void qx_web_resume(int result) {
  qx::coro::coroutine_handle<> run = std::exchange(qx::parked, {});
  if (!run) return;
  qx::result = result;
  run.resume();
}
