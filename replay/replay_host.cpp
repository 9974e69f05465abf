#include "replay/replay_host.h"

#include <algorithm>

namespace qx {

ReplayTeamFiles::ReplayTeamFiles(const Replay& replay) : bytes_(seedTeamFile()) {
  if (replay.team >= 1 && replay.team <= kTeamCount) {
    const auto image = encodeRecord(replay.record);
    std::copy(image.begin(), image.end(), bytes_.begin() + (replay.team - 1) * kRecordSize);
  }
}

std::unique_ptr<RecordFile> ReplayTeamFiles::open(const std::string&, std::span<const uint8_t>) {
  return std::make_unique<MemoryRecordFile>(bytes_);
}

}  // namespace qx
