#include "platform/replay_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace qx {
namespace {

struct TempFolder {
  std::string path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-replays-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

TEST(ReplayFiles, TheLastTwentyRunsAreKeptNewestFirst) {
  TempFolder play;
  EXPECT_TRUE(keptReplays(play.path).empty());
  // 2026-12-21 11:40:00 UTC, then one run a minute, and two in the last second.
  const std::time_t start = 1797853200;
  for (int run = 0; run < 24; ++run)
    keepReplay(play.path, "CODE" + std::to_string(run), start + 60 * run);
  const std::string last = keepReplay(play.path, "SAME SECOND", start + 60 * 23);
  EXPECT_EQ(last, play.path + "/replays/20261221-120300-01.replay");

  const std::vector<std::string> kept = keptReplays(play.path);
  ASSERT_EQ(kept.size(), kReplaysKept);
  EXPECT_EQ(kept.front(), last);
  EXPECT_EQ(readTextFile(kept.front()), "SAME SECOND\n");
  EXPECT_EQ(readTextFile(kept[1]), "CODE23\n");
  EXPECT_EQ(readTextFile(kept.back()), "CODE5\n");
  EXPECT_EQ(readTextFile(play.path + "/missing"), std::nullopt);
}

}  // namespace
}  // namespace qx
