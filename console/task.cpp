/*
 * Starts an awaited task, resumes its awaiter at the end and passes on a stored exception.
 */
#include "console/task.h"

namespace qx::detail {

bool PromiseBase::startFor(coro::coroutine_handle<> self, coro::coroutine_handle<> awaiting) {
  continuation_ = awaiting;
  // Set around resume() so that finish() leaves alone an awaiter still inside its await_suspend;
  // the false returned for a finished task lets that awaiter go on.
  starting_ = true;
  self.resume();
  starting_ = false;
  return !self.done();
}

void PromiseBase::finish() {
  if (continuation_ && !starting_) continuation_.resume();
}

void PromiseBase::rethrowError() {
  if (error_) std::rethrow_exception(error_);
}

}  // namespace qx::detail
