#pragma once
// Turns the raw bytes a terminal sends into the game's keys.
//
// Input is UTF-8 text mixed with the escape sequences of the common terminals (xterm, VT220,
// rxvt, tmux/screen, the Linux console). An ordinary key becomes its code page 437 code; a
// cursor, editing or function key becomes code 0 plus its IBM PC scan code. Modifier forms such
// as ESC [ 1 ; 5 A give the plain key. Sequences and characters the game has no key for are
// dropped whole, so they never leak bytes into a prompt.
//
// The decoder is pure: the caller feeds it whatever bytes arrived, and calls expire() once no
// further byte has arrived for kEscapeTimeout while pending() is true. That decides a lone ESC
// (the Esc key) and drops an incomplete sequence or character.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/host.h"

namespace qx {

class KeyDecoder {
 public:
  static constexpr std::chrono::milliseconds kEscapeTimeout{25};

  // Decodes `bytes`, appending every completed key to `out` in order. Bytes that may begin a
  // longer sequence are held until more arrive or expire() is called.
  void feed(std::string_view bytes, KeyQueue& out);
  // No byte followed the held ones in time: a held ESC alone is the Esc key (27); ESC followed
  // by one more byte is Esc and that key; anything longer that was held is dropped.
  void expire(KeyQueue& out);
  bool pending() const { return !held_.empty(); }

 private:
  void decodeHeld(KeyQueue& out);
  std::string held_;
};

}  // namespace qx
