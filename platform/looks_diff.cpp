#include "platform/looks_diff.h"

namespace qx {

Looks looksOf(const Screen& screen, bool blinkShown, const GlyphTable& glyphs, ColorDepth depth) {
  Looks looks;
  for (size_t i = 0; i < looks.cells.size(); ++i)
    looks.cells[i] = cellLook(screen.cells[i], blinkShown, glyphs, depth);
  const CursorState& cursor = screen.cursor;
  looks.cursor = {cursor.visible, cursor.row - 1, cursor.column - 1};
  return looks;
}

LooksChange diffLooks(const Looks& shown, const Looks& wanted) {
  LooksChange change;
  for (int r = 0; r < kRows; ++r) {
    CellRun* run = nullptr;
    for (int c = 0; c < kColumns; ++c) {
      const size_t i = static_cast<size_t>(r * kColumns + c);
      if (shown.cells[i] == wanted.cells[i]) {
        run = nullptr;
        continue;
      }
      if (run == nullptr) run = &change.runs.emplace_back(CellRun{r, c, {}});
      run->looks.push_back(wanted.cells[i]);
    }
  }
  const bool bothHidden = !shown.cursor.visible && !wanted.cursor.visible;
  if (!bothHidden && shown.cursor != wanted.cursor) change.cursor = wanted.cursor;
  return change;
}

}  // namespace qx
