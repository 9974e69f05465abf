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
    {Completion,     25, "FLEA FLICKER PASS COMPLETED FOR A 25 YARD GAIN",           18, true},
    {Incomplete,      0, "FLEA FLICKER PASS INCOMPLETE",                             27, true},
    {Incomplete,      0, "HALF BACK OPTION PASS INCOMPLETE",                         25, false},
    {Completion,     17, "HALF BACK OPTION PASS COMPLETED FOR A 17 YARD GAIN",       17, false},
    {Gain,           12, "STATUE OF LIBERTY PLAY GOOD FOR A 12 YARD GAIN",           17, false},
    {Loss,           11, "STATUE OF LIBERTY PLAY STOPPED FOR A 11 YARD LOSS",        16, false},
    {TouchdownPass,   0, "BUMP AND RUN PASS GOOD FOR A TOUCHDOWN !",                 21, true},
    {Fumble,          0, "BUMP AND RUN PASS FUMBLED BY THE CENTER",                  22, true},
    {Completion,     28, "QUARTERBACK OPTION PASS COMPLETED FOR A 28 YARD GAIN",     15, true},
    {Incomplete,      0, "QUARTERBACK OPTION PASS INCOMPLETE",                       24, true},
    {Completion,     16, "BUMP AND RUN PASS COMPLETED FOR A 16 YARD GAIN",           18, true},
    {Interception,    0, "QUARTERBACK OPTION PASS WAS INTERCEPTED",                  21, true},
};
// clang-format on

static_assert(std::size(kGadgetRows) == 12);
static_assert(rowsFitTheScreen(kGadgetRows) && yardlessRowsHaveNoYards(kGadgetRows));
static_assert(messagesNameTheirYards(kGadgetRows));
static_assert(kindsMatchTheirMessages(kGadgetRows));

}  // namespace

const PlayTable kGadgetPlays{'L', "GADGET PLAYS", PlayFamily::Gadget, kGadgetRows};

}  // namespace qx
