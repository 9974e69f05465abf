// The result card of a won, a lost and a tied game, in UTF-8 and in ASCII; and the JSON result of
// the golden game that --check prints.
#include "run/card.h"

#include <gtest/gtest.h>

#include "tests/run/run_support.h"
#include "tests/support/golden_game.h"

namespace qx::test {
namespace {

GameSummary game(GameEnding ending, int16_t player, int computer, std::vector<PlayMark> marks,
                 int16_t minutes, int16_t seconds) {
  GameSummary summary;
  summary.ending = ending;
  summary.playerScore = player;
  summary.computerScore = computer;
  summary.playsRun = static_cast<int16_t>(marks.size());
  summary.marks = std::move(marks);
  summary.minutesLeft = minutes;
  summary.secondsLeft = seconds;
  return summary;
}

TEST(Card, WonLostAndTiedInUtf8AndAscii) {
  using M = PlayMark;
  RunSummary summary;
  summary.seeds = SeedSource::Daily;
  summary.date = {2026, 12, 21};
  summary.team = 25;
  summary.games = {
      game(GameEnding::Won, 43, 42, {M::Gain, M::Gain, M::Loss, M::Incomplete, M::Touchdown}, 0,
           47),
      game(GameEnding::Interception, 30, 36, {M::Gain, M::Turnover}, 1, 2),
      game(GameEnding::Tied, 36, 36, {M::Touchdown}, 0, 0),
  };
  summary.end = RunOutcome::Normal;
  EXPECT_EQ(resultCard(summary, "CODE", true),
            "QUORVANDELISTRAX drive of the day 2026-12-21\n"
            "49ERS won 43-42, 5 plays, 0:47 left\n"
            "\U0001F7E9\U0001F7E9\U0001F7E5\u2B1C\U0001F3C8\n"
            "49ERS lost 30-36, 2 plays, 1:02 left\n"
            "\U0001F7E9\u274C\n"
            "49ERS tied 36-36, 1 play, 0:00 left\n"
            "\U0001F3C8\n"
            "Replay: quorvandelistrax --replay CODE\n");
  summary.seeds = SeedSource::TimeOfDay;
  EXPECT_EQ(resultCard(summary, "CODE", false),
            "QUORVANDELISTRAX run of 2026-12-21\n"
            "49ERS won 43-42, 5 plays, 0:47 left\n"
            "++-.T\n"
            "49ERS lost 30-36, 2 plays, 1:02 left\n"
            "+X\n"
            "49ERS tied 36-36, 1 play, 0:00 left\n"
            "T\n"
            "Replay: quorvandelistrax --replay CODE\n");
}

TEST(Card, AKickoffReturnAndAnUnfinishedGame) {
  RunSummary summary;
  summary.team = 1;
  GameSummary kickoff = game(GameEnding::Won, 43, 42, {}, 1, 23);
  kickoff.kickoffReturned = true;
  summary.games = {kickoff, game(GameEnding::Unfinished, 30, 36, {PlayMark::Loss}, 1, 40)};
  EXPECT_EQ(resultCard(summary, "C", false),
            "QUORVANDELISTRAX run of 1970-01-01\n"
            "FALCONS won 43-42, kickoff returned for a touchdown, 1:23 left\n"
            "FALCONS unfinished 30-36, 1 play, 1:40 left\n"
            "-\n"
            "Replay: quorvandelistrax --replay C\n");
}

TEST(Card, TheGoldenGameChecksAsOneJsonObject) {
  HeadlessTerminal terminal;
  for (Key key : goldenGame().keys()) terminal.typeKey(key);
  FixedClock clock;
  clock.time = goldenGame().localTime;
  const LiveRun live = playLive(terminal, clock, {SeedSource::TimeOfDay});
  EXPECT_EQ(resultJson(checked(decoded(encodeReplay(live.replay)))),
            "{\"seeds\":\"time-of-day\",\"date\":\"2024-03-05\",\"team\":{\"number\":25,"
            "\"name\":\"49ERS\"},\"games\":[{\"reseed\":13805,\"result\":\"won\",\"ending\":"
            "\"touchdown\",\"score\":[43,42],\"plays\":6,\"timeLeft\":\"0:47\",\"marks\":"
            "\"++-++T\"}],\"end\":\"normal\"}\n");
}

}  // namespace
}  // namespace qx::test
