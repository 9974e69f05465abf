#pragma once
// What a run leaves to share once its screen has ended: the result card, and the result as one
// JSON object (what --check prints).

#include <string>
#include <string_view>

#include "run/run.h"

namespace qx {

// A few lines ending in '\n', each within 80 columns but the code's: the product and the date;
// for a run that took on a shared drive (`tookOn`, the checked run of its code), that drive and
// its first game's result; then for each game the team, won / lost / tied (or unfinished) and the
// score, the plays used and the time left, and a mark a play (40 a line); last kCardCodeLine and
// the replay code on a line of its own. `utf8` picks coloured squares for the marks, else ASCII
// ("+-.XT").
std::string resultCard(const RunSummary& summary, std::string_view code, bool utf8,
                       const RunSummary* tookOn = nullptr);

// The team and each game's result and score on one line, "49ERS won 43-42, lost 30-36": what
// a list of kept runs says of one.
std::string resultLine(const RunSummary& summary);

// One game's team, result and score, "49ERS won 43-42": what the host is told as the game ends.
std::string gameResult(const RunSummary& summary, const GameSummary& game);

// The card's line before the code; the page puts its own links in place of both.
inline constexpr std::string_view kCardCodeLine =
    "Watch it with quorvandelistrax --replay CODE, or take it on with --play CODE:";

// The marks of a game as the card shows them.
std::string playMarks(const std::vector<PlayMark>& marks, bool utf8);

// {"seeds": ..., "date": ..., "team": ..., "games": [...], "end": ...} on one line, with '\n'.
std::string resultJson(const RunSummary& summary);

// "won", "lost", "tied" or "unfinished".
std::string_view resultWord(GameEnding ending);

// The time left as the final score box shows it, "0:47".
std::string timeLeftText(int16_t minutes, int16_t seconds);

}  // namespace qx
