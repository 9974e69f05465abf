// The program as the hosts run it: a game counts from the team's choice, so only a run that chose
// a team is kept and carded; a code is checked once, before it is watched.
#include "run/program.h"

#include <gtest/gtest.h>

#include "console/run_to_end.h"
#include "replay/replay_host.h"
#include "run/card.h"
#include "tests/run/run_support.h"

namespace qx::test {
namespace {

// Both sessions on the headless host; a replay plays at once on a terminal that shows nothing.
class HeadlessProgramHost : public ProgramHost {
 public:
  Task<int> runLive(RunBody body) override {
    Console console(terminal, printer, clock);
    co_return (co_await runToEnd(console, [&] { return body(console); })).status;
  }
  Task<int> runReplay(const Replay& replay, ReplayPace pace, RunBody body) override {
    ReplayHost host(viewer, replay, pace);
    ++replays;
    co_return (co_await runToEnd(host.console(), [&] { return body(host.console()); })).status;
  }

  HeadlessTerminal terminal;
  HeadlessTerminal viewer;  // the replay's host terminal
  RecordingPrinter printer;
  FixedClock clock;
  int replays = 0;
};

TEST(Program, ARunCountsFromTheTeamsChoice) {
  const struct {
    const char* name;
    std::string keys;
    std::string duringPause;
    bool counts;
    const char* json;  // what --check prints of its code
  } cases[] = {
      {"E at the team number", " E\r", "", false,
       "{\"seeds\":\"time-of-day\",\"date\":\"2024-03-05\",\"team\":null,\"games\":[],\"end\":"
       "\"normal\"}\n"},
      {"a team chosen, then Ctrl-C at the kickoff", " 7\rC", "\x03", true,
       "{\"seeds\":\"time-of-day\",\"date\":\"2024-03-05\",\"team\":{\"number\":7,\"name\":"
       "\"BRONCOS\"},\"games\":[{\"reseed\":12600,\"result\":\"unfinished\",\"ending\":"
       "\"unfinished\",\"score\":[36,42],\"plays\":0,\"timeLeft\":\"1:33\",\"marks\":\"\"}],"
       "\"end\":\"break\"}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessProgramHost host;
    host.terminal.type(c.keys);
    host.terminal.typeDuringPause(c.duringPause);
    MemoryRecordFileOpener opener;
    const PlayedRun played = runToCompletion(playProgram(host, opener, {SeedSource::TimeOfDay}));
    EXPECT_EQ(played.status, kExitNormal);
    EXPECT_EQ(played.record.counts(), c.counts);
    EXPECT_EQ(played.record.summary.games.size(), c.counts ? 1u : 0u);
    EXPECT_EQ(played.record.code, encodeReplay(played.record.replay));
    EXPECT_EQ(resultJson(checked(played.record.replay)), c.json);
  }
}

TEST(Program, ACodeIsCheckedOnceAndThenWatched) {
  HeadlessProgramHost host;
  host.terminal.type(" 7\rE");
  MemoryRecordFileOpener opener;
  const PlayedRun played = runToCompletion(playProgram(host, opener, {}));
  Replay otherTeam = played.record.replay;
  otherTeam.team = 8;
  const struct {
    const char* name;
    std::string code;
    const char* refusal;  // empty: the code plays
  } cases[] = {
      {"the run's own code", played.record.code, ""},
      {"cut short", played.record.code.substr(0, 20),
       "damaged replay code: its checksum does not match (cut short or mistyped?)"},
      {"another team", encodeReplay(otherTeam),
       "the replay does not fit this game: another team was chosen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = checkCode(c.code);
    if (const auto* error = std::get_if<ReplayCodeError>(&result)) {
      EXPECT_EQ(error->message, c.refusal);
      continue;
    }
    ASSERT_STREQ(c.refusal, "");
    const RunRecord& run = std::get<RunRecord>(result);
    EXPECT_EQ(run.summary, played.record.summary);
    EXPECT_EQ(run.card(false), played.record.card(false));
    const WatchEnd watched = runToCompletion(watchProgram(host, run, ReplayPace::Instant));
    EXPECT_EQ(watched.status, kExitNormal);
    EXPECT_FALSE(watched.stoppedByViewer);
    EXPECT_EQ(host.replays, 1);
  }
}

// Esc ends a replay where the viewer pressed it, and leaves no card to show; watched to its end,
// the card is the checked run's.
TEST(Program, AReplayTheViewerStopsLeavesNoCard) {
  HeadlessProgramHost host;
  typeGoldenGame(host.terminal);
  host.clock = goldenClock();
  MemoryRecordFileOpener opener;
  const PlayedRun played = runToCompletion(playProgram(host, opener, {SeedSource::TimeOfDay}));
  const RunRecord run = std::get<RunRecord>(checkCode(played.record.code));
  EXPECT_FALSE(runToCompletion(watchProgram(host, run, ReplayPace::Fast)).stoppedByViewer);
  host.viewer.typeDuringPause("\x1b");
  const WatchEnd stopped = runToCompletion(watchProgram(host, run, ReplayPace::Fast));
  EXPECT_EQ(stopped.status, kExitNormal);
  EXPECT_TRUE(stopped.stoppedByViewer);
}

// The host hears how each game ended, and so does a replay's viewer. At 15:01:06 every game is
// reseeded alike and decided by its keys (tests/e2e/endings_test.cpp).
TEST(Program, TheHostAndAReplaysViewerHearHowEachGameEnded) {
  HeadlessProgramHost host;
  host.terminal.type(" 12\rIfIYHYIjLjN");
  host.clock.time = {2024, 3, 5, 15, 1, 6, 0};
  MemoryRecordFileOpener opener;
  const PlayedRun played = runToCompletion(playProgram(host, opener, {SeedSource::TimeOfDay}));
  const std::vector<std::string> results{"CHIEFS tied 42-42", "CHIEFS lost 34-40",
                                         "CHIEFS won 35-34"};
  EXPECT_EQ(host.terminal.gameResults(), results);
  runToCompletion(
      watchProgram(host, std::get<RunRecord>(checkCode(played.record.code)), ReplayPace::Instant));
  EXPECT_EQ(host.viewer.gameResults(), results);
}

}  // namespace
}  // namespace qx::test
