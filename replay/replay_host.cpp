/*
 * Stands in for the team file while a replay runs. The constructor puts the recorded team's record
 * into the image from seedTeamFile, and open, readAt and writeAt each call failIfDue first, so a
 * recorded file error comes up again before any bytes move. The opener keeps references to both
 * replays and each record file one to the opener, so those must outlive their users.
 */
#include "replay/replay_host.h"

#include <algorithm>

#include "console/runtime_error.h"

namespace qx {

class ReplayRecordFile : public RecordFile {
 public:
  explicit ReplayRecordFile(ReplayTeamFiles& files) : files_(files), memory_(files.bytes_) {}
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    files_.failIfDue();
    return memory_.readAt(offset, out);
  }
  Task<> writeAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    files_.failIfDue();
    co_await memory_.writeAt(offset, bytes);
  }

 private:
  ReplayTeamFiles& files_;
  MemoryRecordFile memory_;
};

ReplayTeamFiles::ReplayTeamFiles(const Replay& replay, const Replay& taken)
    : replay_(replay), taken_(taken), bytes_(seedTeamFile()) {
  // With team 0 the image stays as seeded. Team numbers start at 1, so team 3's record begins at
  // byte 2 * kRecordSize.
  if (replay.team >= 1 && replay.team <= kTeamCount) {
    const auto image = encodeRecord(replay.record);
    std::copy(image.begin(), image.end(), bytes_.begin() + (replay.team - 1) * kRecordSize);
  }
}

void ReplayTeamFiles::failIfDue() const {
  const bool fromTheFiles = replay_.status == static_cast<int16_t>(ErrorNumber::DiskFull) ||
                            replay_.status == static_cast<int16_t>(ErrorNumber::FileFailure);
  if (replay_.end == RunOutcome::RuntimeError && fromTheFiles &&
      taken_.keys.size() == replay_.keys.size()) {
    throw RuntimeError(static_cast<ErrorNumber>(replay_.status), "as the recorded run met it");
  }
}

Task<std::unique_ptr<RecordFile>> ReplayTeamFiles::open(const std::string&,
                                                        std::span<const uint8_t>) {
  failIfDue();
  co_return std::make_unique<ReplayRecordFile>(*this);
}

}  // namespace qx
