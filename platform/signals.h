#pragma once
// The process's signal handling while the game runs.
//
// installSignalHandlers() runs once in main, before the terminal is initialised, so that ncurses
// (which installs its own handlers only where none is set) leaves these in place:
//   SIGINT                    sets the break request (the console ends the program after the
//                             next key is taken);
//   SIGTERM, SIGHUP, SIGQUIT  record the signal; the next platform call (present, readKeys,
//                             sleepFor) throws ProgramEnd{128 + signal}, so the stack unwinds and
//                             the terminal is restored; nothing of the game runs first;
//   SIGWINCH                  sets the resize flag for the renderer;
//   SIGTSTP                   sets the stop flag: the terminal gives itself back to the shell,
//                             then calls stopProcessGroup() (unless the parent ignored SIGTSTP,
//                             which then stays ignored).
// The handlers only set flags and write a byte to a wake-up pipe, so a poll() on wakeFd() returns
// as soon as any of them arrives. They are installed without SA_RESTART: sleeps end on EINTR.

#include <signal.h>

namespace qx {

void installSignalHandlers();

// Ignores one signal for as long as it lives, then puts back the action it found: SIGXFSZ
// around a write that may pass the file-size limit, so the write fails with EFBIG instead of
// killing the game; SIGPIPE around feeding a spooler that may stop reading early.
class IgnoreSignal {
 public:
  explicit IgnoreSignal(int signal);
  ~IgnoreSignal();
  IgnoreSignal(const IgnoreSignal&) = delete;
  IgnoreSignal& operator=(const IgnoreSignal&) = delete;

 private:
  int signal_;
  struct sigaction saved_ {};
};

// The read end of the wake-up pipe (non-blocking); -1 before installSignalHandlers().
int wakeFd();
// Empties the wake-up pipe after a wake.
void drainWakeFd();

// True once SIGINT has arrived; cleared by the call.
bool takeBreakSignal();
// True once SIGWINCH has arrived; cleared by the call.
bool takeResizeSignal();
// True once SIGTSTP has arrived; cleared by the call.
bool takeStopSignal();
// Whether SIGTSTP is this module's to act on (it was not ignored when the handlers were
// installed, and releaseStopSignal() has not run).
bool stopHandled();
// Stops the process group as the terminal's suspend key does, and returns once it is continued.
void stopProcessGroup();
// Once the terminal is given back for good: SIGTSTP takes its default action again, and a stop
// that arrived before is carried out now.
void releaseStopSignal();
// Throws ProgramEnd{128 + n} once SIGTERM, SIGHUP or SIGQUIT (number n) has arrived.
void throwIfTerminated();

}  // namespace qx
