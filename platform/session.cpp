/*
 * Runs a callback on a console over the real terminal, live or as a replay, and returns the status
 * of the way it ended. Both entry points start the terminal, wrap the plain callback in a
 * coroutine for runToEnd, and end the terminal before they write to stderr, so that the messages
 * do not land on the game's screen.
 */
#include "platform/session.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/exit_status.h"
#include "console/run_to_end.h"
#include "platform/ncurses_terminal.h"
#include "platform/printer.h"
#include "replay/replay_host.h"

namespace qx {

namespace {

bool startTerminal(std::optional<NcursesTerminal>& terminal) {
  try {
    // Built in the caller's optional, which stays empty when the constructor throws.
    terminal.emplace();
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "quorvandelistrax: %s\n", e.what());
    return false;
  }
  return true;
}

}  // namespace

int runReplayOnTerminal(const Replay& replay, ReplayPace pace, std::string_view mark,
                        const std::function<void(Console&)>& body) {
  std::optional<NcursesTerminal> terminal;
  if (!startTerminal(terminal)) return kExitUsage;
  terminal->markAs(mark);
  ReplayHost host(*terminal, replay, pace);
  const RunEnd end = runToCompletion(runToEnd(host.console(), [&]() -> Task<> {
    body(host.console());
    co_return;
  }));
  terminal->end(end.keepScreen);
  if (!end.report.empty()) std::fputs((end.report + "\n").c_str(), stderr);
  return end.status;
}

int runOnTerminal(SystemPrinter& printer, Clock& clock,
                  const std::function<void(Console&, Terminal&)>& body) {
  std::optional<NcursesTerminal> terminal;
  if (!startTerminal(terminal)) return kExitUsage;
  Console console(*terminal, printer, clock);
  // Keep this in one statement: the coroutine reaches its captures through the lambda object, a
  // temporary that is destroyed when the statement ends.
  const RunEnd end = runToCompletion(runToEnd(console, [&]() -> Task<> {
    body(console, *terminal);
    co_return;
  }));
  terminal->end(end.keepScreen);
  // On stderr with every other message about the run: stdout is the game's terminal.
  std::string messages = printer.endOfRunLine();
  if (!end.report.empty()) messages += end.report + "\n";
  std::fputs(messages.c_str(), stderr);
  return end.status;
}

}  // namespace qx
