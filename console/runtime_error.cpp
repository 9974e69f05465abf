#include "console/runtime_error.h"

#include <string_view>

namespace qx {
namespace {

// Four upper-case hexadecimal digits.
std::string hexWord(unsigned word) {
  std::string text;
  for (int shift = 12; shift >= 0; shift -= 4) text += "0123456789ABCDEF"[(word >> shift) & 0xFu];
  return text;
}

// The segment is a 16-bit FNV-1a hash of the raising file's base name, the offset its line, so the
// same raising site always reports the same address whatever the build directory.
std::string addressOf(std::string_view file, unsigned line) {
  if (auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  uint32_t hash = 2166136261u;
  for (char c : file) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  unsigned segment = (hash ^ (hash >> 16)) & 0xFFFFu;
  unsigned offset = line & 0xFFFFu;
  return hexWord(segment) + ":" + hexWord(offset);
}

}  // namespace

RuntimeError::RuntimeError(ErrorNumber number, std::string detail, const char* file, unsigned line)
    : number_(static_cast<int16_t>(number)),
      detail_(std::move(detail)),
      address_(addressOf(file, line)) {
  message_ = "Run-time error #" + std::to_string(number_) + " at address " + address_;
  if (!detail_.empty()) message_ += ": " + detail_;
}

}  // namespace qx
