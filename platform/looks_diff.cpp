/*
 * Reduces a screen to comparable looks and works out what separates two of them, keeping no state
 * between calls. diffLooks counts the differing cells and the commonest wanted blank, then picks
 * the base, shown cells or a cleared screen, that runsBetween compares with the wanted cells.
 */
#include "platform/looks_diff.h"

#include <algorithm>
#include <utility>

namespace qx {

Looks looksOf(const Screen& screen, bool blinkShown, const GlyphTable& glyphs, ColorDepth depth) {
  Looks looks;
  for (size_t i = 0; i < looks.cells.size(); ++i)
    looks.cells[i] = cellLook(screen.cells[i], blinkShown, glyphs, depth);
  const CursorState& cursor = screen.cursor;
  // The screen counts from 1, the looks from 0: row 25, column 80 becomes 24, 79.
  looks.cursor = {cursor.visible, cursor.row - 1, cursor.column - 1};
  return looks;
}

namespace {

std::vector<CellRun> runsBetween(const std::array<CellLook, kRows * kColumns>& shown,
                                 const std::array<CellLook, kRows * kColumns>& wanted) {
  std::vector<CellRun> runs;
  for (int r = 0; r < kRows; ++r) {
    // Reset for each row, so a run never wraps. It points into runs, but adding a run replaces it
    // at once, so a reallocation leaves no stale pointer in use.
    CellRun* run = nullptr;
    for (int c = 0; c < kColumns; ++c) {
      const size_t i = static_cast<size_t>(r * kColumns + c);
      if (shown[i] == wanted[i]) {
        run = nullptr;
        continue;
      }
      if (run == nullptr) run = &runs.emplace_back(CellRun{r, c, {}});
      run->looks.push_back(wanted[i]);
    }
  }
  return runs;
}

// The blank on black (in any foreground colour, or only in light grey) that most cells show, with
// how many show it.
std::pair<CellLook, int> commonestBlank(const Looks& looks, bool colouredClear) {
  std::array<int, 16> counts{};
  for (const CellLook& look : looks.cells) {
    if (look.glyph == U' ' && look.background == 0 && !look.bold)
      ++counts[static_cast<size_t>(look.foreground & 15)];
  }
  const CellLook grey;
  if (!colouredClear) return {grey, counts[static_cast<size_t>(grey.foreground)]};
  // On a tie the lowest colour number wins.
  const auto most = std::max_element(counts.begin(), counts.end());
  return {CellLook{U' ', static_cast<int>(most - counts.begin()), 0, false}, *most};
}

}  // namespace

LooksChange diffLooks(const Looks& shown, const Looks& wanted, bool colouredClear) {
  LooksChange change;
  int differing = 0;
  for (size_t i = 0; i < shown.cells.size(); ++i) differing += shown.cells[i] != wanted.cells[i];
  const auto [blank, blanks] = commonestBlank(wanted, colouredClear);
  // With 1900 such blanks among 2000 cells, 100 remain to write: 201 differing cells bring a
  // clear, 200 do not.
  if ((kRows * kColumns - blanks) * 2 < differing) {
    change.clear = blank;
    std::array<CellLook, kRows * kColumns> cleared;
    cleared.fill(blank);
    change.runs = runsBetween(cleared, wanted.cells);
  } else {
    change.runs = runsBetween(shown.cells, wanted.cells);
  }
  const bool bothHidden = !shown.cursor.visible && !wanted.cursor.visible;
  if (!bothHidden && shown.cursor != wanted.cursor) change.cursor = wanted.cursor;
  return change;
}

}  // namespace qx
