/*
 * Raises real signals and checks the flags, the wake descriptor and the exit status that result.
 * The signals that only set a flag are raised in the test process itself, one round after another,
 * so a round has to drain the descriptor and take its flag before the next begins. Cases that end
 * the process run in a child under EXPECT_EXIT.
 */
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <cstdlib>

#include "console/runtime_error.h"

namespace qx {
namespace {

// The zero timeout makes poll answer at once, so an empty descriptor gives false instead of a
// hang.
bool wakeFdReadable() {
  pollfd fd{wakeFd(), POLLIN, 0};
  return poll(&fd, 1, 0) == 1;
}

TEST(Signals, InterruptResizeAndStopSetTheirFlagsAndWakeTheWaiter) {
  installSignalHandlers();
  struct Case {
    int signal;
    bool (*take)();
  };
  for (const Case& c : {Case{SIGINT, takeBreakSignal}, Case{SIGWINCH, takeResizeSignal},
                        Case{SIGTSTP, takeStopSignal}}) {
    SCOPED_TRACE(c.signal);
    EXPECT_FALSE(c.take());
    std::raise(c.signal);
    EXPECT_TRUE(wakeFdReadable());
    drainWakeFd();
    EXPECT_FALSE(wakeFdReadable());
    EXPECT_TRUE(c.take());
    EXPECT_FALSE(c.take());
    EXPECT_NO_THROW(throwIfTerminated());
  }
  // Handlers belong to the whole process, so the defaults are put back for later tests.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP})
    std::signal(signal, SIG_DFL);
}

// A parent without job control ignores SIGTSTP for its children: stopping would hang them.
TEST(Signals, AStopSignalIgnoredByTheParentStaysIgnored) {
  EXPECT_EXIT(
      {
        std::signal(SIGTSTP, SIG_IGN);
        installSignalHandlers();
        std::raise(SIGTSTP);
        std::exit(!stopHandled() && !takeStopSignal() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Terminating signals cannot be undone in this process, so each runs in a child.
TEST(Signals, TerminatingSignalsEndWith128PlusTheirNumber) {
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(
        {
          installSignalHandlers();
          std::raise(signal);
          try {
            // SIGTERM is 15, so its child exits with 143; a return without a throw falls through
            // to status 1.
            throwIfTerminated();
          } catch (const ProgramEnd& end) {
            std::exit(end.status);
          }
          std::exit(1);
        },
        ::testing::ExitedWithCode(128 + signal), "");
  }
}

}  // namespace
}  // namespace qx
