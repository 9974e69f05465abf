// Start-up, the new-game sequence and the intro screen.
#include "console/box.h"
#include "game/phases.h"

namespace qx {

// A day's 86400 seconds divided by three come to at most 28800, which fits in int16_t; undivided,
// the count would pass 32767 shortly after 9:06 in the morning. Calls within the same three
// seconds or so can get the same seed.
int16_t timeOfDayReseed(Console& console) {
  return roundToInt(console.secondsSinceMidnight() / 3);
}

// Replaces the day's totals as a whole, so it must run before runNewGame, which adds one to
// gameNumber and reads playingAgain from them.
Phase runStartUp(Game& game) {
  game.console.clearScreen();
  game.day = DayTotals{};
  return Phase::NewGame;
}

Phase runNewGame(Game& game) {
  GameState& state = game.state;
  state.ownYardLine = 0;
  state.oppYardLine = 0;
  state.showYardsToGo = true;
  state.inOpponentHalf = false;
  state.down = 1;
  state.yardsToGo = 10;
  // Drawn before the reseed, so every run's first game has the same score.
  state.computerScore = static_cast<float>(9 + game.rng.roll(36));
  // A roll of 11 gives the computer 20 and the player 14. One touchdown closes that gap of six,
  // which leaves the extra point to decide between a win and a tie.
  state.playerScore = wrap16(static_cast<int>(state.computerScore) - 6);
  state.passYards = 0;
  state.completions = 0;
  state.attempts = 0;
  state.touchdownPasses = 0;
  state.interceptions = 0;
  state.playsRun = 0;
  game.day.gameNumber = wrap16(game.day.gameNumber + 1);
  state.sacks = 0;
  state.sackYards = 0;
  // gameNumber is already advanced here, so a hook that reads it sees the number of the game about
  // to start.
  game.rng.reseed(game.hooks != nullptr ? game.hooks->reseedValue(game)
                                        : timeOfDayReseed(game.console));
  // A repeat game skips the intro and the team selection that follows it, so it keeps the team
  // already in game.day.
  return game.day.playingAgain ? Phase::Kickoff : Phase::Intro;
}

Task<Phase> runIntro(Game& game) {
  Console& console = game.console;
  const std::string rule = Console::repeatChar(71, kBoxDouble);
  console.setColor(Color::White);
  console.printLineAt(3, 22, "WELCOME TO VARNHOLT'S QUORVANDELISTRAX");
  console.setColor(Color::LightGrey);
  console.printLineAt(4, 24, "Copyright (C) Varnholt Software 1987");
  console.printLineAt(5, 6, rule);
  console.printLineAt(7, 8, "The game of football  has always provided the fan with unrivaled");
  console.printLineAt(9, 8, "excitement,  but nothing can match the thrill and challenge of a");
  console.printLineAt(11, 8, "team  trying to win  the game in the  final two  minutes of the ");
  console.printAt(13, 8, "contest.");
  console.setColor(Color::White);
  console.printAt(13, 17, "QUORVANDELISTRAX");
  console.setColor(Color::LightGrey);
  console.printLineAt(13, 34, "gives you the opportunity to test your");
  console.printLineAt(15, 8, "football savvy as well as your knowledge of the game.   You are");
  console.printLineAt(17, 8, "pitted against the computer's defense. Down by six points with only");
  console.printLineAt(19, 8,
                      "1 to 2 minutes remaining, you must quarterback your team to victory.");
  console.printLineAt(21, 6, rule);
  console.setColor(Color::White);
  console.printLineAt(23, 29, "Press any key to continue");
  co_await console.waitKey(Prompt::AnyKey);
  console.setColor(Color::LightGrey);
  console.clearScreen();
  co_return Phase::TeamSelection;
}

}  // namespace qx
