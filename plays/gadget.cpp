// Placeholder tables until the plays are built.
#include "plays/catalogue.h"

namespace qx {
namespace {
constexpr PlayOutcome kPlaceholder[] = {{OutcomeKind::Gain, 0, "PLACEHOLDER", 35, 0}};
}  // namespace

const PlayTable kGadgetPlays{'L', "GADGET PLAYS", PlayFamily::Gadget, kPlaceholder};

}  // namespace qx
