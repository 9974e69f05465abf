#pragma once
// The real game in a pseudo-terminal for the end-to-end tests: a scratch folder for its files,
// the wall clock frozen at one time of day, the waits a player goes through from the intro to the
// farewell, and team records written byte by byte without the game's own code.
//
// With the clock frozen every game of a run reseeds the generator with the same value, so a game
// after Y draws the same numbers as the first one: the same keys give the same game, other keys
// another one. Only the computer's score, drawn before the reseed, differs from game to game.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "tests/e2e/harness.h"

namespace qx::e2e {

// Sanitized binaries start and run slower: every wait gets this long.
inline constexpr Millis kGameWait = 20s;

inline constexpr const char* kTeamFileName = "NFLTEAMS.DAT";

// A fresh folder under the temporary directory, removed with everything in it. Files are read and
// written as strings of bytes.
class GameFolder {
 public:
  GameFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-game-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~GameFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Puts the team file here as `quorvandelistrax-teams init` writes it.
  const GameFolder& seededWithTeamsInit() const {
    Session init({QX_TEAMS_BINARY, "init"}, SessionOptions{}.withCwd(path_.string()));
    if (init.waitExit(kGameWait) != ExitStatus::exited(0))
      throw std::runtime_error("quorvandelistrax-teams init failed: " + init.stderrText());
    return *this;
  }

  // A program started in this folder with the wall clock standing still at `localTime`
  // ("YYYY-MM-DD HH:MM:SS").
  SessionOptions frozenAt(const std::string& localTime) const {
    return SessionOptions{}.withCwd(path_.string()).withFakeTime(localTime);
  }
  // The game started in this folder with the clock frozen at `localTime`.
  Session startGame(const std::string& localTime) const {
    return Session({QX_GAME_BINARY}, frozenAt(localTime));
  }

 private:
  std::filesystem::path path_;
};

// A folder with a fresh team file and the game running in it.
struct GameRun {
  GameFolder folder;
  Session session;
  explicit GameRun(const std::string& localTime)
      : session(folder.seededWithTeamsInit().startGame(localTime)) {}
  std::string teamFile() const { return folder.read(kTeamFileName); }
};

// --- Team records, encoded here independently of the game's own code ---

inline constexpr int kRecordSize = 50;

// One team's record. The game stores counters as 16-bit little-endian at the start of their
// fields and every other byte of a counter field as a space.
struct Record {
  uint8_t reserved = ' ';
  std::string name;  // up to 20 bytes, padded with spaces
  int16_t wins = 0, losses = 0, ties = 0, attempts = 0, completions = 0, yardage = 0,
          touchdowns = 0, interceptions = 0;
};

// `padding` fills the unused bytes of the counter fields: a space as the game writes them, any
// other byte for a seeded file whose rewrite shows.
inline std::string encode(const Record& r, char padding = ' ') {
  std::string image(kRecordSize, padding);
  image[0] = static_cast<char>(r.reserved);
  std::fill(image.begin() + 1, image.begin() + 21, ' ');
  std::copy(r.name.begin(), r.name.end(), image.begin() + 1);
  const struct {
    int offset;
    int16_t value;
  } counters[] = {{21, r.wins},        {24, r.losses},  {27, r.ties},       {30, r.attempts},
                  {34, r.completions}, {38, r.yardage}, {44, r.touchdowns}, {47, r.interceptions}};
  for (const auto& c : counters) {
    image[c.offset] = static_cast<char>(static_cast<uint16_t>(c.value) & 0xFF);
    image[c.offset + 1] = static_cast<char>(static_cast<uint16_t>(c.value) >> 8);
  }
  return image;
}

inline std::string fileOf(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records) bytes += encode(record);
  return bytes;
}

// --- What the screen shows ---

// `length` cells of `row` from `column`, as UTF-8.
inline std::string cellsText(const Session& s, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) appendUtf8(text, s.cell(row, c).glyph);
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

inline void expectTerminalRestored(const Session& s) {
  EXPECT_FALSE(s.altScreenActive());
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_TRUE(s.penIsDefault()) << "attributes left set";
}

// --- Waits, each failing with the screen as it stands ---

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

inline testing::AssertionResult sendAndWait(Session& s, std::string_view key,
                                            std::string_view text) {
  s.send(key);
  if (s.waitForText(text, kGameWait)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no \"" << text << "\" after " << key << "; screen:\n"
                                     << s.screenText();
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

// From the intro (any key) to the question of team selection.
inline testing::AssertionResult passIntro(Session& s) {
  if (auto shown = waitText(s, "Press any key to continue"); !shown) return shown;
  return sendAndWait(s, " ", "What team would you like? ");
}

// From the intro through team selection to the first play menu, with its output settled.
inline testing::AssertionResult chooseTeam(Session& s, std::string_view team) {
  if (auto shown = passIntro(s); !shown) return shown;
  s.send(std::string(team) + "\r");
  if (auto shown = waitMenu(s); !shown) return shown;
  s.waitQuiet();
  return testing::AssertionSuccess();
}

// At a play menu: the utilities, the speed screen with the bar moved to its fast end (pauses of
// one count per step), and back to the same play menu, with its output settled.
inline testing::AssertionResult setFastestSpeed(Session& s) {
  if (auto shown = sendAndWait(s, "1", "[1]  SET COMPUTER SPEED"); !shown) return shown;
  if (auto shown = sendAndWait(s, "1", "press ENTER."); !shown) return shown;
  for (int i = 0; i < 12; ++i) s.send(keys::kRight);
  s.send(keys::kEnter);
  if (!s.waitUntil(
          [&] { return s.containsText("[4]  RETURN TO GAME") && !s.containsText("press ENTER."); },
          kGameWait))
    return testing::AssertionFailure() << "no utilities menu after the speed screen:\n"
                                       << s.screenText();
  s.send("4");
  if (auto shown = waitMenu(s); !shown) return shown;
  s.waitQuiet();
  return testing::AssertionSuccess();
}

// What a run that kept its replay says on stderr once the screen has ended, before the file's name.
inline constexpr std::string_view kReplayKeptLine =
    "quorvandelistrax: the run's replay is kept; watch it with: quorvandelistrax --replay ";

// What `said` on stderr before its last line, which is the one about the kept replay.
inline std::string beforeTheReplayKeptLine(const std::string& said) {
  const size_t last = said.rfind('\n', said.size() >= 2 ? said.size() - 2 : 0);
  const size_t start = last == std::string::npos ? 0 : last + 1;
  EXPECT_EQ(said.substr(start, kReplayKeptLine.size()), kReplayKeptLine) << said;
  return said.substr(0, start);
}

// stderr holds that line and nothing else.
inline void expectOnlyTheReplayKeptLine(Session& s) {
  EXPECT_EQ(beforeTheReplayKeptLine(s.stderrText()), "");
}

// Esc, N or D has been given: the update screen, the farewell box, status 0, the terminal back,
// and the line about the kept replay.
inline void expectExitWithUpdate(Session& s) {
  EXPECT_TRUE(waitShown(s, 9, 22, "UPDATING TEAM STATISTICS", 7));
  EXPECT_TRUE(waitText(s, "THANK'S FOR PLAYING QUORVANDELISTRAX"));
  EXPECT_EQ(s.waitExit(kGameWait), ExitStatus::exited(0)) << s.stderrText();
  expectTerminalRestored(s);
  expectOnlyTheReplayKeptLine(s);
}

}  // namespace qx::e2e
