#pragma once
// A temporary game folder for end-to-end tests of the team file and the statistics screens: a
// seeded NFLTEAMS.DAT, the game started in that folder at a fixed time of day, and the key
// sequences that get it to the play menu and set the fastest speed.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

// Its own namespace: other helpers of the e2e program use the same short names.
namespace qx::e2e::records {

// Sanitized binaries start and run slower: every wait gets this long.
inline constexpr Millis kWait = 20s;

// Outcomes of the game are drawn from the time of day at its start, in steps of 3 seconds; a
// fixed start 2.5 seconds before the next step makes them repeatable on a slow machine too.
inline constexpr const char* kFrozenTime = "2024-03-05 10:29:59";

using Bytes = std::vector<uint8_t>;

class GameFolder {
 public:
  GameFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-e2e-XXXXXX").string();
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
  std::filesystem::path teamFile() const { return path_ / "NFLTEAMS.DAT"; }

  void write(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  Bytes read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  SessionOptions options() const {
    return SessionOptions{}.withCwd(path_.string()).withFakeTime(kFrozenTime);
  }

 private:
  std::filesystem::path path_;
};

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
inline Bytes encode(const Record& r, uint8_t padding = ' ') {
  Bytes image(kRecordSize, padding);
  image[0] = r.reserved;
  std::fill(image.begin() + 1, image.begin() + 21, ' ');
  std::copy(r.name.begin(), r.name.end(), image.begin() + 1);
  const struct {
    int offset;
    int16_t value;
  } counters[] = {{21, r.wins},        {24, r.losses},  {27, r.ties},       {30, r.attempts},
                  {34, r.completions}, {38, r.yardage}, {44, r.touchdowns}, {47, r.interceptions}};
  for (const auto& c : counters) {
    image[c.offset] = static_cast<uint8_t>(static_cast<uint16_t>(c.value) & 0xFF);
    image[c.offset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(c.value) >> 8);
  }
  return image;
}

inline Bytes fileOf(const std::vector<Record>& records) {
  Bytes bytes;
  for (const Record& record : records) {
    const Bytes image = encode(record);
    bytes.insert(bytes.end(), image.begin(), image.end());
  }
  return bytes;
}

// From the start of the program to the first play menu of team `team`.
inline void reachPlayMenu(Session& s, const std::string& team) {
  ASSERT_TRUE(s.waitForText("Press any key to continue", kWait)) << s.screenText();
  s.send(" ");
  ASSERT_TRUE(s.waitForText("What team would you like?", kWait)) << s.screenText();
  s.send(team + "\r");
  ASSERT_TRUE(s.waitForText("QUORVANDELISTRAX - PLAY MENU", kWait)) << s.screenText();
  s.waitQuiet();
}

// Utilities, speed screen, the bar to its fast end, back to the play menu: pauses of one count.
inline void setFastestSpeed(Session& s) {
  s.send("1");
  ASSERT_TRUE(s.waitForText("UTILITIES MENU", kWait)) << s.screenText();
  s.send("1");
  ASSERT_TRUE(s.waitForText("press ENTER.", kWait)) << s.screenText();
  for (int i = 0; i < 12; ++i) s.send(keys::kRight);
  s.send(keys::kEnter);
  ASSERT_TRUE(s.waitForText("UTILITIES MENU", kWait)) << s.screenText();
  s.send("4");
  ASSERT_TRUE(s.waitForText("QUORVANDELISTRAX - PLAY MENU", kWait)) << s.screenText();
  s.waitQuiet();
}

}  // namespace qx::e2e::records
