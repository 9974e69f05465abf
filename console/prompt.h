#pragma once
// What a key wait asks for. Every wait of the game names its prompt, so that a host can offer the
// keys that the prompt takes and announce it, and a recording can say where each key was taken,
// without reading the screen back.

#include <cstdint>
#include <string_view>

namespace qx {

enum class Prompt : uint8_t {
  AnyKey,          // "Press any key to continue" and the statistics screens
  TeamNumber,      // "What team would you like?": digits, Backspace, Enter
  PlayMenu,        // A to L, 1 (utilities), 2 (Q.B. stats), Esc
  PlayAgain,       // Y, N, D
  UtilitiesMenu,   // 1 to 4
  SpeedBar,        // the arrows (and M, K), Enter
  DisplayOptions,  // A to D
  Help,            // the help that ? or F1 opened at one of the prompts above: any key closes it
};

// The prompts are numbered from 0 to Help, the last.
inline constexpr int kPromptCount = static_cast<int>(Prompt::Help) + 1;

// The prompt's name as the hosts and the page spell it.
constexpr std::string_view promptName(Prompt prompt) {
  switch (prompt) {
    case Prompt::AnyKey:
      return "any-key";
    case Prompt::TeamNumber:
      return "team-number";
    case Prompt::PlayMenu:
      return "play-menu";
    case Prompt::PlayAgain:
      return "play-again";
    case Prompt::UtilitiesMenu:
      return "utilities-menu";
    case Prompt::SpeedBar:
      return "speed-bar";
    case Prompt::DisplayOptions:
      return "display-options";
    case Prompt::Help:
      return "help";
  }
  return "any-key";
}

}  // namespace qx
