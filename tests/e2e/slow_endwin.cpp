// Preloaded into a program to widen the moment after its screen has ended: endwin() does its
// work, then returns 1.5 s later, so a test can send a signal in between.

#include <dlfcn.h>
#include <time.h>

#include <cerrno>

extern "C" int endwin() {
  using Endwin = int (*)();
  static const auto real = reinterpret_cast<Endwin>(dlsym(RTLD_NEXT, "endwin"));
  const int result = real();
  timespec left{1, 500'000'000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return result;
}
