/*
 * Checks diffLooks, which compares what the terminal shows with what is wanted and returns a
 * LooksChange: an optional clear, runs of cells to write and an optional cursor. Small helpers
 * build looks and expected changes, mostly as edits to one fixture. Two tests first turn a Screen
 * into Looks through looksOf, which brings in colours, blinking and the step from 1-based screen
 * positions to 0-based runs. The last test covers when clearing the screen is chosen over writing
 * cells.
 */
#include "platform/looks_diff.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qx {
namespace {

// Row and column are 0-based and not range-checked; the reference lets a test edit the cell in
// place.
CellLook& at(Looks& looks, int row, int column) {
  return looks.cells[static_cast<size_t>(row * kColumns + column)];
}

CellLook look(char32_t glyph, int foreground, int background, bool bold = false) {
  return {glyph, foreground, background, bold};
}

CellRun run(int row, int column, std::vector<CellLook> looks) {
  return {row, column, std::move(looks)};
}

// Expects no clear. Leaving out the cursor means that the cursor needs no change, which is not the
// same as a hidden cursor.
LooksChange change(std::vector<CellRun> runs, std::optional<TerminalCursor> cursor = {}) {
  return {std::nullopt, std::move(runs), cursor};
}

// The terminal as shown: "GO" in yellow on row 2, a blue bar on row 4, the cursor hidden.
Looks shownFixture() {
  // Cells not set here keep the default look, a blank in 7 on 0, which is why an x written
  // elsewhere is expected in those colours.
  Looks looks;
  at(looks, 2, 10) = look(U'G', 11, 0);
  at(looks, 2, 11) = look(U'O', 11, 0);
  for (int c = 0; c < 5; ++c) at(looks, 4, c) = look(U' ', 7, 4);
  return looks;
}

TEST(LooksDiff, EveryKindOfChangeGivesItsRunsAndCursor) {
  struct Case {
    const char* name;
    std::function<void(Looks&)> edit;
    LooksChange expected;
  };
  const Case cases[] = {
      {"nothing", [](Looks&) {}, change({})},
      {"one glyph", [](Looks& l) { at(l, 2, 11).glyph = U'!'; },
       change({run(2, 11, {look(U'!', 11, 0)})})},
      {"bold only", [](Looks& l) { at(l, 2, 10).bold = true; },
       change({run(2, 10, {look(U'G', 11, 0, true)})})},
      {"foreground only", [](Looks& l) { at(l, 2, 11).foreground = 3; },
       change({run(2, 11, {look(U'O', 3, 0)})})},
      {"background only, on a blank", [](Looks& l) { at(l, 4, 2).background = 1; },
       change({run(4, 2, {look(U' ', 7, 1)})})},
      {"a blank's foreground only", [](Looks& l) { at(l, 4, 0).foreground = 0; },
       change({run(4, 0, {look(U' ', 0, 4)})})},
      {"next to each other: one run",
       [](Looks& l) { at(l, 2, 10).background = at(l, 2, 11).background = 2; },
       change({run(2, 10, {look(U'G', 11, 2), look(U'O', 11, 2)})})},
      {"apart on one row: two runs",
       [](Looks& l) {
         at(l, 2, 0).glyph = U'a';
         at(l, 2, 11).glyph = U'b';
       },
       change({run(2, 0, {look(U'a', 7, 0)}), run(2, 11, {look(U'b', 11, 0)})})},
      {"end of one row and start of the next: no wrap",
       [](Looks& l) {
         // These two cells are neighbours in storage, index 79 and 1 * 80 + 0 = 80, yet must give
         // two runs because a run stays within its row.
         at(l, 0, 79).glyph = U'x';
         at(l, 1, 0).glyph = U'y';
       },
       change({run(0, 79, {look(U'x', 7, 0)}), run(1, 0, {look(U'y', 7, 0)})})},
      {"cursor only, shown",
       [](Looks& l) {
         l.cursor = {true, 24, 79};
       },
       change({}, TerminalCursor{true, 24, 79})},
      {"hidden cursor moved",
       [](Looks& l) {
         // While the cursor is hidden its position cannot be seen, so moving it must cost no
         // output.
         l.cursor = {false, 7, 3};
       },
       change({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Looks shown = shownFixture();
    Looks wanted = shown;
    c.edit(wanted);
    EXPECT_EQ(diffLooks(shown, wanted, true), c.expected);
  }
}

TEST(LooksDiff, ShownCursorMovesAndHides) {
  Looks shown = shownFixture();
  shown.cursor = {true, 10, 20};
  Looks wanted = shown;
  EXPECT_EQ(diffLooks(shown, wanted, true), change({}));
  wanted.cursor.column = 21;
  EXPECT_EQ(diffLooks(shown, wanted, true), change({}, TerminalCursor{true, 10, 21}));
  wanted.cursor = {false, 10, 20};
  EXPECT_EQ(diffLooks(shown, wanted, true), change({}, TerminalCursor{false, 10, 20}));
}

TEST(LooksDiff, BlinkPhaseHidesAndShowsOnlyTheBlinkingCells) {
  const GlyphTable glyphs = glyphTable(false);
  Screen screen;
  // In 0x8E the top bit is blinking, the background is 0 and the foreground 14. Terminal colours
  // swap the red and blue bits, so 14 (1110) becomes 11 (1011), and the red background 4 in 0xCF
  // becomes 1.
  screen.at(16, 14) = Cell{'*', 0x8E};  // blinking yellow on black
  screen.at(16, 15) = Cell{'*', 0x0E};  // steady yellow
  screen.at(17, 14) = Cell{'W', 0xCF};  // blinking white on red
  const Looks shownPhase = looksOf(screen, true, glyphs, ColorDepth::Sixteen);
  const Looks hiddenPhase = looksOf(screen, false, glyphs, ColorDepth::Sixteen);
  // A hidden cell is a blank whose foreground equals its background. The steady star at 16, 15
  // appears in neither change.
  EXPECT_EQ(diffLooks(shownPhase, hiddenPhase, true),
            change({run(15, 13, {look(U' ', 0, 0)}), run(16, 13, {look(U' ', 1, 1)})}));
  EXPECT_EQ(diffLooks(hiddenPhase, shownPhase, true),
            change({run(15, 13, {look(U'*', 11, 0)}), run(16, 13, {look(U'W', 15, 1)})}));
}

TEST(LooksDiff, ACleanTerminalNeedsOnlyTheCellsThatAreNotBlankGrey) {
  const GlyphTable glyphs = glyphTable(false);
  Screen screen;
  screen.at(1, 1) = Cell{'A', 0x07};
  // A blank, but with a yellow foreground, so it differs from the clean terminal's grey blank and
  // joins the run of the A before it.
  screen.at(1, 2) = Cell{' ', 0x0E};
  screen.cursor = {true, 25, 80};
  EXPECT_EQ(
      diffLooks(Looks{}, looksOf(screen, true, glyphs, ColorDepth::Sixteen), true),
      change({run(0, 0, {look(U'A', 7, 0), look(U' ', 11, 0)})}, TerminalCursor{true, 24, 79}));
}

// A full screen of grey text becomes a screen cleared in green with one message: clearing beats
// blanking 2000 cells, and only the message is left to write. Without coloured clears the
// green blanks are written one by one, unless the new screen is mostly grey.
TEST(LooksDiff, ANewScreenOfOneBlankStartsWithAClear) {
  Looks text;
  for (CellLook& cell : text.cells) cell = look(U'X', 7, 0);
  Looks green;
  for (CellLook& cell : green.cells) cell = look(U' ', 2, 0);
  for (int c = 0; c < 4; ++c) at(green, 10, 30 + c) = look(U"GAIN"[c], 2, 0);
  const std::vector<CellLook> gain = {look(U'G', 2, 0), look(U'A', 2, 0), look(U'I', 2, 0),
                                      look(U'N', 2, 0)};

  LooksChange cleared = diffLooks(text, green, true);
  EXPECT_EQ(cleared.clear, look(U' ', 2, 0));
  EXPECT_EQ(cleared.runs, std::vector<CellRun>{run(10, 30, gain)});

  const LooksChange greyOnly = diffLooks(text, green, false);
  EXPECT_EQ(greyOnly.clear, std::nullopt);
  // All 80 cells of each row differ, and a run does not pass the end of its row, so 25 rows give
  // 25 runs.
  EXPECT_EQ(greyOnly.runs.size(), 25u);

  Looks grey = green;
  // Now the blanks match what a clear without colour leaves behind, so the clear is chosen even
  // with coloured clears off.
  for (CellLook& cell : grey.cells) cell.foreground = 7;
  EXPECT_EQ(diffLooks(text, grey, false).clear, look(U' ', 7, 0));
  // Writing the message over a blank screen needs no clear.
  EXPECT_EQ(diffLooks(Looks{}, grey, true).clear, std::nullopt);
}

}  // namespace
}  // namespace qx
