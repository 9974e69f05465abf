#pragma once
// Compile-time checks of the play tables' rows, used by the static_asserts beside each table.

#include <span>
#include <string_view>

#include "plays/play_table.h"

namespace qx {

// Every row's message fits on row 11 from its column and its yards lie in 0..41.
constexpr bool rowsFitTheScreen(std::span<const PlayOutcome> rows) {
  for (const PlayOutcome& row : rows) {
    if (row.message.empty() || row.message.size() > 52) return false;
    if (row.column < 1 || row.column + static_cast<int>(row.message.size()) - 1 > 80) return false;
    if (row.yards < 0 || row.yards > 41) return false;
  }
  return true;
}

// Every row counts as a pass of the quarterback (or, with `flag` false, none does).
constexpr bool allRowsPassPlay(std::span<const PlayOutcome> rows, bool flag) {
  for (const PlayOutcome& row : rows) {
    if (row.passPlay != flag) return false;
  }
  return true;
}

// The first whole number a message names ("FOR A 12 YARD GAIN", "FOR A LOSS OF 4"), or 0 when it
// names none ("STOPPED FOR NO GAIN", "IS INCOMPLETE").
constexpr int yardsNamedIn(std::string_view message) {
  int yards = 0;
  bool inNumber = false;
  for (char c : message) {
    if (c >= '0' && c <= '9') {
      yards = yards * 10 + (c - '0');
      inNumber = true;
    } else if (inNumber) {
      break;
    }
  }
  return yards;
}

// Every row's message names that row's yards, and a message naming none goes with 0 yards, so a
// changed yard value fails the build.
constexpr bool messagesNameTheirYards(std::span<const PlayOutcome> rows) {
  for (const PlayOutcome& row : rows) {
    if (row.yards != yardsNamedIn(row.message)) return false;
  }
  return true;
}

// A row's kind agrees with what its message says: LOSS goes with a kind that loses yards (Loss,
// Sack, CompletionForLoss), GAIN with one that gains them (Gain, Completion), NO GAIN with a run
// of either kind, and a message that says none of these with a kind that moves no yards. So a
// flipped kind fails the build.
constexpr bool kindsMatchTheirMessages(std::span<const PlayOutcome> rows) {
  for (const PlayOutcome& row : rows) {
    const bool losing = row.kind == OutcomeKind::Loss || row.kind == OutcomeKind::Sack ||
                        row.kind == OutcomeKind::CompletionForLoss;
    const bool gaining = row.kind == OutcomeKind::Gain || row.kind == OutcomeKind::Completion;
    const std::string_view message = row.message;
    if (message.find("LOSS") != std::string_view::npos) {
      if (!losing) return false;
    } else if (message.find("NO GAIN") != std::string_view::npos) {
      if (row.kind != OutcomeKind::Gain && row.kind != OutcomeKind::Loss) return false;
    } else if (message.find("GAIN") != std::string_view::npos) {
      if (!gaining) return false;
    } else if (losing || gaining) {
      return false;
    }
  }
  return true;
}

// Rows that carry no yards have 0 in the yards column.
constexpr bool yardlessRowsHaveNoYards(std::span<const PlayOutcome> rows) {
  for (const PlayOutcome& row : rows) {
    switch (row.kind) {
      case OutcomeKind::Incomplete:
      case OutcomeKind::Interception:
      case OutcomeKind::Fumble:
      case OutcomeKind::CompletionFumbled:
      case OutcomeKind::TouchdownPass:
        if (row.yards != 0) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace qx
