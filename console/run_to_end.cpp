/*
 * Awaits a run's body and turns whatever exception ends it into a RunEnd with a status, a screen
 * choice and a report.
 */
#include "console/run_to_end.h"

#include <exception>

#include "console/exit_status.h"
#include "console/runtime_error.h"

namespace qx {

Task<RunEnd> runToEnd(Console& console, std::function<Task<>()> body) {
  try {
    co_await body();
    // Ends by throwing ProgramEnd, so an orderly end also gets its RunEnd from a handler below.
    console.endProgram();
  } catch (const RuntimeError& e) {
    console.endWithRuntimeError(e);
    co_return RunEnd{e.number(), true, std::string("quorvandelistrax: ") + e.what()};
  } catch (const ProgramEnd& end) {
    co_return RunEnd{end.status, end.status == 0, {}};
  } catch (const std::exception& e) {
    co_return RunEnd{kExitInternalError, false,
                     std::string("quorvandelistrax: internal error: ") + e.what()};
  }
}

}  // namespace qx
