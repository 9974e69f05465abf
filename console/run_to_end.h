#pragma once
// One run of the console to its end, the same on every host: every way out of the game is caught
// here, once.

#include <functional>
#include <string>

#include "console/console.h"
#include "console/task.h"

namespace qx {

// A run's body on the console it is handed: what a host runs to its end.
using RunBody = std::function<Task<>(Console&)>;

struct RunEnd {
  // The process exit status: ProgramEnd's status, a run-time error's number, or 70 for any other
  // failure.
  int status = 0;
  // True when the last screen stays in view: after an orderly end and after a run-time error.
  bool keepScreen = true;
  // For the host's error log: "quorvandelistrax: " and the run-time error with its detail, or the
  // internal error; empty after any other end.
  std::string report;
};

// Runs `body`, then console.endProgram(). A run-time error is printed on the screen
// (Console::endWithRuntimeError); a ProgramEnd ends the run with its status. `body` is kept in
// the task until it ends, so its captures live as long as the run.
Task<RunEnd> runToEnd(Console& console, std::function<Task<>()> body);

}  // namespace qx
