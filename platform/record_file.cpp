#include "platform/record_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "console/runtime_error.h"
#include "platform/play_folder.h"
#include "platform/signals.h"

namespace qx {

namespace {

std::string reason(const std::string& name, int error) {
  return name + ": " + std::strerror(error);
}

// Reads up to out.size() bytes at `offset`; the count read, or -1 with errno set.
ssize_t readFully(FileCalls& file, uint64_t offset, std::span<uint8_t> out) {
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = file.pread(out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool writeFully(FileCalls& file, uint64_t offset, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t n = file.pwrite(bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

// Puts back the first `written` bytes of a short write: the old bytes where the file had them,
// and the old length where the write had made the file longer. Overwriting bytes the write has
// just stored needs no new space. Returns the reason when that fails, else "".
std::string putBack(FileCalls& file, uint64_t offset, std::span<const uint8_t> old, size_t written,
                    off_t oldLength) {
  if (!writeFully(file, offset, old.first(std::min(old.size(), written))))
    return std::strerror(errno);
  if (offset + written > static_cast<uint64_t>(oldLength) && file.ftruncate(oldLength) != 0)
    return std::strerror(errno);
  if (file.fsync() != 0) return std::strerror(errno);
  return "";
}

bool isFull(int error) {
  return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

// Writes a new file's first bytes; on any failure the file is removed, as nothing was there.
void seedNewFile(int fd, const std::string& path, std::span<const uint8_t> seed) {
  const IgnoreSignal ignoreFileSizeSignal(SIGXFSZ);
  size_t done = 0;
  int error = 0;
  while (done < seed.size() && error == 0) {
    const ssize_t n =
        ::pwrite(fd, seed.data() + done, seed.size() - done, static_cast<off_t>(done));
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0) {
      error = ENOSPC;
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (error == 0) return;
  ::unlink(path.c_str());
  throw RuntimeError(isFull(error) ? ErrorNumber::DiskFull : ErrorNumber::FileFailure,
                     path + ": " + std::strerror(error) + " after " + std::to_string(done) +
                         " of " + std::to_string(seed.size()) + " bytes; no file was made");
}

class PosixRecordFile : public RecordFile, private FileCalls {
 public:
  PosixRecordFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  // The size the file has once opened (and seeded): a smaller one later means another program
  // cut it short.
  void keepSize(off_t size) { size_ = size; }
  ~PosixRecordFile() override { ::close(fd_); }
  PosixRecordFile(const PosixRecordFile&) = delete;
  PosixRecordFile& operator=(const PosixRecordFile&) = delete;

  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    ssize_t n = readFully(*this, offset, out);
    if (n < 0) throw RuntimeError(ErrorNumber::FileFailure, reason(name_, errno));
    return static_cast<size_t>(n);
  }

  Task<> writeAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    checkStillAtItsName();
    writeWhole(*this, name_, offset, bytes);
    co_return keepSize(std::max(size_, static_cast<off_t>(offset + bytes.size())));
  }

 private:
  ssize_t pread(void* buffer, size_t count, off_t offset) override {
    return ::pread(fd_, buffer, count, offset);
  }
  ssize_t pwrite(const void* buffer, size_t count, off_t offset) override {
    return ::pwrite(fd_, buffer, count, offset);
  }
  int ftruncate(off_t length) override { return ::ftruncate(fd_, length); }
  int fsync() override { return ::fsync(fd_); }
  int fstat(struct stat& info) override { return ::fstat(fd_, &info); }

  // A file removed or replaced while the game ran would take the record where nobody sees it,
  // and a replacement may already be locked by another game.
  void checkStillAtItsName() {
    struct stat open {};
    struct stat named {};
    if (::fstat(fd_, &open) != 0)
      throw RuntimeError(ErrorNumber::FileFailure, reason(name_, errno));
    if (::stat(name_.c_str(), &named) != 0) {
      if (errno != ENOENT) throw RuntimeError(ErrorNumber::FileFailure, reason(name_, errno));
    } else if (named.st_dev == open.st_dev && named.st_ino == open.st_ino) {
      if (open.st_size >= size_) return;
      throw RuntimeError(ErrorNumber::FileFailure, name_ + ": truncated during the game");
    }
    throw RuntimeError(ErrorNumber::FileFailure, name_ + ": removed or replaced during the game");
  }

  int fd_;
  std::string name_;
  off_t size_ = 0;
};

}  // namespace

void writeWhole(FileCalls& file, const std::string& name, uint64_t offset,
                std::span<const uint8_t> bytes) {
  // A write past the file-size limit raises SIGXFSZ, which would kill the game before the write
  // could fail with EFBIG.
  const IgnoreSignal ignoreFileSizeSignal(SIGXFSZ);
  struct stat info {};
  if (file.fstat(info) != 0) throw RuntimeError(ErrorNumber::FileFailure, reason(name, errno));
  std::vector<uint8_t> old(bytes.size());
  ssize_t oldCount = readFully(file, offset, old);
  if (oldCount < 0) throw RuntimeError(ErrorNumber::FileFailure, reason(name, errno));
  old.resize(static_cast<size_t>(oldCount));

  ssize_t n;
  do {
    n = file.pwrite(bytes.data(), bytes.size(), static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    int error = errno;
    throw RuntimeError(isFull(error) ? ErrorNumber::DiskFull : ErrorNumber::FileFailure,
                       reason(name, error));
  }
  const auto written = static_cast<size_t>(n);
  if (written < bytes.size()) {
    const std::string failure = putBack(file, offset, old, written, info.st_size);
    throw RuntimeError(ErrorNumber::DiskFull,
                       name + ": disk full, " + std::to_string(written) + " of " +
                           std::to_string(bytes.size()) + " bytes written, " +
                           (failure.empty() ? "the old record put back"
                                            : "the old record not put back: " + failure));
  }
  if (file.fsync() != 0) throw RuntimeError(ErrorNumber::FileFailure, reason(name, errno));
}

PosixRecordFileOpener::PosixRecordFileOpener(std::string folder) : folder_(std::move(folder)) {}

Task<std::unique_ptr<RecordFile>> PosixRecordFileOpener::open(const std::string& name,
                                                              std::span<const uint8_t> seed) {
  if (!folder_.empty()) makeFolder(folder_);
  const std::string path = pathInFolder(folder_, name);
  // Whether the file is there before it is opened: only a file this open creates is seeded. A
  // dangling link counts as missing; its target is created.
  struct stat before {};
  const bool existed = ::stat(path.c_str(), &before) == 0;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw RuntimeError(ErrorNumber::FileFailure, reason(path, errno));
  // Owns fd from here, so every throw below closes it.
  auto file = std::make_unique<PosixRecordFile>(fd, path);

  struct stat info {};
  if (::fstat(fd, &info) != 0) throw RuntimeError(ErrorNumber::FileFailure, reason(path, errno));
  if (!S_ISREG(info.st_mode))
    throw RuntimeError(ErrorNumber::FileFailure, path + ": not a regular file");

  switch (lockWholeFile(fd, F_WRLCK)) {
    case FileLock::Taken:
      break;
    case FileLock::HeldElsewhere:
      throw RuntimeError(ErrorNumber::FileFailure, path + ": " + std::string(kInUseByAnotherGame));
    case FileLock::Failed:
      throw RuntimeError(ErrorNumber::FileFailure, reason(path, errno));
  }
  // Still empty under the lock: no other game has seeded it meanwhile. A half-seeded file would
  // read as damaged records on every later run, so a failed seed leaves none.
  if (!existed && info.st_size == 0 && !seed.empty()) {
    seedNewFile(fd, path, seed);
    file->keepSize(static_cast<off_t>(seed.size()));
  } else {
    file->keepSize(info.st_size);
  }
  co_return file;
}

FileLock lockWholeFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return FileLock::Taken;
  return errno == EAGAIN || errno == EACCES ? FileLock::HeldElsewhere : FileLock::Failed;
}

}  // namespace qx
