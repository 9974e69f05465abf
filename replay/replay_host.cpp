#include "replay/replay_host.h"

#include <algorithm>

namespace qx {
namespace {

class MemoryFile : public RecordFile {
 public:
  explicit MemoryFile(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    if (offset >= bytes_.size()) return 0;
    const size_t count = std::min<size_t>(out.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
    return count;
  }
  void writeAt(uint64_t offset, std::span<const uint8_t> data) override {
    if (bytes_.size() < offset + data.size()) bytes_.resize(offset + data.size(), 0);
    std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
  }

 private:
  std::vector<uint8_t>& bytes_;
};

}  // namespace

ReplayTeamFiles::ReplayTeamFiles(const Replay& replay) : bytes_(seedTeamFile()) {
  if (replay.team >= 1 && replay.team <= kTeamCount) {
    const auto image = encodeRecord(replay.record);
    std::copy(image.begin(), image.end(), bytes_.begin() + (replay.team - 1) * kRecordSize);
  }
}

std::unique_ptr<RecordFile> ReplayTeamFiles::open(const std::string&, std::span<const uint8_t>) {
  return std::make_unique<MemoryFile>(bytes_);
}

}  // namespace qx
