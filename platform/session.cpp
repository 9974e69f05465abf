#include "platform/session.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/run_to_end.h"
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
  const RunEnd end = runToEnd(console, [&] { body(console, *terminal); });
  terminal->end(end.keepScreen);
  // On stderr with every other message about the run: stdout is the game's terminal.
  std::string messages = printer.endOfRunLine();
  if (!end.report.empty()) messages += end.report + "\n";
  std::fputs(messages.c_str(), stderr);
  return end.status;
}

}  // namespace qx
