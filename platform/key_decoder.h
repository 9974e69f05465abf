#pragma once
// Turns the raw bytes a terminal sends into the game's keys.
//
// Input is UTF-8 text mixed with the escape sequences of the common terminals (xterm, VT220,
// rxvt, tmux/screen, the Linux console). An ordinary key becomes its code page 437 code; a
// cursor, editing or function key becomes code 0 plus its IBM PC scan code. Modifier forms such
// as ESC [ 1 ; 5 A give the plain key. Sequences and characters the game has no key for are
// dropped whole, so they never leak bytes into a prompt. ESC and one printable byte in the same
// read (Alt+key where Alt sends ESC, as in rxvt and tmux) is that key; the same bytes in two reads
// are Esc and then the key.
//
// Keys in the keyboard protocol's form (ESC [ number ; modifiers u, which a terminal sends once
// its disambiguate flag is pushed) give the same keys: ESC [ 27 u is Esc at once, with no
// timeout; Ctrl with a letter is that letter's control code; the keypad's own key numbers are
// its digits, signs, Enter and cursor keys. The terminal's answer to the protocol's query
// (ESC [ ? flags u) is no key: it sets keyboardProtocol().
//
// The decoder is pure: the caller feeds it the bytes of each read as they arrive, and calls
// expire() once no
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
  // by one printable byte of the same read (ESC [ or ESC O, Alt with [ or O) is that key, by one
  // more byte of a later read Esc and that key; anything longer that was held is dropped.
  void expire(KeyQueue& out);
  bool pending() const { return !held_.empty(); }
  // True once the terminal has answered the keyboard protocol query.
  bool keyboardProtocol() const { return keyboardProtocol_; }

 private:
  // Decodes held_, whose bytes from `fresh` on arrived in the latest read.
  void decodeHeld(size_t fresh, KeyQueue& out);
  std::string held_;
  bool heldInOneRead_ = false;
  bool keyboardProtocol_ = false;
};

}  // namespace qx
