#pragma once
// One keystroke as the keyboard queue holds it, and the names of the keys the game and its hosts
// share: the codes of the control keys and the IBM PC scan codes of the extended keys.

#include <cstdint>

namespace qx {

// An ordinary key has its code page 437 code in `code`; an extended key (arrows, function keys,
// Home, End, PgUp, PgDn, Ins, Del) has code 0 and its scan code in `scan`.
struct Key {
  uint8_t code = 0;
  uint8_t scan = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

inline constexpr uint8_t kCtrlCCode = 3;
inline constexpr uint8_t kBackspaceCode = 8;
inline constexpr uint8_t kEnterCode = 13;
inline constexpr uint8_t kEscCode = 27;

// The menu letter `upper` ('A'-'Z') typed in either case.
constexpr bool isLetter(Key key, char upper) {
  return key.code == upper || key.code == upper - 'A' + 'a';
}

// Scan codes of the extended keys; F1 to F10 are kF1 to kF1 + 9.
namespace scan {
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;
}  // namespace scan

}  // namespace qx
