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
int wakePipe[2] = {-1, -1};

void wake() {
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
    default:
      if (terminationSignal == 0) terminationSignal = signal;
      break;
  }
  wake();
}

}  // namespace

void installSignalHandlers() {
  if (wakePipe[0] < 0 && pipe(wakePipe) == 0) {
    for (int fd : wakePipe) {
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

void throwIfTerminated() {
  if (terminationSignal != 0) throw ProgramEnd{128 + terminationSignal};
}

}  // namespace qx
