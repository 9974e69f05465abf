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
  }
  return {};
}

// Runs `body` in a child process (for limits and identities that must not touch the test
// process) and brings its run-time error back through a pipe.
Failure failureInChild(const std::function<void()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) ADD_FAILURE() << "pipe";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    const Failure failure = failureOf(body);
    const std::string message = std::to_string(failure.number) + "\n" + failure.detail;
    (void)!::write(pipeFds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "child died";
  const size_t end = message.find('\n');
  if (end == std::string::npos) return {-1, "no report from child"};
  return {std::stoi(message.substr(0, end)), message.substr(end + 1)};
}

class PosixRecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qx-record-file-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    path = (dir / "NFLTEAMS.DAT").string();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, ignored);
    fs::remove_all(dir, ignored);
  }

  void writeFile(const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  Bytes readFile() {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static Bytes pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
  }

  fs::path dir;
  std::string path;
  PosixRecordFileOpener opener;
};

TEST_F(PosixRecordFileTest, MissingFileIsCreatedEmptyAndGrowsOnAWritePastTheEnd) {
  auto file = opener.open(path);
  ASSERT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(fs::file_size(path), 0u);

  Bytes record(50, 0x20);
  record[0] = 0xB3;
  file->writeAt(100, record);
  const Bytes onDisk = readFile();
  ASSERT_EQ(onDisk.size(), 150u);
  EXPECT_EQ(Bytes(onDisk.begin() + 100, onDisk.end()), record);

  std::array<uint8_t, 50> out{};
  EXPECT_EQ(file->readAt(120, out), 30u);
  EXPECT_EQ(out[0], 0x20);
  EXPECT_EQ(file->readAt(150, out), 0u);
  EXPECT_EQ(file->readAt(5000, out), 0u);
}

TEST_F(PosixRecordFileTest, WriteReplacesOnlyItsBytes) {
  const Bytes original = pattern(1400);
  writeFile(original);
  auto file = opener.open(path);
  const Bytes record(50, 0x11);
  file->writeAt(650, record);
  Bytes expected = original;
  std::copy(record.begin(), record.end(), expected.begin() + 650);
  EXPECT_EQ(readFile(), expected);
}

TEST_F(PosixRecordFileTest, SecondOpenIsRefusedAsInUseUntilTheFirstCloses) {
  auto first = opener.open(path);
  const Failure sameProcess = failureOf([&] { opener.open(path); });
  EXPECT_EQ(sameProcess.number, 21);
  EXPECT_EQ(sameProcess.detail, path + ": in use by another game");

  const Failure otherProcess = failureInChild([&] {
    PosixRecordFileOpener childOpener;
    childOpener.open(path);
  });
  EXPECT_EQ(otherProcess.number, 21);
  EXPECT_EQ(otherProcess.detail, path + ": in use by another game");

  first.reset();
  EXPECT_EQ(failureOf([&] { opener.open(path); }).number, 0);
}

TEST_F(PosixRecordFileTest, FolderNamedLikeTheFileIsError21) {
  fs::create_directory(path);
  const Failure failure = failureOf([&] { opener.open(path); });
  EXPECT_EQ(failure.number, 21);
  EXPECT_EQ(failure.detail, path + ": Is a directory");
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(PosixRecordFileTest, ReadOnlyFileIsError21AndStaysUnchanged) {
  const Bytes original = pattern(1400);
  writeFile(original);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Failure failure = failureInChild([&] {
    // The superuser may write any file: try as an ordinary user.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      throw RuntimeError(-1, "cannot drop privileges");
    PosixRecordFileOpener childOpener;
    childOpener.open(path);
  });
  if (failure.number == -1) GTEST_SKIP() << failure.detail;
  EXPECT_EQ(failure.number, 21);
  EXPECT_EQ(failure.detail, path + ": Permission denied");
  EXPECT_EQ(readFile(), original);
}

TEST_F(PosixRecordFileTest, WriteThatRunsOutOfSpaceIsError12AndLeavesTheRestAlone) {
  struct Case {
    const char* what;
    rlim_t sizeLimit;
    std::string detail;
    size_t sizeAfter;
  };
  const Case cases[] = {
      {"part of the record fits", 1375, ": disk full, 25 of 50 bytes written", 1375},
      {"nothing fits", 1300, ": File too large", 1350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes original = pattern(1350);
    writeFile(original);
    // SIGXFSZ keeps its default action, which would kill a writer that does not guard against it.
    const Failure failure = failureInChild([&] {
      const rlimit limit{c.sizeLimit, c.sizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      PosixRecordFileOpener childOpener;
      auto file = childOpener.open(path);
      file->writeAt(1350, Bytes(50, 0x20));
    });
    EXPECT_EQ(failure.number, 12);
    EXPECT_EQ(failure.detail, path + c.detail);
    const Bytes after = readFile();
    ASSERT_EQ(after.size(), c.sizeAfter);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 1350), original);
  }
}

}  // namespace
}  // namespace qx
