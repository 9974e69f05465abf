#pragma once
// One run of the real game in a pseudo-terminal for the whole-game tests: a fresh folder holding
// a team file seeded by quorvandelistrax-teams, the wall clock frozen at one time of day, and the
// waits a player goes through from the intro to the farewell.
//
// With the clock frozen every game of a run reseeds the generator with the same value, so a game
// after Y draws the same numbers as the first one: the same keys give the same game, other keys
// another one. Only the computer's score, drawn before the reseed, differs from game to game.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "tests/e2e/harness.h"

namespace qx::e2e {

// Sanitized binaries start and run slower: every wait gets this long.
inline constexpr Millis kGameWait = 20s;

// A fresh folder under the temporary directory, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-game-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The folder with NFLTEAMS.DAT as `quorvandelistrax-teams init` writes it.
inline const ScratchFolder& seeded(const ScratchFolder& folder) {
  Session init({QX_TEAMS_BINARY, "init"}, SessionOptions{}.withCwd(folder.path().string()));
  if (init.waitExit(kGameWait) != ExitStatus::exited(0))
    throw std::runtime_error("quorvandelistrax-teams init failed: " + init.stderrText());
  return folder;
}

inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game started in `folder` with the clock standing still at `localTime`
// ("YYYY-MM-DD HH:MM:SS"). The harness's fake time lets the clock run on from its start; an
// absolute FAKETIME without the "@" keeps it at that moment (the monotonic clock stays real).
inline SessionOptions frozenAt(const ScratchFolder& folder, const std::string& localTime) {
  return SessionOptions{}
      .withCwd(folder.path().string())
      .withFakeTime(localTime)
      .withEnv("FAKETIME", localTime);
}

// A folder with a fresh team file and the game running in it.
struct GameRun {
  ScratchFolder folder;
  Session session;
  explicit GameRun(const std::string& localTime)
      : session({QX_GAME_BINARY}, frozenAt(seeded(folder), localTime)) {}
  std::string teamFile() const { return fileBytes(folder.path() / "NFLTEAMS.DAT"); }
};

// `length` cells of `row` from `column`, as UTF-8.
inline std::string cellsText(const Session& s, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    const char32_t g = s.cell(row, c).glyph;
    if (g < 0x80) {
      text += static_cast<char>(g);
    } else if (g < 0x800) {
      text += static_cast<char>(0xC0 | (g >> 6));
      text += static_cast<char>(0x80 | (g & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (g >> 12));
      text += static_cast<char>(0x80 | ((g >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (g & 0x3F));
    }
  }
  return text;
}

inline std::string repeated(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// The colour of a play's result screen: red for the runs A-E, yellow for the passes F-K,
// light magenta for the gadget plays L.
inline int playColor(char key) {
  const char upper = static_cast<char>(key & ~0x20);
  return upper == 'L' ? 13 : upper <= 'E' ? 4 : 14;
}

// Whether `text` (ASCII) stands at (row, column) with every glyph but the blanks in the PC colour
// `color` (on background 0 a blank looks the same in every foreground colour).
inline bool shownAt(const Session& s, int row, int column, std::string_view text, int color) {
  for (size_t i = 0; i < text.size(); ++i) {
    const TermCell cell = s.cell(row, column + static_cast<int>(i));
    if (cell.glyph != static_cast<unsigned char>(text[i]) || cell.pcBackground() != 0 ||
        (text[i] != ' ' && cell.pcForeground() != color))
      return false;
  }
  return true;
}

inline testing::AssertionResult waitShown(Session& s, int row, int column, std::string_view text,
                                          int color) {
  if (s.waitUntil([&] { return shownAt(s, row, column, text, color); }, kGameWait))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\"" << text << "\" in colour " << color << " at " << row
                                     << "," << column << " not shown; screen:\n"
                                     << s.screenText();
}

inline testing::AssertionResult waitText(Session& s, std::string_view text) {
  if (s.waitForText(text, kGameWait)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\"" << text << "\" not shown; screen:\n" << s.screenText();
}

// The play menu is complete once its ball line on row 23 has been drawn.
inline testing::AssertionResult waitMenu(Session& s) {
  if (s.waitUntil(
          [&] {
            return s.containsText("QUORVANDELISTRAX - PLAY MENU") &&
                   s.rowText(23).find(" BALL ") != std::string::npos;
          },
          kGameWait))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no play menu; screen:\n" << s.screenText();
}

// From the intro (any key) through team selection to the first play menu.
inline testing::AssertionResult chooseTeam(Session& s, std::string_view team) {
  if (auto shown = waitText(s, "Press any key to continue"); !shown) return shown;
  s.send(" ");
  if (auto shown = waitText(s, "What team would you like? "); !shown) return shown;
  s.send(std::string(team) + "\r");
  return waitMenu(s);
}

// At a play menu: the utilities, the speed screen with the bar moved to its fast end (pauses of
// one count per step), and back to the same play menu.
inline testing::AssertionResult setFastestSpeed(Session& s) {
  s.send("1");
  if (auto shown = waitText(s, "[1]  SET COMPUTER SPEED"); !shown) return shown;
  s.send("1");
  if (auto shown = waitText(s, "press ENTER."); !shown) return shown;
  for (int i = 0; i < 12; ++i) s.send(keys::kRight);
  s.send(keys::kEnter);
  if (!s.waitUntil(
          [&] { return s.containsText("[4]  RETURN TO GAME") && !s.containsText("press ENTER."); },
          kGameWait))
    return testing::AssertionFailure() << "no utilities menu after the speed screen:\n"
                                       << s.screenText();
  s.send("4");
  return waitMenu(s);
}

// Esc, N or D has been given: the update screen, the farewell box, status 0, the terminal back.
inline void expectExitWithUpdate(Session& s) {
  EXPECT_TRUE(waitShown(s, 9, 22, "UPDATING TEAM STATISTICS", 7));
  EXPECT_TRUE(waitText(s, "THANK'S FOR PLAYING QUORVANDELISTRAX"));
  EXPECT_EQ(s.waitExit(kGameWait), ExitStatus::exited(0)) << s.stderrText();
  EXPECT_FALSE(s.altScreenActive());
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_TRUE(s.penIsDefault()) << "attributes left set";
  EXPECT_EQ(s.stderrText(), "");
}

}  // namespace qx::e2e
