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
inline constexpr uint8_t kCtrlZCode = 26;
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

// Whether a host ever hands a wait `key` (as the game's recording keeps it: an ordinary key's scan
// code 0): the terminal's key decoder and the page's key map give no other. Ctrl-Z (26) suspends
// the game instead, Ctrl-\ ] ^ _ (28-31) and NUL are no key, and the extended keys are the
// cursor, editing and function keys above.
constexpr bool handedByHosts(Key key) {
  if (key.code != 0) {
    return key.scan == 0 && key.code != kCtrlZCode && !(key.code > kEscCode && key.code < ' ');
  }
  switch (key.scan) {
    case scan::kHome:
    case scan::kUp:
    case scan::kPgUp:
    case scan::kLeft:
    case scan::kRight:
    case scan::kEnd:
    case scan::kDown:
    case scan::kPgDn:
    case scan::kIns:
    case scan::kDel:
      return true;
    default:
      break;
  }
  return key.scan >= scan::kF1 && key.scan <= scan::kF1 + 9;
}

}  // namespace qx
