// The play menu with the scoreboard, and the dispatch of its keys.
#include "console/box.h"
#include "console/clock_text.h"
#include "game/phases.h"
#include "game/resolve.h"
#include "plays/catalogue.h"

namespace qx {
namespace {

void drawMenu(Console& console) {
  console.setColor(Color::Yellow);
  console.printChoiceAt(1, 1, "1 - Utilities", "1", "Utilities");
  console.newline();
  console.printChoiceAt(2, 1, "2 - Q.B. Stats", "2", "Q.B. Stats");
  console.newline();
  console.printChoiceAt(3, 1, "Esc - Exit game", "\x1b", "Exit game");
  console.newline();
  console.setColor(Color::Green);
  // The title box shares row 3 with the Esc entry, which ends well to the left of column 23.
  console.printLineAt(3, 23, boxTop(34));
  console.printLineAt(4, 23, boxRow("   QUORVANDELISTRAX - PLAY MENU   "));
  console.printLineAt(5, 23, boxBottom(34));
  // A-E in the left column from row 7, F-L in the right one.
  console.setColor(Color::LightGrey);
  // The catalogue must hold a play for each letter from A to L, because the title is read straight
  // from the pointer.
  for (char key = 'A'; key <= 'L'; ++key) {
    const PlayTable* play = findPlay(key);
    const bool left = key <= 'E';
    // C gives row 7 + 2 = 9 in the left column, and H gives the same row in the right one. The
    // left column ends at row 11 and the right one at row 13.
    const int row = 7 + (left ? key - 'A' : key - 'F');
    console.printMenuChoiceAt(row, left ? 19 : 45, std::string(1, key), play->title);
    console.newline();
  }
}

// The sides at columns 8 and 74 leave 65 columns between them, the number given to boxTop and
// boxBottom.
void drawScoreboard(Console& console, const GameState& state, const std::string& nickname) {
  const std::string side = glyph(kBoxSide);
  console.setColor(Color::LightGrey);
  console.printLineAt(19, 8, boxTop(65));
  console.printAt(20, 8, side + " COMPUTER SCORE: ");
  console.printNumber(state.computerScore);
  console.printAt(20, 38, "QUARTER:  4");
  console.printUsingAt(20, 58, "DOWN: ##", state.down);
  console.printLineAt(20, 74, side);
  console.printAt(21, 8, side + " " + nickname + " SCORE: ");
  console.printInteger(state.playerScore);
  printClock(console, 21, 38, "TIME: ", state.minutesLeft, state.secondsLeft);
  console.locate(21, 58);
  // runMenuPrep clears the flag once the goal line is no farther than the first-down mark, and G
  // then replaces the number.
  if (!state.showYardsToGo) {
    console.print("YARDS TO GO: G");
  } else {
    console.printUsing("YARDS TO GO: ##", state.yardsToGo);
  }
  console.printLineAt(21, 74, side);
  console.printLineAt(22, 8, boxBottom(65));
  // The entries in reading order, each over its columns of the box.
  for (int row : {20, 21}) console.listScoreboard(row, 10, 37);
  for (int row : {20, 21}) console.listScoreboard(row, 38, 57);
  for (int row : {20, 21}) console.listScoreboard(row, 58, 73);
}

// Prints one of three lines, or none when no case fits. With the ball still in the player's half,
// an ownYardLine of 27 reads as their own 27, and exactly 50 reads as midfield.
void drawBallLine(Console& console, const GameState& state, const std::string& nickname) {
  console.setColor(Color::LightGreen);
  if (!state.inOpponentHalf && state.ownYardLine <= 49) {
    console.printAt(23, 22, nickname + " BALL ON THEIR OWN ");
    console.printInteger(state.ownYardLine);
    console.print(" YARD LINE");
    console.newline();
  } else if (!state.inOpponentHalf && state.ownYardLine == 50) {
    console.printLineAt(23, 28, nickname + " BALL AT MIDFIELD");
  } else if (state.inOpponentHalf && state.oppYardLine > state.ownYardLine) {
    console.printAt(23, 20, nickname + " BALL ON THE COMPUTER'S ");
    console.printInteger(state.oppYardLine);
    console.print(" YARD LINE");
    console.newline();
  }
}

}  // namespace

// Draws without clearing the screen, so it relies on runMenuPrep to have cleared it and settled
// the ball position. The state is only read here; the chosen play changes it through resolvePlay.
Task<Phase> runPlayMenu(Game& game) {
  Console& console = game.console;
  const GameState& state = game.state;
  drawMenu(console);
  // At 0:20 the warning shows, at 0:21 it does not. Play still goes on at this point, because
  // runDriveCheck ends the game only when the minutes fall below zero.
  if (state.minutesLeft == 0 && state.secondsLeft <= 20) {
    // The blinking lasts for this message alone, since drawScoreboard sets its own colour first.
    console.setColor(blinking(Color::LightGrey));
    console.printMessageAt(18, 27, "WARNING: TIME IS RUNNING OUT !");
    console.newline();
  }
  drawScoreboard(console, state, game.day.teamNickname);
  drawBallLine(console, state, game.day.teamNickname);
  console.listScoreboard(23, 1, kColumns);
  for (;;) {
    const uint8_t code = (co_await console.waitKey(Prompt::PlayMenu)).code;
    // Plays are looked up first, so the digits and Esc reach their tests below only when findPlay
    // returns null for them. A key that matches nothing waits for another, with the screen left as
    // it is.
    if (const PlayTable* play = findPlay(static_cast<char>(code)))
      co_return co_await resolvePlay(game, *play);
    if (code == '1') co_return Phase::Utilities;
    if (code == '2') co_return Phase::DayStats;
    if (code == kEscCode) co_return Phase::ExitWithUpdate;
  }
}

}  // namespace qx
