/*
 * Exercises a record file: opening, locking and seeding it, reading and writing at byte offsets,
 * and what is left after a failure. Tests on a real file work in a fresh temporary folder, and
 * failureOf turns the error raised into a number and a text to compare. Where a step needs a lower
 * file-size limit, another user or a second process, failureInChild forks, runs it there and
 * brings the failure back through a pipe. Short writes are also tried without a disk, by giving
 * writeWhole a file held in memory.
 */
#include "platform/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/runtime_error.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Failure {
  int number = 0;  // 0: no run-time error
  std::string detail;
};

// Runs `body` and reports the run-time error it raised, if any.
Failure failureOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RuntimeError& e) {
    return {e.number(), e.detail()};
  } catch (const std::exception& e) {  // the test could not set up what it needs
    // The number -1 marks a failure of the setup, so it can't pass for the 0 of a step that went
    // well.
    return {-1, e.what()};
  }
  return {};
}

// Runs `body` in a child process (for limits and identities that must not touch the test
// process) and brings its run-time error back through a pipe.
Failure failureInChild(const std::function<void()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) ADD_FAILURE() << "pipe";
  pid_t child = ::fork();
  // The child leaves by _exit, so it neither goes on with the remaining tests nor runs TearDown,
  // which would delete the folder its parent still uses.
  if (child == 0) {
    ::close(pipeFds[0]);
    const Failure failure = failureOf(body);
    // The number goes first, on a line of its own, as in "21" and then the detail. The parent
    // splits at the first newline, so a detail may hold newlines itself.
    const std::string message = std::to_string(failure.number) + "\n" + failure.detail;
    (void)!::write(pipeFds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string message;
  char buffer[256];
  // read returns 0 only when no write end is open, which is why the parent closes its own copy
  // first. Reading comes before waitpid because a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "child died";
  const size_t end = message.find('\n');
  // A child that ended before its write sends no newline. That gives -1 and not 0, so a crash
  // isn't taken for success.
  if (end == std::string::npos) return {-1, "no report from child"};
  return {std::stoi(message.substr(0, end)), message.substr(end + 1)};
}

// Gives 3, 10, 17 and so on, modulo 256. As 7 is odd, a value comes back only after 256 bytes, so
// bytes that were moved or overwritten show up in a comparison.
Bytes pattern(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return bytes;
}

class PosixRecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qx-record-file-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own buffer,
    // and the folder's name can be taken from the string only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    path = (dir / "NFLTEAMS.DAT").string();
  }
  void TearDown() override {
    // The owner's rights are restored first, because a folder without them can't be emptied. The
    // error_code overloads keep a failed cleanup from throwing.
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, ignored);
    fs::remove_all(dir, ignored);
  }

  void writeFile(const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  Bytes readFile() { return readFile(path); }
  static Bytes readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir;
  std::string path;
  PosixRecordFileOpener opener;
};

// The empty seed makes the new file 0 bytes long. The write at 100 then leaves a gap of 100 bytes
// before the 50 of the record, 150 in all.
TEST_F(PosixRecordFileTest, MissingFileIsCreatedEmptyAndGrowsOnAWritePastTheEnd) {
  auto file = runToCompletion(opener.open(path, {}));
  ASSERT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(fs::file_size(path), 0u);

  Bytes record(50, 0x20);
  // A first byte unlike the others shows where the record begins: the read at 120 starts inside it
  // and must give 0x20.
  record[0] = 0xB3;
  runToCompletion(file->writeAt(100, record));
  const Bytes onDisk = readFile();
  ASSERT_EQ(onDisk.size(), 150u);
  EXPECT_EQ(Bytes(onDisk.begin() + 100, onDisk.end()), record);

  std::array<uint8_t, 50> out{};
  // Only 150 - 120 = 30 bytes are left there, so the read is short. At the end of the file or
  // beyond it, a read gives 0 bytes and no error.
  EXPECT_EQ(file->readAt(120, out), 30u);
  EXPECT_EQ(out[0], 0x20);
  EXPECT_EQ(file->readAt(150, out), 0u);
  EXPECT_EQ(file->readAt(5000, out), 0u);
}

TEST_F(PosixRecordFileTest, WriteReplacesOnlyItsBytes) {
  const Bytes original = pattern(1400);
  writeFile(original);
  auto file = runToCompletion(opener.open(path, {}));
  const Bytes record(50, 0x11);
  runToCompletion(file->writeAt(650, record));
  Bytes expected = original;
  std::copy(record.begin(), record.end(), expected.begin() + 650);
  EXPECT_EQ(readFile(), expected);
}

TEST_F(PosixRecordFileTest, SecondOpenIsRefusedAsInUseUntilTheFirstCloses) {
  auto first = runToCompletion(opener.open(path, {}));
  // A traditional fcntl lock would not refuse this by itself, since it belongs to the process and
  // not to the open file.
  const Failure sameProcess = failureOf([&] { runToCompletion(opener.open(path, {})); });
  EXPECT_EQ(sameProcess.number, 21);
  EXPECT_EQ(sameProcess.detail, path + ": in use by another game");

  const Failure otherProcess = failureInChild([&] {
    PosixRecordFileOpener childOpener;
    runToCompletion(childOpener.open(path, {}));
  });
  EXPECT_EQ(otherProcess.number, 21);
  EXPECT_EQ(otherProcess.detail, path + ": in use by another game");

  // The child has been waited for by now, so no descriptor it inherited from the first open is
  // left to keep the file in use.
  first.reset();
  EXPECT_EQ(failureOf([&] { runToCompletion(opener.open(path, {})); }).number, 0);
}

TEST_F(PosixRecordFileTest, FolderNamedLikeTheFileIsError21) {
  fs::create_directory(path);
  const Failure failure = failureOf([&] { runToCompletion(opener.open(path, {})); });
  EXPECT_EQ(failure.number, 21);
  EXPECT_EQ(failure.detail, path + ": Is a directory");
  // The refused open must not have replaced the folder with a file.
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(PosixRecordFileTest, ReadOnlyFileIsError21AndStaysUnchanged) {
  const Bytes original = pattern(1400);
  writeFile(original);
  // mkdtemp makes the folder for its owner alone. Others need the right to pass through it, or the
  // open would fail at the folder and not at the read-only file.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The child gives up its group before its user, because setgid is no longer allowed once the
  // user is an ordinary one. The parent keeps its rights for the cleanup.
  const Failure failure = failureInChild([&] {
    // The superuser may write any file: try as an ordinary user.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      throw std::runtime_error("cannot drop privileges");
    PosixRecordFileOpener childOpener;
    runToCompletion(childOpener.open(path, {}));
  });
  // Here -1 means that the privileges could not be dropped, which says nothing about the opener,
  // so the test is skipped.
  if (failure.number == -1) GTEST_SKIP() << failure.detail;
  EXPECT_EQ(failure.number, 21);
  EXPECT_EQ(failure.detail, path + ": Permission denied");
  EXPECT_EQ(readFile(), original);
}

TEST_F(PosixRecordFileTest, WriteThatRunsOutOfSpaceIsError12AndLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    size_t fileSize;
    uint64_t offset;
    rlim_t sizeLimit;
    std::string detail;
  };
  // The limit holds for the offset a write reaches. With 1024, a record at 1000 gets 24 bytes in;
  // with 1375, one at 1350 gets 25. With 1300 the write at 1350 fails at once, so nothing has to
  // be put back and the system's own message is expected.
  const Case cases[] = {
      {"record inside the file, cut by the limit", 1400, 1000, 1024,
       ": disk full, 24 of 50 bytes written, the old record put back"},
      {"record past the end, part of it fits", 1350, 1350, 1375,
       ": disk full, 25 of 50 bytes written, the old record put back"},
      {"record past the end, nothing fits", 1350, 1350, 1300, ": File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes original = pattern(c.fileSize);
    writeFile(original);
    // SIGXFSZ keeps its default action, which would kill a writer that does not guard against it.
    const Failure failure = failureInChild([&] {
      // Both the soft and the hard limit are lowered, and an ordinary process can't raise the hard
      // one again. That is harmless in a child about to exit.
      const rlimit limit{c.sizeLimit, c.sizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      PosixRecordFileOpener childOpener;
      auto file = runToCompletion(childOpener.open(path, {}));
      runToCompletion(file->writeAt(c.offset, Bytes(50, 0x20)));
    });
    EXPECT_EQ(failure.number, 12);
    EXPECT_EQ(failure.detail, path + c.detail);
    EXPECT_EQ(readFile(), original);
  }
}

// A file that holds `bytes` and takes at most `room` bytes of its next write, as a disk that
// fills does; with `refuseMore`, every write after that one fails too.
class FillingFile : public FileCalls {
 public:
  Bytes bytes;
  // Holds for each call and is not used up: after a write cut at 24 bytes, putting 24 old bytes
  // back still fits unless refuseMore is set.
  size_t room = 0;
  bool refuseMore = false;

  ssize_t pread(void* buffer, size_t count, off_t offset) override {
    const auto at = static_cast<size_t>(offset);
    if (at >= bytes.size()) return 0;
    count = std::min(count, bytes.size() - at);
    std::copy_n(bytes.begin() + offset, count, static_cast<uint8_t*>(buffer));
    return static_cast<ssize_t>(count);
  }
  ssize_t pwrite(const void* buffer, size_t count, off_t offset) override {
    // Refusal starts only after a write has been cut short, so the first write gets its part in
    // and the attempt to restore the old bytes fails.
    if (shortWrites_ > 0 && refuseMore) {
      errno = ENOSPC;
      return -1;
    }
    // A second try with the remaining 26 bytes would be accepted in pieces. The expected "24 of
    // 50" therefore means that writeWhole must give up at the first short write.
    if (count > room) {
      count = room;
      ++shortWrites_;
    }
    const auto at = static_cast<size_t>(offset);
    // A write past the end fills the gap with zeros, as a real file does.
    if (bytes.size() < at + count) bytes.resize(at + count, 0);
    std::copy_n(static_cast<const uint8_t*>(buffer), count, bytes.begin() + offset);
    return static_cast<ssize_t>(count);
  }
  int ftruncate(off_t length) override {
    bytes.resize(static_cast<size_t>(length));
    return 0;
  }
  int fsync() override { return 0; }
  // Only the size is filled in; the other fields stay zero.
  int fstat(struct stat& info) override {
    info = {};
    info.st_size = static_cast<off_t>(bytes.size());
    return 0;
  }

 private:
  int shortWrites_ = 0;
};

TEST(WriteWhole, ShortWriteLeavesTheRecordWhollyOldAndIsError12) {
  struct Case {
    const char* what;
    size_t fileSize;
    uint64_t offset;
    size_t room;
    bool refuseMore;
    std::string detail;
    bool asBefore;  // the file is byte for byte as it was
  };
  // Across the end, 30 bytes from 1000 reach 1030 in a file of 1020: 20 old bytes must be put back
  // and 10 new ones cut off. Past the end, 10 bytes make the 900 grow to 1010, so the zero-filled
  // gap has to go as well. In the last case the 24 new bytes stay, and the detail must say so.
  const Case cases[] = {
      {"inside the file", 1400, 1000, 24, false,
       "NFLTEAMS.DAT: disk full, 24 of 50 bytes written, the old record put back", true},
      {"across the end of the file", 1020, 1000, 30, false,
       "NFLTEAMS.DAT: disk full, 30 of 50 bytes written, the old record put back", true},
      {"past the end, leaving a gap", 900, 1000, 10, false,
       "NFLTEAMS.DAT: disk full, 10 of 50 bytes written, the old record put back", true},
      {"the old bytes cannot go back", 1400, 1000, 24, true,
       "NFLTEAMS.DAT: disk full, 24 of 50 bytes written, the old record not put back: "
       "No space left on device",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillingFile file;
    file.bytes = pattern(c.fileSize);
    const Bytes before = file.bytes;
    file.room = c.room;
    file.refuseMore = c.refuseMore;
    const Failure failure =
        failureOf([&] { writeWhole(file, "NFLTEAMS.DAT", c.offset, Bytes(50, 0x20)); });
    EXPECT_EQ(failure.number, 12);
    EXPECT_EQ(failure.detail, c.detail);
    EXPECT_EQ(file.bytes == before, c.asBefore);
  }

  // With room for all 50 bytes the same write must succeed; an error here would escape and fail
  // the test.
  FillingFile roomy;
  roomy.bytes = pattern(1400);
  roomy.room = 50;
  writeWhole(roomy, "NFLTEAMS.DAT", 1000, Bytes(50, 0x20));
  EXPECT_EQ(Bytes(roomy.bytes.begin() + 1000, roomy.bytes.begin() + 1050), Bytes(50, 0x20));
}

TEST_F(PosixRecordFileTest,
       FileRemovedReplacedOrTruncatedDuringTheRunIsError21AndNothingIsWritten) {
  struct Case {
    const char* what;
    std::function<void()> change;  // what happens at the name while the file is open
    bool refused;
    std::string why = "removed or replaced during the game";
    size_t left = 1400;  // the bytes of the pattern the file keeps
  };
  const std::string aside = (dir / "aside").string();
  // The replacement has the same size and bytes as the first file, so only the identity of the
  // file gives it away. Moving the file away and back leaves the same file at the name, and the
  // write must go through.
  const Case cases[] = {
      {"removed", [&] { fs::remove(path); }, true},
      {"moved away", [&] { fs::rename(path, aside); }, true},
      {"replaced", [&] { fs::rename(path, aside), writeFile(pattern(1400)); }, true},
      {"moved away and back", [&] { fs::rename(path, aside), fs::rename(aside, path); }, false},
      {"truncated", [&] { fs::resize_file(path, 600); }, true, "truncated during the game", 600},
  };
  const Bytes record(50, 0x11);
  Bytes written = pattern(1400);
  std::copy(record.begin(), record.end(), written.begin() + 650);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(pattern(1400));
    auto file = runToCompletion(opener.open(path, {}));
    c.change();
    const Failure failure = failureOf([&] { runToCompletion(file->writeAt(650, record)); });
    // Closed before the bytes are compared, so the check also covers what closing does.
    file.reset();
    if (c.refused) {
      EXPECT_EQ(failure.number, 21);
      EXPECT_EQ(failure.detail, path + ": " + c.why);
      // The opened file may now be under the other name, so both are checked: neither it nor its
      // replacement may have taken the record.
      for (const std::string& name : {aside, path}) {
        if (fs::exists(name)) {
          EXPECT_EQ(readFile(name), pattern(c.left)) << name;
        }
      }
    } else {
      EXPECT_EQ(failure.number, 0);
      EXPECT_EQ(readFile(path), written);
    }
    fs::remove(aside);
  }
}

TEST_F(PosixRecordFileTest, OnlyAMissingFileIsSeeded) {
  const Bytes seed = pattern(1400);
  struct Case {
    const char* what;
    std::function<void(const std::string&)> before;
    Bytes contents;
  };
  // An existing file is left as it is, even when empty or too short for a record. The dangling
  // link counts as missing: the seed is written to its target and read back through the link.
  const Case cases[] = {
      {"missing", [](const std::string&) {}, seed},
      {"empty", [](const std::string& p) { std::ofstream{p}; }, {}},
      {"short", [](const std::string& p) { std::ofstream{p} << "ab"; }, {'a', 'b'}},
      {"dangling link", [](const std::string& p) { fs::create_symlink(p + ".real", p); }, seed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    // Removing the link above leaves its target behind, so that needs its own removal.
    fs::remove(path + ".real");
    c.before(path);
    EXPECT_EQ(failureOf([&] { runToCompletion(opener.open(path, seed)); }).number, 0);
    EXPECT_EQ(readFile(), c.contents);
  }
}

// The limit lets 1000 of the 1400 bytes through. A partial file left behind would exist at the
// next open, and an existing file is not seeded.
TEST_F(PosixRecordFileTest, SeedThatDoesNotFitLeavesNoFile) {
  const Failure failure = failureInChild([&] {
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    PosixRecordFileOpener childOpener;
    runToCompletion(childOpener.open(path, pattern(1400)));
  });
  EXPECT_EQ(failure.number, 12);
  EXPECT_EQ(failure.detail, path + ": File too large after 1000 of 1400 bytes; no file was made");
  EXPECT_FALSE(fs::exists(path));
}

// Both missing levels, a and b, are made, and the plain file name is resolved inside them.
TEST_F(PosixRecordFileTest, FolderAndItsParentsAreCreated) {
  PosixRecordFileOpener inFolder((dir / "a/b").string());
  auto file = runToCompletion(inFolder.open("NFLTEAMS.DAT", pattern(50)));
  EXPECT_EQ(fs::file_size(dir / "a/b/NFLTEAMS.DAT"), 50u);

  // No folder can be made below a regular file. The error then names the folder asked for, not the
  // record file.
  std::ofstream{dir / "plain"};
  PosixRecordFileOpener underAFile((dir / "plain/x").string());
  const Failure failure = failureOf([&] { runToCompletion(underAFile.open("NFLTEAMS.DAT", {})); });
  EXPECT_EQ(failure.number, 21);
  EXPECT_EQ(failure.detail, (dir / "plain/x").string() + ": Not a directory");
}

}  // namespace
}  // namespace qx
