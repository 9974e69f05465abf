// Team selection before the first game, and the two ways out of the program that the player
// chooses: the exit that writes the day's results into the team's record, and the farewell box.
#include <algorithm>
#include <cassert>
#include <string>

#include "console/box.h"
#include "game/phases.h"
#include "records/team_table.h"

namespace qx {

namespace {

// Team n's entry, "[7]  DENVER BRONCOS", one blank before it for a one-digit number.
void printTeamEntry(Console& console, int row, int column, int n) {
  if (n < 10) console.printAt(row, column++, " ");
  console.printMenuChoiceAt(row, column, std::to_string(n), kTeams[n - 1].menuText);
}

// Team `left`'s entry from column 13, team left + 14's from column 46.
void printTeamLine(Console& console, int row, int left) {
  printTeamEntry(console, row, 13, left);
  console.printSpaces(46 - console.screen().cursor.column);
  printTeamEntry(console, row, 46, left + 14);
  console.newline();
}

// `text` in the middle of `width` blanks, the odd blank on the right.
std::string centred(const std::string& text, size_t width) {
  const size_t left = (width - std::min(text.size(), width)) / 2;
  std::string line = std::string(left, ' ') + text;
  line.resize(width, ' ');
  return line;
}

void drawSelectionScreen(Console& console) {
  console.setColor(Color::Yellow);
  console.clearScreen();
  for (int row = 2; row <= 4; ++row) {
    console.printLineAt(row, 8, Console::repeatChar(69, kSolidBlock));
  }
  console.setColor(Color::Magenta);
  console.printAt(2, 33, " TEAM SELECTION MENU ");
  console.setColor(Color::LightRed);
  console.printAt(3, 12, " Quorvandelistrax ");
  console.printAt(3, 63, " Varnholt ");
  console.setColor(Color::Green);
  console.printAt(4, 37, " Version 1.7 ");
  console.setColor(Color::LightGrey);
  for (int left = 1; left <= 14; ++left) printTeamLine(console, left + 6, left);
  console.printMenuChoiceAt(21, 28, "E", "EXIT QUORVANDELISTRAX");
  console.newline();
  console.setColor(Color::Yellow);
}

// The team number that `answer` names: exactly "1" to "28", or 0.
int teamNumberOf(const std::string& answer) {
  for (int n = 1; n <= kTeamCount; ++n)
    if (answer == std::to_string(n)) return n;
  return 0;
}

// A 16-bit counter plus the day's value, held at the ends of the range instead of wrapping
// round to the other sign.
int16_t addClamped(int16_t stored, int16_t day) {
  return static_cast<int16_t>(std::clamp(int{stored} + int{day}, -32768, 32767));
}

}  // namespace

Task<Phase> runTeamSelection(Game& game) {
  Console& console = game.console;
  DayTotals& day = game.day;
  co_await game.teamFile.openFile();
  drawSelectionScreen(console);
  for (;;) {
    console.printAt(23, 28, "What team would you like? ");
    const std::string answer = co_await console.inputField(Prompt::TeamNumber);
    if (int n = teamNumberOf(answer); n != 0) {
      day.teamNickname = std::string(kTeams[n - 1].nickname);
      day.teamNumber = static_cast<int16_t>(n);
      game.teamFile.readRecord(n);
    }
    if (answer == "e" || answer == "E") co_return Phase::Farewell;
    if (day.teamNumber >= 1 && day.teamNumber <= kTeamCount) break;
    console.printLineAt(23, 54, "    ");
  }
  console.setDayResults(DayResults::Unwritten);
  console.setColor(Color::LightGrey);
  co_return Phase::Kickoff;
}

Task<Phase> runExitWithUpdate(Game& game) {
  Console& console = game.console;
  const DayTotals& day = game.day;
  console.setColor(Color::LightGrey);
  console.clearScreen();
  console.printAt(9, 22, "UPDATING TEAM STATISTICS");
  console.setColor(blinking(Color::LightGrey));
  console.printAt(9, 47, ". . . .");
  console.setColor(Color::LightGrey);
  co_await console.pause(1500);

  TeamRecord& record = game.teamFile.currentRecord();
  record.recWins = addClamped(record.recWins, day.dayWins);
  record.recLosses = addClamped(record.recLosses, day.dayLosses);
  record.recTies = addClamped(record.recTies, day.dayTies);
  record.recAttempts = addClamped(record.recAttempts, day.dayAttempts);
  record.recCompletions = addClamped(record.recCompletions, day.dayCompletions);
  record.recYardage = addClamped(record.recYardage, day.dayPassYards);
  record.recTouchdowns = addClamped(record.recTouchdowns, day.dayTouchdowns);
  record.recInterceptions = addClamped(record.recInterceptions, day.dayInterceptions);
  assert(day.teamNumber >= 1 && day.teamNumber <= kTeamCount);
  co_await game.teamFile.writeRecord(day.teamNumber);
  console.setDayResults(DayResults::Saved);
  co_return Phase::Farewell;
}

Task<Phase> runFarewell(Game& game) {
  Console& console = game.console;
  console.setColor(Color::LightGrey);
  console.clearScreen();
  console.printLineAt(8, 20, boxTop(40));
  console.printLineAt(9, 20, boxRow("  THANK'S FOR PLAYING QUORVANDELISTRAX  "));
  console.printLineAt(10, 20, boxRow(std::string(40, ' ')));
  console.printLineAt(11, 20, boxRow(std::string(40, ' ')));
  // The free row: where the run's reports went, when the host has a word on it, since a player
  // whose terminal closes with the game never sees the end-of-run line.
  const std::string note = console.printerNote().substr(0, kFarewellNoteWidth);
  const std::string freeRow =
      note.empty() ? "          SEE YOU ON THE FIELD          " : centred(note, 40);
  console.printLineAt(12, 20, boxRow(freeRow));
  console.printLineAt(13, 20, boxBottom(40));
  co_await console.pause(5000);
  console.clearScreen();
  game.teamFile.closeFile();
  co_return Phase::End;
}

}  // namespace qx
