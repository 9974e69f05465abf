#include "platform/printer.h"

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
#include <optional>
#include <sstream>
#include <string>

#include "console/runtime_error.h"
#include "platform/signals.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Two report lines with frame characters and a zero byte, as the report can hold them.
const std::string kReport =
    std::string("\xC9\xCD\xBB NAME", 8) + std::string(1, '\0') + "\r\n" + "  TOTAL: 1,234 %\r\n";
const std::string kReportUtf8 = "\u2554\u2550\u2557 NAME \r\n  TOTAL: 1,234 %\r\n";

std::string repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qx-printer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "bin");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A stand-in lp that records its arguments (one a line) and its input, then exits with
  // `status`.
  void installLp(int status, const std::string& firstLine = "#!/bin/sh") {
    const fs::path lp = dir_ / "bin" / "lp";
    std::ofstream(lp) << firstLine << "\n"
                      << "printf '%s\\n' \"$@\" > '" << (dir_ / "args").string() << "'\n"
                      << "cat > '" << (dir_ / "input").string() << "'\n"
                      << "exit " << status << "\n";
    fs::permissions(lp, fs::perms::owner_all);
  }

  fs::path report() const { return dir_ / "REPORT.PRN"; }
  PrintRoute route(const std::string& destination) const {
    return {destination, "/nonexistent:" + (dir_ / "bin").string(), (dir_ / "REPORT.PRN").string()};
  }

  fs::path dir_;
};

TEST_F(PrinterTest, WithoutDestinationReportsAreAppendedToTheFileUnchanged) {
  installLp(0);
  EXPECT_EQ(deliverReport(kReport, route("")).where, "appended to " + report().string());
  deliverReport("SECOND\r\n", route(""));
  EXPECT_EQ(readFile(report()), kReport + "SECOND\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "args"));
}

TEST_F(PrinterTest, SpoolerGetsDestinationAndUtf8TextWithCrLf) {
  installLp(0);
  // Shell syntax in the destination reaches lp as one plain argument.
  EXPECT_EQ(deliverReport(kReport, route("desk jet;touch pwned")).where,
            "sent to lp -d desk jet;touch pwned");
  // The title is the report's first line, in UTF-8 without its blanks and control bytes.
  EXPECT_EQ(readFile(dir_ / "args"), "-d\ndesk jet;touch pwned\n-t\n\u2554\u2550\u2557 NAME\n");
  EXPECT_EQ(readFile(dir_ / "input"), kReportUtf8);
  EXPECT_FALSE(fs::exists(report()));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(PrinterTest, ReportFallsBackToTheFileWhenTheSpoolerFails) {
  struct Case {
    const char* name;
    int status;
    const char* firstLine;  // nullptr: no lp on the path
    std::string why;
  } const cases[] = {
      {"lp exits non-zero", 1, "#!/bin/sh", "exit status 1"},
      {"lp is killed", 0, "#!/bin/sh\nkill -9 $$", "ended by signal 9"},
      {"lp cannot be started", 0, "#!/nonexistent/interpreter",
       "cannot be started: No such file or directory"},
      {"no lp on the path", 0, nullptr, "lp not found on PATH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(report());
    fs::remove(dir_ / "bin" / "lp");
    if (c.firstLine != nullptr) installLp(c.status, c.firstLine);
    EXPECT_EQ(deliverReport(kReport, route("desk")).where,
              "not printed by lp -d desk (" + c.why + "), appended to " + report().string());
    EXPECT_EQ(readFile(report()), kReport);
  }
}

// An lp that exits 0 having read only part of the report, or none of it: the pipe took every
// byte, but what lp did not read is not printed.
TEST_F(PrinterTest, SpoolerThatStopsReadingIsReportedAndTheReportGoesToTheFile) {
  const std::string bytes = repeated(kReport, 20);
  const std::string total = std::to_string(repeated(kReportUtf8, 20).size());
  struct Case {
    const char* name;
    const char* reading;
    std::string read;
  } const cases[] = {
      {"lp reads 100 bytes", "dd bs=100 count=1 of=/dev/null 2>/dev/null", "100"},
      {"lp reads nothing", ":", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(report());
    const fs::path lp = dir_ / "bin" / "lp";
    std::ofstream(lp) << "#!/bin/sh\n" << c.reading << "\nexit 0\n";
    fs::permissions(lp, fs::perms::owner_all);
    EXPECT_EQ(deliverReport(bytes, route("desk")).where,
              "not printed by lp -d desk (read only " + c.read + " of " + total +
                  " bytes), appended to " + report().string());
    EXPECT_EQ(readFile(report()), bytes);
  }
}

// Runs `deliver` in a child process, for limits and signals that must not touch the test process
// (SIGXFSZ keeps its default action there, which would kill a writer that does not guard against
// it). The child writes what `deliver` returns, or "ProgramEnd", to `out` and exits with 0, or
// with ProgramEnd's status. Returns the child's pid.
pid_t deliverInChild(const std::function<std::string()>& deliver, const fs::path& out) {
  const pid_t child = fork();
  if (child == 0) {
    int status = 0;
    std::string said;
    try {
      said = deliver();
    } catch (const ProgramEnd& end) {
      said = "ProgramEnd";
      status = end.status;
    }
    std::ofstream(out) << said;
    _exit(status);
  }
  return child;
}

// The child's wait status; a child still running after 10 s is killed and counts as -1.
int waitForExit(pid_t child) {
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    if (waitpid(child, &status, WNOHANG) == child) return status;
    usleep(10'000);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

TEST_F(PrinterTest, ReportFileThatCannotTakeTheReportSaysItWasLostOrCut) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    rlim_t sizeLimit;
    std::string kept;  // what REPORT.PRN holds afterwards
    std::string where;
  };
  const std::string file = report().string();
  const Case cases[] = {
      {"a folder", [&] { fs::create_directory(file); }, RLIM_INFINITY, "",
       "lost: " + file + ": Is a directory"},
      {"a file-size limit of 0", [] {}, 0, "", "lost: " + file + ": File too large"},
      {"the file-size limit in the second line", [] {}, 20, kReport.substr(0, 20),
       "cut after 1 of 2 lines (20 of 29 bytes): " + file + ": File too large"},
      // Opening a FIFO for writing would wait for a reader.
      {"a FIFO", [&] { mkfifo(file.c_str(), 0644); }, RLIM_INFINITY, "",
       "not written: " + file + " is not a regular file"},
      {"a device", [&] { fs::create_symlink("/dev/null", file); }, RLIM_INFINITY, "",
       "not written: " + file + " is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(report());
    c.prepare();
    const pid_t child = deliverInChild(
        [&] {
          rlimit limit{};
          getrlimit(RLIMIT_FSIZE, &limit);
          const rlim_t unlimited = limit.rlim_cur;
          limit.rlim_cur = c.sizeLimit;
          setrlimit(RLIMIT_FSIZE, &limit);
          std::string where = deliverReport(kReport, route("")).where;
          limit.rlim_cur = unlimited;
          setrlimit(RLIMIT_FSIZE, &limit);
          return where;
        },
        dir_ / "said");
    EXPECT_EQ(waitForExit(child), 0);
    EXPECT_EQ(readFile(dir_ / "said"), c.where);
    if (fs::is_regular_file(report())) {
      EXPECT_EQ(readFile(report()), c.kept);
    }
  }
}

// A stand-in lp that never ends: it writes its pid to lp.pid, takes its input (or none), and
// sleeps. Killed with its process group at the end of the test.
class HungLp {
 public:
  HungLp(const fs::path& dir, bool reads) : pidFile_(dir / "lp.pid") {
    const fs::path lp = dir / "bin" / "lp";
    std::ofstream(lp) << "#!/bin/sh\necho $$ > '" << pidFile_.string() << ".new'\n"
                      << "mv '" << pidFile_.string() << ".new' '" << pidFile_.string() << "'\n"
                      << (reads ? "cat > /dev/null\n" : "") << "exec sleep 600\n";
    fs::permissions(lp, fs::perms::owner_all);
  }
  ~HungLp() {
    if (pid_ > 0) kill(-pid_, SIGKILL);
  }
  HungLp(const HungLp&) = delete;
  HungLp& operator=(const HungLp&) = delete;

  // The pid of the running lp, once it has started (0 when it has not within 10 s).
  pid_t pid() {
    for (int i = 0; i < 1000 && pid_ == 0; ++i) {
      std::ifstream in(pidFile_);
      if (!(in >> pid_)) usleep(10'000);
    }
    return pid_;
  }

 private:
  fs::path pidFile_;
  pid_t pid_ = 0;
};

TEST_F(PrinterTest, SpoolerThatDoesNotFinishIsLeftRunningAndTheReportGoesToTheFile) {
  struct Case {
    const char* name;
    bool reads;
    std::string report;
  } const cases[] = {
      {"lp takes the report, then hangs", true, kReport},
      // More than a pipe holds: the feeding itself must give up in time.
      {"lp never reads", false, repeated(kReport, 20'000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(report());
    fs::remove(dir_ / "lp.pid");
    HungLp lp(dir_, c.reads);
    PrintRoute shortLimit = route("desk");
    shortLimit.spoolerTimeLimit = std::chrono::seconds(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        deliverReport(c.report, shortLimit).where,
        "not printed by lp -d desk (not finished after 1 s), appended to " + report().string());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(1));
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_EQ(readFile(report()), c.report);
    // Left to itself, in its own process group.
    ASSERT_GT(lp.pid(), 0);
    EXPECT_EQ(kill(lp.pid(), 0), 0);
    EXPECT_EQ(getpgid(lp.pid()), lp.pid());
  }
}

TEST_F(PrinterTest, TerminatingSignalEndsTheWaitForTheSpoolerAndCtrlCDoesNot) {
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    fs::remove(dir_ / "lp.pid");
    HungLp lp(dir_, true);
    const pid_t child = deliverInChild(
        [&] {
          installSignalHandlers();
          return deliverReport(kReport, route("desk")).where;
        },
        dir_ / "said");
    ASSERT_GT(lp.pid(), 0);
    kill(child, SIGINT);
    usleep(200'000);
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the wait ended on Ctrl-C";
    const auto start = std::chrono::steady_clock::now();
    kill(child, signal);
    const int status = waitForExit(child);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << "status " << status;
    EXPECT_EQ(readFile(dir_ / "said"), "ProgramEnd");
    EXPECT_EQ(kill(lp.pid(), 0), 0) << "lp was not left running";
    EXPECT_FALSE(fs::exists(report()));
  }
}

TEST(PrintRoute, DestinationComesFromLpdestThenPrinter) {
  struct Case {
    const char* lpdest;
    const char* printer;
    const char* destination;
  } const cases[] = {
      {"front", "back", "front"},
      {nullptr, "back", "back"},
      {"", "back", "back"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lpdest ? c.lpdest : "(unset)") + " / " +
                 (c.printer ? c.printer : "(unset)"));
    ScopedEnv lpdest("LPDEST", c.lpdest);
    ScopedEnv printer("PRINTER", c.printer);
    ScopedEnv path("PATH", "/a:/b");
    const PrintRoute route = routeFromEnvironment("/play");
    EXPECT_EQ(route.destination, c.destination);
    EXPECT_EQ(route.searchPath, "/a:/b");
    EXPECT_EQ(route.reportFile, "/play/REPORT.PRN");
    EXPECT_EQ(route.spoolerTimeLimit, std::chrono::seconds(30));
  }
}

TEST_F(PrinterTest, SystemPrinterDeliversEachJobOnceAndTellsWhereTheRunsReportsWent) {
  ScopedEnv lpdest("LPDEST", nullptr);
  ScopedEnv printer("PRINTER", nullptr);
  SystemPrinter systemPrinter(dir_.string());
  EXPECT_EQ(systemPrinter.endOfRunLine(), "");
  EXPECT_EQ(systemPrinter.farewellNote(), "");
  systemPrinter.write("FIRST");
  systemPrinter.write("\r\n");
  runToCompletion(systemPrinter.endJob());
  const std::string file = report().string();
  EXPECT_EQ(systemPrinter.endOfRunLine(), "quorvandelistrax: report appended to " + file + "\n");
  EXPECT_EQ(systemPrinter.farewellNote(), "REPORT SAVED IN REPORT.PRN");
  systemPrinter.write("NEXT\r\n");
  runToCompletion(systemPrinter.endJob());
  EXPECT_EQ(readFile(file), "FIRST\r\nNEXT\r\n");
  EXPECT_EQ(systemPrinter.endOfRunLine(), "quorvandelistrax: 2 reports appended to " + file + "\n");
  EXPECT_EQ(systemPrinter.farewellNote(), "REPORTS SAVED IN REPORT.PRN");
  fs::remove(file);
  fs::create_directory(file);
  systemPrinter.write("LAST\r\n");
  runToCompletion(systemPrinter.endJob());
  EXPECT_EQ(systemPrinter.endOfRunLine(), "quorvandelistrax: report 1 appended to " + file +
                                              "; report 2 appended to " + file +
                                              "; report 3 lost: " + file + ": Is a directory\n");
  EXPECT_EQ(systemPrinter.farewellNote(), "A REPORT LOST: REPORT.PRN NOT WRITTEN");
}

// The farewell box's free row names what became of the run's reports, a blank each side.
TEST_F(PrinterTest, FarewellNoteNamesTheWorstOutcomeWithinThirtyEightCharacters) {
  ScopedEnv printer("PRINTER", nullptr);
  ScopedEnv path("PATH", ((dir_ / "bin").string() + ":/usr/bin:/bin").c_str());
  struct Case {
    const char* name;
    int lpStatus;
    const char* note;
  } const cases[] = {
      {"lp takes it", 0, "REPORT SENT TO THE PRINTER"},
      {"lp fails", 1, "PRINTER FAILED: REPORT IN REPORT.PRN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    installLp(c.lpStatus);
    ScopedEnv lpdest("LPDEST", "desk");
    SystemPrinter systemPrinter(dir_.string());
    systemPrinter.write(kReport);
    runToCompletion(systemPrinter.endJob());
    EXPECT_EQ(systemPrinter.farewellNote(), c.note);
    EXPECT_LE(std::string(c.note).size(), kFarewellNoteWidth);
  }
}

}  // namespace
}  // namespace qx
