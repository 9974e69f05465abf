#pragma once
// What the browser host hands the page beside the cells, as JSON: the prompts and the keys each
// takes (once, at the start), and the choices and news the screen lists (with every present). Keys
// are KeyboardEvent key values, as the page's keys and web/key_map.h spell them.

#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"

namespace qx {

// {"any-key": {"kind": "any-key", "keys": ["Enter"]}, ...}: every prompt of console/prompt.h by
// name, its kind ("any-key", "one-key" or "field") and the keys it offers, in order.
std::string promptsJson();

// [{"keys": ["1", "2"], "text": "...", "row": 7, "first": 13, "last": 39}, ...]: the choices,
// rows and columns 1-based as Choice has them.
std::string choicesJson(const std::vector<Choice>& choices);

// {"message": "...", "scoreboard": ["...", ...]}: the screen's news for a reader (Screen), in
// UTF-8.
std::string newsJson(const Screen& screen);

// A JSON string of UTF-8 `text`.
std::string jsonString(std::string_view text);
// Code page 437 `text` as UTF-8.
std::string utf8Of(std::string_view cp437);

}  // namespace qx
