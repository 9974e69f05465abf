#pragma once
// What a key wait asks for. Every wait of the game names its prompt, so that a host can offer the
// keys that the prompt takes and announce it, and a recording can say where each key was taken,
// without reading the screen back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/keys.h"

namespace qx {

// What each takes is in kPrompts below.
enum class Prompt : uint8_t {
  AnyKey,      // "Press any key to continue" and the statistics screens
  TeamNumber,  // "What team would you like?"
  PlayMenu,
  PlayAgain,  // "Would you like to play again (Y/N/D)?"
  UtilitiesMenu,
  SpeedBar,
  DisplayOptions,
  Help,  // the help that ? or F1 opened at one of the prompts above (console/prompt_help.h)
};

inline constexpr int kPromptCount = static_cast<int>(Prompt::Help) + 1;

// How a prompt takes its keys.
enum class PromptKind : uint8_t {
  AnyKey,  // every key goes on; its keys are the one a host offers
  OneKey,  // one of its keys chooses
  Field,   // an edited line: its keys are typed into it, Enter ends it
};

inline constexpr size_t kMostPromptKeys = 16;

// What a prompt takes: the keys a host offers for it, in the order it shows them (letters are
// taken in either case; the speed bar also takes M and K for the arrows). Key{0, 0} past the
// last one.
struct PromptRule {
  Prompt prompt;
  std::string_view name;  // as the hosts and the page spell it
  PromptKind kind;
  std::array<Key, kMostPromptKeys> keys;
};

namespace prompt_keys {
// The `extended` keys (code 0, a scan code each), then the ordinary keys of `codes`.
constexpr std::array<Key, kMostPromptKeys> of(std::string_view codes,
                                              std::array<uint8_t, 2> extended = {}) {
  std::array<Key, kMostPromptKeys> keys{};
  size_t n = 0;
  for (uint8_t scan : extended) {
    if (scan != 0) keys[n++] = Key{0, scan};
  }
  for (char c : codes) keys[n++] = Key{static_cast<uint8_t>(c), 0};
  return keys;
}
}  // namespace prompt_keys

// clang-format off
inline constexpr std::array<PromptRule, kPromptCount> kPrompts{{
  // prompt                name               kind                keys
  {Prompt::AnyKey,         "any-key",         PromptKind::AnyKey, prompt_keys::of("\r")},
  {Prompt::TeamNumber,     "team-number",     PromptKind::Field,  prompt_keys::of("1234567890E\b\r")},
  {Prompt::PlayMenu,       "play-menu",       PromptKind::OneKey, prompt_keys::of("ABCDEFGHIJKL12\x1b")},
  {Prompt::PlayAgain,      "play-again",      PromptKind::OneKey, prompt_keys::of("YND")},
  {Prompt::UtilitiesMenu,  "utilities-menu",  PromptKind::OneKey, prompt_keys::of("1234")},
  {Prompt::SpeedBar,       "speed-bar",       PromptKind::OneKey, prompt_keys::of("\r", {scan::kLeft, scan::kRight})},
  {Prompt::DisplayOptions, "display-options", PromptKind::OneKey, prompt_keys::of("ABCD")},
  {Prompt::Help,           "help",            PromptKind::AnyKey, prompt_keys::of("\r")},
}};
// clang-format on

static_assert([] {
  for (size_t i = 0; i < kPrompts.size(); ++i) {
    if (static_cast<size_t>(kPrompts[i].prompt) != i) return false;
  }
  return true;
}());

constexpr const PromptRule& promptRule(Prompt prompt) {
  return kPrompts[static_cast<size_t>(prompt)];
}

// The prompt's name as the hosts and the page spell it.
constexpr std::string_view promptName(Prompt prompt) {
  return promptRule(prompt).name;
}

}  // namespace qx
