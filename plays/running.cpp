// Placeholder tables until the plays are built.
#include "plays/catalogue.h"

namespace qx {
namespace {
constexpr PlayOutcome kPlaceholder[] = {{OutcomeKind::Gain, 0, "PLACEHOLDER", 35, 0}};
}  // namespace

const PlayTable kDrawPlay{'A', "DRAW PLAY", PlayFamily::Running, kPlaceholder};
const PlayTable kOffTackle{'B', "OFF TACKLE", PlayFamily::Running, kPlaceholder};
const PlayTable kSweep{'C', "SWEEP", PlayFamily::Running, kPlaceholder};
const PlayTable kEndReverse{'D', "END REVERSE", PlayFamily::Running, kPlaceholder};
const PlayTable kQuarterbackKeeper{'E', "QUARTERBACK KEEPER", PlayFamily::Running, kPlaceholder};

}  // namespace qx
