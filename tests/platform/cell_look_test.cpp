/*
 * Checks how PC screen cells become terminal output: colour numbers, attributes, colour pairs,
 * glyphs and the plain text of a frame. An attribute and the blink phase go through cellLook,
 * which draws on a glyph table and the colour depth. The tables come in a UTF-8 and an ASCII form,
 * and the tests hold both to the same rule against control characters.
 */
#include "platform/cell_look.h"

#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <string>

namespace qx {
namespace {

// Bit 0 and bit 2 trade places while bit 1 stays: blue 1 becomes 4, cyan 3 becomes 6, and magenta
// 5 is unchanged because it has both bits.
TEST(CellLook, PcColoursSwapRedAndBlueBits) {
  // PC:       black blue green cyan red magenta brown grey
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) {
    SCOPED_TRACE(pc);
    EXPECT_EQ(terminalColor(pc), expected[pc]);
  }
}

TEST(CellLook, AttributesBecomeTerminalColours) {
  const GlyphTable glyphs = glyphTable(false);
  struct Case {
    const char* name;
    // The low four bits are the foreground, the next three the background and the top bit is
    // blinking. For 0x1E, foreground 14 is bright 6, which maps to 3 + 8 = 11, and background 1
    // maps to 4.
    uint8_t attr;
    ColorDepth depth;
    // The current blink phase. It matters only for cells with the blink bit, which turn into a
    // space while it is false.
    bool blinkShown;
    // Glyph, foreground, background and bold. With fewer than sixteen colours, brightness turns
    // into bold. A hidden cell takes its background as foreground, as 0xC7 gives 1 on 1, except
    // without colours, where it stays 7 on 0.
    CellLook look;
  };
  const Case cases[] = {
      {"light grey on black", 0x07, ColorDepth::Sixteen, true, {U'A', 7, 0, false}},
      {"blue on black", 0x01, ColorDepth::Sixteen, true, {U'A', 4, 0, false}},
      {"yellow is bright brown", 0x0E, ColorDepth::Sixteen, true, {U'A', 11, 0, false}},
      {"light red", 0x0C, ColorDepth::Sixteen, true, {U'A', 9, 0, false}},
      {"dark grey", 0x08, ColorDepth::Sixteen, true, {U'A', 8, 0, false}},
      {"yellow on blue", 0x1E, ColorDepth::Sixteen, true, {U'A', 11, 4, false}},
      {"brown on cyan", 0x36, ColorDepth::Sixteen, true, {U'A', 3, 6, false}},
      {"eight colours: yellow is bold brown", 0x0E, ColorDepth::Eight, true, {U'A', 3, 0, true}},
      {"eight colours: white is bold grey", 0x0F, ColorDepth::Eight, true, {U'A', 7, 0, true}},
      {"no colours: bright is bold", 0x0F, ColorDepth::None, true, {U'A', 7, 0, true}},
      {"no colours: yellow on blue is bold grey on black",
       0x1E,
       ColorDepth::None,
       true,
       {U'A', 7, 0, true}},
      {"no colours: dark red is plain", 0x04, ColorDepth::None, true, {U'A', 7, 0, false}},
      {"no colours: blinking, hidden", 0x9E, ColorDepth::None, false, {U' ', 7, 0, false}},
      {"blinking grey, shown", 0x87, ColorDepth::Sixteen, true, {U'A', 7, 0, false}},
      {"blinking yellow, hidden", 0x8E, ColorDepth::Sixteen, false, {U' ', 0, 0, false}},
      {"blinking on red, hidden", 0xC7, ColorDepth::Sixteen, false, {U' ', 1, 1, false}},
      {"steady cell ignores the blink phase", 0x07, ColorDepth::Sixteen, false, {U'A', 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cellLook(Cell{'A', c.attr}, c.blinkShown, glyphs, c.depth), c.look);
  }
}

// Sixteen foregrounds on eight backgrounds need 128 distinct pairs, and eight need 64. With
// spareZero the numbers shift up by one, so pair 0 is left unused.
TEST(CellLook, EveryColourCombinationHasItsOwnPair) {
  for (ColorDepth depth : {ColorDepth::Eight, ColorDepth::Sixteen}) {
    for (bool spareZero : {false, true}) {
      SCOPED_TRACE(std::to_string(colorPairsNeeded(depth)) + (spareZero ? " spare" : ""));
      const int foregrounds = depth == ColorDepth::Sixteen ? 16 : 8;
      std::set<int> pairs;
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < foregrounds; ++fg) {
          const int pair = colorPair(fg, bg, depth, spareZero);
          EXPECT_GE(pair, spareZero ? 1 : 0);
          EXPECT_LT(pair, colorPairsNeeded(depth) + (spareZero ? 1 : 0));
          pairs.insert(pair);
        }
      }
      EXPECT_EQ(static_cast<int>(pairs.size()), foregrounds * 8);
      if (!spareZero) {
        // Without a spare pair, light grey on black has to be pair 0 itself.
        EXPECT_EQ(colorPair(7, 0, depth, false), 0);
      }
    }
  }
}

TEST(CellLook, NoGlyphIsAControlCharacter) {
  // The locale belongs to the whole process, so it is set back to C at the end for the tests that
  // follow.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  for (bool utf8 : {true, false}) {
    const GlyphTable glyphs = glyphTable(utf8);
    for (int code = 0; code < 256; ++code) {
      SCOPED_TRACE(std::to_string(code) + (utf8 ? " utf8" : " ascii"));
      const char32_t g = glyphs[code];
      EXPECT_GE(g, U' ');
      // Rules out 0x7F to 0x9F, which are DEL and the C1 controls; the check above already
      // excludes codes below the space.
      EXPECT_FALSE(g >= 0x7F && g <= 0x9F);
      if (!utf8) {
        EXPECT_LE(g, U'~');
      }
    }
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(CellLook, GlyphsOfTheCodePageAndTheirAsciiLookAlikes) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const GlyphTable utf8 = glyphTable(true);
  const GlyphTable ascii = glyphTable(false);
  // Both tables are built by now, so the lookups below do not need the UTF-8 locale.
  std::setlocale(LC_CTYPE, "C");
  struct Case {
    uint8_t code;
    char32_t glyph;
    char32_t lookAlike;
  };
  const Case cases[] = {
      {0, U' ', U' '},        {7, U'\u2022', U'*'},   {8, U'\u25D8', U'#'},
      {27, U'\u2190', U'<'},  {65, U'A', U'A'},       {127, U'\u2302', U'^'},
      {130, U'\u00E9', U'e'}, {179, U'\u2502', U'|'}, {186, U'\u2551', U'|'},
      {196, U'\u2500', U'-'}, {201, U'\u2554', U'+'}, {205, U'\u2550', U'='},
      {219, U'\u2588', U'#'}, {255, U'\u00A0', U' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(utf8[c.code], c.glyph);
    EXPECT_EQ(ascii[c.code], c.lookAlike);
  }
}

TEST(CellLook, FrameTextKeepsTheRowsBetweenTheFirstAndLastWritten) {
  const GlyphTable glyphs = glyphTable(false);
  Screen screen;
  // A blank screen has no first or last written row and gives no text at all, not 25 empty lines.
  EXPECT_EQ(frameText(screen, glyphs), "");

  const std::string top = "Run-time error #20";
  for (size_t i = 0; i < top.size(); ++i) screen.at(3, 5 + static_cast<int>(i)).ch = top[i];
  // Code 27 would start an escape sequence if it were sent raw, so it must come out as its
  // look-alike <. The blink attribute does not affect the text.
  screen.at(5, 80) = Cell{27, 0x87};
  screen.at(5, 1).ch = 7;
  // Row 3 starts with four spaces for columns 1 to 4 and loses its trailing blanks. Row 4 is empty
  // but kept, as it lies between written rows. Row 5 has 78 spaces between columns 1 and 80.
  EXPECT_EQ(frameText(screen, glyphs),
            "    Run-time error #20\n"
            "\n"
            "*" +
                std::string(78, ' ') + "<\n");
}

}  // namespace
}  // namespace qx
