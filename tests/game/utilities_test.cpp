/*
 * Checks the utilities menu and the speed screen reached from it. The menu tests type keys and
 * look at the phase that comes back. The speed tests move a bar of ten positions and press Enter,
 * then compare the drawn bar with the speed factor and marker stored in the day's settings. Those
 * settings outlast a visit, which the last test relies on by opening the screen twice in one game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/phases.h"
#include "tests/support/fixture.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

using test::HeadlessGame;

using namespace scan;

TEST(Utilities, MenuScreen) {
  HeadlessGame s;
  s.host.terminal.type("4");
  EXPECT_EQ(runToCompletion(runUtilities(s.game)), Phase::MenuPrep);
  test::expectFixture("game/utilities_menu.screen", s.dump());
}

TEST(Utilities, KeysChooseTheNextScreenAndOthersAreIgnored) {
  struct Case {
    const char* keys;
    Phase next;
  } const cases[] = {
      {"1", Phase::SpeedScreen}, {"2", Phase::PrintReport}, {"3", Phase::DisplayOptions},
      {"4", Phase::MenuPrep},    {"\x1B", Phase::MenuPrep}, {"5a\r1", Phase::SpeedScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    HeadlessGame s;
    s.host.terminal.type(c.keys);
    EXPECT_EQ(runToCompletion(runUtilities(s.game)), c.next);
    // An empty key queue proves that the ignored keys were consumed and not left for the next
    // screen.
    EXPECT_EQ(s.host.terminal.keysLeft(), 0u);
  }
}

// One key of the speed screen: an ordinary code, or an extended key's scan code.
struct SpeedKey {
  uint8_t code;
  uint8_t scan = 0;
};

// Adds the Enter that ends the screen, so callers list only the keys before it.
void typeSpeedKeys(HeadlessGame& s, const std::vector<SpeedKey>& keys) {
  for (const SpeedKey& key : keys) s.host.terminal.typeKey(Key{key.code, key.scan});
  s.host.terminal.type("\r");
}

// The bar starts at position 1 whatever the setting in force, so four steps right reach 5 and one
// step left ends at 4, where the factor is 12.
TEST(SpeedScreen, AfterFourRightAndOneLeft) {
  HeadlessGame s;
  typeSpeedKeys(s, {{0, kRight}, {0, kRight}, {0, kRight}, {0, kRight}, {0, kLeft}});
  EXPECT_EQ(runToCompletion(runSpeedScreen(s.game)), Phase::Utilities);
  test::expectFixture("game/speed_four_right_one_left.screen", s.dump());
  EXPECT_EQ(s.game.day.speedFactor, 12);
  EXPECT_EQ(s.game.day.speedMarker, 4);
  const CursorState& cursor = s.host.console.screen().cursor;
  // The cursor stays hidden, yet its scan lines must still come out as 11 to 14.
  EXPECT_FALSE(cursor.visible);
  EXPECT_EQ(cursor.firstScanLine, 11);
  EXPECT_EQ(cursor.lastScanLine, 14);
  EXPECT_EQ(s.host.console.attribute(), 7);
}

// The factor falls as the bar grows, from 32 at position 1 to 1 at position 10. Moves past either
// end change nothing: twelve rights still stop at 10.
TEST(SpeedScreen, KeysMoveTheBarWithinItsEnds) {
  const SpeedKey right{0, kRight}, left{0, kLeft};
  struct Case {
    const char* name;
    std::vector<SpeedKey> keys;
    float speedFactor, speedMarker;
    const char* bar;  // row 10, columns 35 to 44
  } const cases[] = {
      {"Enter at once", {}, 32, 1, "\u2588         "},
      {"left at the start", {left, left}, 32, 1, "\u2588         "},
      {"twelve rights stop at 44", std::vector<SpeedKey>(12, right), 1, 10,
       "\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588"},
      {"9 and 3 step like the arrows",
       {{'9'}, {'9'}, {'9'}, {'3'}},
       18,
       3,
       "\u2588\u2588\u2588       "},
      {"upper-case M and K move", {{'M'}, {'M'}, {'K'}}, 25, 2, "\u2588\u2588        "},
      {"lower-case m and k, page keys and others do nothing",
       {{'m'}, {'k'}, {0, kPgUp}, {0, kPgDn}, {'x'}},
       32,
       1,
       "\u2588         "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame s;
    typeSpeedKeys(s, c.keys);
    runToCompletion(runSpeedScreen(s.game));
    EXPECT_EQ(s.game.day.speedFactor, c.speedFactor);
    EXPECT_EQ(s.game.day.speedMarker, c.speedMarker);
    const std::string row = s.row(10);
    // The offsets count bytes of UTF-8, where a block takes three. A bar of one block and nine
    // spaces is therefore 12 bytes long, and comparing the spaces too shows that the bar ends
    // where it should.
    EXPECT_EQ(row.substr(row.find("SLOW") + 5, std::string(c.bar).size()), c.bar);
    EXPECT_EQ(s.host.console.screen().field, "");
  }
}

TEST(SpeedScreen, MarkerShowsTheSettingInForce) {
  HeadlessGame s;
  s.host.terminal.type("\r");
  runToCompletion(runSpeedScreen(s.game));
  // Position p is marked in column 34 + p. Pressing Enter without moving then stores position 1,
  // because the bar does not start from the marker.
  EXPECT_EQ(s.host.console.screen().at(11, 39).ch, '^');  // the start setting, position 5
  s.host.terminal.type("\r");
  runToCompletion(runSpeedScreen(s.game));
  EXPECT_EQ(s.host.console.screen().at(11, 35).ch, '^');  // position 1, set by the first visit
  EXPECT_EQ(s.host.console.screen().at(11, 39).ch, ' ');
}

}  // namespace
}  // namespace qx
