#pragma once
// Free-format number texts and USING pictures. Console::printInteger, printNumber and printUsing
// write these texts through the selected output.

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

std::string formatInteger(int16_t value);
// The value in decimal with leading zeros to `width` characters, as printf's "%0*d" writes it:
// the dates and a game's time left.
std::string zeroPadded(int value, int width);
// 14 significant digits, halves up; E notation outside 1E-14 .. 1E14.
std::string formatNumber(double value);
// The picture with its value fitted into its numeric field. RuntimeError 20 for a picture of
// 256 characters or more or without a field, 14 for a string field.
std::string formatUsing(std::string_view picture, int16_t value);
std::string formatUsing(std::string_view picture, double value);

}  // namespace qx
