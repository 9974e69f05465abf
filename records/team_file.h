#pragma once
// NFLTEAMS.DAT: 50-byte records, no header; record n (1-based) at byte 50 * (n - 1).
//
//   offset width field
//        0     1 recReserved       never interpreted, written back as read
//        1    20 recTeamName       written back as read
//       21     3 recWins           counters: int16 little-endian in the first two bytes,
//       24     3 recLosses         the rest of the field written as spaces
//       27     3 recTies
//       30     4 recAttempts
//       34     4 recCompletions
//       38     6 recYardage
//       44     3 recTouchdowns
//       47     3 recInterceptions
//
// TeamFile owns the one open file and currentRecord. The file itself is reached through
// RecordFile, which platform/ implements with an exclusive lock and tests implement in memory.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/task.h"

namespace qx {

inline constexpr int kRecordSize = 50;
inline constexpr int kTeamCount = 28;

struct TeamRecord {
  uint8_t recReserved = 0;
  std::array<uint8_t, 20> recTeamName{};
  int16_t recWins = 0;
  int16_t recLosses = 0;
  int16_t recTies = 0;
  int16_t recAttempts = 0;
  int16_t recCompletions = 0;
  int16_t recYardage = 0;
  int16_t recTouchdowns = 0;
  int16_t recInterceptions = 0;
  friend bool operator==(const TeamRecord&, const TeamRecord&) = default;
};

// The stored name, all 20 bytes as the screens and the report show it.
inline std::string_view teamName(const TeamRecord& record) {
  return {reinterpret_cast<const char*>(record.recTeamName.data()), record.recTeamName.size()};
}

// One open file of bytes. Failures throw RuntimeError (FileFailure, or DiskFull for a short write)
// with the operating system's reason as detail.
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  // Reads up to out.size() bytes at `offset`; returns how many were read (fewer at the end).
  virtual size_t readAt(uint64_t offset, std::span<uint8_t> out) = 0;
  // Writes all bytes at `offset` in one write and has them on disk before it is done.
  virtual Task<> writeAt(uint64_t offset, std::span<const uint8_t> bytes) = 0;
};

// A file held in memory: reads and writes go to `bytes`, which grows as a write needs. What a
// replay's team file lives in, and the tests' in-memory file.
class MemoryRecordFile : public RecordFile {
 public:
  explicit MemoryRecordFile(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override;
  Task<> writeAt(uint64_t offset, std::span<const uint8_t> data) override;

 private:
  std::vector<uint8_t>& bytes_;
};

// Opens the named file for exclusive read and write use. A missing file is created holding
// `seed`; a file that exists is taken as it is, even when it is empty.
class RecordFileOpener {
 public:
  virtual ~RecordFileOpener() = default;
  virtual Task<std::unique_ptr<RecordFile>> open(const std::string& name,
                                                 std::span<const uint8_t> seed) = 0;
};

// Field-by-field codec of one record image.
TeamRecord decodeRecord(std::span<const uint8_t, kRecordSize> image);
std::array<uint8_t, kRecordSize> encodeRecord(const TeamRecord& record);

// The file as shipped with the game: record n holds the menu name of team n padded with spaces
// to 20 bytes, a space as its reserved byte and counters of 0 (1400 bytes).
std::vector<uint8_t> seedTeamFile();

class TeamFile {
 public:
  explicit TeamFile(RecordFileOpener& opener);

  // Opens NFLTEAMS.DAT (seeded with seedTeamFile() when missing). Once per run.
  Task<> openFile();
  // Replaces currentRecord with record n (1..28); bytes past the end of the file read as zero.
  void readRecord(int n);
  // Writes currentRecord as record n at its offset, on disk before it is done.
  Task<> writeRecord(int n);
  void closeFile();
  bool isOpen() const { return file_ != nullptr; }

  TeamRecord& currentRecord() { return current_; }
  const TeamRecord& currentRecord() const { return current_; }

 private:
  RecordFileOpener& opener_;
  std::unique_ptr<RecordFile> file_;
  TeamRecord current_{};
};

}  // namespace qx
