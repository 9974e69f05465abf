/*
 * Turns signals into flags that ordinary code collects later. onSignal runs in signal context,
 * sets the flag for what arrived and calls wake, whose byte makes wakeFd readable; the main code
 * can then drain the pipe and take the flags. SIGTSTP has its own path, because its action
 * switches between onSignal and the default.
 */
#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "console/runtime_error.h"

namespace qx {
namespace {

volatile sig_atomic_t breakSignal = 0;
volatile sig_atomic_t resizeSignal = 0;
volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t stopSignal = 0;
bool handlingStops = false;
int wakePipe[2] = {-1, -1};

void wake() {
  // write may change errno, and the code this handler interrupted may be about to read it.
  const int saved = errno;
  if (wakePipe[1] >= 0) {
    const char byte = 0;
    // A full pipe already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t n = write(wakePipe[1], &byte, 1);
  }
  errno = saved;
}

void onSignal(int signal) {
  switch (signal) {
    case SIGINT:
      breakSignal = 1;
      break;
    case SIGWINCH:
      resizeSignal = 1;
      break;
    case SIGTSTP:
      stopSignal = 1;
      break;
    default:
      // The first such signal is kept: a SIGHUP after SIGTERM does not replace it.
      if (terminationSignal == 0) terminationSignal = signal;
      break;
  }
  wake();
}

void setStopAction(void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

}  // namespace

void installSignalHandlers() {
  if (wakePipe[0] < 0 && pipe(wakePipe) == 0) {
    for (int fd : wakePipe) {
      // Without O_NONBLOCK a full pipe would block the handler, and drainWakeFd would hang on an
      // empty one instead of ending.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH}) {
    sigaction(signal, &action, nullptr);
  }
  // A stop signal that the parent ignores (no job control) stays ignored.
  struct sigaction inherited;
  sigaction(SIGTSTP, nullptr, &inherited);
  handlingStops = inherited.sa_handler != SIG_IGN;
  if (handlingStops) setStopAction(onSignal);
}

int wakeFd() {
  return wakePipe[0];
}

void drainWakeFd() {
  char buffer[64];
  while (wakePipe[0] >= 0 && read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool takeBreakSignal() {
  const bool set = breakSignal != 0;
  breakSignal = 0;
  return set;
}

bool takeResizeSignal() {
  const bool set = resizeSignal != 0;
  resizeSignal = 0;
  return set;
}

bool takeStopSignal() {
  const bool set = stopSignal != 0;
  stopSignal = 0;
  return set;
}

bool stopHandled() {
  return handlingStops;
}

void stopProcessGroup() {
  // onSignal would merely set a flag, so the default action must be in place before the signal is
  // sent.
  setStopAction(SIG_DFL);
  kill(0, SIGTSTP);
  setStopAction(onSignal);
  stopSignal = 0;
}

void releaseStopSignal() {
  if (!handlingStops) return;
  handlingStops = false;
  // The default comes first, or onSignal would catch the signal sent below.
  setStopAction(SIG_DFL);
  if (takeStopSignal()) kill(0, SIGTSTP);
}

void throwIfTerminated() {
  if (terminationSignal != 0) throw ProgramEnd{signalExitStatus(terminationSignal)};
}

IgnoreSignal::IgnoreSignal(int signal) : signal_(signal) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Nested objects for one signal must end in reverse order, since each restores what it found.
  sigaction(signal_, &ignore, &saved_);
}

IgnoreSignal::~IgnoreSignal() {
  sigaction(signal_, &saved_, nullptr);
}

}  // namespace qx
