// Every way out of a run, as both hosts see it: the status, whether the screen stays, the report.
#include "console/run_to_end.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "console/runtime_error.h"
#include "tests/support/headless.h"

namespace qx {
namespace {

// Feeds small bodies to runToEnd on a headless console and checks the RunEnd that comes back. The
// table pairs ordinary ends, a thrown ProgramEnd and a std::logic_error with the results they must
// give. RuntimeError has its own test, since its message must also reach the last presented
// screen.
TEST(RunToEnd, EachWayOutGivesItsStatusScreenAndReport) {
  struct Case {
    const char* name;
    std::function<void(Console&)> body;
    int status;
    bool keepScreen;
    std::string report;
  };
  const Case cases[] = {
      {"the body returns", [](Console&) {}, 0, true, ""},
      {"endProgram", [](Console& console) { console.endProgram(); }, 0, true, ""},
      {"a terminating signal", [](Console&) { throw ProgramEnd{143}; }, 143, false, ""},
      {"an internal error", [](Console&) { throw std::logic_error("broken"); }, 70, false,
       "quorvandelistrax: internal error: broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HeadlessConsole h;
    // The co_return makes this lambda a coroutine, so a throw from the body lands in the task and
    // not at the lambda's call.
    const RunEnd end = runToCompletion(runToEnd(h.console, [&]() -> Task<> {
      c.body(h.console);
      co_return;
    }));
    EXPECT_EQ(end.status, c.status);
    EXPECT_EQ(end.keepScreen, c.keepScreen);
    EXPECT_EQ(end.report, c.report);
  }
}

TEST(RunToEnd, ARunTimeErrorIsReportedOnTheScreenAndInTheReport) {
  test::HeadlessConsole h;
  std::string what;
  const RunEnd end = runToCompletion(runToEnd(h.console, [&]() -> Task<> {
    const RuntimeError error(ErrorNumber::FileFailure, "NFLTEAMS.DAT: in use by another game");
    what = error.what();
    throw error;
    co_return;
  }));
  EXPECT_EQ(end.status, 21);
  EXPECT_TRUE(end.keepScreen);
  EXPECT_EQ(end.report, "quorvandelistrax: " + what);
  // The 22 characters compared end with the blank after "at"; what follows is not checked here.
  EXPECT_EQ(test::screenText(h.terminal.lastPresented()).substr(0, 22), "Run-time error #21 at ");
  EXPECT_TRUE(h.terminal.lastPresented().cursor.visible);
}

}  // namespace
}  // namespace qx
