// The running plays A-E. No row is a pass of the quarterback (passPlay false).
#include <iterator>

#include "plays/catalogue.h"
#include "plays/table_checks.h"

namespace qx {
namespace {

using enum OutcomeKind;

// clang-format off
// kind    yards  message                                          column passPlay
constexpr PlayOutcome kDrawPlayRows[] = {
    {Gain,     5, "DRAW PLAY GOOD FOR 5 YARD GAIN",                    26, false},
    {Gain,     2, "DRAW PLAY GOOD FOR 2 YARD GAIN",                    26, false},
    {Loss,     2, "DRAW PLAY STOPPED FOR A 2 YARD LOSS",               26, false},
    {Gain,     4, "DRAW PLAY GOOD FOR 4 YARD GAIN",                    26, false},
    {Gain,    12, "DRAW PLAY GOOD FOR 12 YARD GAIN",                   25, false},
    {Loss,     3, "DRAW PLAY STOPPED FOR A 3 YARD LOSS",               26, false},
    {Loss,     0, "DRAW PLAY STOPPED FOR NO GAIN",                     29, false},
    {Gain,     1, "DRAW PLAY GOOD FOR 1 YARD GAIN",                    26, false},
    {Gain,     7, "DRAW PLAY GOOD FOR 7 YARD GAIN",                    26, false},
    {Gain,     3, "DRAW PLAY GOOD FOR 3 YARD GAIN",                    26, false},
    {Loss,     1, "DRAW PLAY STOPPED FOR A 1 YARD LOSS",               26, false},
};

// The row without gain is a Gain of 0 here, while the draw play stores its own as a Loss of 0;
// kindsMatchTheirMessages accepts both. The 4 yard gain appears twice, which gives it two of the
// ten places.
constexpr PlayOutcome kOffTackleRows[] = {
    {Gain,     2, "OFF TACKLE PLAY GOOD FOR A 2 YARD GAIN",            22, false},
    {Gain,     4, "OFF TACKLE PLAY GOOD FOR A 4 YARD GAIN",            22, false},
    {Gain,     6, "OFF TACKLE PLAY GOOD FOR A 6 YARD GAIN",            22, false},
    {Gain,     0, "OFF TACKLE PLAY STOPPED FOR NO GAIN",               23, false},
    {Gain,     1, "OFF TACKLE PLAY GOOD FOR A 1 YARD GAIN",            22, false},
    {Loss,     2, "OFF TACKLE PLAY STOPPED FOR A 2 YARD LOSS",         20, false},
    {Gain,    11, "OFF TACKLE PLAY GOOD FOR AN 11 YARD GAIN",          22, false},
    {Gain,     5, "OFF TACKLE PLAY GOOD FOR A 5 YARD GAIN",            22, false},
    {Loss,     1, "OFF TACKLE PLAY STOPPED FOR A 1 YARD LOSS",         20, false},
    {Gain,     4, "OFF TACKLE PLAY GOOD FOR A 4 YARD GAIN",            22, false},
};

// Six rows gain 67 yards together, three lose 15 and one moves nothing, so the table nets 52 yards
// over ten rows. Editing, adding or removing a row changes that balance.
constexpr PlayOutcome kSweepRows[] = {
    {Gain,    16, "SWEEP GOOD FOR A 16 YARD GAIN",                     26, false},
    {Gain,     2, "SWEEP GOOD FOR A 2 YARD GAIN",                      26, false},
    {Gain,     3, "SWEEP GOOD FOR A 3 YARD GAIN",                      26, false},
    {Loss,     5, "SWEEP STOPPED FOR A 5 YARD LOSS",                   25, false},
    {Gain,    13, "SWEEP GOOD FOR A 13 YARD GAIN",                     26, false},
    {Loss,     9, "SWEEP STOPPED FOR A 9 YARD LOSS",                   25, false},
    {Gain,     0, "SWEEP STOPPED FOR NO GAIN",                         27, false},
    {Gain,    12, "SWEEP GOOD FOR A 12 YARD GAIN",                     26, false},
    {Loss,     1, "SWEEP STOPPED FOR A 1 YARD LOSS",                   25, false},
    {Gain,    21, "SWEEP GOOD FOR A 21 YARD GAIN",                     26, false},
};

// Holds the only running row that is neither Gain nor Loss. The fumble must carry 0 yards and a
// message without a number, or the checks below reject it.
constexpr PlayOutcome kEndReverseRows[] = {
    {Gain,    31, "END REVERSE GOOD FOR A 31 YARD GAIN",               23, false},
    {Gain,     4, "END REVERSE GOOD FOR A 4 YARD GAIN",                23, false},
    {Gain,    18, "END REVERSE GOOD FOR AN 18 YARD GAIN",              23, false},
    {Loss,    11, "END REVERSE STOPPED FOR AN 11 YARD LOSS",           21, false},
    {Gain,    16, "END REVERSE GOOD FOR A 16 YARD GAIN",               23, false},
    {Loss,     9, "END REVERSE STOPPED FOR A 9 YARD LOSS",             21, false},
    {Gain,     0, "END REVERSE STOPPED FOR NO GAIN",                   25, false},
    {Gain,    14, "END REVERSE GOOD FOR A 14 YARD GAIN",               23, false},
    {Loss,     2, "END REVERSE STOPPED FOR A 2 YARD LOSS",             21, false},
    {Fumble,   0, "END REVERSE FUMBLED AWAY",                          27, false},
};

// The messages say SNEAK although the table's title says KEEPER; no check compares the two. Eleven
// rows net 10 yards: 16 gained and 6 lost.
constexpr PlayOutcome kQuarterbackKeeperRows[] = {
    {Gain,     3, "QUARTERBACK SNEAK GOOD FOR A 3 YARD GAIN",          20, false},
    {Gain,     1, "QUARTERBACK SNEAK GOOD FOR A 1 YARD GAIN",          20, false},
    {Gain,     4, "QUARTERBACK SNEAK GOOD FOR A 4 YARD GAIN",          20, false},
    {Loss,     2, "QUARTERBACK SNEAK STOPPED FOR A 2 YARD LOSS",       19, false},
    {Gain,     2, "QUARTERBACK SNEAK GOOD FOR A 2 YARD GAIN",          20, false},
    {Loss,     1, "QUARTERBACK SNEAK STOPPED FOR A 1 YARD LOSS",       19, false},
    {Gain,     0, "QUARTERBACK SNEAK STOPPED FOR NO GAIN",             21, false},
    {Gain,     1, "QUARTERBACK SNEAK GOOD FOR A 1 YARD GAIN",          20, false},
    {Gain,     5, "QUARTERBACK SNEAK GOOD FOR A 5 YARD GAIN",          20, false},
    {Loss,     3, "QUARTERBACK SNEAK STOPPED FOR A 3 YARD LOSS",       19, false},
    {Gain,     0, "QUARTERBACK SNEAK STOPPED FOR NO GAIN",             21, false},
};
// clang-format on

static_assert(std::size(kDrawPlayRows) == 11);
// The count is written out apart from the array, so a row dropped or added by accident fails the
// build. drawOutcome itself would simply roll over the new size.
static_assert(std::size(kOffTackleRows) == 10);
static_assert(std::size(kSweepRows) == 10);
static_assert(std::size(kEndReverseRows) == 10);
// Eleven rows, as in the draw play, not ten as in the other three running tables.
static_assert(std::size(kQuarterbackKeeperRows) == 11);
// The flag is false although the quarterback may carry the ball: passPlay marks passes only, and a
// single true in a running table stops the build.
static_assert(rowsFitTheScreen(kDrawPlayRows) && allRowsPassPlay(kDrawPlayRows, false));
static_assert(rowsFitTheScreen(kOffTackleRows) && allRowsPassPlay(kOffTackleRows, false));
// The last column used is column + length - 1. "SWEEP STOPPED FOR NO GAIN" has 25 characters and
// starts at 27, so it ends at 51, well inside the 80 columns.
static_assert(rowsFitTheScreen(kSweepRows) && allRowsPassPlay(kSweepRows, false));
static_assert(rowsFitTheScreen(kEndReverseRows) && allRowsPassPlay(kEndReverseRows, false));
static_assert(rowsFitTheScreen(kQuarterbackKeeperRows) &&
              allRowsPassPlay(kQuarterbackKeeperRows, false));
// Only this table needs the check: the other running tables hold just Gain and Loss, which it
// passes over.
static_assert(yardlessRowsHaveNoYards(kEndReverseRows));
// A message without digits gives 0, so the "NO GAIN" row must store 0 yards. Both the text and the
// number have to change together when a row is edited.
static_assert(messagesNameTheirYards(kDrawPlayRows));
static_assert(messagesNameTheirYards(kOffTackleRows));
static_assert(messagesNameTheirYards(kSweepRows));
static_assert(messagesNameTheirYards(kEndReverseRows));
static_assert(messagesNameTheirYards(kQuarterbackKeeperRows));
// "NO GAIN" is tested before "GAIN" in this check. In the opposite order the draw play's Loss of 0
// would land among the gains and be refused.
static_assert(kindsMatchTheirMessages(kDrawPlayRows));
static_assert(kindsMatchTheirMessages(kOffTackleRows));
static_assert(kindsMatchTheirMessages(kSweepRows));
// "FUMBLED AWAY" contains neither LOSS nor GAIN, so the row passes only with a kind that moves no
// yards.
static_assert(kindsMatchTheirMessages(kEndReverseRows));
static_assert(kindsMatchTheirMessages(kQuarterbackKeeperRows));

}  // namespace

// The five letters match the first five places in findPlay's array, 'A' at 0 to 'E' at 4. Moving a
// play to another letter means changing both places.
const PlayTable kDrawPlay{'A', "DRAW PLAY", PlayFamily::Running, kDrawPlayRows};
const PlayTable kOffTackle{'B', "OFF TACKLE", PlayFamily::Running, kOffTackleRows};
const PlayTable kSweep{'C', "SWEEP", PlayFamily::Running, kSweepRows};
const PlayTable kEndReverse{'D', "END REVERSE", PlayFamily::Running, kEndReverseRows};
// PlayFamily::Running makes familyColor return red for the play's screen.
const PlayTable kQuarterbackKeeper{'E', "QUARTERBACK KEEPER", PlayFamily::Running,
                                   kQuarterbackKeeperRows};

}  // namespace qx
