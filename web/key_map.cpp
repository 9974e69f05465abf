/*
 * Translates between the browser's key names and the game's keys, in both directions. browserKey
 * turns away modified keys, then tries the table of named keys, then takes the name as a single
 * character that code page 437 must contain. browserKeyName searches the same table the other way
 * and otherwise spells the character, so a key added to the table works in both directions.
 */
#include "web/key_map.h"

#include "console/cp437.h"

namespace qx {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

// clang-format off
constexpr NamedKey kNamedKeys[] = {
  // name          code            scan
  {"Enter",      {kEnterCode,     0}},
  {"Backspace",  {kBackspaceCode, 0}},
  {"Escape",     {kEscCode,       0}},
  {"ArrowUp",    {0, scan::kUp}},
  {"ArrowDown",  {0, scan::kDown}},
  {"ArrowLeft",  {0, scan::kLeft}},
  {"ArrowRight", {0, scan::kRight}},
  {"Home",       {0, scan::kHome}},
  {"End",        {0, scan::kEnd}},
  {"PageUp",     {0, scan::kPgUp}},
  {"PageDown",   {0, scan::kPgDn}},
  {"Insert",     {0, scan::kIns}},
  {"Delete",     {0, scan::kDel}},
  {"F1",         {0, scan::kF1}},
  {"Esc",        {kEscCode,       0}},
};
// clang-format on

// The one code point of `text`, if it is exactly one valid UTF-8 character.
std::optional<char32_t> singleCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length;
  char32_t ch;
  if (lead < 0x80) {
    length = 1, ch = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, ch = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // The lead byte fixes the length, so a name such as "F5" fails here: its lead asks for 1 byte
  // and it has 2.
  if (text.size() != length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    // Each further byte adds six bits: "é" is C3 A9, so 3 shifted left by 6 is 192, plus 41 gives
    // 233.
    ch = (ch << 6) | (b & 0x3F);
  }
  return ch;
}

}  // namespace

std::optional<Key> browserKey(std::string_view name, KeyModifiers modifiers) {
  // Tested before Ctrl, so Ctrl+Alt+Pause is no break.
  if (modifiers.alt || modifiers.meta) return std::nullopt;
  if (modifiers.ctrl) {
    // Ctrl+Break: "Cancel" where the keyboard has Break, "Pause" elsewhere.
    if (name == "Pause" || name == "Cancel") return Key{kCtrlCCode, 0};
    return std::nullopt;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  if (const auto ch = singleCharacter(name)) {
    if (const auto code = unicodeToCp437(*ch)) return Key{*code, 0};
  }
  return std::nullopt;
}

std::string browserKeyName(Key key) {
  for (const NamedKey& named : kNamedKeys) {
    // The first match wins, so the Escape key is spelled "Escape" and not "Esc", which stands
    // later in the table.
    if (named.key == key) return std::string(named.name);
  }
  if (key.code < 32 || key.code == 127) return "";
  std::string name;
  appendUtf8(name, cp437ToUnicode(key.code));
  return name;
}

}  // namespace qx
