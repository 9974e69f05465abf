#pragma once
// The twelve play tables, one per menu letter.

#include "plays/play_table.h"

namespace qx {

extern const PlayTable kDrawPlay, kOffTackle, kSweep, kEndReverse, kQuarterbackKeeper;  // A-E
extern const PlayTable kScreenPass, kPlayAction, kFlairPass, kBomb, kDownAndOut,
    kPostPattern;                     // F-K
extern const PlayTable kGadgetPlays;  // L

// The table of a menu letter in upper or lower case, or nullptr for any other key.
const PlayTable* findPlay(char key);

}  // namespace qx
