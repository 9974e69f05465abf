// The game as `cmake --install` lays it out, started the way a new user starts it: from an
// empty folder, with nothing in the environment but HOME, the terminal and the locale. The clock
// is frozen all the same: at a few times of day the opening kickoff is run back for a touchdown
// and no play menu would show.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/game_run.h"

namespace qx::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMenuTime = "2024-03-05 10:02:15";

TEST(Installed, GameStartedFromAnEmptyFolderPlaysInItsSeededPlayFolder) {
  GameFolder scratch;
  const fs::path prefix = scratch.path() / "prefix";
  const std::string install = std::string(QX_CMAKE_COMMAND) + " --install " + QX_BUILD_DIR +
                              " --prefix " + prefix.string() + " >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  for (const char* file :
       {"share/man/man6/quorvandelistrax.6.gz", "share/man/man6/quorvandelistrax-teams.6.gz",
        "share/doc/quorvandelistrax/copyright", "share/doc/quorvandelistrax/README.md.gz",
        "share/applications/quorvandelistrax.desktop",
        "share/icons/hicolor/scalable/apps/quorvandelistrax.svg",
        "share/icons/hicolor/48x48/apps/quorvandelistrax.png",
        "share/icons/hicolor/64x64/apps/quorvandelistrax.png",
        "share/icons/hicolor/128x128/apps/quorvandelistrax.png"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  const fs::path games = prefix / QX_INSTALL_BINDIR;
  const fs::path home = scratch.path() / "home";
  const fs::path start = scratch.path() / "start";
  fs::create_directories(home);
  fs::create_directories(start);

  Session help({(games / "quorvandelistrax").string(), "--help"},
               SessionOptions{}.withSize(80, 80));
  EXPECT_EQ(help.waitExit(), ExitStatus::exited(0)) << help.stderrText();
  EXPECT_TRUE(help.containsText("Full manual: man 6 quorvandelistrax")) << help.screenText();

  Session s({(games / "quorvandelistrax").string()}, SessionOptions{}
                                                         .withCleanEnvironment()
                                                         .withEnv("HOME", home.string())
                                                         .withCwd(start.string())
                                                         .withFakeTime(kMenuTime));
  ASSERT_TRUE(chooseTeam(s, "12"));
  s.send(keys::kEsc);
  expectExitWithUpdate(s);

  EXPECT_TRUE(fs::is_empty(start));
  // Esc at the first menu writes the record back unchanged: the file is as the game seeded it,
  // byte for byte what the companion command's init writes.
  const fs::path played = home / ".local/share/quorvandelistrax/NFLTEAMS.DAT";
  const std::string seeded = (scratch.path() / "seeded.dat").string();
  Session init({(games / "quorvandelistrax-teams").string(), "init", seeded});
  ASSERT_EQ(init.waitExit(kGameWait), ExitStatus::exited(0)) << init.stderrText();
  EXPECT_EQ(scratch.read("home/.local/share/quorvandelistrax/NFLTEAMS.DAT"),
            scratch.read("seeded.dat"));
  EXPECT_EQ(fs::file_size(played), 1400u);
}

// README's hand install: configured in a folder of its own with -DCMAKE_INSTALL_BINDIR=bin, the
// programs go to bin/ under the prefix given to `cmake --install`, not to bin/ of that folder.
// The programs and compressed pages are this build's, copied where the new tree builds them.
TEST(Installed, HandInstallPutsTheProgramsInThePrefixsBin) {
  GameFolder scratch;
  const fs::path clone = scratch.path() / "clone";
  const fs::path prefix = scratch.path() / "local";
  fs::create_directories(clone);
  const std::string configure = "cd " + clone.string() + " && " + QX_CMAKE_COMMAND + " -S " +
                                QX_SOURCE_DIR +
                                " -B build -DCMAKE_INSTALL_BINDIR=bin -DBUILD_TESTING=OFF"
                                " >/dev/null";
  ASSERT_EQ(std::system(configure.c_str()), 0) << configure;
  const fs::path built = QX_BUILD_DIR;
  for (const char* file :
       {"quorvandelistrax", "tools/quorvandelistrax-teams", "packaging/quorvandelistrax.6.gz",
        "packaging/quorvandelistrax-teams.6.gz", "packaging/changelog.Debian.gz",
        "packaging/README.md.gz", "packaging/NOT-BUGS.md.gz"}) {
    fs::copy_file(built / file, clone / "build" / file, fs::copy_options::overwrite_existing);
  }
  const std::string install = "cd " + clone.string() + " && " + QX_CMAKE_COMMAND +
                              " --install build --prefix " + prefix.string() + " >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;

  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/quorvandelistrax"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/quorvandelistrax-teams"));
  EXPECT_FALSE(fs::exists(clone / "bin"));
}

}  // namespace
}  // namespace qx::e2e
