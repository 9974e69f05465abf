// Every row of the twelve play tables, listed from the tables themselves and compared with
// tests/fixtures/plays/rows.txt, so that a change to any column shows in review. After an
// intended change, tests/bless.sh rewrites the listing; read its diff before committing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "plays/catalogue.h"
#include "tests/support/fixture.h"
#include "tests/support/headless.h"

namespace qx {
namespace {

const char* kindName(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::Gain:
      return "Gain";
    case OutcomeKind::Loss:
      return "Loss";
    case OutcomeKind::Incomplete:
      return "Incomplete";
    case OutcomeKind::Completion:
      return "Completion";
    case OutcomeKind::CompletionForLoss:
      return "CompletionForLoss";
    case OutcomeKind::Sack:
      return "Sack";
    case OutcomeKind::Interception:
      return "Interception";
    case OutcomeKind::Fumble:
      return "Fumble";
    case OutcomeKind::CompletionFumbled:
      return "CompletionFumbled";
    case OutcomeKind::TouchdownPass:
      return "TouchdownPass";
  }
  return "?";
}

// One line a row: the menu letter and row number, kind, yards, column, pass flag and message.
std::string listing() {
  std::string text = "row  kind               yards column pass  message\n";
  for (char key = 'A'; key <= 'L'; ++key) {
    const PlayTable& table = *findPlay(key);
    int number = 0;
    for (const PlayOutcome& row : table.outcomes) {
      char line[128];
      std::snprintf(line, sizeof line, "%c%-3d %-18s %5d %6d %-5s %.*s\n", key, ++number,
                    kindName(row.kind), row.yards, row.column, row.passPlay ? "pass" : "-",
                    static_cast<int>(row.message.size()), row.message.data());
      text += line;
    }
  }
  return text;
}

TEST(PlayTables, EveryRowMatchesTheListing) {
  test::expectFixture("plays/rows.txt", listing());
}

}  // namespace
}  // namespace qx
