/*
 * Runs a game or a replay on the page's terminal and reports its end to the page. Both runners
 * build their console in an inner block, await runToEnd, and call pageEnded only after the block
 * has destroyed the terminal, so keys are already refused by then. The replaying pointer links the
 * exported pace and hold calls to the terminal of the replay in progress.
 */
#include "web/browser_session.h"

#include <emscripten.h>

#include <string>

#include "console/run_to_end.h"
#include "replay/replay_code.h"
#include "replay/replay_host.h"
#include "web/browser_terminal.h"

namespace qx {
namespace {

// clang-format off
EM_JS(void, pageEnded, (const char* report), {
  qxPage.ended(UTF8ToString(report));
});
EM_JS(void, pageHash, (char* out, int size), {
  stringToUTF8(location.hash, out, size);
});
EM_JS(void, pageRunRecorded, (const char* code, const char* card, const char* line), {
  if (qxPage.runRecorded) qxPage.runRecorded(UTF8ToString(code), UTF8ToString(card), UTF8ToString(line));
});
// clang-format on

ReplayTerminal* replaying = nullptr;

}  // namespace

Task<int> runReplayInBrowser(const Replay& replay, ReplayPace pace, RunBody body) {
  RunEnd end;
  {
    BrowserTerminal terminal;
    ReplayHost host(terminal, replay, pace);
    replaying = &host.terminal();
    end = co_await runToEnd(host.console(), [&] { return body(host.console()); });
    // Cleared before host goes, so that a later pace or hold call from the page does not reach a
    // destroyed terminal.
    replaying = nullptr;
  }
  pageEnded(end.report.c_str());
  co_return end.status;
}

std::string pageFragment() {
  // stringToUTF8 writes at most this many bytes, the ending NUL included, and cuts a longer
  // fragment short.
  static char fragment[kMaxReplayCodeLength + 64];
  pageHash(fragment, sizeof fragment);
  return fragment;
}

void tellRunRecorded(const std::string& code, const std::string& card, const std::string& line) {
  pageRunRecorded(code.c_str(), card.c_str(), line.c_str());
}

void tellReplayRefused(const std::string& message) {
  pageEnded(("quorvandelistrax: " + message).c_str());
}

// The task keeps printer and clock as references across its waits, so both must live until the run
// ends.
Task<int> runInBrowser(Printer& printer, Clock& clock, RunBody body) {
  RunEnd end;
  {
    BrowserTerminal terminal;
    Console console(terminal, printer, clock);
    end = co_await runToEnd(console, [&] { return body(console); });
  }
  pageEnded(end.report.c_str());
  co_return end.status;
}

}  // namespace qx

extern "C" EMSCRIPTEN_KEEPALIVE void qx_web_replay_pace(int fast) {
  if (qx::replaying != nullptr) {
    qx::replaying->setPace(fast != 0 ? qx::ReplayPace::Fast : qx::ReplayPace::Normal);
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void qx_web_replay_hold(int held) {
  if (qx::replaying != nullptr) qx::replaying->setHeld(held != 0);
}
