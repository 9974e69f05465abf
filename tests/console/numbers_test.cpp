#include "console/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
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
