// Placeholder tables until the plays are built.
#include "plays/catalogue.h"

namespace qx {
namespace {
constexpr PlayOutcome kPlaceholder[] = {{OutcomeKind::Gain, 0, "PLACEHOLDER", 35, 0}};
}  // namespace

const PlayTable kScreenPass{'F', "SCREEN PASS", PlayFamily::Passing, kPlaceholder};
const PlayTable kPlayAction{'G', "PLAY ACTION", PlayFamily::Passing, kPlaceholder};
const PlayTable kFlairPass{'H', "FLAIR PASS", PlayFamily::Passing, kPlaceholder};
const PlayTable kBomb{'I', "BOMB !", PlayFamily::Passing, kPlaceholder};
const PlayTable kDownAndOut{'J', "DOWN & OUT", PlayFamily::Passing, kPlaceholder};
const PlayTable kPostPattern{'K', "POST PATTERN", PlayFamily::Passing, kPlaceholder};

}  // namespace qx
