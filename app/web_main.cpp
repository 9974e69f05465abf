// The browser entry: the game on the page's host, its files kept in the browser (see
// web/browser_session.h for the ways a run ends). "#daily" in the address starts the drive of the
// day; "#replay=CODE" plays a recorded run back, touching no stored file; "#play=CODE" takes on
// that run's drive with the player's own keys.

#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "console/exit_status.h"
#include "run/card.h"
#include "run/program.h"
#include "run/run.h"
#include "web/browser_clock.h"
#include "web/browser_files.h"
#include "web/browser_session.h"

namespace {

constexpr std::string_view kReplayFragment = "#replay=";
constexpr std::string_view kPlayFragment = "#play=";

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
  qx::RunRecord drive;
  const bool takingOn = fragment.starts_with(kPlayFragment);
  if (takingOn) {
    auto checked = qx::checkCode(fragment.substr(kPlayFragment.size()));
    if (const auto* error = std::get_if<qx::ReplayCodeError>(&checked)) {
      qx::tellReplayRefused(error->message);
      return qx::kExitUsage;
    }
    drive = std::move(std::get<qx::RunRecord>(checked));
    if (!drive.counts()) {
      qx::tellReplayRefused("the run of that code chose no team: it has no drive to take on");
      return qx::kExitUsage;
    }
  }
  qx::BrowserRecordFileOpener opener;
  const qx::RunOptions options{
      fragment == "#daily" ? qx::SeedSource::Daily : qx::SeedSource::TimeOfDay,
      takingOn ? &drive.replay : nullptr};
  const qx::PlayedRun played = qx::playProgram(host, opener, options);
  const qx::RunRecord& run = played.record;
  if (run.counts()) {
    qx::tellRunRecorded(run.code, run.card(true, takingOn ? &drive.summary : nullptr),
                        qx::resultLine(run.summary));
  }
  return played.status;
}
