#pragma once
// The replays kept in the play folder: replays/ holds the codes of the last kReplaysKept runs,
// one a file, named by the UTC time the run ended (YYYYMMDD-HHMMSS-NN.replay, NN telling apart
// runs of the same second). The order of keeping is the files' modification times: a time
// later than now (written while the clock was ahead) counts as older than every other.

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include "replay/replay_code.h"

namespace qx {

inline constexpr size_t kReplaysKept = 20;

// The most a replay file is read: the longest code decodeReplay takes, with room for white
// space around it. A longer file is refused as too long without reading the rest.
inline constexpr size_t kLongestReplayFile = kMaxReplayCodeLength + 4096;

// replays/ in the play folder.
std::string replayFolder(const std::string& playFolder);

struct KeptReplay {
  std::string path;     // the new file
  std::string warning;  // one line for stderr when the folder could not be listed to rotate it
};

// Called once a run has ended. Writes `code` and a line break to a new file of the folder (made
// when missing) named by `ended`: created exclusively, never through a symbolic link, taking the
// next NN when the name is taken. Then removes the files kept before the last kReplaysKept
// (never the new one). A failure is RuntimeError 21 naming the file and the reason, and leaves
// no file behind.
KeptReplay keepReplay(const std::string& playFolder, const std::string& code, std::time_t ended);

struct KeptReplays {
  std::vector<std::string> paths;  // newest first; none when the folder is missing
  std::string problem;             // not empty when the folder is there but cannot be listed
};

// The kept replays, for --list-replays and --replay last.
KeptReplays keptReplays(const std::string& playFolder);

// A replay code to decode, or why there is none.
struct ReplayText {
  std::string text;      // the code, as given or as its file holds it
  std::string file;      // the file it was read from; empty when the code was given itself
  std::string problem;   // not empty when there is no code: one line, naming the file
  bool missing = false;  // readReplayFile: nothing is at the path
};

// The text of the replay file at `path`: a regular file (a FIFO or a device is refused without
// waiting on it) of at most kLongestReplayFile bytes, and not empty.
ReplayText readReplayFile(const std::string& path);

// What --replay's `source` names: "last" the newest kept replay; a file (a path, or a name that
// --list-replays shows, found in replays/ when nothing of that name is here); otherwise the code
// itself, unless only a file's name can hold a '.' or a '/'.
ReplayText replaySource(const std::string& source, const std::string& playFolder);

// The local date and time ("YYYY-MM-DD HH:MM") in a kept replay's name; empty when the name is
// not one that keepReplay makes.
std::string keptReplayTime(const std::string& path);

}  // namespace qx
