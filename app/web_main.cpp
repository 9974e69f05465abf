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
  qx::Task<int> runLive(qx::RunBody body) override {
    qx::BrowserPrinter printer;
    qx::BrowserClock clock;
    co_return co_await qx::runInBrowser(printer, clock, std::move(body));
  }
  qx::Task<int> runReplay(const qx::Replay& replay, qx::ReplayPace pace,
                          qx::RunBody body) override {
    return qx::runReplayInBrowser(replay, pace, std::move(body));
  }
};

qx::Task<> watch(BrowserHost& host, std::string code) {
  const auto checked = qx::checkCode(code);
  if (const auto* error = std::get_if<qx::ReplayCodeError>(&checked)) {
    qx::tellReplayRefused(error->message);
    co_return;
  }
  co_await qx::watchProgram(host, std::get<qx::RunRecord>(checked), qx::ReplayPace::Normal);
}

// The page's one run, from the address to its end; the page hears of the end from the host.
qx::Task<> runPage() {
  BrowserHost host;
  const std::string fragment = qx::pageFragment();
  if (fragment.starts_with(kReplayFragment)) {
    co_await watch(host, fragment.substr(kReplayFragment.size()));
    co_return;
  }
  qx::RunRecord drive;
  const bool takingOn = fragment.starts_with(kPlayFragment);
  if (takingOn) {
    auto checked = qx::checkCode(fragment.substr(kPlayFragment.size()));
    if (const auto* error = std::get_if<qx::ReplayCodeError>(&checked)) {
      qx::tellReplayRefused(error->message);
      co_return;
    }
    drive = std::move(std::get<qx::RunRecord>(checked));
    if (!drive.counts()) {
      qx::tellReplayRefused("the run of that code chose no team: it has no drive to take on");
      co_return;
    }
  }
  qx::BrowserRecordFileOpener opener;
  const qx::RunOptions options{
      fragment == "#daily" ? qx::SeedSource::Daily : qx::SeedSource::TimeOfDay,
      takingOn ? &drive.replay : nullptr};
  const qx::PlayedRun played = co_await qx::playProgram(host, opener, options);
  const qx::RunRecord& run = played.record;
  if (run.counts()) {
    qx::tellRunRecorded(run.code, run.card(true, takingOn ? &drive.summary : nullptr),
                        qx::resultLine(run.summary));
  }
}

}  // namespace

// Starts the run and returns to the browser at its first wait; the page resumes it from there
// (web/page_wait.h). The task stays for the page's lifetime.
int main() {
  static qx::Task<> page = runPage();
  page.start();
  return qx::kExitNormal;
}
