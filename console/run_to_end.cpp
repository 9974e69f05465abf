#include "console/run_to_end.h"

#include <exception>

#include "console/exit_status.h"
#include "console/runtime_error.h"

namespace qx {

RunEnd runToEnd(Console& console, const std::function<void()>& body) {
  try {
    body();
    console.endProgram();
  } catch (const RuntimeError& e) {
    console.endWithRuntimeError(e);
    return {e.number(), true, std::string("quorvandelistrax: ") + e.what()};
  } catch (const ProgramEnd& end) {
    return {end.status, end.status == 0, {}};
  } catch (const std::exception& e) {
    return {kExitInternalError, false,
            std::string("quorvandelistrax: internal error: ") + e.what()};
  }
}

}  // namespace qx
