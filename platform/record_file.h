#pragma once
// The team file on a POSIX host.
//
// PosixRecordFileOpener opens the named file in its folder (the working directory when the
// folder is empty; a missing folder is created) for reading and writing, creating it with the
// seed bytes when missing, and holds an exclusive open-file-description lock on it for as
// long as the file stays open, so a second copy of the game in the same folder is refused with
// run-time error 21 ("NFLTEAMS.DAT: in use by another game"). Every other failure of the file
// system is RuntimeError 21 (12 for a write that does not store all its bytes) whose detail
// names the file and gives the operating system's reason.
//
// Before a record is written, the file at the name is compared with the open one (device and
// inode): a file removed or replaced during the game is run-time error 21 ("removed or replaced
// during the game"), and nothing is written, so the results never go to a file nobody sees. A
// file that is still there but shorter than when it was opened (cut by another program) is
// refused the same way ("truncated during the game"). A new file whose seeding fails is
// removed, and the error says that no file was made.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "records/team_file.h"

namespace qx {

// The end of the detail of run-time error 21 when another open of the file holds its lock.
inline constexpr std::string_view kInUseByAnotherGame = "in use by another game";

class PosixRecordFileOpener : public RecordFileOpener {
 public:
  explicit PosixRecordFileOpener(std::string folder = "");
  Task<std::unique_ptr<RecordFile>> open(const std::string& name,
                                         std::span<const uint8_t> seed) override;

 private:
  std::string folder_;
};

// The calls a record write makes on the open file, with the system calls' results: a count or 0,
// or -1 with errno set. The POSIX file makes them on its descriptor; tests stand in a file that
// takes only part of a write, as a full disk or a file-size limit does.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual ssize_t pread(void* buffer, size_t count, off_t offset) = 0;
  virtual ssize_t pwrite(const void* buffer, size_t count, off_t offset) = 0;
  virtual int ftruncate(off_t length) = 0;
  virtual int fsync() = 0;
  virtual int fstat(struct stat& info) = 0;
};

// An open-file-description lock of `type` (F_RDLCK or F_WRLCK) on the whole of `fd`, taken
// without waiting: it conflicts with any other open of the file that asks for a conflicting one,
// in this process or another, and goes away when the file is closed. After Failed, errno says
// why.
enum class FileLock { Taken, HeldElsewhere, Failed };
FileLock lockWholeFile(int fd, short type);

// Writes `bytes` at `offset` in one write and has them on disk before returning. A write that
// stores only some of the bytes puts the old ones back in their place (and the old length, when
// the write had made the file longer), so a record is wholly new or wholly old; it is still
// run-time error 12, with the count written. `name` is the file's name in every detail.
void writeWhole(FileCalls& file, const std::string& name, uint64_t offset,
                std::span<const uint8_t> bytes);

}  // namespace qx
