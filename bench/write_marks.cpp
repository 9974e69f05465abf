// Preloaded into a program by the byte benchmark: after every write() to standard output it
// appends a mark (the bytes written so far and the monotonic time in nanoseconds, two 64-bit
// numbers) to the file named by QX_WRITE_MARKS. curses sends each refresh with one write or a
// few in quick succession, so the marks tell where the program's screens end.

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

int marksFile() {
  static const int fd = [] {
    const char* path = std::getenv("QX_WRITE_MARKS");
    return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
  }();
  return fd;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  static const auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  static uint64_t written = 0;
  const ssize_t n = real(fd, bytes, count);
  if (fd == STDOUT_FILENO && n > 0 && marksFile() >= 0) {
    written += static_cast<uint64_t>(n);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t mark[2] = {written, static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u +
                                           static_cast<uint64_t>(now.tv_nsec)};
    real(marksFile(), mark, sizeof mark);
  }
  return n;
}
