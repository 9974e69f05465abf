/*
 * Exercises the replay codes kept in the replays folder below a play folder: keepReplay writes one
 * file a run and removes old ones, keptReplays lists them newest first, and readReplayFile and
 * replaySource turn a name back into text or a problem. The tests use temporary folders and fixed
 * start times, so the expected file names can be spelled out. Some change state of the whole
 * process, such as the working folder, the file-size limit or the time zone, and must put it back
 * for the tests that follow. Checks of denied access go through unprivileged, since root is not
 * held back by file modes.
 */
#include "platform/replay_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "console/runtime_error.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// 2026-12-21 11:40:00 UTC.
constexpr std::time_t kStart = 1797853200;
constexpr uid_t kNobody = 65534;

// A folder that lives as long as the variable and is removed with its contents. Its write returns
// the full path, so a case table can make a file and name it in one step.
struct TempFolder {
  std::string path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "qx-replays-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path); }
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string file = path + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
};

// What `body` returns when run without the privileges that let root read and list anything:
// in a child as nobody, with `folder` handed to nobody first.
std::string unprivileged(const std::string& folder, const std::function<std::string()>& body) {
  // An ordinary user is already bound by file modes, so no child is needed.
  if (::geteuid() != 0) return body();
  // lchown changes a link itself and not what it points to, so links that loop or dangle can be
  // handed over too. The iterator leaves out the folder it starts from, which gets its own chown
  // below.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    EXPECT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    // The group goes first, while the process may still change it. If either call fails the child
    // exits with 1, which the status check in the parent reports.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
    const std::string result = body();
    const bool written =
        ::write(out[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(out[1]);
  std::string result;
  char buffer[4096];
  // Ends when the child's write end is closed, the parent having closed its own copy.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  return result;
}

// Sets the access time and the modification time alike.
void setModified(const std::string& path, std::time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(ReplayFiles, TheLastTwentyRunsAreKeptNewestFirst) {
  TempFolder play;
  EXPECT_TRUE(keptReplays(play.path).paths.empty());
  // One run a minute, and two in the last second.
  for (int run = 0; run < 24; ++run)
    keepReplay(play.path, "CODE" + std::to_string(run), kStart + 60 * run);
  // Run 23 ended at 11:40 plus 23 minutes, 12:03:00, and has taken the number 00 of that second,
  // so this one gets 01.
  const std::string last = keepReplay(play.path, "SAME SECOND", kStart + 60 * 23).path;
  EXPECT_EQ(last, play.path + "/replays/20261221-120300-01.replay");

  const std::vector<std::string> kept = keptReplays(play.path).paths;
  // Of the 25 runs, SAME SECOND and CODE23 down to CODE5 remain, 1 + 19 = 20; CODE0 to CODE4 are
  // gone.
  ASSERT_EQ(kept.size(), kReplaysKept);
  EXPECT_EQ(kept.front(), last);
  EXPECT_EQ(readReplayFile(kept.front()).text, "SAME SECOND\n");
  EXPECT_EQ(readReplayFile(kept[1]).text, "CODE23\n");
  EXPECT_EQ(readReplayFile(kept.back()).text, "CODE5\n");
}

TEST(ReplayFiles, ReadsOnlyARegularFileOfACodesLengthAndNamesItWithTheReason) {
  TempFolder folder;
  const std::string& dir = folder.path;
  const std::string atLimit = folder.write("at-limit", std::string(kLongestReplayFile, ' '));
  const std::string pastLimit =
      folder.write("past-limit", std::string(kLongestReplayFile + 1, ' '));
  const std::string huge = folder.write("huge", "");
  // Sets the size to 1 GiB without writing data, so the file takes next to no disk space.
  ASSERT_EQ(::truncate(huge.c_str(), 1L << 30), 0);
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("loop", dir + "/loop");
  struct Case {
    std::string path;
    std::string problem;  // after the path and ": "
    // Set only when nothing exists at the path. A path that runs through a regular file, like
    // code/below, is a problem but not a missing file.
    bool missing = false;
  };
  const Case cases[] = {
      {folder.write("code", "CODE\n"), ""},
      {atLimit, ""},
      {pastLimit, "too long for a replay code (over 69632 bytes)"},
      {huge, "too long for a replay code (over 69632 bytes)"},
      {folder.write("empty", ""), "empty file"},
      {dir, "Is a directory"},
      {"/dev/zero", "not a regular file"},
      {fifo, "not a regular file"},
      {dir + "/loop", "Too many levels of symbolic links"},
      {dir + "/missing", "No such file or directory", true},
      {dir + "/code/below", "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The FIFO has no writer and /dev/zero has no end, so opening the one in the usual way or
    // reading the other to its end would hang; the refusal has to come quickly.
    const auto start = std::chrono::steady_clock::now();
    const ReplayText read = readReplayFile(c.path);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(read.problem, c.problem.empty() ? "" : c.path + ": " + c.problem);
    EXPECT_EQ(read.missing, c.missing);
    EXPECT_EQ(read.file, c.path);
    // Text and problem exclude each other: one of them is filled, never both.
    EXPECT_EQ(read.text.empty(), !c.problem.empty());
  }

  const std::string locked = folder.write("locked", "CODE\n");
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  EXPECT_EQ(unprivileged(dir, [&] { return readReplayFile(locked).problem; }),
            locked + ": Permission denied");
}

TEST(ReplayFiles, TheReplaySourceIsTheNewestAListedNameAFileOrTheCodeItself) {
  TempFolder play;
  const std::string folder = play.path + "/replays";
  const std::string elsewhere = play.path + "/elsewhere";
  fs::create_directory(elsewhere);
  const auto cwd = fs::current_path();
  // Relative names are looked up from here. The kept replay is not in this folder, so its bare
  // name can only be found in replays.
  fs::current_path(elsewhere);
  EXPECT_EQ(replaySource("last", play.path).problem, "no replay is kept in " + folder);
  const std::string listed = keepReplay(play.path, "LISTED", kStart).path;
  const std::string name = listed.substr(folder.size() + 1);
  // The link points to itself, so the name exists but can't be opened.
  fs::create_symlink("AQID", elsewhere + "/AQID");
  struct Case {
    std::string source;
    std::string text;
    std::string file;
    std::string problem;
  };
  // AQIDBA names no file and comes back as the code itself, with no file name and without the
  // newline that a kept file ends in.
  const Case cases[] = {
      {"last", "LISTED\n", listed, ""},
      {name, "LISTED\n", folder + "/" + name, ""},
      {listed, "LISTED\n", listed, ""},
      {"AQIDBA", "AQIDBA", "", ""},
      // No file of that name here or in replays/, and a code has no '.' or '/'.
      {"nosuch.replay", "", "nosuch.replay", "nosuch.replay: No such file or directory"},
      {"x/" + name, "", "x/" + name, "x/" + name + ": No such file or directory"},
      // A file there that cannot be read is that file's problem, not a code.
      {"AQID", "", "AQID", "AQID: Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const ReplayText source = replaySource(c.source, play.path);
    EXPECT_EQ(source.text, c.text);
    EXPECT_EQ(source.file, c.file);
    EXPECT_EQ(source.problem, c.problem);
  }
  // Must come before the temporary folder is removed, or the process would be left in a folder
  // that no longer exists.
  fs::current_path(cwd);
}

TEST(ReplayFiles, RunsOfTheSameSecondAndLinksAtTheNameNeverOverwriteAFile) {
  TempFolder play;
  const std::string folder = play.path + "/replays";
  fs::create_directory(folder);
  // A dangling link at the first name points out of the folder.
  fs::create_symlink(play.path + "/outside", folder + "/20261221-114000-00.replay");
  // All runs end in the same second and compete for the same names. Twelve is below the number
  // kept, so rotation can't hide a lost file.
  constexpr int kRuns = 12;
  std::vector<std::thread> runs;
  for (int run = 0; run < kRuns; ++run)
    runs.emplace_back([&, run] { keepReplay(play.path, "RUN" + std::to_string(run), kStart); });
  for (std::thread& run : runs) run.join();
  EXPECT_FALSE(fs::exists(play.path + "/outside"));
  const std::vector<std::string> kept = keptReplays(play.path).paths;
  // The dangling link is not listed, or there would be 13.
  ASSERT_EQ(kept.size(), static_cast<size_t>(kRuns));
  // A set drops duplicates, so 12 entries mean that no run's code was replaced by another's.
  std::set<std::string> codes;
  for (const std::string& path : kept) codes.insert(readReplayFile(path).text);
  EXPECT_EQ(codes.size(), static_cast<size_t>(kRuns));
}

TEST(ReplayFiles, AWriteThatFailsLeavesNoFile) {
  TempFolder play;
  keepReplay(play.path, "EARLIER", kStart);
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Only the soft limit drops to 8 bytes; with the hard limit unchanged it can be raised again
  // below.
  const rlimit small{8, limit.rlim_max};
  // Without this the signal would kill the test process; ignored, it lets the write fail with an
  // error instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  try {
    keepReplay(play.path, "A CODE LONGER THAN THE LIMIT", kStart + 60);
  } catch (const RuntimeError& e) {
    error = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_NE(error.find("20261221-114100-00.replay: File too large"), std::string::npos) << error;
  const std::vector<std::string> kept = keptReplays(play.path).paths;
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readReplayFile(kept.front()).text, "EARLIER\n");
}

TEST(ReplayFiles, RotationGoesByWhatWasKeptLastAndNeverRemovesTheNewFile) {
  TempFolder play;
  // Twenty runs kept while the clock stood a year ahead.
  const std::time_t ahead = std::time(nullptr) + 365 * 24 * 3600;
  std::vector<std::string> aheadPaths;
  for (int run = 0; run < 20; ++run) {
    aheadPaths.push_back(keepReplay(play.path, "AHEAD", ahead + run).path);
    // Gives the file the time it would have had under the fast clock. By file time the two runs
    // kept next look a year older than these twenty, and would be the first to go.
    setModified(aheadPaths.back(), ahead + run);
  }
  const std::string first = keepReplay(play.path, "FIRST", kStart).path;
  const std::string second = keepReplay(play.path, "SECOND", kStart).path;
  const std::vector<std::string> kept = keptReplays(play.path).paths;
  ASSERT_EQ(kept.size(), kReplaysKept);
  EXPECT_EQ(kept[0], second);
  EXPECT_EQ(kept[1], first);
  EXPECT_EQ(kept[2], aheadPaths.back());
  // Twenty and two make 22, so the two oldest, 0 and 1, have been removed.
  EXPECT_EQ(kept.back(), aheadPaths[2]);
}

TEST(ReplayFiles, AFolderThatCannotBeListedIsNotRotatedAndSaysSo) {
  TempFolder play;
  const std::string folder = play.path + "/replays";
  fs::create_directory(folder);
  // Write and search without read: a file can be created in the folder, but its names can't be
  // listed.
  ASSERT_EQ(::chmod(folder.c_str(), 0300), 0);
  // The run is still kept, and the trouble with the rotation comes back as a warning and not as an
  // error.
  EXPECT_EQ(unprivileged(play.path, [&] { return keepReplay(play.path, "CODE", kStart).warning; }),
            "the replays in " + folder +
                " are not rotated: the folder cannot be listed (Permission denied)");
  EXPECT_EQ(unprivileged(play.path, [&] { return keptReplays(play.path).problem; }),
            folder + ": Permission denied");
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  // The run kept above is there once the folder can be read again.
  EXPECT_EQ(keptReplays(play.path).paths.size(), 1u);
  EXPECT_EQ(keptReplays(play.path).problem, "");
}

TEST(ReplayFiles, AKeptNameGivesTheLocalTimeTheRunEnded) {
  ::setenv("TZ", "PST8", 1);
  ::tzset();
  // Names carry UTC and the zone is 8 hours behind it: 11:40 becomes 03:40.
  EXPECT_EQ(keptReplayTime("/p/replays/20261221-114000-03.replay"), "2026-12-21 03:40");
  // As long as a valid name, but with the dash one place early, so checking the length alone would
  // not reject it.
  EXPECT_EQ(keptReplayTime("/p/replays/2026122-1114000-03.replay"), "");
  EXPECT_EQ(keptReplayTime("notes.replay"), "");
  ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace qx
