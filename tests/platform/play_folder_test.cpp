/*
 * Checks how the game folder is picked from three variables and how a file name is joined to it.
 */
#include "platform/play_folder.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// A relative xdgDataHome such as x/rel is passed over for home, while gameHome may be relative, as
// "." shows.
TEST(PlayFolder, FirstVariableThatNamesAFolderWins) {
  struct Case {
    FolderVariables variables;
    const char* folder;
  } const cases[] = {
      {{"/g", "/x", "/h"}, "/g"},
      {{".", "/x", "/h"}, "."},
      {{"", "/x", "/h"}, "/x/quorvandelistrax"},
      {{"", "x/rel", "/h"}, "/h/.local/share/quorvandelistrax"},
      {{"", "", "/h"}, "/h/.local/share/quorvandelistrax"},
      {{"", "rel", ""}, ""},
      {{"", "", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variables.gameHome + " | " + c.variables.xdgDataHome + " | " + c.variables.home);
    EXPECT_EQ(playFolder(c.variables), c.folder);
  }
}

// An empty folder adds no slash, which would point at the root.
TEST(PlayFolder, PathInFolderJoinsWithOneSlash) {
  EXPECT_EQ(pathInFolder("", "NFLTEAMS.DAT"), "NFLTEAMS.DAT");
  EXPECT_EQ(pathInFolder(".", "NFLTEAMS.DAT"), "./NFLTEAMS.DAT");
  EXPECT_EQ(pathInFolder("/p/", "REPORT.PRN"), "/p/REPORT.PRN");
}

}  // namespace
}  // namespace qx
