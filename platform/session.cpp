#include "platform/session.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/runtime_error.h"
#include "platform/ncurses_terminal.h"
#include "platform/printer.h"

namespace qx {

int runOnTerminal(SystemPrinter& printer, Clock& clock,
                  const std::function<void(Console&, Terminal&)>& body) {
  std::optional<NcursesTerminal> terminal;
  try {
    terminal.emplace();
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "quorvandelistrax: %s\n", e.what());
    return 2;
  }
  Console console(*terminal, printer, clock);
  std::string report;
  int status = 0;
  try {
    body(console, *terminal);
    console.endProgram();
  } catch (const RuntimeError& e) {
    console.endWithRuntimeError(e);
    terminal->end(true);
    report = std::string("quorvandelistrax: ") + e.what() + "\n";
    status = e.number();
  } catch (const ProgramEnd& end) {
    terminal->end(end.status == 0);
    status = end.status;
  } catch (const std::exception& e) {
    terminal->end(false);
    report = std::string("quorvandelistrax: internal error: ") + e.what() + "\n";
    status = 70;
  }
  // On stderr with every other message about the run: stdout is the game's terminal.
  std::fputs((printer.endOfRunLine() + report).c_str(), stderr);
  return status;
}

}  // namespace qx
