/*
 * Finds the play table for a menu key and draws one of its rows.
 */
#include "plays/catalogue.h"

#include <array>

namespace qx {

const PlayTable* findPlay(char key) {
  // The order must follow the letters: 'c' becomes 'C', index 2, which is kSweep.
  static constexpr std::array<const PlayTable*, 12> kTables{
      &kDrawPlay,   &kOffTackle, &kSweep, &kEndReverse, &kQuarterbackKeeper, &kScreenPass,
      &kPlayAction, &kFlairPass, &kBomb,  &kDownAndOut, &kPostPattern,       &kGadgetPlays};
  if (key >= 'a' && key <= 'l') key = static_cast<char>(key - 'a' + 'A');
  if (key < 'A' || key > 'L') return nullptr;
  return kTables[key - 'A'];
}

const PlayOutcome& drawOutcome(const PlayTable& table, Rng& rng) {
  const int rows = static_cast<int>(table.outcomes.size());
  return table.outcomes[static_cast<size_t>(rng.roll(rows))];
}

}  // namespace qx
