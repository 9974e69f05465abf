// The gadget plays, L: twelve trick plays; each row says whether it is a pass of the quarterback.
#include <iterator>

#include "plays/catalogue.h"
#include "plays/table_checks.h"

namespace qx {
namespace {

using enum OutcomeKind;

// Rows 7, 8 and 12 end the drive, so their passPlay flag has no effect.
// clang-format off
// kind           yards  message                                                  column passPlay
constexpr PlayOutcome kGadgetRows[] = {
    {Completion,     25, "FLEA FLICKER PASS COMPLETED FOR A 25 YARD GAIN",           18, 1},
    {Incomplete,      0, "FLEA FLICKER PASS INCOMPLETE",                             27, 1},
    {Incomplete,      0, "HALF BACK OPTION PASS INCOMPLETE",                         25, 0},
    {Completion,     17, "HALF BACK OPTION PASS COMPLETED FOR A 17 YARD GAIN",       17, 0},
    {Gain,           12, "STATUE OF LIBERTY PLAY GOOD FOR A 12 YARD GAIN",           17, 0},
    {Loss,           11, "STATUE OF LIBERTY PLAY STOPPED FOR A 11 YARD LOSS",        16, 0},
    {TouchdownPass,   0, "BUMP AND RUN PASS GOOD FOR A TOUCHDOWN !",                 21, 1},
    {Fumble,          0, "BUMP AND RUN PASS FUMBLED BY THE CENTER",                  22, 1},
    {Completion,     28, "QUARTERBACK OPTION PASS COMPLETED FOR A 28 YARD GAIN",     15, 1},
    {Incomplete,      0, "QUARTERBACK OPTION PASS INCOMPLETE",                       24, 1},
    {Completion,     16, "BUMP AND RUN PASS COMPLETED FOR A 16 YARD GAIN",           18, 1},
    {Interception,    0, "QUARTERBACK OPTION PASS WAS INTERCEPTED",                  21, 1},
};
// clang-format on

static_assert(std::size(kGadgetRows) == 12);
static_assert(rowsFitTheScreen(kGadgetRows) && yardlessRowsHaveNoYards(kGadgetRows));

}  // namespace

const PlayTable kGadgetPlays{'L', "GADGET PLAYS", PlayFamily::Gadget, kGadgetRows};

}  // namespace qx
