#pragma once
// The team file on a POSIX host.
//
// PosixRecordFileOpener opens the named file in the working directory for reading and writing,
// creating it empty when missing, and holds an exclusive open-file-description lock on it for as
// long as the file stays open, so a second copy of the game in the same folder is refused with
// run-time error 21 ("NFLTEAMS.DAT: in use by another game"). Every other failure of the file
// system is RuntimeError 21 (12 for a write that does not store all its bytes) whose detail
// names the file and gives the operating system's reason.

#include <memory>
#include <string>

#include "records/team_file.h"

namespace qx {

class PosixRecordFileOpener : public RecordFileOpener {
 public:
  PosixRecordFileOpener() = default;
  std::unique_ptr<RecordFile> open(const std::string& name) override;
};

}  // namespace qx
