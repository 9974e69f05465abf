#pragma once
// The twelve play tables, one per menu letter.

#include "console/rng.h"
#include "plays/play_table.h"

namespace qx {

extern const PlayTable kDrawPlay, kOffTackle, kSweep, kEndReverse, kQuarterbackKeeper;  // A-E
extern const PlayTable kScreenPass, kPlayAction, kFlairPass, kBomb, kDownAndOut,
    kPostPattern;                     // F-K
extern const PlayTable kGadgetPlays;  // L

// The table of a menu letter in upper or lower case, or nullptr for any other key.
const PlayTable* findPlay(char key);

// The row a snap of `table` draws: roll(N) + 1 picks row 1..N of its N rows.
const PlayOutcome& drawOutcome(const PlayTable& table, Rng& rng);

}  // namespace qx
