#pragma once
// The replays kept in the play folder: replays/ holds the codes of the last kReplaysKept runs,
// one a file, named by the UTC time the run ended (YYYYMMDD-HHMMSS-NN.replay, NN telling apart
// runs of the same second), so that the names sort oldest first.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace qx {

inline constexpr size_t kReplaysKept = 20;

// replays/ in the play folder.
std::string replayFolder(const std::string& playFolder);

// Writes `code` and a line break to a new file of the folder (made when missing) named by
// `ended`, then removes the oldest files past the last kReplaysKept. Returns the new file's
// path. A failure is RuntimeError 21 naming the file and the reason.
std::string keepReplay(const std::string& playFolder, const std::string& code, std::time_t ended);

// The paths of the kept replays, newest first; none when the folder is missing.
std::vector<std::string> keptReplays(const std::string& playFolder);

// What the file at `path` holds, or nothing when it cannot be read.
std::optional<std::string> readTextFile(const std::string& path);

}  // namespace qx
