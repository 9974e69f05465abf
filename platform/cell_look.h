#pragma once
// How the cells of the console's screen look on a terminal: glyphs, terminal colours, blinking.
// Pure functions; platform/ncurses_terminal.cpp puts their results on the screen.
//
// Colours: the PC palette orders the low three bits blue-green-red (1 blue, 4 red, 6 brown),
// the terminal's ANSI palette red-green-blue (1 red, 4 blue, 3 yellow), so bits 0 and 2 swap.
// Bright foregrounds 8-15 are the terminal's colours 8-15 where it has sixteen; on an
// eight-colour terminal they are the dark colour in bold. Without colours (a monochrome terminal,
// or NO_COLOR set) every cell shows light grey on black, the terminal's own colours, and bright
// foregrounds are bold.
//
// Blinking: many terminals ignore the blink attribute, so it is never sent. The program blinks
// the cells itself: blinking cells show for kBlinkPhase and are hidden (a blank in the cell's
// background) for kBlinkPhase, two cycles a second, while the program waits or pauses.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "console/screen.h"

namespace qx {

inline constexpr std::chrono::milliseconds kBlinkPhase{250};

enum class ColorDepth { None, Eight, Sixteen };

// What one cell shows: a glyph and terminal colour numbers.
struct CellLook {
  char32_t glyph = U' ';
  int foreground = 7;
  int background = 0;
  bool bold = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The glyph shown for each code page 437 code. With a UTF-8 locale it is the code's standard
// glyph wherever the locale gives that glyph one column, else a printable ASCII look-alike; code
// 0 is a blank. No entry is a control character, so no cell can start an escape sequence.
using GlyphTable = std::array<char32_t, 256>;
GlyphTable glyphTable(bool utf8);
// A printable ASCII character (32-126) that resembles the code's glyph.
char asciiLookAlike(uint8_t code);

// PC colour 0-7 to the terminal's colour 0-7 (bits 0 and 2 swapped).
int terminalColor(int pcColor);
CellLook cellLook(Cell cell, bool blinkShown, const GlyphTable& glyphs, ColorDepth depth);

// The colour pair that shows terminal foreground fg (0-15 with ColorDepth::Sixteen, else 0-7) on
// terminal background bg (0-7), as cellLook gives them. Light grey on black, the screen's usual
// colours, is curses' pair 0, which it selects by a reset and then the colours again; so where
// the terminal has a pair to spare (spareZero), every combination gets a pair of its own from 1
// on. Else light grey on black is pair 0 and black on black takes its number.
int colorPair(int fg, int bg, ColorDepth depth, bool spareZero);
// How many pairs a depth needs (pair numbers are below this without spareZero).
int colorPairsNeeded(ColorDepth depth);

// The screen's rows from the first to the last that is not blank, each ended by '\n' and with
// its trailing blanks removed; empty when the whole screen is blank. Written to the terminal's
// main screen at the end so that the last screen stays in view.
std::string frameText(const Screen& screen, const GlyphTable& glyphs);

}  // namespace qx
