#pragma once
// The play model: one constant outcome table per menu letter.

#include <cstdint>
#include <span>
#include <string_view>

#include "console/color.h"

namespace qx {

enum class PlayFamily : uint8_t { Running, Passing, Gadget };

enum class OutcomeKind : uint8_t {
  Gain,
  Loss,
  Incomplete,
  Completion,
  CompletionForLoss,
  Sack,
  Interception,
  Fumble,
  CompletionFumbled,
  TouchdownPass,
};

struct PlayOutcome {
  OutcomeKind kind;
  int16_t yards;             // 0..41
  std::string_view message;  // shown on row 11
  int16_t column;            // 1-based column of the message
  bool passPlay;             // the row counts as a pass of the quarterback
};

struct PlayTable {
  char key;  // 'A'..'L'
  std::string_view title;
  PlayFamily family;
  std::span<const PlayOutcome> outcomes;  // rows 1..N
};

// Text colour of a family's play screen.
constexpr Color familyColor(PlayFamily family) {
  switch (family) {
    case PlayFamily::Running:
      return Color::Red;
    case PlayFamily::Passing:
      return Color::Yellow;
    case PlayFamily::Gadget:
      return Color::LightMagenta;
  }
  return Color::LightGrey;
}

}  // namespace qx
