// The browser entry: the game on the page's host, its files kept in the browser (see
// web/browser_session.h for the ways a run ends). "#daily" in the address starts the drive of the
// day; "#replay=CODE" plays a recorded run back, touching no stored file.

#include <string>
#include <variant>

#include "replay/replay_code.h"
#include "run/card.h"
#include "run/program.h"
#include "run/run.h"
#include "web/browser_clock.h"
#include "web/browser_files.h"
#include "web/browser_session.h"

namespace {

constexpr std::string_view kReplayFragment = "#replay=";

void watch(const std::string& code) {
  const auto decoded = qx::decodeReplay(code);
  if (const auto* error = std::get_if<qx::ReplayCodeError>(&decoded)) {
    qx::tellReplayRefused(error->message);
    return;
  }
  const qx::Replay& replay = std::get<qx::Replay>(decoded);
  qx::RunSummary summary;
  qx::runReplayInBrowser(replay, qx::ReplayPace::Normal, [&](qx::Console& console) {
    try {
      qx::playReplay(console, replay, summary);
    } catch (const qx::ReplayMismatch& e) {
      qx::tellReplayRefused(e.what());
      throw qx::ProgramEnd{2};
    }
  });
}

}  // namespace

int main() {
  const std::string fragment = qx::pageFragment();
  if (fragment.starts_with(kReplayFragment)) {
    watch(fragment.substr(kReplayFragment.size()));
    return 0;
  }
  qx::BrowserPrinter printer;
  qx::BrowserClock clock;
  qx::BrowserRecordFileOpener opener;
  const qx::RunOptions options{
      fragment == "#daily" ? qx::SeedSource::Daily : qx::SeedSource::TimeOfDay,
      qx::browserUtcDate()};
  qx::Replay replay;
  qx::RunSummary summary;
  qx::runInBrowser(printer, clock, [&](qx::Console& console) {
    qx::runProgram(console, opener, options, replay, summary);
  });
  const std::string code = qx::encodeReplay(replay);
  qx::tellRunRecorded(code, summary.games.empty() ? "" : qx::resultCard(summary, code, true));
  return 0;
}
