// Preloaded into a program to stand for a disk that fills up: the first QX_PWRITES_LEFT calls of
// pwrite() go through, every later one fails with ENOSPC.

#include <dlfcn.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdlib>

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
  static const auto real = reinterpret_cast<Pwrite>(dlsym(RTLD_NEXT, "pwrite"));
  static long left = [] {
    const char* text = std::getenv("QX_PWRITES_LEFT");
    return text != nullptr ? std::atol(text) : 0;
  }();
  if (left-- <= 0) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, buffer, count, offset);
}
