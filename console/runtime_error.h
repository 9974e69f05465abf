#pragma once
// The program's single failure path and its orderly end.
//
// A run-time error is raised by throwing RuntimeError where a rule of the game says so; it is
// caught once, by runToEnd (console/run_to_end.h), which prints the report on the game screen
// (Console::endWithRuntimeError) and hands it with `detail` (for a file-system failure, the
// operating system's reason) to the host, which repeats it on stderr or in the page's log.
//
// ProgramEnd unwinds to the top from wherever the program must end at once: endProgram, a Ctrl-C
// seen by the break check, or a terminating signal caught by the platform. Destructors on the way
// close the team file without writing it.

#include <cstdint>
#include <exception>
#include <string>

#include "console/exit_status.h"
namespace qx {

// The run-time error numbers the program raises, as its report shows them.
enum class ErrorNumber : int16_t {
  DiskFull = 12,             // a write stored fewer bytes than it was given
  NumberInStringField = 14,  // a USING picture's string field given a number
  IllegalArgument = 20,      // locate, setColor or tabTo out of range; a bad USING picture
  FileFailure = 21,          // a file cannot be opened or created, or a read or a write fails
  Overflow = 34,             // roundToInt outside -32768..32767
};

class RuntimeError : public std::exception {
 public:
  // `file` and `line` default to the raising call's place (the builtins, unlike
  // std::source_location, are in every toolchain the game is built with).
  explicit RuntimeError(ErrorNumber number, std::string detail = {},
                        const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

  int16_t number() const { return number_; }
  // Extra text for stderr only, never shown on the game screen.
  const std::string& detail() const { return detail_; }
  // "SSSS:OOOO": the program location printed after " at address ".
  const std::string& address() const { return address_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int16_t number_;
  std::string detail_;
  std::string address_;
  std::string message_;
};

// Thrown to end the program; `status` is the process exit status.
struct ProgramEnd {
  int status = kExitNormal;
};

}  // namespace qx
