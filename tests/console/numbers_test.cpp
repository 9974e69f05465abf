#include "console/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "console/runtime_error.h"

namespace qx {
namespace {

TEST(FormatInteger, HasNoSpacesAndCoversTheWholeRange) {
  struct Case {
    int16_t value;
    const char* text;
  };
  constexpr Case kCases[] = {
      {0, "0"}, {-1, "-1"}, {7, "7"}, {32767, "32767"}, {-32768, "-32768"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatInteger(c.value), c.text);
  }
}

TEST(ZeroPadded, WritesWhatPrintfWrites) {
  const int kValues[] = {0, 5, -5, 12, -12, 2026, 99999, -32768, INT_MAX, INT_MIN};
  for (int value : kValues) {
    for (int width = 0; width <= 6; ++width) {
      char expected[16];
      std::snprintf(expected, sizeof expected, "%0*d", width, value);
      SCOPED_TRACE(expected);
      EXPECT_EQ(zeroPadded(value, width), expected);
    }
  }
}

TEST(FormatNumber, FourteenSignificantDigitsHalvesUp) {
  struct Case {
    double value;
    const char* text;
  };
  const Case kCases[] = {
      // Worked examples.
      {0.0, "0"},
      {25.0, "25"},
      {100.0, "100"},
      {0.5, "0.5"},
      {-2.25, "-2.25"},
      {1234.5, "1234.5"},
      {1.5e20, "1.5E20"},
      {1e-20, "1E-20"},
      // Whole values below 10^13 never show a point or an exponent.
      {42.0, "42"},
      {9999999999999.0, "9999999999999"},
      {-32768.0, "-32768"},
      // The boundaries of the plain form.
      {1e13, "1E13"},
      {1e12, "1000000000000"},
      {1e-14, "0.00000000000001"},
      {1e-15, "0.000000000000001"},
      {1e-16, "1E-16"},
      {123456789e-20, "0.00000000000123456789"},
      // Rounding at the 15th digit, with and without a carry into a new leading digit.
      {0.1, "0.1"},
      {1.0 / 3.0, "0.33333333333333"},
      {2.0 / 3.0, "0.66666666666667"},
      {99999999999999.5, "1E14"},
      {0.999999999999995, "1"},
      {123456789012345.0, "1.2345678901235E14"},
      {-1e100, "-1E100"},
      {5e-324, "4.9406564584125E-324"},
      {1.7976931348623157e308, "1.7976931348623E308"},
      {1152921504606846976.0, "1.1529215046068E18"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatNumber(c.value), c.text);
  }
}

TEST(FormatUsing, FitsTheValueIntoTheField) {
  struct Case {
    const char* picture;
    int value;
    const char* text;
  };
  constexpr Case kCases[] = {
      // Worked examples.
      {"#,###", 1234, "1,234"},
      {"#,###", 999, "  999"},
      {"#,###", 12345, "12345"},
      {"##", 5, " 5"},
      {"##", -5, "-5"},
      {"##", -12, "%2"},
      {"###", 0, "  0"},
      {"##,###", -1234, "-1,234"},
      {"##,###,###", 2777, "     2,777"},
      {"DOWN: ##", 3, "DOWN:  3"},
      {"TOTAL WINS: ###,###", 1234, "TOTAL WINS:   1,234"},
      // Too wide: every position shows "%"; a sign with no room replaces the leftmost digit.
      {"##", 100, "%%"},
      {"##", -10, "%0"},
      {"#,###", -1234, "%,234"},
      {"####", -32768, "%%%%"},
      {"#,###,###", -32768, "  -32,768"},
      // Literal text, escapes and the text after the field.
      {"_#: #", 4, "#: 4"},
      {"A.B $ ##", 12, "A.B $ 12"},
      {"## YARDS", 9, " 9 YARDS"},
      {"## AND ##", 9, " 9 AND "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.picture) + " with " + std::to_string(c.value));
    EXPECT_EQ(formatUsing(c.picture, static_cast<int16_t>(c.value)), c.text);
  }
}

TEST(FormatUsing, DoubleDigitsComeFromFreeFormat) {
  EXPECT_EQ(formatUsing("###,###", 1000000.0), "1000000");
  EXPECT_EQ(formatUsing("###,###", 999999.0), "999,999");
  EXPECT_EQ(formatUsing("##,###,###", 2777.0), "     2,777");
  EXPECT_EQ(formatUsing("##", -12.0), "%2");
  EXPECT_EQ(formatUsing("###", 0.0), "  0");
  EXPECT_EQ(formatUsing("##,###,###", 1e15), "      1E15");
}

TEST(FormatUsing, FieldAlwaysHasItsWidth) {
  const char* const kPictures[] = {"##",     "###",     "####",      "#,###",
                                   "##,###", "###,###", "#,###,###", "##,###,###"};
  const int kValues[] = {0, 1, -1, 9, -9, 99, -99, 999, 1000, -1000, 12345, 32767, -32768};
  for (const char* picture : kPictures) {
    for (int value : kValues) {
      SCOPED_TRACE(std::string(picture) + " with " + std::to_string(value));
      EXPECT_EQ(formatUsing(picture, static_cast<int16_t>(value)).size(),
                std::string(picture).size());
      EXPECT_EQ(formatUsing(picture, static_cast<double>(value)).size(),
                std::string(picture).size());
    }
  }
}

// Fields the game never uses: each gives a text of its own width and never fails.
TEST(FormatUsing, OtherNumericFields) {
  struct Case {
    const char* picture;
    double value;
    const char* text;
  };
  const Case kCases[] = {
      {"##.##", 3.14159, " 3.14"},
      {"##.##", -2.5, "-2.50"},
      {".##", 0.5, ".50"},
      {"+##", 5, " +5"},
      {"+##", -5, " -5"},
      {"##-", -5, " 5-"},
      {"##-", 5, " 5 "},
      {"**##", 5, "***5"},
      {"$$##", 5, "  $5"},
      {"^^^^", 7, "   7"},
      {"-", 3, "3"},
      {"##", 2.5, " 3"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(formatUsing(c.picture, c.value), c.text);
  }
}

// Places after the point take the value's exact digits, an exact half rounded to the even digit.
TEST(FormatUsing, DecimalPlacesRoundTheExactValue) {
  struct Case {
    const char* picture;
    double value;
    const char* text;
  };
  const Case kCases[] = {
      // Exact halves; 0.005 and 0.015 lie just above and just below theirs.
      {"#.##", 0.125, "0.12"},
      {"#.##", 0.375, "0.38"},
      {"#.#", 0.25, "0.2"},
      {"#.##", 0.005, "0.01"},
      {"#.##", 0.015, "0.01"},
      // A carry into a new leading digit, which may no longer fit.
      {"##.##", 9.999, "10.00"},
      {"#.##", 9.999, "%%%%"},
      {".##", 0.999, "%%%"},
      // No whole positions, and values far below the last place.
      {".#", 0.04, ".0"},
      {".#", 0.05, ".1"},
      {".#", 0.0001, ".0"},
      {"##.##", 0.0, " 0.00"},
      {"#.##", 5e-324, "0.00"},
      // Values far above the field, or exact and wide.
      {"###.#", 1e300, "%%%%%"},
      {"#########################.##", 1e20, "    100000000000000000000.00"},
      {"##.##", -2.345, "-2.35"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.picture) + " with " + std::to_string(c.value));
    EXPECT_EQ(formatUsing(c.picture, c.value), c.text);
  }
}

TEST(FormatUsing, BadPicturesRaiseRunTimeErrors) {
  struct Case {
    std::string picture;
    int number;
  };
  const Case kCases[] = {
      {"NO FIELD", 20},     {"", 20},  {"_#", 20},   {std::string(255, ' ') + "#", 20},
      {"NAME: \\  \\", 14}, {"!", 14}, {"& ##", 14},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.picture.substr(0, 12));
    try {
      formatUsing(c.picture, int16_t{1});
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), c.number);
    }
  }
  EXPECT_EQ(formatUsing(std::string(254, ' ') + "#", int16_t{1}), std::string(254, ' ') + "1");
}

}  // namespace
}  // namespace qx
