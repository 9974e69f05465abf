/*
 * Turns the console's code page 437 cells into characters, colours and pair numbers for a
 * terminal. glyphTable builds the table that cellLook and frameText index by character code, and
 * cellLook's colours are already in the terminal's numbering when colorPair packs them into one
 * number. No state is kept between calls: blink phase, colour depth and table all come in as
 * arguments.
 */
#include "platform/cell_look.h"

#include <wchar.h>

#include <string_view>

#include "console/cp437.h"

namespace qx {
namespace {

// Look-alikes of codes 0-31, then of 127-255 (codes 32-126 are themselves).
constexpr std::string_view kLowLookAlikes = " oov****#o#oodd*><|!PS_|^v><L-^v";
constexpr std::string_view kHighLookAlikes =
    "^"                  // 127
    "CueaaaaceeeiiiAA"   // 128
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--//!<>"   // 160
    ".:#|++++++|+++++"   // 176
    "++++-++++++++=++"   // 192
    "+++++++++++#_||-"   // 208
    "aBGpEoutOOOd8oen"   // 224
    "=+><()/~o..vn2# ";  // 240
static_assert(kLowLookAlikes.size() == 32);
// 127 to 255 is 129 codes; a shorter table would let asciiLookAlike read past its end.
static_assert(kHighLookAlikes.size() == 129);

}  // namespace

char asciiLookAlike(uint8_t code) {
  if (code < 32) return kLowLookAlikes[code];
  if (code < 127) return static_cast<char>(code);
  return kHighLookAlikes[code - 127];
}

GlyphTable glyphTable(bool utf8) {
  GlyphTable table{};
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<uint8_t>(code);
    const char32_t glyph = cp437ToUnicode(byte);
    // wcwidth goes by the current locale, so the locale must be set before the table is built. It
    // gives -1 for an unprintable character and 2 for a wide one, which would push the rest of the
    // row aside; both fall back to ASCII.
    const bool oneColumn = utf8 && wcwidth(static_cast<wchar_t>(glyph)) == 1;
    table[code] = code == 0   ? U' '
                  : oneColumn ? glyph
                              : static_cast<char32_t>(asciiLookAlike(byte));
  }
  return table;
}

// 3 becomes 6 and 6 becomes 3: the swap undoes itself.
int terminalColor(int pcColor) {
  return (pcColor & 2) | ((pcColor & 1) << 2) | ((pcColor & 4) >> 2);
}

// The attribute holds the foreground in bits 0-3, the background in bits 4-6 and blinking in bit
// 7. 0x9E is a blinking 14 on 1: background 4, and foreground 11 with sixteen colours or a bold 3
// with eight.
CellLook cellLook(Cell cell, bool blinkShown, const GlyphTable& glyphs, ColorDepth depth) {
  const int fg = cell.attr & 0x0F;
  const int bg = (cell.attr >> 4) & 0x07;
  const bool blinks = (cell.attr & 0x80) != 0;
  const bool colour = depth != ColorDepth::None;
  CellLook look;
  look.background = colour ? terminalColor(bg) : 0;
  if (blinks && !blinkShown) {
    // The glyph is still the default blank, so hidden cells on the same background compare equal
    // whatever their foreground.
    if (colour) look.foreground = look.background;
    return look;
  }
  look.glyph = glyphs[cell.ch];
  if (colour) look.foreground = terminalColor(fg & 7);
  if (fg >= 8) {
    if (depth == ColorDepth::Sixteen) {
      look.foreground += 8;
    } else {
      look.bold = true;
    }
  }
  return look;
}

int colorPair(int fg, int bg, ColorDepth depth, bool spareZero) {
  const int width = depth == ColorDepth::Sixteen ? 16 : 8;
  const int index = bg * width + fg;
  if (spareZero) return index + 1;
  // Indexes 7 and 0 trade places, so no two combinations share a pair. With eight colours, 3 on 4
  // is 4 * 8 + 3 = 35, or 36 with spareZero.
  if (index == 7) return 0;
  if (index == 0) return 7;
  return index;
}

// Eight backgrounds times 16 or 8 foregrounds. With spareZero the highest pair number equals this
// count, so one more pair is needed.
int colorPairsNeeded(ColorDepth depth) {
  return depth == ColorDepth::Sixteen ? 128 : 64;
}

std::string frameText(const Screen& screen, const GlyphTable& glyphs) {
  std::string rows[kRows];
  int first = kRows, last = -1;
  for (int r = 0; r < kRows; ++r) {
    std::u32string line;
    for (int c = 1; c <= kColumns; ++c) line += glyphs[screen.at(r + 1, c).ch];
    while (!line.empty() && (line.back() == U' ' || line.back() == U'\u00A0')) line.pop_back();
    if (line.empty()) continue;
    for (char32_t ch : line) appendUtf8(rows[r], ch);
    if (first == kRows) first = r;
    last = r;
  }
  std::string text;
  // Blank rows between first and last give bare line ends. On a blank screen first stays kRows and
  // last -1, so the loop does not run.
  for (int r = first; r <= last; ++r) text += rows[r] + '\n';
  return text;
}

}  // namespace qx
