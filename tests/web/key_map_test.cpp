#include "web/key_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qx {
namespace {

struct Case {
  std::string name;
  KeyModifiers modifiers;
  std::optional<Key> key;
};

TEST(BrowserKey, GivesTheTerminalEditionsKeys) {
  const KeyModifiers none{};
  const KeyModifiers ctrl{true, false, false};
  const Case cases[] = {
      // printed characters: their code page 437 codes
      {"a", none, Key{'a', 0}},
      {"L", none, Key{'L', 0}},
      {"7", none, Key{'7', 0}},
      {" ", none, Key{' ', 0}},
      {"\xC3\xA9", none, Key{130, 0}},       // é
      {"\xC2\xBD", none, Key{171, 0}},       // ½
      {"\xE2\x82\xAC", none, std::nullopt},  // € is not in the code page
      {"\xF0\x9F\x98\x80", none, std::nullopt},
      {"\xC3", none, std::nullopt},  // cut short
      // the editing keys of a typed line
      {"Enter", none, Key{13, 0}},
      {"Backspace", none, Key{8, 0}},
      {"Escape", none, Key{27, 0}},
      // extended keys: code 0 and the scan code
      {"ArrowUp", none, Key{0, 72}},
      {"ArrowDown", none, Key{0, 80}},
      {"ArrowLeft", none, Key{0, 75}},
      {"ArrowRight", none, Key{0, 77}},
      {"Home", none, Key{0, 71}},
      {"End", none, Key{0, 79}},
      {"PageUp", none, Key{0, 73}},
      {"PageDown", none, Key{0, 81}},
      {"Insert", none, Key{0, 82}},
      {"Delete", none, Key{0, 83}},
      {"F1", none, Key{0, 59}},
      // the other function keys are the browser's
      {"F2", none, std::nullopt},
      {"F5", none, std::nullopt},
      {"F10", none, std::nullopt},
      {"F11", none, std::nullopt},
      // Ctrl+Pause/Break is key 3; Ctrl+C copies, and other shortcuts and keys without a game
      // code stay with the browser
      {"Pause", ctrl, Key{3, 0}},
      {"Cancel", ctrl, Key{3, 0}},
      {"Pause", none, std::nullopt},
      {"c", ctrl, std::nullopt},
      {"C", ctrl, std::nullopt},
      {"r", ctrl, std::nullopt},
      {"a", {false, true, false}, std::nullopt},
      {"a", {false, false, true}, std::nullopt},
      {"Tab", none, std::nullopt},
      {"Shift", none, std::nullopt},
      {"Dead", none, std::nullopt},
      {"", none, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(browserKey(c.name, c.modifiers), c.key);
  }
}

}  // namespace
}  // namespace qx
