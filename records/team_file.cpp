/*
 * Translates between 50-byte record images and TeamRecord, and moves them between an open file and
 * one record in memory. Both codec directions walk the same offset table, so the place of a
 * counter is stated once. The file must be open before a read or a write. readRecord replaces the
 * current record, currentRecord lets it be changed, and writeRecord encodes it back.
 */
#include "records/team_file.h"

#include <algorithm>
#include <cassert>
#include <tuple>

#include "records/team_table.h"

namespace qx {

namespace {

constexpr const char* kFileName = "NFLTEAMS.DAT";

struct CounterField {
  int offset;
  int16_t TeamRecord::*field;
};

// clang-format off
constexpr std::array<CounterField, 8> kCounterFields{{
  // offset  field             (width: up to the next offset, 50 for the last)
  {21, &TeamRecord::recWins},
  {24, &TeamRecord::recLosses},
  {27, &TeamRecord::recTies},
  {30, &TeamRecord::recAttempts},
  {34, &TeamRecord::recCompletions},
  {38, &TeamRecord::recYardage},
  {44, &TeamRecord::recTouchdowns},
  {47, &TeamRecord::recInterceptions},
}};
// clang-format on

constexpr int kNameOffset = 1;
constexpr size_t kNameSize = std::tuple_size_v<decltype(TeamRecord::recTeamName)>;
static_assert(kNameOffset + kNameSize == 21);
static_assert(kCounterFields.back().offset + 3 == kRecordSize);

// Record numbers start at 1, so record 3 begins at byte 100.
uint64_t recordOffset(int n) {
  assert(n >= 1 && n <= kTeamCount);
  return static_cast<uint64_t>(kRecordSize) * static_cast<uint64_t>(n - 1);
}

}  // namespace

TeamRecord decodeRecord(std::span<const uint8_t, kRecordSize> image) {
  TeamRecord record;
  record.recReserved = image[0];
  std::copy_n(image.begin() + kNameOffset, kNameSize, record.recTeamName.begin());
  for (const CounterField& counter : kCounterFields) {
    auto low = static_cast<uint16_t>(image[counter.offset]);
    auto high = static_cast<uint16_t>(image[counter.offset + 1]);
    // The bytes are joined as unsigned and then reinterpreted, so FF FF reads as -1.
    record.*counter.field = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
  }
  return record;
}

std::array<uint8_t, kRecordSize> encodeRecord(const TeamRecord& record) {
  std::array<uint8_t, kRecordSize> image;
  // Filling first leaves spaces in the bytes that no field sets, such as offset 23 after recWins.
  image.fill(' ');
  image[0] = record.recReserved;
  std::copy(record.recTeamName.begin(), record.recTeamName.end(), image.begin() + kNameOffset);
  for (const CounterField& counter : kCounterFields) {
    auto value = static_cast<uint16_t>(record.*counter.field);
    image[counter.offset] = static_cast<uint8_t>(value & 0xFF);
    image[counter.offset + 1] = static_cast<uint8_t>(value >> 8);
  }
  return image;
}

size_t MemoryRecordFile::readAt(uint64_t offset, std::span<uint8_t> out) {
  if (offset >= bytes_.size()) return 0;
  const size_t count = std::min<size_t>(out.size(), bytes_.size() - offset);
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
  return count;
}

Task<> MemoryRecordFile::writeAt(uint64_t offset, std::span<const uint8_t> data) {
  // A gap before the write is filled with zeros: record 3 written to an empty vector leaves 150
  // bytes, the first 100 zero.
  if (bytes_.size() < offset + data.size()) bytes_.resize(offset + data.size(), 0);
  std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
  co_return;
}

std::vector<uint8_t> seedTeamFile() {
  std::vector<uint8_t> bytes;
  for (const TeamEntry& team : kTeams) {
    TeamRecord record;
    record.recReserved = ' ';
    record.recTeamName.fill(' ');
    // The static_assert in team_table.h limits menuText to 20 bytes, so this copy stays inside the
    // name.
    std::copy(team.menuText.begin(), team.menuText.end(), record.recTeamName.begin());
    const auto image = encodeRecord(record);
    bytes.insert(bytes.end(), image.begin(), image.end());
  }
  return bytes;
}

TeamFile::TeamFile(RecordFileOpener& opener) : opener_(opener) {}

Task<> TeamFile::openFile() {
  assert(!file_);
  file_ = co_await opener_.open(kFileName, seedTeamFile());
}

void TeamFile::readRecord(int n) {
  assert(file_);
  // Zeroed because readAt may fill only part of it, or nothing.
  std::array<uint8_t, kRecordSize> image{};
  file_->readAt(recordOffset(n), image);
  current_ = decodeRecord(image);
}

Task<> TeamFile::writeRecord(int n) {
  assert(file_);
  // The image lives in the coroutine frame, so the span passed on stays valid until the write is
  // done.
  const std::array<uint8_t, kRecordSize> image = encodeRecord(current_);
  co_await file_->writeAt(recordOffset(n), image);
}

void TeamFile::closeFile() {
  file_.reset();
}

}  // namespace qx
