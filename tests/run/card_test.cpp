// The result card of a won, a lost and a tied game, in UTF-8 and in ASCII; and the JSON result of
// the golden game that --check prints.
#include "run/card.h"

#include <gtest/gtest.h>

#include "tests/run/run_support.h"
#include "tests/support/golden_game.h"

namespace qx::test {
namespace {

// Builds one finished game for the summaries below. The play count is not passed in but taken from
// the number of marks, so the two cannot disagree; fields without a parameter, such as
// kickoffReturned, keep their defaults.
GameSummary game(GameEnding ending, int16_t player, int computer, std::vector<PlayMark> marks,
                 int16_t minutes, int16_t seconds) {
  GameSummary summary;
  summary.ending = ending;
  summary.playerScore = player;
  summary.computerScore = computer;
  // The size is read before the next line moves the marks out, after which the vector's contents
  // can no longer be relied on.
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
  // The three games cover each result word: an interception at 30-36 reads as "lost", and the
  // single mark of the tied game checks the singular "1 play".
  summary.games = {
      game(GameEnding::Won, 43, 42, {M::Gain, M::Gain, M::Loss, M::Incomplete, M::Touchdown}, 0,
           47),
      game(GameEnding::Interception, 30, 36, {M::Gain, M::Turnover}, 1, 2),
      game(GameEnding::Tied, 36, 36, {M::Touchdown}, 0, 0),
  };
  summary.end = RunOutcome::Normal;
  EXPECT_EQ(resultLine(summary), "49ERS won 43-42, lost 30-36, tied 36-36");
  EXPECT_EQ(resultCard(summary, "CODE", true),
            "QUORVANDELISTRAX drive of the day 2026-12-21\n"
            "49ERS won 43-42, 5 plays, 0:47 left\n"
            "\U0001F7E9\U0001F7E9\U0001F7E5\u2B1C\U0001F3C8\n"
            "49ERS lost 30-36, 2 plays, 1:02 left\n"
            "\U0001F7E9\u274C\n"
            "49ERS tied 36-36, 1 play, 0:00 left\n"
            "\U0001F3C8\n"
            "Watch it with quorvandelistrax --replay CODE, or take it on with --play CODE:\n"
            "CODE\n");
  // Only the seed source changes, which turns the heading from "drive of the day" into "run of";
  // the false below turns the same marks into ASCII, so gain, gain, loss, incomplete, touchdown
  // becomes "++-.T".
  summary.seeds = SeedSource::TimeOfDay;
  EXPECT_EQ(resultCard(summary, "CODE", false),
            "QUORVANDELISTRAX run of 2026-12-21\n"
            "49ERS won 43-42, 5 plays, 0:47 left\n"
            "++-.T\n"
            "49ERS lost 30-36, 2 plays, 1:02 left\n"
            "+X\n"
            "49ERS tied 36-36, 1 play, 0:00 left\n"
            "T\n"
            "Watch it with quorvandelistrax --replay CODE, or take it on with --play CODE:\n"
            "CODE\n");
}

TEST(Card, AKickoffReturnAndAnUnfinishedGame) {
  // The date is left unset, so the heading shows the default, 1970-01-01.
  RunSummary summary;
  summary.team = 1;
  GameSummary kickoff = game(GameEnding::Won, 43, 42, {}, 1, 23);
  // The kickoff phrase takes the place of the play count, and with no marks the card goes straight
  // to the next game without an empty row.
  kickoff.kickoffReturned = true;
  summary.games = {kickoff, game(GameEnding::Unfinished, 30, 36, {PlayMark::Loss}, 1, 40)};
  EXPECT_EQ(resultLine(summary), "FALCONS won 43-42, unfinished 30-36");
  EXPECT_EQ(resultCard(summary, "C", false),
            "QUORVANDELISTRAX run of 1970-01-01\n"
            "FALCONS won 43-42, kickoff returned for a touchdown, 1:23 left\n"
            "FALCONS unfinished 30-36, 1 play, 1:40 left\n"
            "-\n"
            "Watch it with quorvandelistrax --replay CODE, or take it on with --play CODE:\n"
            "C\n");
}

// A run that took on a friend's drive names it; forty-five marks take two lines, so that no line
// but the code's is wider than 80 columns.
TEST(Card, ATakenDriveAndALongDriveStayWithinEightyColumns) {
  RunSummary drive;
  drive.seeds = SeedSource::Daily;
  drive.date = {2026, 12, 21};
  drive.team = 7;
  drive.games = {game(GameEnding::Won, 43, 42, {PlayMark::Touchdown}, 0, 47)};
  // The copy shares the seeds, date and team of the drive taken on; only the games differ.
  RunSummary summary = drive;
  summary.games = {game(GameEnding::Time, 39, 42, std::vector<PlayMark>(45, PlayMark::Gain), 0, 0)};
  const std::string code(120, 'A');
  const std::string card = resultCard(summary, code, true, &drive);
  // The square is four bytes long, so it is appended forty times; string's repeat constructor
  // takes a single char.
  const std::string squares = [] {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "\U0001F7E9";
    return text;
  }();
  // Forty-five marks break into a row of 40 and a row of 5, and the second is cut from the first
  // as 5 * 4 = 20 bytes.
  EXPECT_EQ(card,
            "QUORVANDELISTRAX drive of the day 2026-12-21\n"
            "Took on the drive of the day 2026-12-21: BRONCOS won 43-42\n"
            "BRONCOS lost 39-42, 45 plays, 0:00 left\n" +
                squares + "\n" + squares.substr(0, 5 * 4) + "\n" +
                "Watch it with quorvandelistrax --replay CODE, or take it on with --play CODE:\n" +
                code + "\n");
  size_t start = 0;
  for (size_t end; (end = card.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = card.substr(start, end - start);
    if (line == code) continue;
    // Every mark is four bytes and two columns.
    const size_t columns = line.find("\U0001F7E9") == 0 ? line.size() / 2 : line.size();
    // The full row is 160 bytes, hence 80 columns, exactly at the limit.
    EXPECT_LE(columns, 80u) << line;
  }
}

TEST(Card, TheGoldenGameChecksAsOneJsonObject) {
  HeadlessTerminal terminal;
  for (Key key : goldenGame().keys()) terminal.typeKey(key);
  FixedClock clock;
  // Set before the run starts, because a time-of-day run takes its reseed from the clock; the
  // 13805 and the date expected below depend on it.
  clock.time = goldenGame().localTime;
  const LiveRun live = playLive(terminal, clock, {SeedSource::TimeOfDay});
  // The JSON comes from the summary that checking the decoded code yields, not from the live one,
  // so encoding, decoding and playing back are covered too.
  EXPECT_EQ(resultJson(checked(decoded(encodeReplay(live.replay)))),
            "{\"seeds\":\"time-of-day\",\"date\":\"2024-03-05\",\"team\":{\"number\":25,"
            "\"name\":\"49ERS\"},\"games\":[{\"reseed\":13805,\"result\":\"won\",\"ending\":"
            "\"touchdown\",\"score\":[43,42],\"plays\":6,\"timeLeft\":\"0:47\",\"marks\":"
            "\"++-++T\"}],\"end\":\"normal\"}\n");
}

}  // namespace
}  // namespace qx::test
