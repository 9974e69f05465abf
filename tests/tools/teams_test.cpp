#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "records/team_file.h"
#include "records/team_table.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct CommandResult {
  int status;
  std::string output;  // stdout and stderr
};

// Runs the command through the shell, after `setup` (shell commands ending in "&&") when given.
CommandResult runTeams(const std::string& arguments, const std::string& setup = "") {
  const std::string command = setup + " " + QX_TEAMS_COMMAND + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class TeamsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qx-teams-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    path = (dir / "NFLTEAMS.DAT").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  Bytes readFile() const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir;
  std::string path;
};

TEST_F(TeamsCommand, InitWritesTheTwentyEightTeamsWithZeroCounters) {
  const CommandResult run = runTeams("init " + path);
  EXPECT_EQ(run.status, 0) << run.output;
  const Bytes bytes = readFile();
  ASSERT_EQ(bytes.size(), 1400u);
  // Record 1 byte by byte: a space, the name padded with spaces, counters 0 padded with spaces.
  const std::string first = std::string(" ATLANTA FALCONS     ") +
                            std::string("\0\0 \0\0 \0\0 \0\0  \0\0  \0\0    \0\0 \0\0 ", 29);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 50), first);
  for (int n = 1; n <= kTeamCount; ++n) {
    SCOPED_TRACE(n);
    const TeamRecord record =
        decodeRecord(std::span<const uint8_t, 50>(bytes.data() + 50 * (n - 1), 50));
    std::string name(kTeams[n - 1].menuText);
    name.resize(20, ' ');
    EXPECT_EQ(std::string(record.recTeamName.begin(), record.recTeamName.end()), name);
    TeamRecord zeroCounts;
    zeroCounts.recReserved = record.recReserved;
    zeroCounts.recTeamName = record.recTeamName;
    EXPECT_EQ(record, zeroCounts);
  }
}

TEST_F(TeamsCommand, InitNeverOverwritesAnExistingFile) {
  {
    std::ofstream out(path, std::ios::binary);
    out << "lifetime results";
  }
  const CommandResult run = runTeams("init " + path);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("already exists"), std::string::npos) << run.output;
  EXPECT_EQ(readFile(), Bytes(std::string_view("lifetime results").begin(),
                              std::string_view("lifetime results").end()));
}

TEST_F(TeamsCommand, InitThatRunsOutOfSpaceLeavesNoFileBehind) {
  // A file-size limit of 512 bytes; SIGXFSZ keeps its default action.
  const CommandResult run = runTeams("init " + path, "ulimit -f 1 &&");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(TeamsCommand, ShowPrintsOneLinePerRecordAndRefusesAFileInUse) {
  ASSERT_EQ(runTeams("init " + path).status, 0);
  {
    PosixRecordFileOpener opener;
    TeamRecord record;
    record.recReserved = ' ';
    record.recTeamName.fill(' ');
    record.recWins = 3;
    record.recYardage = -12;
    auto file = opener.open(path, {});
    const auto image = encodeRecord(record);
    file->writeAt(50 * 6, image);

    const CommandResult busy = runTeams("show " + path);
    EXPECT_EQ(busy.status, 1);
    EXPECT_NE(busy.output.find("in use"), std::string::npos) << busy.output;
  }
  const CommandResult run = runTeams("show " + path);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 29);
  EXPECT_NE(run.output.find("  1  32 ATLANTA FALCONS           0      0"), std::string::npos)
      << run.output;
  EXPECT_NE(
      run.output.find("  7  32                           3      0      0      0      0    -12"),
      std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find(" 28  32 WASHINGTON REDSKINS"), std::string::npos) << run.output;
}

TEST_F(TeamsCommand, WrongArgumentsGiveUsage) {
  for (const char* arguments : {"", "list", "init a b"}) {
    SCOPED_TRACE(arguments);
    const CommandResult run = runTeams(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage:"), std::string::npos);
  }
}

}  // namespace
}  // namespace qx
