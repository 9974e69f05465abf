#pragma once
// An in-memory team file for tests: the opener owns the bytes, every file it opens reads and
// writes them, and each write is counted; and records to fill it with. The file exists (empty)
// unless `exists` is cleared; a missing one is created holding the seed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/team_file.h"

namespace qx::test {

class MemoryRecordFileOpener : public RecordFileOpener {
 public:
  std::vector<uint8_t> bytes;
  bool exists = true;
  std::vector<std::string> openedNames;
  int writes = 0;

  Task<std::unique_ptr<RecordFile>> open(const std::string& name,
                                         std::span<const uint8_t> seed) override {
    openedNames.push_back(name);
    if (!exists) bytes.assign(seed.begin(), seed.end());
    exists = true;
    co_return std::make_unique<File>(*this);
  }

 private:
  class File : public MemoryRecordFile {
   public:
    explicit File(MemoryRecordFileOpener& owner) : MemoryRecordFile(owner.bytes), owner_(owner) {}
    Task<> writeAt(uint64_t offset, std::span<const uint8_t> data) override {
      co_await MemoryRecordFile::writeAt(offset, data);
      ++owner_.writes;
    }

   private:
    MemoryRecordFileOpener& owner_;
  };
};

// A record named `name` (padded with spaces to 20 bytes) with the given counters.
inline TeamRecord teamRecord(std::string_view name, int16_t wins, int16_t losses, int16_t ties,
                             int16_t attempts, int16_t completions, int16_t yardage,
                             int16_t touchdowns, int16_t interceptions) {
  TeamRecord record;
  record.recReserved = ' ';
  record.recTeamName.fill(' ');
  for (size_t i = 0; i < name.size() && i < record.recTeamName.size(); ++i) {
    record.recTeamName[i] = static_cast<uint8_t>(name[i]);
  }
  record.recWins = wins;
  record.recLosses = losses;
  record.recTies = ties;
  record.recAttempts = attempts;
  record.recCompletions = completions;
  record.recYardage = yardage;
  record.recTouchdowns = touchdowns;
  record.recInterceptions = interceptions;
  return record;
}

// Makes the opener's file hold `records`: record n is records[n - 1].
inline void storeRecords(MemoryRecordFileOpener& opener, const std::vector<TeamRecord>& records) {
  for (const TeamRecord& record : records) {
    const auto image = encodeRecord(record);
    opener.bytes.insert(opener.bytes.end(), image.begin(), image.end());
  }
}

}  // namespace qx::test
