#include "platform/record_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/runtime_error.h"

namespace qx {

namespace {

constexpr int16_t kFileError = 21;
constexpr int16_t kDiskFull = 12;

std::string reason(const std::string& name, int error) {
  return name + ": " + std::strerror(error);
}

// A write past the file-size limit raises SIGXFSZ, which would kill the game before the write
// could fail with EFBIG; it is ignored while the record is written.
class IgnoreFileSizeSignal {
 public:
  IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &saved_);
  }
  ~IgnoreFileSizeSignal() { sigaction(SIGXFSZ, &saved_, nullptr); }
  IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
  IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

 private:
  struct sigaction saved_ {};
};

class PosixRecordFile : public RecordFile {
 public:
  PosixRecordFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~PosixRecordFile() override { ::close(fd_); }
  PosixRecordFile(const PosixRecordFile&) = delete;
  PosixRecordFile& operator=(const PosixRecordFile&) = delete;

  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    size_t done = 0;
    while (done < out.size()) {
      ssize_t n =
          ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw RuntimeError(kFileError, reason(name_, errno));
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    return done;
  }

  // One write of the whole image: a short write is the disk running full, and nothing more is
  // tried, so the rest of the file stays as it was.
  void writeAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    const IgnoreFileSizeSignal ignoreFileSizeSignal;
    ssize_t n;
    do {
      n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      int error = errno;
      bool full = error == ENOSPC || error == EFBIG || error == EDQUOT;
      throw RuntimeError(full ? kDiskFull : kFileError, reason(name_, error));
    }
    if (static_cast<size_t>(n) < bytes.size())
      throw RuntimeError(kDiskFull, name_ + ": disk full, " + std::to_string(n) + " of " +
                                        std::to_string(bytes.size()) + " bytes written");
    if (::fsync(fd_) != 0) throw RuntimeError(kFileError, reason(name_, errno));
  }

 private:
  int fd_;
  std::string name_;
};

}  // namespace

std::unique_ptr<RecordFile> PosixRecordFileOpener::open(const std::string& name) {
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw RuntimeError(kFileError, reason(name, errno));
  // Owns fd from here, so every throw below closes it.
  auto file = std::make_unique<PosixRecordFile>(fd, name);

  struct stat info {};
  if (::fstat(fd, &info) != 0) throw RuntimeError(kFileError, reason(name, errno));
  if (!S_ISREG(info.st_mode)) throw RuntimeError(kFileError, name + ": not a regular file");

  // An open-file-description lock on the whole file: it conflicts with any other open of the
  // file that asks for it, in this process or another, and goes away when the file is closed.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EAGAIN || errno == EACCES)
      throw RuntimeError(kFileError, name + ": in use by another game");
    throw RuntimeError(kFileError, reason(name, errno));
  }
  return file;
}

}  // namespace qx
