// Recorded runs played back: the golden game and random key scripts give the same screens, screen
// for screen, after record, encode, decode and replay; a replay that does not fit is refused.
#include <gtest/gtest.h>

#include <random>

#include "tests/run/run_support.h"
#include "tests/support/fixture.h"
#include "tests/support/golden_game.h"

namespace qx::test {
namespace {

TEST(RoundTrip, TheGoldenGameReplaysScreenForScreen) {
  HeadlessTerminal terminal;
  typeGoldenGame(terminal);
  FixedClock clock = goldenClock();
  const LiveRun live = playLive(terminal, clock, {SeedSource::TimeOfDay}, seedTeamFile());
  ASSERT_EQ(live.ended, Ended::Program);
  EXPECT_EQ(live.replay.end, RunOutcome::Normal);
  EXPECT_EQ(live.replay.reseeds, std::vector<int16_t>{goldenGame().reseed});
  EXPECT_EQ(live.replay.team, goldenGame().team);
  EXPECT_EQ(live.replay.speedChanges, (std::vector<SpeedChange>{{19, 9}}));
  EXPECT_EQ(live.replay.keys.size(), goldenGame().keys().size());

  // The code the terminal and the page record for the same keys.
  const std::string code = encodeReplay(live.replay);
  EXPECT_EQ(code + "\n", readFixture("replay/golden_game.code"));
  const Replay replay = decoded(code);
  EXPECT_EQ(replay, live.replay);
  const ReplayRun back = playBack(replay);
  EXPECT_GT(live.frames.size(), 30u);
  EXPECT_EQ(back.frames, live.frames);
  EXPECT_EQ(back.summary, live.summary);
  EXPECT_EQ(checked(replay), live.summary);
}

TEST(RoundTrip, AUsedTeamFileAndTwoGamesStayWithinAShortCode) {
  TwoGamePlayer terminal("7\r", "CIJEABGcij");
  FixedClock clock;
  clock.time = LocalTime{2026, 12, 21, 11, 30, 15, 0};
  std::vector<uint8_t> file = seedTeamFile();
  const auto image =
      encodeRecord(teamRecord("DENVER BRONCOS", 310, 295, 12, 4012, 2201, 30011, 210, 160));
  std::copy(image.begin(), image.end(), file.begin() + 6 * kRecordSize);
  const LiveRun live = playLive(terminal, clock, {SeedSource::Daily}, file);
  ASSERT_EQ(live.ended, Ended::Program);
  ASSERT_EQ(live.summary.games.size(), 2u);
  const std::string code = encodeReplay(live.replay);
  EXPECT_LE(code.size(), 150u) << code;
  const ReplayRun back = playBack(decoded(code));
  EXPECT_EQ(back.frames, live.frames);
}

// A terminal that types a seeded random script: keys a player would press and any other key a
// host hands the game, some typed during pauses, Ctrl-C among them, and now and then an interrupt
// from outside.
class RandomPlayer : public Terminal {
 public:
  explicit RandomPlayer(uint32_t seed) : random_(seed), keysLeft_(20 + random_() % 400) {}

  void present(const Screen&) override {}
  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds, Prompt) override {
    if (keysLeft_-- == 0) throw ScriptExhausted();
    queue.push_back(randomKey());
    if (random_() % 300 == 0) interrupt_ = true;
    co_return;
  }
  Task<> sleepFor(std::chrono::microseconds, KeyQueue& queue) override {
    if (random_() % 6 == 0) queue.push_back(randomKey());
    co_return;
  }
  bool takeBreakRequest() override {
    const bool was = interrupt_;
    interrupt_ = false;
    return was;
  }

 private:
  Key randomKey() {
    constexpr std::string_view kUsual = "ABCDEFGHIJKLabcdefghijkl1234YNDyndE\r\x1b\b ";
    switch (random_() % 10) {
      case 0:
        return Key{0, static_cast<uint8_t>(random_() % 2 ? scan::kRight : scan::kLeft)};
      case 1:
        // The recording keeps an ordinary key's code alone.
        for (;;) {
          const Key key{static_cast<uint8_t>(random_() % 256),
                        static_cast<uint8_t>(random_() % 256)};
          if (handedByHosts(key.code == 0 ? key : Key{key.code, 0})) return key;
        }
      case 2:
        return random_() % 20 == 0 ? Key{kCtrlCCode, 0} : Key{'2', 0};
      default:
        return Key{static_cast<uint8_t>(kUsual[random_() % kUsual.size()]), 0};
    }
  }
  std::mt19937 random_;
  int keysLeft_;
  bool interrupt_ = false;
};

TEST(RoundTrip, RandomKeyScriptsReplayScreenForScreen) {
  std::map<RunOutcome, int> ends;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomPlayer player(seed);
    FixedClock clock;
    clock.time = LocalTime{2025, 1, 31, 10, 30, static_cast<int>(seed % 60), 0};
    const RunOptions options{seed % 2 ? SeedSource::Daily : SeedSource::TimeOfDay};
    const LiveRun live =
        playLive(player, clock, options, seed % 3 ? seedTeamFile() : std::vector<uint8_t>{});
    ++ends[live.replay.end];
    const Replay replay = decoded(encodeReplay(live.replay));
    ASSERT_EQ(replay, live.replay);
    const ReplayRun back = playBack(replay);
    ASSERT_EQ(back.frames, live.frames);
    ASSERT_EQ(back.summary, live.summary);
    ASSERT_EQ(checked(replay), live.summary);
  }
  // Every way a recording ends was met.
  EXPECT_GT(ends[RunOutcome::Normal], 0);
  EXPECT_GT(ends[RunOutcome::Break], 0);
  EXPECT_GT(ends[RunOutcome::Unfinished], 0);
}

// The help replays as it was seen. A run recorded before the help key, where ? and F1 were keys
// that nothing took, replays as it was too.
TEST(RoundTrip, TheHelpReplaysAsItWasSeenAndRunsFromBeforeItAsTheyWere) {
  for (const bool helpKeys : {true, false}) {
    SCOPED_TRACE(helpKeys ? "with the help" : "before the help");
    HeadlessTerminal terminal;
    terminal.type("?7?\r\r7\r?C");
    terminal.typeExtended(scan::kF1);
    // The script runs out while the last help stands.
    terminal.type("x1?44?");
    FixedClock clock;
    const LiveRun live = playLive(terminal, clock, {}, seedTeamFile(), helpKeys);
    ASSERT_EQ(live.ended, Ended::Script);
    const auto helpShown = [](const std::vector<std::string>& frames, std::string_view title) {
      return std::any_of(frames.begin(), frames.end(), [&](const std::string& frame) {
        return frame.find(title) != std::string::npos;
      });
    };
    EXPECT_EQ(live.replay.endedInHelp, helpKeys);
    EXPECT_EQ(helpShown(live.frames, "KEYS AT THE TEAM NUMBER"), helpKeys);
    EXPECT_EQ(helpShown(live.frames, "KEYS AT THE PLAY MENU"), helpKeys);
    EXPECT_EQ(helpShown(live.frames, "KEYS AT THE UTILITIES MENU"), helpKeys);
    const Replay replay = decoded(encodeReplay(live.replay));
    EXPECT_EQ(replayHasHelp(replay), helpKeys);
    const ReplayRun back = playBack(replay);
    EXPECT_EQ(back.frames, live.frames);
    EXPECT_EQ(back.summary, live.summary);
  }
}

TEST(RoundTrip, AReplayThatDoesNotFitTheGameIsRefused) {
  HeadlessTerminal terminal;
  typeGoldenGame(terminal);
  FixedClock clock = goldenClock();
  const Replay recorded = playLive(terminal, clock, {}).replay;

  Replay otherTeam = recorded;
  otherTeam.team = 24;
  Replay otherPrompt = recorded;
  otherPrompt.keys[0].prompt = Prompt::PlayMenu;
  Replay otherSpeed = recorded;
  otherSpeed.speedChanges[0].row = 3;
  Replay fewerKeys = recorded;
  fewerKeys.keys.pop_back();
  Replay moreKeys = recorded;
  moreKeys.keys.push_back({{'Y', 0}, Prompt::PlayAgain});
  Replay moreGames = recorded;
  moreGames.reseeds.push_back(1);
  for (const Replay& replay :
       {otherTeam, otherPrompt, otherSpeed, fewerKeys, moreKeys, moreGames}) {
    EXPECT_TRUE(std::holds_alternative<ReplayCodeError>(checkReplay(replay)));
  }
}

// A run stopped from outside while the help that its last key opened stands replays to that help.
TEST(RoundTrip, ARunStoppedAtTheHelpReplaysToTheHelp) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    SeedSource seeds;
    std::string_view help;
  };
  const Case cases[] = {
      {"? at the play menu",
       {{' ', 0}, {'7', 0}, {kEnterCode, 0}, {'?', 0}},
       SeedSource::TimeOfDay,
       "KEYS AT THE PLAY MENU"},
      // As the fuzzer found it: no team chosen yet, a daily run.
      {"F1 in the team number",
       {{'Y', 0}, {'5', 0}, {0xC1, 0}, {0, scan::kF1}},
       SeedSource::Daily,
       "KEYS AT THE TEAM NUMBER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessTerminal terminal;
    for (const Key key : c.keys) terminal.typeKey(key);
    FixedClock clock;
    const LiveRun live = playLive(terminal, clock, {c.seeds});
    ASSERT_EQ(live.ended, Ended::Script);
    ASSERT_NE(live.frames.back().find(c.help), std::string::npos);
    const Replay replay = decoded(encodeReplay(live.replay));
    EXPECT_EQ(playBack(replay).frames, live.frames);
    EXPECT_EQ(checked(replay), live.summary);
  }
}

// The headless host, broken by the player (as at the terminal's size notice) in its `wait`-th
// key read or its `pause`-th sleep, counted from 1; 0 never.
class BrokenWhileWaiting : public HeadlessTerminal {
 public:
  BrokenWhileWaiting(int wait, int pause) : wait_(wait), pause_(pause) {}
  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt prompt) override {
    if (--wait_ == 0) throw BreakWhileWaiting{};
    co_await HeadlessTerminal::readKeys(queue, timeout, prompt);
  }
  Task<> sleepFor(std::chrono::microseconds duration, KeyQueue& queue) override {
    if (--pause_ == 0) throw BreakWhileWaiting{};
    co_await HeadlessTerminal::sleepFor(duration, queue);
  }

 private:
  int wait_, pause_;
};

TEST(RoundTrip, ABreakEndsTheReplayWhereItEndedTheRun) {
  struct Case {
    const char* name;
    std::string keys;
    std::string duringPause;
    bool interrupt;
    int brokenWait, brokenPause;
    BreakKind kind;
  };
  const Case cases[] = {
      {"Ctrl-C at a prompt is a key",
       " 7\r\x03"
       "C",
       "", false, 0, 0, BreakKind::None},
      {"Ctrl-C typed during a pause", " 7\rC", "\x03", false, 0, 0, BreakKind::CtrlC},
      {"interrupt after a key", " 7\rC", "", true, 0, 0, BreakKind::Request},
      {"the host breaks the first wait", "", "", false, 1, 0, BreakKind::Waiting},
      {"the host breaks the play menu", " 7\r", "", false, 4, 0, BreakKind::Waiting},
      {"the host breaks the pause after a play", " 7\rC", "", false, 0, 2, BreakKind::Waiting},
      {"the host breaks while the help stands", " 7\r?", "", false, 5, 0, BreakKind::Waiting},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrokenWhileWaiting terminal(c.brokenWait, c.brokenPause);
    terminal.type(c.keys);
    terminal.typeDuringPause(c.duringPause);
    if (c.interrupt) terminal.raiseBreak();
    FixedClock clock;
    const LiveRun live = playLive(terminal, clock, {});
    EXPECT_EQ(live.replay.breakKind, c.kind);
    const ReplayRun back = playBack(decoded(encodeReplay(live.replay)));
    EXPECT_EQ(back.frames, live.frames);
    EXPECT_EQ(back.summary, live.summary);
    EXPECT_EQ(checked(live.replay), live.summary);
  }
}

}  // namespace
}  // namespace qx::test
