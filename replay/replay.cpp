/*
 * Detects help use from the ending flag, or else by scanning the keys' prompts.
 */
#include "replay/replay.h"

#include <algorithm>

namespace qx {

bool replayHasHelp(const Replay& replay) {
  const auto atHelp = [](const RecordedKey& key) { return key.prompt == Prompt::Help; };
  return replay.endedInHelp || std::any_of(replay.keys.begin(), replay.keys.end(), atHelp);
}

}  // namespace qx
