/*
 * Checks the console through a headless terminal and printer: drawing, scrolling, colours, printer
 * output, key waits, breaks, line input, run-time errors, and the choices, messages and scoreboard
 * kept beside the cells. A test drives h.console and then reads back its screen, the printer's
 * bytes or the screen last presented to the terminal. Keys are queued before the call that reads
 * them, because runToCompletion runs the wait to its end with nobody there to type. Tables of
 * cases build a new console for each case, so that no cursor, colour or key carries over.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "console/runtime_error.h"
#include "tests/support/fixture.h"
#include "tests/support/headless.h"

namespace qx {
namespace {

using test::HeadlessConsole;

// Gives 0 when nothing is thrown, so a table can hold 0 for success. An exception of another type,
// such as ProgramEnd, passes through and fails the test.
int errorNumberOf(auto&& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.number();
  }
  return 0;
}

// Rows and columns count from 1. Codes above 127 turn into the same bytes as escapes such as \xCD
// in the expected strings.
std::string rowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column)
    text += static_cast<char>(screen.at(row, column).ch);
  return text;
}

// Fills a short text with blanks to the full row so that it compares equal to rowText; a longer
// text would be cut.
std::string padded(std::string text) {
  text.resize(kColumns, ' ');
  return text;
}

TEST(Console, StartsClearHiddenOnTheScreen) {
  HeadlessConsole h;
  const Screen& screen = h.console.screen();
  for (const Cell& cell : screen.cells) EXPECT_EQ(cell, (Cell{' ', 7}));
  EXPECT_EQ(screen.cursor.row, 1);
  EXPECT_EQ(screen.cursor.column, 1);
  EXPECT_FALSE(screen.cursor.visible);
  EXPECT_EQ(h.console.attribute(), 7);
  EXPECT_EQ(h.console.selectedOutput(), OutputChannel::Screen);
  EXPECT_EQ(h.console.printerColumn(), 0);
}

// The cursor wraps as soon as column 80 is written, not at the next character. The newline
// therefore starts from row 4 and leaves that row blank, and y lands on row 5.
TEST(Console, EightiethCharacterEndsTheLine) {
  HeadlessConsole h;
  h.console.locate(3, 1);
  h.console.print(std::string(80, 'x'));
  EXPECT_EQ(h.console.screen().cursor.row, 4);
  EXPECT_EQ(h.console.screen().cursor.column, 1);
  h.console.newline();
  h.console.print("y");
  EXPECT_EQ(rowText(h.console.screen(), 3), std::string(80, 'x'));
  EXPECT_EQ(rowText(h.console.screen(), 4), padded(""));
  EXPECT_EQ(rowText(h.console.screen(), 5), padded("y"));
}

TEST(Console, WritingAtTheBottomRightScrollsInTheCurrentColours) {
  HeadlessConsole h;
  h.console.clearScreen();
  h.console.locate(1, 1);
  h.console.print("LOST ROW");
  h.console.setColor(14, 0);
  h.console.locate(2, 1);
  h.console.print("SECOND ROW");
  h.console.setColor(23, 0);
  h.console.locate(10, 40);
  h.console.print("BLINK");
  h.console.setColor(12, 0);
  // ABCDEF fills columns 75 to 80, so the F itself scrolls the screen and pushes LOST ROW off the
  // top. Z then goes to column 1 of the new bottom row, which leaves the cursor in column 2.
  h.console.locate(25, 75);
  h.console.print("ABCDEF");
  h.console.print("Z");
  test::expectFixture("console/scroll.screen", test::screenDump(h.console.screen()));
  EXPECT_EQ(h.console.screen().cursor.row, 25);
  EXPECT_EQ(h.console.screen().cursor.column, 2);
}

TEST(Console, NewlineOnTheLastRowScrolls) {
  HeadlessConsole h;
  h.console.locate(25, 10);
  h.console.print("BOTTOM");
  // The colour changes after the text is written, so the check below shows that the new row takes
  // the current colour and not that of the text above.
  h.console.setColor(2, 0);
  h.console.newline();
  EXPECT_EQ(rowText(h.console.screen(), 24), padded(std::string(9, ' ') + "BOTTOM"));
  EXPECT_EQ(h.console.screen().at(25, 1), (Cell{' ', 2}));
  EXPECT_EQ(h.console.screen().cursor.row, 25);
  EXPECT_EQ(h.console.screen().cursor.column, 1);
}

TEST(Console, ControlCodesAreGlyphsAndBackspaceOnlyMovesTheCursor) {
  HeadlessConsole h;
  h.console.locate(2, 1);
  // Codes 13, 10 and 7 are stored as characters in three cells, with no line end and no bell; the
  // cursor just moves on by three.
  h.console.print("\r\n\a");
  EXPECT_EQ(h.console.screen().at(2, 1).ch, 13);
  EXPECT_EQ(h.console.screen().at(2, 2).ch, 10);
  EXPECT_EQ(h.console.screen().at(2, 3).ch, 7);
  EXPECT_EQ(h.console.screen().cursor.row, 2);
  EXPECT_EQ(h.console.screen().cursor.column, 4);

  struct Case {
    int row, column;
    int toRow, toColumn;
  };
  constexpr Case kBackspaces[] = {
      {1, 1, 1, 1},    // stays at the top left
      {3, 1, 2, 80},   // to the end of the row above
      {5, 40, 5, 39},  // one cell left
  };
  for (const Case& c : kBackspaces) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    h.console.locate(c.row, c.column);
    // A copy, not a reference: print changes the console's own screen, and a reference would
    // compare that screen with itself.
    Screen before = h.console.screen();
    h.console.print("\b");
    EXPECT_EQ(h.console.screen().cells, before.cells);
    EXPECT_EQ(h.console.screen().cursor.row, c.toRow);
    EXPECT_EQ(h.console.screen().cursor.column, c.toColumn);
  }
}

TEST(Console, LocateAcceptsOnlyTheScreen) {
  struct Case {
    int row, column, error;
  };
  // Error 20 is the number of IllegalArgument; 0 stands for a position that is accepted. The
  // corners 1,1 and 25,80 are in, and one step past any edge is out.
  constexpr Case kCases[] = {
      {1, 1, 0}, {25, 80, 0}, {26, 1, 20}, {1, 81, 20}, {0, 1, 20}, {1, 0, 20}, {-1, -1, 20},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    HeadlessConsole h;
    EXPECT_EQ(errorNumberOf([&] { h.console.locate(c.row, c.column); }), c.error);
    if (c.error == 0) {
      EXPECT_EQ(h.console.screen().cursor.row, c.row);
      EXPECT_EQ(h.console.screen().cursor.column, c.column);
    }
  }
}

TEST(Console, SetColorComposesTheAttribute) {
  struct Case {
    int foreground, background, attribute, error;
  };
  // The foreground's low four bits stay in place, its 16 becomes the blink bit 0x80, and the
  // background's low three bits move up by four. So 30 on 0 is 16 + 14, giving 0x8E, and
  // background 8 counts as 0.
  constexpr Case kCases[] = {
      {7, 0, 0x07, 0},  {7, 8, 0x07, 0},   {23, 0, 0x87, 0}, {30, 0, 0x8E, 0},
      {14, 1, 0x1E, 0}, {31, 15, 0xFF, 0}, {0, 7, 0x70, 0},  {32, 0, 0, 20},
      {-1, 0, 0, 20},   {7, 16, 0, 20},    {7, -1, 0, 20},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.foreground) + " on " + std::to_string(c.background));
    HeadlessConsole h;
    // A known colour is set first, so that a refused call can be seen to leave the attribute at 4.
    h.console.setColor(4, 0);
    EXPECT_EQ(errorNumberOf([&] { h.console.setColor(c.foreground, c.background); }), c.error);
    EXPECT_EQ(h.console.attribute(), c.error == 0 ? c.attribute : 4);
  }
}

TEST(Console, ColourChangesKeepWrittenCells) {
  HeadlessConsole h;
  h.console.setColor(7, 8);
  h.console.print("A");
  h.console.setColor(14, 0);
  h.console.print("B");
  EXPECT_EQ(h.console.screen().at(1, 1), (Cell{'A', 7}));
  EXPECT_EQ(h.console.screen().at(1, 2), (Cell{'B', 14}));
}

// Clearing ignores the selected output: the screen is blanked in the new colours, 14 on 1 being
// 0x1E, while the printer keeps its column and receives nothing.
TEST(Console, ClearScreenActsOnTheScreenWhateverIsSelected) {
  HeadlessConsole h;
  h.console.locate(10, 10);
  h.console.print("TEXT");
  h.console.selectOutput(OutputChannel::Printer);
  h.console.print("abc");
  h.console.setColor(14, 1);
  h.console.clearScreen();
  for (const Cell& cell : h.console.screen().cells) EXPECT_EQ(cell, (Cell{' ', 0x1E}));
  EXPECT_EQ(h.console.screen().cursor.row, 1);
  EXPECT_EQ(h.console.screen().cursor.column, 1);
  EXPECT_EQ(h.console.printerColumn(), 3);
  EXPECT_EQ(h.printer.bytes(), "abc");
}

TEST(Console, TabToOnTheScreen) {
  struct Case {
    int fromColumn, tab;
    int toRow, toColumn;
  };
  // A tab moves right only. From the target column or beyond it, the text goes on to a new line
  // and is padded there with one blank less than the column number.
  constexpr Case kCases[] = {
      {1, 20, 5, 20},   // 19 spaces
      {10, 20, 5, 20},  // 10 spaces
      {20, 20, 6, 20},  // already there: a new line, then 19 spaces
      {30, 5, 6, 5},    // beyond: a new line, then 4 spaces
      {1, 1, 6, 1},     // column 1 from column 1: a new line only
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.fromColumn) + " to " + std::to_string(c.tab));
    HeadlessConsole h;
    h.console.locate(5, 1);
    // Dots bring the cursor to the starting column by printing, as text before a tab would; for
    // column 1 none are printed.
    h.console.print(std::string(static_cast<size_t>(c.fromColumn - 1), '.'));
    h.console.tabTo(c.tab);
    EXPECT_EQ(h.console.screen().cursor.row, c.toRow);
    EXPECT_EQ(h.console.screen().cursor.column, c.toColumn);
  }
  HeadlessConsole h;
  EXPECT_EQ(errorNumberOf([&] { h.console.tabTo(0); }), 20);
}

TEST(Console, PrinterGetsEveryByteAndCrLfLineEnds) {
  HeadlessConsole h;
  h.console.selectOutput(OutputChannel::Printer);
  h.console.print(std::string(20, 'a'));
  h.console.tabTo(46);
  // printerColumn counts the characters on the line, so standing at column 46 means 45 are
  // written: 20 letters and 25 blanks.
  EXPECT_EQ(h.console.printerColumn(), 45);
  // On paper the backspace and code 3 are plain bytes that go through unchanged.
  h.console.print(Console::repeatChar(3, 205) + "\b\x03");
  h.console.printInteger(-7);
  h.console.newline();
  EXPECT_EQ(h.console.printerColumn(), 0);
  for (int column : {20, 23, 44, 46}) {
    h.console.tabTo(column);
    h.console.print("|");
    h.console.newline();
  }
  h.console.print("0123456789");
  // Ten characters already stand on the line, past column 5, so the tab ends the line and adds 4
  // blanks. printSpaces(0) adds none and printSpaces(2) two more.
  h.console.tabTo(5);
  h.console.printSpaces(0);
  h.console.printSpaces(2);
  runToCompletion(h.console.endPrintJob());

  std::string expected = std::string(20, 'a') + std::string(25, ' ') + "\xCD\xCD\xCD\b\x03-7\r\n" +
                         std::string(19, ' ') + "|\r\n" + std::string(22, ' ') + "|\r\n" +
                         std::string(43, ' ') + "|\r\n" + std::string(45, ' ') + "|\r\n" +
                         "0123456789\r\n" + std::string(4 + 2, ' ');
  EXPECT_EQ(h.printer.bytes(), expected);
  EXPECT_EQ(h.printer.jobs(), 1);
  // Nothing sent to the printer may show on the screen.
  for (const Cell& cell : h.console.screen().cells) EXPECT_EQ(cell, (Cell{' ', 7}));
}

// The printer's column is a signed 16-bit count that wraps without an error: one character after
// 32767 makes it -32768.
TEST(Console, PrinterColumnWrapsAtSixteenBits) {
  HeadlessConsole h;
  h.console.selectOutput(OutputChannel::Printer);
  h.console.print(std::string(32767, 'x'));
  EXPECT_EQ(h.console.printerColumn(), 32767);
  h.console.print("x");
  EXPECT_EQ(h.console.printerColumn(), -32768);
}

TEST(Console, RepeatChar) {
  EXPECT_EQ(Console::repeatChar(5, 205), "\xCD\xCD\xCD\xCD\xCD");
  EXPECT_EQ(Console::repeatChar(71, 219), std::string(71, '\xDB'));
  EXPECT_EQ(Console::repeatChar(0, 196), "");
}

// An extended key arrives as code 0 with its scan code, an ordinary one as its code with scan 0.
// Both calls take keys in the order typed.
TEST(Console, WaitKeyAndPollKeyOnExtendedAndOrdinaryKeys) {
  HeadlessConsole h;
  h.terminal.typeExtended(scan::kLeft);
  h.terminal.typeExtended(scan::kRight);
  h.terminal.type("a\x03");
  h.terminal.typeExtended(scan::kLeft);
  EXPECT_EQ(runToCompletion(h.console.waitKey(Prompt::AnyKey)), (Key{0, scan::kLeft}));
  EXPECT_EQ(runToCompletion(h.console.pollKey(Prompt::AnyKey)), (Key{0, scan::kRight}));
  EXPECT_EQ(runToCompletion(h.console.pollKey(Prompt::AnyKey)), (Key{'a', 0}));
  EXPECT_EQ(runToCompletion(h.console.waitKey(Prompt::AnyKey)), (Key{kCtrlCCode, 0}));
  EXPECT_EQ(runToCompletion(h.console.pollKey(Prompt::AnyKey)), (Key{0, scan::kLeft}));
  // With no key left a poll returns nothing, while a wait would never end, so the test terminal
  // throws ScriptExhausted instead.
  EXPECT_EQ(runToCompletion(h.console.pollKey(Prompt::AnyKey)), std::nullopt);
  EXPECT_THROW(runToCompletion(h.console.waitKey(Prompt::AnyKey)), test::ScriptExhausted);
}

// What has been printed must reach the terminal before the key is read, or the player would be
// asked by a prompt not yet shown. Column 11 holds the last letter of the text.
TEST(Console, KeyWaitsShowTheScreenFirst) {
  HeadlessConsole h;
  h.terminal.type("x");
  h.console.print("PRESS A KEY");
  runToCompletion(h.console.waitKey(Prompt::AnyKey));
  EXPECT_EQ(h.terminal.lastPresented().at(1, 11).ch, 'Y');
  h.console.print("!");
  runToCompletion(h.console.pollKey(Prompt::AnyKey));
  EXPECT_EQ(h.terminal.lastPresented().at(1, 12).ch, '!');
}

TEST(Console, BreakRequestEndsTheProgramAfterTheNextKey) {
  HeadlessConsole h;
  h.terminal.raiseBreak();
  h.console.print("STILL DRAWING");
  // The break waits for a key: printing goes on, and a poll that finds no key returns as usual.
  EXPECT_EQ(runToCompletion(h.console.pollKey(Prompt::AnyKey)), std::nullopt);
  h.terminal.type("y");
  try {
    runToCompletion(h.console.waitKey(Prompt::AnyKey));
    // Reached only if the wait returns the key instead of ending the program.
    ADD_FAILURE() << "no end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  // The key that lets the break through is used up, and the cursor is shown again before the
  // program ends.
  EXPECT_EQ(h.terminal.keysLeft(), 0u);
  EXPECT_TRUE(h.terminal.lastPresented().cursor.visible);

  // A poll ends the program too once it takes a key, even one typed before the break was raised.
  HeadlessConsole polled;
  polled.terminal.type("n");
  polled.terminal.raiseBreak();
  EXPECT_THROW(runToCompletion(polled.console.pollKey(Prompt::AnyKey)), ProgramEnd);
}

TEST(Console, CtrlCTypedDuringAPauseEndsAtTheNextScreenCharacter) {
  HeadlessConsole h;
  h.console.setColor(14, 0);
  h.console.print("AB");
  h.terminal.typeDuringPause("\x03");
  runToCompletion(h.console.pause(10));
  // The check comes before the character is drawn, so C never reaches column 3, while the text
  // already there stays.
  EXPECT_THROW(h.console.print("CD"), ProgramEnd);
  EXPECT_EQ(h.console.screen().at(1, 3), (Cell{' ', 7}));
  EXPECT_TRUE(h.terminal.lastPresented().cursor.visible);
  EXPECT_EQ(h.terminal.lastPresented().at(1, 2), (Cell{'B', 14}));
}

TEST(Console, CtrlCIsAnOrdinaryKeyWhenAReadTakesItFirst) {
  HeadlessConsole h;
  h.terminal.typeDuringPause("\x03");
  runToCompletion(h.console.pause(10));
  // Reading the key takes the Ctrl-C out of the queue, so the print that follows finds nothing to
  // stop it.
  EXPECT_EQ(runToCompletion(h.console.waitKey(Prompt::AnyKey)).code, kCtrlCCode);
  h.console.print("GO ON");
  EXPECT_EQ(h.console.screen().at(1, 1).ch, 'G');

  // Behind another key it is not seen, and the printer never looks.
  HeadlessConsole behind;
  // Printing looks at the next waiting key only. The x hides the Ctrl-C until the poll takes it;
  // after that the printer still goes on, and the first character for the screen ends the program.
  behind.terminal.typeDuringPause("x\x03");
  runToCompletion(behind.console.pause(10));
  behind.console.print("GO ON");
  EXPECT_EQ(runToCompletion(behind.console.pollKey(Prompt::AnyKey)), (Key{'x', 0}));
  behind.console.selectOutput(OutputChannel::Printer);
  behind.console.print("report");
  EXPECT_EQ(behind.printer.bytes(), "report");
  behind.console.selectOutput(OutputChannel::Screen);
  EXPECT_THROW(behind.console.print("!"), ProgramEnd);
}

// Queues the keys and reads one field; whatever the field does not need stays queued, which
// callers check with keysLeft.
std::string typeLine(HeadlessConsole& h, const std::string& keys) {
  h.terminal.type(keys);
  return runToCompletion(h.console.inputField(Prompt::TeamNumber));
}

TEST(InputField, ReturnsTheFirstFieldOrAsksAgain) {
  struct Case {
    std::string typed;
    std::string result;
    bool redo;
  };
  // Blanks around a plain field are dropped, those inside quotes are kept, and a missing closing
  // quote is allowed. One comma may end the field, but anything after it, even a blank, asks
  // again, as does text after a closing quote.
  const Case kCases[] = {
      {" 7 ", "7", false},
      {"7,", "7", false},
      {"\"7\"", "7", false},
      {"\"7\"  ,", "7", false},
      {"\" a, b \"", " a, b ", false},
      {"\"unclosed, text", "unclosed, text", false},
      {"", "", false},
      {"   ", "", false},
      {",", "", false},
      {"12 34", "12 34", false},
      {"7, ", "", true},
      {"7,8", "", true},
      {"\"7\"x", "", true},
      {"\"7\" 8", "", true},
      {"\"7\",8", "", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("typed [" + c.typed + "]");
    HeadlessConsole h;
    // The second answer is read only when the first is refused. Otherwise its two keys, the 9 and
    // the Enter, are still queued, which tells the cases apart even where the result is empty.
    EXPECT_EQ(typeLine(h, c.typed + "\r" + "9\r"), c.redo ? "9" : c.result);
    EXPECT_EQ(h.terminal.keysLeft(), c.redo ? 0u : 2u);
  }
}

TEST(InputField, RedoFromStartReadsAgainBelowTheMessage) {
  HeadlessConsole h;
  h.console.setColor(10, 0);
  h.console.clearScreen();
  h.console.locate(5, 1);
  h.console.print("ENTER TEAM NUMBER? ");
  // The refused line stays on the screen and the second answer is read below the message; only
  // that answer is returned.
  EXPECT_EQ(typeLine(h, "7,8\r9\r"), "9");
  test::expectFixture("console/redo.screen", test::screenDump(h.console.screen()));
  EXPECT_EQ(h.console.screen().cursor.row, 9);
  EXPECT_EQ(h.console.screen().cursor.column, 1);
}

TEST(InputField, BackspaceErasesTheLastCharacterOnly) {
  HeadlessConsole h;
  h.console.locate(3, 1);
  h.console.print("NO? ");
  // The first two backspaces find an empty line and must not eat into the prompt. Then 12 loses
  // its 2 and gains a 3, making 13.
  EXPECT_EQ(typeLine(h, "\b\b12\b3\r"), "13");
  EXPECT_EQ(rowText(h.console.screen(), 3), padded("NO? 13"));

  // Erasing across a wrapped row blanks column 80 of the row above.
  HeadlessConsole wrapped;
  // Starting at column 79, a and b fill the row and the cursor wraps to row 2, so the first
  // backspace has to climb back to row 1.
  wrapped.console.locate(1, 79);
  EXPECT_EQ(typeLine(wrapped, "ab\b\b\r"), "");
  EXPECT_EQ(wrapped.console.screen().at(1, 79).ch, ' ');
  EXPECT_EQ(wrapped.console.screen().at(1, 80).ch, ' ');
  // Row 2 comes from the Enter: erasing had brought the cursor back to row 1.
  EXPECT_EQ(wrapped.console.screen().cursor.row, 2);
}

TEST(InputField, IgnoresControlKeysAndKeysPastTheLastPosition) {
  HeadlessConsole h;
  // Escape, tab, Ctrl-C and an arrow are neither kept nor drawn, so the 4 lands in the first cell.
  // Ctrl-C does not end the program here.
  h.terminal.type("\x1b\t\x03");
  h.terminal.typeExtended(scan::kUp);
  h.terminal.type("4\r");
  EXPECT_EQ(runToCompletion(h.console.inputField(Prompt::TeamNumber)), "4");
  EXPECT_EQ(h.console.screen().at(1, 1).ch, '4');
  EXPECT_EQ(h.console.screen().at(1, 2).ch, ' ');

  HeadlessConsole full;
  // A line holds at most 254 characters and further ones are dropped, but backspace still works on
  // the full line: it removes the last a, not the dropped z, and makes room for the b.
  std::string line(254, 'a');
  EXPECT_EQ(typeLine(full, line + "xyz\r"), line);
  EXPECT_EQ(typeLine(full, line + "xyz\bb\r"), std::string(253, 'a') + "b");
}

TEST(InputField, ShowsTheCursorOnlyWhileEditing) {
  HeadlessConsole h;
  h.terminal.type("5\r");
  runToCompletion(h.console.inputField(Prompt::TeamNumber));
  EXPECT_TRUE(h.terminal.lastPresented().cursor.visible);
  EXPECT_FALSE(h.console.screen().cursor.visible);

  // The cursor goes back to what it was before the edit, so one that was visible stays visible.
  h.console.setCursorVisible(true);
  h.terminal.type("\r");
  runToCompletion(h.console.inputField(Prompt::TeamNumber));
  EXPECT_TRUE(h.console.screen().cursor.visible);
}

TEST(Console, RuntimeErrorReportAtTheCursorInGrey) {
  HeadlessConsole h;
  h.console.setColor(14, 1);
  h.console.locate(3, 10);
  h.console.print("SCORE");
  // The printer is selected on purpose: the report must switch back to the screen and send nothing
  // to paper.
  h.console.selectOutput(OutputChannel::Printer);
  const RuntimeError error(ErrorNumber::IllegalArgument);
  EXPECT_NO_THROW(h.console.endWithRuntimeError(error));
  std::string expected = "Run-time error #20 at address " + error.address();
  EXPECT_EQ(rowText(h.console.screen(), 3), padded(std::string(9, ' ') + "SCORE" + expected));
  // SCORE fills columns 10 to 14, so the report starts at 15, on the same row and in colour 7
  // rather than the 14 on 1 in force.
  EXPECT_EQ(h.console.screen().at(3, 15), (Cell{'R', 7}));
  EXPECT_EQ(h.console.selectedOutput(), OutputChannel::Screen);
  EXPECT_EQ(h.printer.bytes(), "");
  EXPECT_TRUE(h.terminal.lastPresented().cursor.visible);
  EXPECT_EQ(h.terminal.lastPresented().cells, h.console.screen().cells);
}

// Gives errors a single place of construction. The address depends on that place, so two errors
// made here share one, while an error built elsewhere differs.
RuntimeError raiseHere(ErrorNumber number, std::string detail = {}) {
  return RuntimeError(number, std::move(detail));
}

TEST(RuntimeError, CarriesItsNumberAndAStableAddress) {
  RuntimeError first = raiseHere(ErrorNumber::Overflow);
  RuntimeError again = raiseHere(ErrorNumber::Overflow);
  RuntimeError elsewhere(ErrorNumber::Overflow);
  EXPECT_EQ(first.number(), 34);
  EXPECT_TRUE(std::regex_match(first.address(), std::regex("[0-9A-F]{4}:[0-9A-F]{4}")))
      << first.address();
  EXPECT_EQ(first.address(), again.address());
  EXPECT_NE(first.address(), elsewhere.address());
  EXPECT_EQ(std::string(first.what()), "Run-time error #34 at address " + first.address());
  // The detail is added to the end of what() only when there is one, after a colon.
  RuntimeError withDetail = raiseHere(ErrorNumber::FileFailure, "No such file");
  EXPECT_EQ(std::string(withDetail.what()),
            "Run-time error #21 at address " + withDetail.address() + ": No such file");
  EXPECT_EQ(withDetail.detail(), "No such file");
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// Keeps the list's order, so a comparison also checks which choice was listed last.
std::vector<std::string> keysOf(const Screen& screen) {
  std::vector<std::string> keys;
  for (const Choice& choice : screen.choices) keys.push_back(choice.keys);
  return keys;
}

TEST(Choices, AChoiceIsDrawnAsPrintAtAndListedOverItsCells) {
  HeadlessConsole h;
  h.console.printMenuChoiceAt(8, 29, "1", "SET COMPUTER SPEED");
  // The brackets, the key, two blanks and the label make 23 characters, columns 29 to 51, and the
  // cursor stops just after them.
  EXPECT_EQ(h.console.screen().cursor.column, 52);
  h.console.printChoiceAt(3, 1, "Esc - Exit game", "\x1b", "Exit game");
  // listChoice draws nothing; it only names cells as a choice, here a single one in column 55.
  h.console.listChoice({"Y", "PLAY AGAIN", 24, 55, 55});
  const Screen& screen = h.console.screen();
  EXPECT_EQ(rowText(screen, 8), padded(std::string(28, ' ') + "[1]  SET COMPUTER SPEED"));
  const std::vector<Choice> expected = {
      {"1", "SET COMPUTER SPEED", 8, 29, 51},
      {"\x1b", "Exit game", 3, 1, 15},
      {"Y", "PLAY AGAIN", 24, 55, 55},
  };
  EXPECT_EQ(screen.choices, expected);
}

TEST(Choices, LastUntilTheirCellsAreWrittenOverOrTheScreenIsCleared) {
  struct Case {
    const char* name;
    void (*change)(Console&);
    std::vector<std::string> left;
  };
  // Drawing a choice again drops the old entry and adds the new one at the end, hence B, C, A.
  // With the printer selected, neither text nor a menu choice touches the list.
  const Case cases[] = {
      {"a write beside them", [](Console& c) { c.printAt(10, 1, "x"); }, {"A", "B", "C"}},
      {"a write on a choice's first cell", [](Console& c) { c.printAt(10, 2, "x"); }, {"B", "C"}},
      {"a write on a choice's last cell", [](Console& c) { c.printAt(11, 8, "x"); }, {"A", "C"}},
      {"the same choice drawn again",
       [](Console& c) { c.printMenuChoiceAt(10, 2, "A", "ONE"); },
       {"B", "C", "A"}},
      {"the printer",
       [](Console& c) {
         c.selectOutput(OutputChannel::Printer);
         c.printAt(10, 2, "xxxx");
         c.printMenuChoiceAt(12, 2, "D", "FOUR");
       },
       {"A", "B", "C"}},
      {"a cleared screen", [](Console& c) { c.clearScreen(); }, {}},
      {"a scroll takes the top row's away",
       [](Console& c) {
         c.locate(25, 1);
         // Ten scrolls carry A from row 10 off the top, while B and C end on rows 1 and 2 and stay
         // listed.
         for (int i = 0; i < 10; ++i) c.newline();
       },
       {"B", "C"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    HeadlessConsole h;
    h.console.printMenuChoiceAt(10, 2, "A", "ONE");
    h.console.printMenuChoiceAt(11, 2, "B", "TWO");
    h.console.printMenuChoiceAt(12, 2, "C", "THREE");
    test.change(h.console);
    EXPECT_EQ(keysOf(h.console.screen()), test.left);
  }

  // Scrolled up, a choice keeps its cells.
  HeadlessConsole h;
  h.console.printMenuChoiceAt(25, 2, "A", "ONE");
  // On the last row the newline scrolls, and the choice's row number must follow its text up to
  // 24, or a choice would point at the wrong cells.
  h.console.newline();
  ASSERT_EQ(h.console.screen().choices.size(), 1u);
  EXPECT_EQ(h.console.screen().choices[0].row, 24);
  EXPECT_EQ(h.console.screen().at(24, 2).ch, '[');
}

TEST(News, AMessageIsItsWholeRowAndOutlivesAClearedScreen) {
  HeadlessConsole h;
  Console& c = h.console;
  c.printAt(10, 21, "THE KICK IS UP, AND IT'S");
  // The earlier text ends at column 44 and this starts at 46; the blank cell between them becomes
  // the space in the message, since the row is read from its cells.
  c.printMessageAt(10, 46, ". . . GOOD !");
  EXPECT_EQ(c.screen().message, "THE KICK IS UP, AND IT'S . . . GOOD !");
  c.printAt(24, 27, "KICKOFF RETURNED FOR ");
  c.printNumber(23);
  // The number printed by itself counts as well, because the message is the whole row and not just
  // the last piece.
  c.printMessage(" YARDS.");
  c.newline();
  EXPECT_EQ(c.screen().message, "KICKOFF RETURNED FOR 23 YARDS.");
  c.clearScreen();
  EXPECT_EQ(c.screen().message, "KICKOFF RETURNED FOR 23 YARDS.");
  c.selectOutput(OutputChannel::Printer);
  // A message sent to the printer leaves the one from the screen in place.
  c.printMessageAt(1, 1, "ON PAPER");
  EXPECT_EQ(c.screen().message, "KICKOFF RETURNED FOR 23 YARDS.");
}

TEST(News, TheScoreboardListsDrawnCellsUntilTheScreenIsCleared) {
  HeadlessConsole h;
  Console& c = h.console;
  // The border and a blank take columns 8 and 9, so the range from 10 leaves the border out.
  // Blanks at the end of a range are trimmed, and a range with nothing drawn gives an empty entry.
  c.printAt(20, 8, "\xBA COMPUTER SCORE:  42");
  c.printAt(20, 38, "QUARTER:  4");
  c.listScoreboard(20, 10, 37);
  c.listScoreboard(20, 38, 57);
  c.listScoreboard(21, 10, 37);
  const std::vector<std::string> expected = {"COMPUTER SCORE:  42", "QUARTER:  4", ""};
  EXPECT_EQ(c.screen().scoreboard, expected);
  c.clearScreen();
  EXPECT_TRUE(c.screen().scoreboard.empty());
}

// Keeps what the edited line held at every key wait.
class FieldTerminal : public test::HeadlessTerminal {
 public:
  std::vector<std::string> fields;
  // Takes the field at each presentation, then hands the screen on so that the base terminal still
  // does its own part.
  void present(const Screen& screen) override {
    fields.push_back(screen.field);
    HeadlessTerminal::present(screen);
  }
};

TEST(InputField, TheScreenSaysWhatTheLineHolds) {
  test::BasicHeadlessConsole<FieldTerminal> h;
  h.terminal.type("1\b27,8\r9\r");
  runToCompletion(h.console.inputField(Prompt::TeamNumber));
  // Each key wait, then the redo's and the answer's.
  const std::vector<std::string> expected = {"", "1", "", "2", "27", "27,", "27,8", "", "9"};
  // Nine keys make nine waits, each entry being the line before its key is read. The empty entry
  // after 27,8 is the new start once that line is refused.
  EXPECT_EQ(h.terminal.fields, expected);
  EXPECT_EQ(h.console.screen().field, "");
}

}  // namespace
}  // namespace qx
