// Placeholder until this screen is built.
#include "stats/screens.h"

namespace qx {

// Each of these ignores its Game, draws nothing, waits for no key and gives End as the next phase
// at once.
Phase showDayStats(Game&) { return Phase::End; }
Phase showUtilities(Game&) { return Phase::End; }
Phase setSpeed(Game&) { return Phase::End; }
Phase printReport(Game&) { return Phase::End; }
Phase showDisplayOptions(Game&) { return Phase::End; }
Phase showCurrentTeam(Game&) { return Phase::End; }
Phase showOverallResults(Game&) { return Phase::End; }

}  // namespace qx
