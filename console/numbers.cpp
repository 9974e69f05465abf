#include "console/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "console/runtime_error.h"

namespace qx {
namespace {

constexpr int kSignificantDigits = 14;

// Multiplies a whole number, its decimal digits least significant first, by `factor`.
void multiply(std::string& digits, uint32_t factor) {
  uint64_t carry = 0;
  for (char& digit : digits) {
    const uint64_t product = static_cast<uint64_t>(digit - '0') * factor + carry;
    digit = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  for (; carry != 0; carry /= 10) digits += static_cast<char>('0' + carry % 10);
}

// The significant digits of a finite value of 0 or more, exactly as far as they go, and its
// exponent with value = 0.digits x 10^exponent (no digits for zero). The value is m x 2^p: for a
// negative p that is m x 5^-p / 10^-p, so the digits are those of a whole number either way.
void exactDigits(double magnitude, std::string& digits, int& exponent) {
  uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased != 0) mantissa |= uint64_t{1} << 52;
  const int power = (biased != 0 ? biased : 1) - 1075;
  digits.clear();
  for (; mantissa != 0; mantissa /= 10) digits += static_cast<char>('0' + mantissa % 10);
  for (int left = power; left > 0; left -= 30) multiply(digits, uint32_t{1} << std::min(left, 30));
  for (int left = -power; left > 0; left -= 13) {
    uint32_t fives = 1;
    for (int i = std::min(left, 13); i > 0; --i) fives *= 5;
    multiply(digits, fives);
  }
  std::reverse(digits.begin(), digits.end());
  exponent = static_cast<int>(digits.size()) - std::max(-power, 0);
}

bool startsStringField(char c) {
  return c == '\\' || c == '!' || c == '&';
}

bool startsNumericField(std::string_view picture, size_t i) {
  char c = picture[i];
  char following = i + 1 < picture.size() ? picture[i + 1] : '\0';
  return c == '#' || c == '+' || c == '-' || c == '*' || c == '^' ||
         (c == '$' && following == '$') || (c == '.' && following == '#');
}

// Appends the literal text from `from` to `out`, "_" making the character after it literal, and
// returns where the next field begins (or the end of the picture).
size_t copyLiteral(std::string_view picture, size_t from, std::string& out) {
  size_t i = from;
  while (i < picture.size()) {
    if (picture[i] == '_' && i + 1 < picture.size()) {
      out += picture[i + 1];
      i += 2;
    } else if (startsStringField(picture[i]) || startsNumericField(picture, i)) {
      break;
    } else {
      out += picture[i++];
    }
  }
  return i;
}

// The end of the numeric field that begins at `begin`: an optional leading sign, digit positions
// ("#", ",", "*", "$", "^", and "." before a "#"), and an optional trailing sign.
size_t numericFieldEnd(std::string_view picture, size_t begin) {
  size_t end = begin;
  if (picture[end] == '+' || picture[end] == '-') ++end;
  size_t positions = end;
  while (end < picture.size()) {
    char c = picture[end];
    bool digitPosition = c == '#' || c == ',' || c == '*' || c == '$' || c == '^' ||
                         (c == '.' && end + 1 < picture.size() && picture[end + 1] == '#');
    if (!digitPosition) break;
    ++end;
  }
  if (end > positions && end < picture.size() && (picture[end] == '+' || picture[end] == '-')) {
    ++end;
  }
  return end;
}

std::string groupThousands(const std::string& digits) {
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The value of a field: negative or not, the digits of its whole part and of its fraction.
struct FieldValue {
  bool negative = false;
  std::string whole;
  std::string fraction;
};

// Fits the value into the field's positions: right-aligned, commas only when they fit, the sign
// left of the digits, "%" where the value does not fit.
std::string fitField(std::string_view field, const FieldValue& value) {
  int width = static_cast<int>(field.size());
  bool leadPlus = field.front() == '+';
  char last = field.back();
  bool trailingSign = field.size() > 1 && (last == '+' || last == '-');
  bool grouping = field.find(',') != std::string_view::npos;
  bool starFill = field.find('*') != std::string_view::npos;
  bool dollar = field.find('$') != std::string_view::npos;
  size_t point = field.find('.');
  bool wholePositions = field.substr(0, point).find('#') != std::string_view::npos;

  std::string whole = value.whole;
  if (point != std::string_view::npos && !wholePositions && whole == "0") whole.clear();
  std::string tail = point == std::string_view::npos ? "" : "." + value.fraction;
  std::string head = dollar ? "$" : "";
  int available = width - (trailingSign ? 1 : 0);

  std::string body = head + whole + tail;
  if (grouping && whole.find_first_not_of("0123456789") == std::string::npos) {
    std::string grouped = head + groupThousands(whole) + tail;
    if (static_cast<int>(grouped.size()) <= available) body = grouped;
  }
  if (static_cast<int>(body.size()) > available)
    return std::string(static_cast<size_t>(width), '%');

  char sign = 0;
  if (trailingSign) {
    body += value.negative ? '-' : (last == '+' ? '+' : ' ');
  } else if (value.negative || leadPlus) {
    sign = value.negative ? '-' : '+';
  }
  if (sign != 0) {
    if (static_cast<int>(body.size()) == available) {
      body[0] = '%';
    } else {
      body.insert(body.begin(), sign);
    }
  }
  return std::string(static_cast<size_t>(width) - body.size(), starFill ? '*' : ' ') + body;
}

int decimalsOf(std::string_view field) {
  size_t point = field.find('.');
  if (point == std::string_view::npos) return 0;
  int count = 0;
  for (char c : field.substr(point)) count += c == '#';
  return count;
}

// The whole part and `decimals` fraction digits of a finite value of 0 or more, rounded halves to
// even as printf's "%.*f" rounds them.
FieldValue fixedDigits(double magnitude, int decimals) {
  std::string digits;
  int exponent = 0;
  exactDigits(magnitude, digits, exponent);
  // value x 10^decimals = 0.digits x 10^point: its whole part, then the digits cut off. Below a
  // tenth of the last place it rounds to 0.
  const int point = exponent + decimals;
  if (point < 0) digits.clear();
  const auto kept = static_cast<size_t>(std::max(point, 0));
  std::string scaled = digits.substr(0, kept);
  scaled.resize(kept, '0');
  if (kept < digits.size()) {
    const std::string_view cut = std::string_view(digits).substr(kept);
    const bool aboveHalf = cut.find_first_not_of('0', 1) != std::string_view::npos;
    const bool odd = !scaled.empty() && (scaled.back() - '0') % 2 == 1;
    if (cut[0] > '5' || (cut[0] == '5' && (aboveHalf || odd))) {
      size_t i = scaled.size();
      while (i > 0 && scaled[i - 1] == '9') scaled[--i] = '0';
      if (i > 0) {
        ++scaled[i - 1];
      } else {
        scaled.insert(scaled.begin(), '1');
      }
    }
  }
  const auto fractionDigits = static_cast<size_t>(decimals);
  if (scaled.size() <= fractionDigits) scaled.insert(0, fractionDigits + 1 - scaled.size(), '0');
  FieldValue value;
  value.whole = scaled.substr(0, scaled.size() - fractionDigits);
  value.fraction = scaled.substr(scaled.size() - fractionDigits);
  return value;
}

std::string formatUsingValue(std::string_view picture, bool negative, const auto& digitsFor) {
  if (picture.size() >= 256) throw RuntimeError(ErrorNumber::IllegalArgument);
  std::string out;
  size_t begin = copyLiteral(picture, 0, out);
  if (begin == picture.size()) throw RuntimeError(ErrorNumber::IllegalArgument);
  if (startsStringField(picture[begin])) throw RuntimeError(ErrorNumber::NumberInStringField);
  size_t end = numericFieldEnd(picture, begin);
  std::string_view field = picture.substr(begin, end - begin);
  FieldValue value = digitsFor(decimalsOf(field));
  value.negative = negative;
  out += fitField(field, value);
  copyLiteral(picture, end, out);
  return out;
}

}  // namespace

std::string formatInteger(int16_t value) {
  return std::to_string(value);
}

std::string zeroPadded(int value, int width) {
  std::string digits = std::to_string(std::abs(int64_t{value}));
  const auto wanted = static_cast<size_t>(std::max(width - (value < 0 ? 1 : 0), 0));
  if (digits.size() < wanted) digits.insert(0, wanted - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

std::string formatNumber(double value) {
  if (value == 0.0) return "0";
  // The game's values are always finite; these only keep a stray value readable.
  if (std::isnan(value)) return "NAN";
  std::string sign = value < 0 ? "-" : "";
  if (std::isinf(value)) return sign + "INF";

  std::string digits;
  int e = 0;
  exactDigits(std::fabs(value), digits, e);
  digits.resize(kSignificantDigits + 1, '0');
  bool roundUp = digits[kSignificantDigits] >= '5';
  digits.resize(kSignificantDigits);
  if (roundUp) {
    int i = kSignificantDigits - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++digits[static_cast<size_t>(i)];
    } else {
      digits.pop_back();
      digits.insert(digits.begin(), '1');
      ++e;
    }
  }

  auto dropTrailingZeros = [](std::string s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
  };
  std::string text;
  if (e >= -14 && e <= 13) {
    if (e >= 1) {
      std::string fraction = dropTrailingZeros(digits.substr(static_cast<size_t>(e)));
      text = digits.substr(0, static_cast<size_t>(e)) + (fraction.empty() ? "" : "." + fraction);
    } else {
      text = "0." + std::string(static_cast<size_t>(-e), '0') + dropTrailingZeros(digits);
    }
  } else {
    std::string fraction = dropTrailingZeros(digits.substr(1));
    text = digits.substr(0, 1) + (fraction.empty() ? "" : "." + fraction) + "E" +
           (e - 1 < 0 ? "-" : "") + std::to_string(std::abs(e - 1));
  }
  return sign + text;
}

std::string formatUsing(std::string_view picture, int16_t value) {
  return formatUsingValue(picture, value < 0, [value](int decimals) {
    FieldValue digits;
    digits.whole = std::to_string(std::abs(static_cast<int>(value)));
    digits.fraction = std::string(static_cast<size_t>(decimals), '0');
    return digits;
  });
}

std::string formatUsing(std::string_view picture, double value) {
  return formatUsingValue(picture, value < 0, [value](int decimals) {
    FieldValue digits;
    double magnitude = std::fabs(value);
    if (decimals == 0 || !std::isfinite(magnitude)) {
      // A fraction is rounded away; the digits are those of the free-format text.
      digits.whole = formatNumber(std::round(magnitude));
      digits.fraction = std::string(static_cast<size_t>(decimals), '0');
      return digits;
    }
    return fixedDigits(magnitude, decimals);
  });
}

}  // namespace qx
