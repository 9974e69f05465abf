#include "platform/printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace qx {
namespace {

namespace fs = std::filesystem;

// Two report lines with frame characters and a zero byte, as the report can hold them.
const std::string kReport =
    std::string("\xC9\xCD\xBB NAME", 8) + std::string(1, '\0') + "\r\n" + "  TOTAL: 1,234 %\r\n";
const std::string kReportUtf8 = "\u2554\u2550\u2557 NAME \r\n  TOTAL: 1,234 %\r\n";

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

  PrintRoute route(const std::string& destination) const {
    return {destination, "/nonexistent:" + (dir_ / "bin").string(), (dir_ / "REPORT.PRN").string()};
  }

  fs::path dir_;
};

TEST_F(PrinterTest, WithoutDestinationReportsAreAppendedToTheFileUnchanged) {
  installLp(0);
  deliverReport(kReport, route(""));
  deliverReport("SECOND\r\n", route(""));
  EXPECT_EQ(readFile(dir_ / "REPORT.PRN"), kReport + "SECOND\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "args"));
}

TEST_F(PrinterTest, SpoolerGetsDestinationAndUtf8TextWithCrLf) {
  installLp(0);
  // Shell syntax in the destination reaches lp as one plain argument.
  deliverReport(kReport, route("desk jet;touch pwned"));
  EXPECT_EQ(readFile(dir_ / "args"), "-d\ndesk jet;touch pwned\n");
  EXPECT_EQ(readFile(dir_ / "input"), kReportUtf8);
  EXPECT_FALSE(fs::exists(dir_ / "REPORT.PRN"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(PrinterTest, ReportFallsBackToTheFileWhenTheSpoolerFails) {
  struct Case {
    const char* name;
    int status;
    const char* firstLine;
  } const cases[] = {
      {"lp exits non-zero", 1, "#!/bin/sh"},
      {"lp cannot be started", 0, "#!/nonexistent/interpreter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "REPORT.PRN");
    installLp(c.status, c.firstLine);
    deliverReport(kReport, route("desk"));
    EXPECT_EQ(readFile(dir_ / "REPORT.PRN"), kReport);
  }
}

TEST_F(PrinterTest, ReportFileAtTheFileSizeLimitLosesTheRestWithoutEndingTheGame) {
  // In a child, so that the limit does not touch the test process; SIGXFSZ keeps its default
  // action there, which would kill a writer that does not guard against it.
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{10, 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    deliverReport(kReport, route(""));
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(readFile(dir_ / "REPORT.PRN"), kReport.substr(0, 10));
}

TEST_F(PrinterTest, DestinationWithoutLpOnThePathGoesToTheFile) {
  deliverReport(kReport, route("desk"));
  EXPECT_EQ(readFile(dir_ / "REPORT.PRN"), kReport);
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
  }
}

TEST_F(PrinterTest, SystemPrinterDeliversEachJobOnceToReportFileInItsFolder) {
  ScopedEnv lpdest("LPDEST", nullptr);
  ScopedEnv printer("PRINTER", nullptr);
  SystemPrinter systemPrinter(dir_.string());
  systemPrinter.write("FIRST");
  systemPrinter.write("\r\n");
  systemPrinter.endJob();
  systemPrinter.write("NEXT\r\n");
  systemPrinter.endJob();
  EXPECT_EQ(readFile(dir_ / "REPORT.PRN"), "FIRST\r\nNEXT\r\n");
}

}  // namespace
}  // namespace qx
