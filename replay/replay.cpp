#include "replay/replay.h"

#include <algorithm>

#include "console/prompt_help.h"

namespace qx {

bool replayHasHelp(const Replay& replay) {
  const auto atHelp = [](const RecordedKey& key) { return key.prompt == Prompt::Help; };
  if (std::any_of(replay.keys.begin(), replay.keys.end(), atHelp)) return true;
  // Ended while the help that the last key opened stood: broken at the notice, or stopped.
  const bool atTheHelp = replay.breakKind == BreakKind::Waiting
                             ? replay.pausesBeforeBreak == 0
                             : replay.end == RunOutcome::Unfinished;
  return atTheHelp && !replay.keys.empty() &&
         asksForHelp(replay.keys.back().key, replay.keys.back().prompt);
}

}  // namespace qx
