// Preloaded into the game by the end-to-end harness (SessionOptions::withScreensRecorded) and the
// byte benchmark: counts the bytes written to standard output and, after every refresh and every
// change of the cursor's visibility (curses sends both at once), appends the count so far as a
// 64-bit number to the file named by QX_WRITE_MARKS. The marks tell where each of the game's
// screens ends in its output.

#include <curses.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

uint64_t written = 0;

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void mark() {
  static const int fd = [] {
    const char* path = std::getenv("QX_WRITE_MARKS");
    return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
  }();
  static const auto write = real<ssize_t (*)(int, const void*, size_t)>("write");
  if (fd >= 0) write(fd, &written, sizeof written);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
  const ssize_t n = next(fd, bytes, count);
  if (fd == STDOUT_FILENO && n > 0) written += static_cast<uint64_t>(n);
  return n;
}

extern "C" int wrefresh(WINDOW* window) {
  static const auto next = real<int (*)(WINDOW*)>("wrefresh");
  const int result = next(window);
  mark();
  return result;
}

extern "C" int curs_set(int visibility) {
  static const auto next = real<int (*)(int)>("curs_set");
  const int result = next(visibility);
  mark();
  return result;
}
