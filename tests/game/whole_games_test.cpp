// Thousands of whole games through the real phase loop, played with random play letters by a
// headless player that answers Y at every play-again question; checks what every ending leaves.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>

#include "console/runtime_error.h"
#include "game/phases.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

// A terminal whose keys are chosen, when the program waits for one, from the screen it shows.
class ChoosingTerminal : public NullTerminal {
 public:
  // Must be set before the game first waits for a key, since calling an empty std::function
  // throws.
  std::function<Key(const Screen&)> choose;

  void present(const Screen& screen) override { shown_ = screen; }
  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt) override {
    // A wait without a time limit is the game asking for a key, so one is chosen from the last
    // screen presented. A timed wait returns at once with no key, which keeps thousands of games
    // from spending real time in it.
    if (timeout == std::chrono::milliseconds::max()) queue.push_back(choose(shown_));
    co_return;
  }

 private:
  Screen shown_{};
};

// A time of day that changes at every reading, so every game is seeded differently.
class WanderingClock : public Clock {
 public:
  LocalTime now() override {
    // 7919 shares no factor with 86400, so all seconds of the day come up before one repeats. The
    // first reading is 7919 seconds, or 02:11:59.
    seconds_ = (seconds_ + 7919) % 86400;
    return LocalTime{2024, 3, 5, seconds_ / 3600, seconds_ / 60 % 60, seconds_ % 60, 0};
  }
  CalendarDate today() override { return {2024, 3, 5}; }

 private:
  int seconds_ = 0;
};

std::string textAt(const Screen& screen, int row, int column, int length) {
  std::string out;
  for (int c = column; c < column + length; ++c) out += static_cast<char>(screen.at(row, c).ch);
  return out;
}

// Matches only at the exact row and column, so text that is drawn one cell off counts as absent.
bool shows(const Screen& screen, int row, int column, std::string_view text) {
  return textAt(screen, row, column, static_cast<int>(text.size())) == text;
}

enum class Ending { Win, Tie, Time, Downs, Safety, Fumble, Interception };

// Recognises the ending by its message on the final screen. A win has two possible messages, one
// of them for a returned kickoff.
Ending endingShown(const Screen& screen) {
  if (shows(screen, 4, 31, "MAY I CALL YOU JOE ?")) return Ending::Win;
  if (shows(screen, 4, 25, "KICKOFF RAN BACK FOR A TOUCHDOWN !")) return Ending::Win;
  if (shows(screen, 4, 26, "JUST LIKE KISSING YOUR SISTER")) return Ending::Tie;
  if (shows(screen, 6, 17, "You know you can't win the game if your team fumbles.")) {
    return Ending::Fumble;
  }
  if (shows(screen, 6, 17, "You can't win the game by throwing interceptions.")) {
    return Ending::Interception;
  }
  if (shows(screen, 8, 20, "Sorry my friend but you ran out of time.")) return Ending::Time;
  if (shows(screen, 8, 20, "You must make sure you get the first down.")) return Ending::Downs;
  // Nothing else is left but a safety. If its text is missing too, this records a failure and the
  // caller stops the run after its other checks.
  EXPECT_TRUE(shows(screen, 8, 20, "You went and gave up a safety to stop the drive."));
  return Ending::Safety;
}

// playerScore - computerScore that each ending leaves.
int scoreDifference(Ending ending) {
  switch (ending) {
    case Ending::Win:
      return 1;
    case Ending::Tie:
      return 0;
    case Ending::Safety:
      return -8;
    default:
      return -6;
  }
}

// The checks live in the key chooser, which runs whenever the game waits for a key. It plays
// random letters at the menu, and at the play-again question it checks the finished game before
// answering. The game loop itself runs unaltered.
TEST(WholeGames, EveryEndingLeavesTheScoresAndTotalsItsRulesSay) {
  constexpr int kGames = 10000;
  test::BasicHeadlessGame<ChoosingTerminal, WanderingClock> run;
  ChoosingTerminal& terminal = run.host.terminal;
  Game& game = run.game;

  // A fixed seed makes every run play the same letters. Taking remainders of the raw output keeps
  // the sequence the same across standard libraries, which the library's distributions do not
  // promise.
  std::mt19937 player(20240305);
  std::string opening = "x7\r";  // any key at the intro, team 7 at team selection
  int gamesEnded = 0;
  int keysThisGame = 0;
  // Set after sending a key that the question ignores. The same final screen then waits again, and
  // without this flag its game would be counted twice.
  bool questionChecked = false;
  // The state when the play menu last asked for a letter, which is to say just before the play
  // that ended the game.
  GameState atLastMenu{};
  std::map<Ending, int> endings;
  int kickoffReturnWins = 0;

  terminal.choose = [&](const Screen& screen) -> Key {
    if (!opening.empty()) {
      const char key = opening.front();
      opening.erase(0, 1);
      return Key{static_cast<uint8_t>(key), 0};
    }
    // A limit on keys per game turns an endless game into a failure instead of a hang. The opening
    // keys are returned above and are not counted.
    if (++keysThisGame > 1000) {
      ADD_FAILURE() << test::screenText(screen);
      throw std::runtime_error("a game does not end");
    }
    if (shows(screen, 4, 27, "QUORVANDELISTRAX - PLAY MENU")) {
      atLastMenu = game.state;
      // Picks one of the letters A to L. The draw has its own statement so that it comes before
      // the draw for upper or lower case.
      const int letter = static_cast<int>(player() % 12);
      return Key{static_cast<uint8_t>((player() % 2 ? 'A' : 'a') + letter), 0};
    }
    if (!shows(screen, 24, 25, "Would you like to play again (Y/N/D)?")) {
      ADD_FAILURE() << "unexpected key wait:\n" << test::screenText(screen);
      throw std::runtime_error("unexpected key wait");
    }
    if (questionChecked) {
      questionChecked = false;
      keysThisGame = 0;
      return Key{'Y', 0};
    }

    const GameState& s = game.state;
    const DayTotals& day = game.day;
    const Ending ending = endingShown(screen);
    ++endings[ending];
    ++gamesEnded;
    SCOPED_TRACE("game " + std::to_string(gamesEnded));
    EXPECT_EQ(s.playerScore - static_cast<int>(s.computerScore), scoreDifference(ending));
    const bool touchdown = ending == Ending::Win || ending == Ending::Tie;
    EXPECT_EQ(s.touchdownScored, touchdown);
    EXPECT_EQ(shows(screen, 20, 36, "L.O.D.: "), touchdown);
    // A returned kickoff wins without a play, so no menu appeared in this game and atLastMenu may
    // still describe an earlier one. It is not used here.
    if (ending == Ending::Win && kickoffReturnedForTouchdown(s)) {
      ++kickoffReturnWins;
      EXPECT_TRUE(shows(screen, 4, 25, "KICKOFF RAN BACK FOR A TOUCHDOWN !"));
      EXPECT_EQ(s.playsRun, 0);
    }
    // A turnover ends the game on the play itself: one more play is counted, but the clock and the
    // computer's score stay as the last menu showed them.
    if (ending == Ending::Interception || ending == Ending::Fumble) {
      EXPECT_EQ(s.minutesLeft, atLastMenu.minutesLeft);
      EXPECT_EQ(s.secondsLeft, atLastMenu.secondsLeft);
      EXPECT_EQ(s.computerScore, atLastMenu.computerScore);
      EXPECT_EQ(s.playsRun, atLastMenu.playsRun + 1);
      const int addedAttempts = s.attempts - atLastMenu.attempts;
      const int addedInterceptions = s.interceptions - atLastMenu.interceptions;
      if (ending == Ending::Interception) {
        EXPECT_EQ(addedAttempts, 1);
        EXPECT_EQ(addedInterceptions, 1);
        EXPECT_EQ(s.completions, atLastMenu.completions);
      } else {
        // Only the receiver's fumble counts its catch.
        EXPECT_EQ(addedAttempts, s.completions - atLastMenu.completions);
        // Holds for both kinds of fumble: a runner's adds 0 attempts and 0 catches, a receiver's
        // adds 1 of each.
        EXPECT_EQ(addedInterceptions, 0);
      }
    }
    if (ending == Ending::Time) {
      EXPECT_TRUE(shows(screen, 19, 36, "Time left: 00:00"));
    }

    EXPECT_EQ(day.dayWins, endings[Ending::Win]);
    EXPECT_EQ(day.dayTies, endings[Ending::Tie]);
    // Losses are checked through the sum, since the endings that lose are spread over several
    // entries of the map.
    EXPECT_EQ(day.dayWins + day.dayLosses + day.dayTies, gamesEnded);
    EXPECT_EQ(day.gameNumber, gamesEnded);
    // EXPECT failures do not stop the code, so without this throw one wrong rule could be reported
    // for thousands of games.
    if (::testing::Test::HasFailure()) throw std::runtime_error("stopped at the first bad game");

    if (gamesEnded == kGames) return Key{'N', 0};
    // Now and then a key that the question ignores comes first.
    if (player() % 8 == 0) {
      // The game is already counted, so the next wait skips the checks and answers Y.
      questionChecked = true;
      return Key{'q', 0};
    }
    keysThisGame = 0;
    return Key{static_cast<uint8_t>(player() % 2 ? 'Y' : 'y'), 0};
  };

  // The N after the last game ends the program through this exception. A failure thrown by the
  // chooser has another type and makes this check fail as well.
  EXPECT_THROW(runToCompletion(runGame(game)), ProgramEnd);
  EXPECT_EQ(gamesEnded, kGames);
  EXPECT_TRUE(game.day.playingAgain);
  EXPECT_EQ(run.opener.writes, 1);  // the day's results written once, at the exit
  for (Ending ending : {Ending::Win, Ending::Tie, Ending::Time, Ending::Downs, Ending::Safety,
                        Ending::Fumble, Ending::Interception}) {
    // Proves that the random play reached each ending, so none of the rules above passed merely
    // because its case never came up.
    EXPECT_GT(endings[ending], 0) << static_cast<int>(ending);
  }
  EXPECT_GT(kickoffReturnWins, 0);
}

}  // namespace
}  // namespace qx
