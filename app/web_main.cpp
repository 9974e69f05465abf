// The browser entry: the game on the page's host, its files kept in the browser (see
// web/browser_session.h for the ways a run ends). "#daily" in the address starts the drive of the
// day; "#replay=CODE" plays a recorded run back, touching no stored file.

#include <functional>
#include <string>
#include <variant>

#include "console/exit_status.h"
#include "run/program.h"
#include "run/run.h"
#include "web/browser_clock.h"
#include "web/browser_files.h"
#include "web/browser_session.h"

namespace {

constexpr std::string_view kReplayFragment = "#replay=";

// The run's sessions in the page (web/browser_session.h).
class BrowserHost : public qx::ProgramHost {
 public:
  int runLive(const std::function<void(qx::Console&)>& body) override {
    qx::BrowserPrinter printer;
    qx::BrowserClock clock;
    return qx::runInBrowser(printer, clock, body);
  }
  int runReplay(const qx::Replay& replay, qx::ReplayPace pace,
                const std::function<void(qx::Console&)>& body) override {
    return qx::runReplayInBrowser(replay, pace, body);
  }
};

int watch(BrowserHost& host, const std::string& code) {
  const auto checked = qx::checkCode(code);
  if (const auto* error = std::get_if<qx::ReplayCodeError>(&checked)) {
    qx::tellReplayRefused(error->message);
    return qx::kExitUsage;
  }
  return qx::watchProgram(host, std::get<qx::RunRecord>(checked), qx::ReplayPace::Normal).status;
}

}  // namespace

int main() {
  BrowserHost host;
  const std::string fragment = qx::pageFragment();
  if (fragment.starts_with(kReplayFragment))
    return watch(host, fragment.substr(kReplayFragment.size()));
  qx::BrowserRecordFileOpener opener;
  const qx::RunOptions options{fragment == "#daily" ? qx::SeedSource::Daily
                                                    : qx::SeedSource::TimeOfDay};
  const qx::PlayedRun played = qx::playProgram(host, opener, options);
  const qx::RunRecord& run = played.record;
  if (run.counts()) qx::tellRunRecorded(run.code, run.card(true));
  return played.status;
}
