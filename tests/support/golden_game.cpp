/*
 * Turns a text file of steps, one a line, into a GoldenGame, and derives from that its key script
 * and its list of screens. The order of lines matters: a menu step waits for the next snap step to
 * take it, and a result step belongs to the latest snap. Reading is strict, so an unknown step or
 * one without a value throws.
 */
#include "tests/support/golden_game.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "tests/support/fixture.h"

namespace qx::test {
namespace {

GoldenGame parse(const std::string& text) {
  GoldenGame game;
  std::string pendingMenu;
  std::istringstream lines(text);
  std::string line;
  bool fastest = false;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const std::string step = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    const auto fail = [&] { throw std::runtime_error("golden_game.txt: cannot read " + line); };
    if (rest.empty()) fail();
    if (step == "time") {
      LocalTime& t = game.localTime;
      if (std::sscanf(rest.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour,
                      &t.minute, &t.second) != 6)
        fail();
      game.time = rest;
    } else if (step == "reseed") {
      game.reseed = static_cast<int16_t>(std::stoi(rest));
    } else if (step == "team") {
      game.team = std::stoi(rest);
    } else if (step == "speed") {
      if (rest != "fastest") fail();
      fastest = true;
    } else if (step == "menu") {
      pendingMenu = rest;
    } else if (step == "snap") {
      GoldenSnap snap;
      int used = 0;
      // %n stores how many characters were consumed and is not counted in the return value, so 2
      // is a full match. For "G 30 GOOD", `used` becomes 5 and the message is "GOOD".
      if (std::sscanf(rest.c_str(), "%c %d %n", &snap.key, &snap.column, &used) != 2 || used == 0)
        fail();
      snap.message = rest.substr(static_cast<size_t>(used));
      // Emptying pendingMenu here keeps the next snap from inheriting this menu, and lets the
      // check after the loop detect a menu that no snap followed.
      snap.menu = std::exchange(pendingMenu, "");
      game.snaps.push_back(snap);
    } else if (step == "result") {
      if (game.snaps.empty()) fail();
      game.snaps.back().result = rest;
    } else if (step == "final") {
      game.final = rest;
    } else if (step == "answer") {
      if (rest.size() != 1) fail();
      game.answer = rest[0];
    } else if (step == "teamfile") {
      game.teamFile = rest;
    } else {
      fail();
    }
  }
  // A team or answer of 0 counts as not given, as these are the fields' starting values.
  if (!fastest || !pendingMenu.empty() || game.time.empty() || game.team == 0 ||
      game.snaps.empty() || game.final.empty() || game.answer == 0 || game.teamFile.empty())
    throw std::runtime_error("golden_game.txt: a step is missing or out of place");
  return game;
}

}  // namespace

std::vector<std::string> GoldenGame::screens() const {
  std::vector<std::string> names;
  for (const GoldenSnap& snap : snaps) {
    if (!snap.menu.empty()) names.push_back(snap.menu);
    if (!snap.result.empty()) names.push_back(snap.result);
  }
  names.push_back(final);
  return names;
}

std::vector<Key> GoldenGame::keys() const {
  const auto typed = [](std::string_view text) {
    std::vector<Key> out;
    for (char c : text) out.push_back(Key{static_cast<uint8_t>(c), 0});
    return out;
  };
  // For team 7 the script opens with a blank, 7, Enter, 1 and 1. The arrow keys come separately
  // because they carry code 0 and a scan code, which `typed` cannot make.
  std::vector<Key> keys = typed(" " + std::to_string(team) + "\r11");
  keys.insert(keys.end(), 12, Key{0, scan::kRight});
  std::string rest = "\r4";
  for (const GoldenSnap& snap : snaps) rest += snap.key;
  rest += answer;
  for (Key key : typed(rest)) keys.push_back(key);
  return keys;
}

const GoldenGame& goldenGame() {
  // Parsed on the first call; if that throws, the static stays unset and the next call tries
  // again.
  static const GoldenGame game = parse(readFixture("golden_game.txt"));
  return game;
}

}  // namespace qx::test
