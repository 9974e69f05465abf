#pragma once
// An in-memory team file for tests: the opener owns the bytes, every file it opens reads and
// writes them, and each write is counted.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stats/team_file.h"

namespace qx::test {

class MemoryRecordFileOpener : public RecordFileOpener {
 public:
  std::vector<uint8_t> bytes;
  std::vector<std::string> openedNames;
  int writes = 0;

  std::unique_ptr<RecordFile> open(const std::string& name) override {
    openedNames.push_back(name);
    return std::make_unique<File>(*this);
  }

 private:
  class File : public RecordFile {
   public:
    explicit File(MemoryRecordFileOpener& owner) : owner_(owner) {}
    size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
      const auto& bytes = owner_.bytes;
      if (offset >= bytes.size()) return 0;
      size_t count = std::min<size_t>(out.size(), bytes.size() - offset);
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
      return count;
    }
    void writeAt(uint64_t offset, std::span<const uint8_t> data) override {
      auto& bytes = owner_.bytes;
      if (bytes.size() < offset + data.size()) bytes.resize(offset + data.size(), 0);
      std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
      ++owner_.writes;
    }

   private:
    MemoryRecordFileOpener& owner_;
  };
};

}  // namespace qx::test
