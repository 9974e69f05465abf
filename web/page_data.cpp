/*
 * Builds the JSON the page receives for prompts, choices and news. Screen text is turned from code
 * page 437 into UTF-8 first and then quoted and escaped by jsonString. Keys are spelled by
 * browserKeyName, the same names browserKey accepts.
 */
#include "web/page_data.h"

#include "console/cp437.h"
#include "console/prompt.h"
#include "web/key_map.h"

namespace qx {
namespace {

std::string_view kindName(PromptKind kind) {
  switch (kind) {
    case PromptKind::AnyKey:
      return "any-key";
    case PromptKind::OneKey:
      return "one-key";
    case PromptKind::Field:
      return "field";
  }
  return "any-key";
}

}  // namespace

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto code = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (code < 32) {
      out += "\\u00";
      out += "0123456789abcdef"[code >> 4];
      out += "0123456789abcdef"[code & 0xFu];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string utf8Of(std::string_view cp437) {
  std::string text;
  for (char c : cp437) appendUtf8(text, cp437ToUnicode(static_cast<uint8_t>(c)));
  return text;
}

std::string promptsJson() {
  std::string json = "{";
  for (const PromptRule& rule : kPrompts) {
    // Longer than the opening brace means an entry is already there.
    if (json.size() > 1) json += ",";
    json += jsonString(rule.name) + ":{\"kind\":" + jsonString(kindName(rule.kind)) + ",\"keys\":[";
    bool first = true;
    for (Key key : rule.keys) {
      // A key with code and scan both 0 ends the list before the array does.
      if (key == Key{0, 0}) break;
      if (!first) json += ",";
      json += jsonString(browserKeyName(key));
      first = false;
    }
    json += "]}";
  }
  return json + "}";
}

std::string choicesJson(const std::vector<Choice>& choices) {
  std::string json = "[";
  for (const Choice& choice : choices) {
    if (json.size() > 1) json += ",";
    json += "{\"keys\":[";
    for (size_t i = 0; i < choice.keys.size(); ++i) {
      if (i) json += ",";
      // Each byte of keys is a key of its own with scan code 0, so "12" gives "1" and "2".
      json += jsonString(browserKeyName(Key{static_cast<uint8_t>(choice.keys[i]), 0}));
    }
    json += "],\"text\":" + jsonString(utf8Of(choice.text)) +
            ",\"row\":" + std::to_string(choice.row) +
            ",\"first\":" + std::to_string(choice.first) +
            ",\"last\":" + std::to_string(choice.last) + "}";
  }
  return json + "]";
}

std::string newsJson(const Screen& screen) {
  std::string json = "{\"message\":" + jsonString(utf8Of(screen.message)) + ",\"scoreboard\":[";
  for (size_t i = 0; i < screen.scoreboard.size(); ++i) {
    if (i) json += ",";
    json += jsonString(utf8Of(screen.scoreboard[i]));
  }
  return json + "]}";
}

}  // namespace qx
