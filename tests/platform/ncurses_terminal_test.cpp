/*
 * Runs NcursesTerminal in a child process on a pseudo-terminal, so that its effects on the tty can
 * be watched from outside. The child compares the tty modes before and after and reports through
 * its exit status, while the parent drains the output and then collects that status. One test also
 * examines the private modes sent in the output; the other expects construction to fail on a
 * terminal without cursor movement.
 */
#include "platform/ncurses_terminal.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>

#include "platform/signals.h"

namespace qx {
namespace {

// Compares the mode flags and control characters only; line speeds are not looked at.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

struct PtyRun {
  std::string output;
  // Stays -1 when the fork fails, and is set to -1 when the child did not exit normally, so
  // neither can pass for success.
  int status = -1;
};

// Starts the terminal on a fresh 80 x 25 pseudo-terminal, shows a blinking yellow cell, then
// ends it. The child exits with 0 when the tty's modes after the end equal those before it.
PtyRun runTerminalSession(const char* terminalType) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", terminalType, 1);
    installSignalHandlers();
    termios before{};
    tcgetattr(STDIN_FILENO, &before);
    {
      NcursesTerminal terminal;
      Screen screen;
      screen.at(1, 1) = Cell{'A', 0x8E};
      terminal.present(screen);
      terminal.end(false);
    }
    termios after{};
    tcgetattr(STDIN_FILENO, &after);
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process.
    _exit(sameModes(before, after) ? 0 : 1);
  }
  PtyRun run;
  if (pid < 0) return run;
  char buffer[4096];
  for (;;) {
    // Reading comes before waitpid because a child that fills the pseudo-terminal's buffer would
    // block, and both processes would then wait for each other.
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      run.output.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the child has closed the pseudo-terminal
    }
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(NcursesTerminal, EndPutsBackEveryModeItChanged) {
  for (const char* type : {"xterm-256color", "xterm", "linux"}) {
    SCOPED_TRACE(type);
    const PtyRun run = runTerminalSession(type);
    EXPECT_EQ(run.status, 0) << "tty modes differ after the end";

    // The last setting of every DEC private mode the session sent must be the terminal's
    // default: on for autowrap (7) and the visible cursor (25), off for every other mode.
    std::map<int, char> last;
    const std::regex privateMode("\x1b\\[\\?([0-9;]+)([hl])");
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), privateMode);
         it != std::sregex_iterator(); ++it) {
      const std::string numbers = (*it)[1];
      // One sequence may set several modes: the numbers "7;25" with a final h record h for both 7
      // and 25. Later sequences overwrite earlier ones.
      for (size_t from = 0; from < numbers.size();) {
        size_t to = numbers.find(';', from);
        if (to == std::string::npos) to = numbers.size();
        last[std::atoi(numbers.substr(from, to - from).c_str())] = (*it)[2].str()[0];
        from = to + 1;
      }
    }
    // With no sequence found, the loop below would check nothing and pass.
    EXPECT_FALSE(last.empty());
    for (const auto& [mode, setting] : last) {
      SCOPED_TRACE(mode);
      EXPECT_EQ(setting, mode == 7 || mode == 25 ? 'h' : 'l');
    }
  }
}

TEST(NcursesTerminal, RefusesATerminalThatCannotMoveTheCursor) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("TERM", "dumb", 1);
    termios before{};
    tcgetattr(STDIN_FILENO, &before);
    bool refused = false;
    try {
      // If construction succeeds, refused stays false and the child exits with 1.
      NcursesTerminal terminal;
    } catch (const std::runtime_error& e) {
      refused = std::strstr(e.what(), "cannot move the cursor") != nullptr;
    }
    termios after{};
    tcgetattr(STDIN_FILENO, &after);
    _exit(refused && sameModes(before, after) ? 0 : 1);
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    // The output is thrown away, but it still has to be read so that the child cannot block on it.
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    break;
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace qx
