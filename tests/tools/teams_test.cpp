/*
 * Runs the team-file command as a child process through the shell and checks its exit status, both
 * output streams and the bytes it leaves on disk. The fixture gives each test its own temporary
 * directory and a path where no file exists yet, so a test that needs one seeds it with init or
 * writes the bytes itself. Input and expected records are mostly built with the same encoder the
 * command uses. The first test therefore spells out one record byte by byte, so that a layout
 * error shared by both sides would still show.
 */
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

// What one run left behind. A status of -1 means the command did not exit by itself, for example
// because a signal killed it, so it can't be confused with a real exit status.
struct CommandResult {
  int status;
  std::string output;  // stdout
  std::string errors;  // stderr
};

// Gives an empty string for a file that can't be opened, so a missing file and an empty one look
// alike here.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the command through the shell, after `setup` (shell commands ending in "&&", or variable
// assignments) when given.
CommandResult runTeams(const std::string& arguments, const std::string& setup = "") {
  // The process id keeps test programs that run at the same time from overwriting each other's
  // stderr file.
  const fs::path errors =
      fs::temp_directory_path() / ("qx-teams-stderr-" + std::to_string(::getpid()));
  // The redirection binds to the last command of the line. With a setup of "mkfifo f &&", the
  // errors of mkfifo go to the test's own stderr and only those of the command are captured.
  const std::string command =
      setup + " " + QX_TEAMS_COMMAND + " " + arguments + " 2>" + errors.string();
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  // Stdout is read to its end before pclose() waits for the child. Stderr goes to a file, not a
  // second pipe, so the child can't block on a full pipe that nobody is reading.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  CommandResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, readText(errors)};
  fs::remove(errors);
  return result;
}

// Owns a temporary directory for the length of one test. `path` is only a name inside it until a
// test or the command creates the file.
class TeamsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the six X characters in the string itself, so `pattern` must be writable
    // and holds the real directory name afterwards.
    std::string pattern = (fs::temp_directory_path() / "qx-teams-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    path = (dir / "NFLTEAMS.DAT").string();
  }
  // Links are removed without being followed, so the dangling link that one test makes is cleaned
  // up too.
  void TearDown() override { fs::remove_all(dir); }
  Bytes readFile() const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void writeFile(const Bytes& bytes) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir;
  std::string path;
};

TEST_F(TeamsCommand, InitWritesTheTwentyEightTeamsWithZeroCounters) {
  const CommandResult run = runTeams("init " + path);
  EXPECT_EQ(run.status, 0) << run.output;
  const Bytes bytes = readFile();
  // This has to stop the test when it fails, because the code below indexes up to byte 1399.
  ASSERT_EQ(bytes.size(), 1400u);
  // Record 1 byte by byte: a space, the name padded with spaces, counters 0 padded with spaces.
  const std::string first = std::string(" ATLANTA FALCONS     ") +
                            std::string("\0\0 \0\0 \0\0 \0\0  \0\0  \0\0    \0\0 \0\0 ", 29);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 50), first);
  for (int n = 1; n <= kTeamCount; ++n) {
    SCOPED_TRACE(n);
    // Record n starts at 50 * (n - 1): record 1 at byte 0, record 28 at byte 1350.
    const TeamRecord record =
        decodeRecord(std::span<const uint8_t, 50>(bytes.data() + 50 * (n - 1), 50));
    std::string name(kTeams[n - 1].menuText);
    name.resize(20, ' ');
    EXPECT_EQ(std::string(record.recTeamName.begin(), record.recTeamName.end()), name);
    // The reserved byte and the name are copied from the record itself, so the comparison below
    // can only fail on a counter. The name has already been checked above.
    TeamRecord zeroCounts;
    zeroCounts.recReserved = record.recReserved;
    zeroCounts.recTeamName = record.recTeamName;
    EXPECT_EQ(record, zeroCounts);
  }
}

TEST_F(TeamsCommand, InitNeverOverwritesAnExistingFileNorWritesThroughADanglingLink) {
  {
    // The inner block closes the stream, which flushes the text to disk before the command looks
    // at the file.
    std::ofstream out(path, std::ios::binary);
    out << "lifetime results";
  }
  const CommandResult run = runTeams("init " + path);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("already exists"), std::string::npos) << run.errors;
  EXPECT_EQ(readText(path), "lifetime results");

  fs::remove(path);
  // The target is never created. The path is taken by a link, yet following it finds nothing, and
  // the command must not create the target through it.
  fs::create_symlink(dir / "gone", path);
  const CommandResult dangling = runTeams("init " + path);
  EXPECT_EQ(dangling.status, 1);
  EXPECT_EQ(dangling.errors, "quorvandelistrax-teams: " + path + ": a link to the missing file " +
                                 (dir / "gone").string() + "; nothing written\n");
}

TEST_F(TeamsCommand, InitThatRunsOutOfSpaceLeavesNoFileBehind) {
  // A file-size limit of 512 bytes; SIGXFSZ keeps its default action.
  const CommandResult run = runTeams("init " + path, "ulimit -f 1 &&");
  // Exit status 1 also shows that the command ended by itself: death by SIGXFSZ would not give it.
  // The first write stops at 512 bytes and the next one fails, which is where the numbers in the
  // message come from.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "quorvandelistrax-teams: " + path +
                            ": File too large after 512 of 1400 bytes; no file was made\n");
  EXPECT_FALSE(fs::exists(path));
}

// Record n of a file: `name` in code page 437 and counters from `first` up, one apart.
Bytes recordImage(std::string_view name, int16_t first) {
  TeamRecord record;
  record.recReserved = ' ';
  // Blanks fill the part of the field the name leaves free. The copy below has no bounds check, so
  // a name may have at most 20 bytes.
  record.recTeamName.fill(' ');
  std::copy(name.begin(), name.end(), record.recTeamName.begin());
  int16_t value = first;
  // The order of this list decides which counter gets which value: with `first` at -3, wins is -3,
  // losses -2, and so on up to 4 for interceptions.
  for (int16_t TeamRecord::*field :
       {&TeamRecord::recWins, &TeamRecord::recLosses, &TeamRecord::recTies,
        &TeamRecord::recAttempts, &TeamRecord::recCompletions, &TeamRecord::recYardage,
        &TeamRecord::recTouchdowns, &TeamRecord::recInterceptions})
    record.*field = value++;
  const auto image = encodeRecord(record);
  return Bytes(image.begin(), image.end());
}

// Two records: a name with a code page 437 letter (0x81, u with diaeresis) and a quote, and a
// name of zero bytes with negative counters.
Bytes twoRecords() {
  // The hex escape ends at the N, which is no hex digit. A letter from A to F there would be read
  // as part of the escape.
  Bytes bytes = recordImage("M\x81NCHEN \"1\" B", 1);
  const Bytes second = recordImage("", -3);
  bytes.insert(bytes.end(), second.begin(), second.end());
  // Record 2 starts at byte 50 with its reserved byte, so its 20 name bytes are 51 to 70. The fill
  // turns the blanks from recordImage() into zero bytes.
  std::fill(bytes.begin() + 51, bytes.begin() + 71, 0);
  return bytes;
}

TEST_F(TeamsCommand, ShowPrintsEveryCounterAsTableCsvAndJson) {
  writeFile(twoRecords());
  struct Case {
    const char* option;
    std::string output;
  };
  // The quote in the first name makes each format show its own escaping: as it is in the table,
  // doubled in CSV, after a backslash in JSON. The two-byte letter shows that table columns are
  // padded by characters and not by bytes.
  const Case cases[] = {
      {"",
       "No Team                    Won   Lost   Tied    Att  Comps  Yards    TDs    Int\n"
       " 1 M\u00fcNCHEN \"1\" B             1      2      3      4      5      6      7      8\n"
       " 2                          -3     -2     -1      0      1      2      3      4\n"},
      {"--csv",
       "team,name,won,lost,tied,attempts,completions,yards,touchdowns,interceptions\n"
       "1,\"M\u00fcNCHEN \"\"1\"\" B\",1,2,3,4,5,6,7,8\n"
       "2,\"\",-3,-2,-1,0,1,2,3,4\n"},
      {"--json",
       "[\n"
       "  {\"team\": 1, \"name\": \"M\u00fcNCHEN \\\"1\\\" B\", \"won\": 1, \"lost\": 2, "
       "\"tied\": 3, \"attempts\": 4, \"completions\": 5, \"yards\": 6, \"touchdowns\": 7, "
       "\"interceptions\": 8},\n"
       "  {\"team\": 2, \"name\": \"\", \"won\": -3, \"lost\": -2, \"tied\": -1, "
       "\"attempts\": 0, \"completions\": 1, \"yards\": 2, \"touchdowns\": 3, "
       "\"interceptions\": 4}\n"
       "]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // For the table the option is empty, which leaves two spaces that the shell treats as one.
    const CommandResult run = runTeams(std::string("show ") + c.option + " " + path);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.errors, "");
  }
}

TEST_F(TeamsCommand, ShowOfTheSeededFileListsTheTwentyEightTeams) {
  ASSERT_EQ(runTeams("init " + path).status, 0);
  const CommandResult run = runTeams("show --csv " + path);
  EXPECT_EQ(run.status, 0) << run.errors;
  // One header line and 28 teams.
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 29);
  // The leading line break pins the number to the start of a line; without it, "1," would also
  // match the end of 21.
  EXPECT_NE(run.output.find("\n1,\"ATLANTA FALCONS\",0,0,0,0,0,0,0,0\n"), std::string::npos);
  EXPECT_NE(run.output.find("\n28,\"WASHINGTON REDSKINS\",0,0,0,0,0,0,0,0\n"), std::string::npos);
}

TEST_F(TeamsCommand, FileOfASizeNoTeamFileHasIsShownWithAWarningAndNeverReset) {
  // Six bytes are not a multiple of 50, and the text lets the last check prove that a refused
  // reset left every byte alone.
  const Bytes text = {'h', 'e', 'l', 'l', 'o', '\n'};
  writeFile(text);
  const CommandResult run = runTeams("show " + path);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "quorvandelistrax-teams: " + path +
                            ": 6 bytes is not the size of a team file (a multiple of 50 up to "
                            "1400)\n");
  const CommandResult reset = runTeams("reset --all " + path);
  EXPECT_EQ(reset.status, 1);
  EXPECT_NE(reset.errors.find("not changed"), std::string::npos) << reset.errors;
  EXPECT_EQ(readFile(), text);
}

// Nothing is read past one byte more than 28 records, and only a regular file is read: a FIFO
// without a writer, a device or a large sparse file must not hang the command or fill memory.
TEST_F(TeamsCommand, ShowReadsOnlyARegularFileAndAtMostOneBytePastTwentyEightRecords) {
  struct Case {
    const char* what;
    std::string setup;
    std::string file;
    std::string errors;
    // Data rows expected on stdout, without the header. 0 stands for no output at all, because a
    // refused file doesn't even get a header.
    size_t rows;
  };
  const std::string fifo = (dir / "fifo").string();
  const std::string sparse = (dir / "sparse").string();
  const Case cases[] = {
      {"a FIFO with no writer", "mkfifo " + fifo + " &&", fifo, fifo + ": not a regular file", 0},
      {"an endless device", "", "/dev/zero", "/dev/zero: not a regular file", 0},
      {"a 2 GiB sparse file", "truncate -s 2G " + sparse + " &&", sparse,
       sparse + ": 2147483648 bytes is not the size of a team file (a multiple of 50 up to 1400)",
       28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `timeout` comes after the setup and so limits the command alone. If it has to step in, the
    // status is 124 and the check below fails instead of the whole run hanging.
    const CommandResult run = runTeams("show --csv " + c.file, c.setup + " timeout 10");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "quorvandelistrax-teams: " + c.errors + "\n");
    const size_t lines =
        static_cast<size_t>(std::count(run.output.begin(), run.output.end(), '\n'));
    // The sparse file gives 29 lines, the header and 28 rows of zero bytes, although its size is
    // then reported as wrong.
    EXPECT_EQ(lines, c.rows == 0 ? 0 : c.rows + 1) << run.output;
  }
}

TEST_F(TeamsCommand, ResetZeroesTheCountersInPlaceAndKeepsEveryOtherByte) {
  Bytes before = twoRecords();
  before[0] = 0x07;  // a reserved byte that must come back as it was
  // The counters' padding is rewritten as spaces, as the game does: make it something else.
  for (size_t offset : {23, 26, 29, 32, 33, 36, 37, 40, 41, 42, 43, 46, 49}) before[offset] = 'P';
  struct Case {
    const char* team;
    std::vector<int> zeroed;  // the records whose counters become 0
    std::string said;
  };
  const Case cases[] = {
      {"1", {1}, "counts of team 1 (M\u00fcNCHEN \"1\" B) set to 0"},
      {"BILLS", {2}, "counts of team 2 set to 0"},
      {"bills", {2}, "counts of team 2 set to 0"},
      {"--all", {1, 2}, "counts of all 2 records set to 0"},
      {"28", {}, "no record of team 28 (the file holds 2); nothing changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.team);
    // Every case starts from the same bytes, so one reset can't hide the effect of the next.
    writeFile(before);
    const CommandResult run = runTeams(std::string("reset ") + c.team + " " + path);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, path + ": " + c.said + "\n");
    // Starts as an exact copy and replaces only the records the case names. For team 28 nothing is
    // replaced, so the file must come back byte for byte.
    Bytes expected = before;
    for (int n : c.zeroed) {
      const size_t start = 50 * (n - 1);
      TeamRecord zero;
      const TeamRecord old = decodeRecord(std::span<const uint8_t, 50>(before.data() + start, 50));
      zero.recReserved = old.recReserved;
      zero.recTeamName = old.recTeamName;
      const auto image = encodeRecord(zero);
      std::copy(image.begin(), image.end(), expected.begin() + static_cast<std::ptrdiff_t>(start));
    }
    EXPECT_EQ(readFile(), expected);
  }
}

// The disk fills after three records have been written: the command says how many it reset.
TEST_F(TeamsCommand, ResetAllCutShortByAFullDiskSaysHowManyRecordsWereReset) {
  Bytes records;
  for (int n = 1; n <= kTeamCount; ++n) {
    // All counters start at 1 or more, so every record differs from its zeroed form and costs one
    // write. Records already at zero would be skipped and would shift the point where the disk
    // fills.
    const Bytes record = recordImage(kTeams[n - 1].menuText, 1);
    records.insert(records.end(), record.begin(), record.end());
  }
  writeFile(records);
  // Sanitized builds preload their runtime first; the stand-in follows it.
  const std::string preload = std::string("LD_PRELOAD=\"${LD_PRELOAD:+$LD_PRELOAD:}") +
                              QX_DISK_FILLS +
                              "\" ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\"";
  // Three writes succeed and the fourth fails, so records 1 to 3 are zeroed and records 4 to 28
  // keep their wins of 1.
  const CommandResult run = runTeams("reset --all --yes " + path, preload + " QX_PWRITES_LEFT=3");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "quorvandelistrax-teams: " + path +
                            ": No space left on device; 3 of 28 records reset\n");
  // The line that reports success must not appear after a partial reset.
  EXPECT_EQ(run.output, "");
  const Bytes after = readFile();
  for (int n = 1; n <= kTeamCount; ++n) {
    SCOPED_TRACE(n);
    const TeamRecord record =
        decodeRecord(std::span<const uint8_t, 50>(after.data() + 50 * (n - 1), 50));
    EXPECT_EQ(record.recWins, n <= 3 ? 0 : 1);
  }
}

TEST_F(TeamsCommand, FileInUseByAGameIsNeitherShownNorReset) {
  ASSERT_EQ(runTeams("init " + path).status, 0);
  const Bytes before = readFile();
  PosixRecordFileOpener opener;
  // Not used again, but it must stay alive until the commands have run: it stands for the game
  // that has the file open.
  auto file = runToCompletion(opener.open(path, {}));
  for (const char* command : {"show", "show --json", "reset 3", "reset --all"}) {
    SCOPED_TRACE(command);
    const CommandResult run = runTeams(std::string(command) + " " + path);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "quorvandelistrax-teams: " + path + ": in use by a game\n");
  }
  EXPECT_EQ(readFile(), before);
}

TEST_F(TeamsCommand, DefaultFileIsTheOneInThePlayFolder) {
  const std::string d = dir.string();
  struct Case {
    std::string variables;
    fs::path file;
  };
  // Each case drops the strongest variable of the one before: the game's own folder wins over
  // XDG_DATA_HOME, which wins over HOME. In the last case XDG_DATA_HOME is a relative path and is
  // passed over in favour of HOME.
  const Case cases[] = {
      {"QUORVANDELISTRAX_HOME=" + d + "/own XDG_DATA_HOME=" + d + "/xdg HOME=" + d,
       dir / "own/NFLTEAMS.DAT"},
      {"XDG_DATA_HOME=" + d + "/xdg HOME=" + d, dir / "xdg/quorvandelistrax/NFLTEAMS.DAT"},
      {"XDG_DATA_HOME=relative HOME=" + d, dir / ".local/share/quorvandelistrax/NFLTEAMS.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variables);
    // `env -u` removes a value inherited from whoever runs the tests, which would otherwise win in
    // the cases that don't set it. The `cd` keeps a file made from a relative path inside the
    // temporary directory.
    const std::string setup = "cd " + d + " && env -u QUORVANDELISTRAX_HOME " + c.variables;
    // The folders don't exist yet, so this also covers their creation by init.
    EXPECT_EQ(runTeams("init", setup).status, 0);
    EXPECT_EQ(fs::file_size(c.file), 1400u);
    const CommandResult show = runTeams("show --csv", setup);
    EXPECT_EQ(show.status, 0) << show.errors;
    EXPECT_EQ(std::count(show.output.begin(), show.output.end(), '\n'), 29);
  }
  // With no variable left to build a folder from, the command can't name a file at all and reports
  // a usage error.
  const CommandResult noHome =
      runTeams("show", "env -u HOME -u QUORVANDELISTRAX_HOME -u XDG_DATA_HOME");
  EXPECT_EQ(noHome.status, 2);
  EXPECT_NE(noHome.errors.find("HOME is not set"), std::string::npos) << noHome.errors;
}

TEST_F(TeamsCommand, HelpAndVersionGoToStdoutWithStatus0) {
  const CommandResult help = runTeams("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: quorvandelistrax-teams")) << help.output;
  EXPECT_EQ(help.errors, "");
  const CommandResult version = runTeams("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.output.starts_with(std::string("quorvandelistrax-teams ") + QX_VERSION +
                                         "\nCopyright (C) "))
      << version.output;
}

// Every one of these is refused while the arguments are parsed, before a file is opened. "reset 0"
// matters most: 0 stands for all teams inside the command, so it must not be accepted as a team
// number.
TEST_F(TeamsCommand, WrongArgumentsAreAUsageErrorWithStatus2) {
  for (const char* arguments :
       {"", "list", "init a b", "show --xml", "reset", "reset 0", "reset 29", "reset x y z"}) {
    SCOPED_TRACE(arguments);
    const CommandResult run = runTeams(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find("Try 'quorvandelistrax-teams --help'"), std::string::npos)
        << run.errors;
  }
}

}  // namespace
}  // namespace qx
