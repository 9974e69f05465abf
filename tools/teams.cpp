// quorvandelistrax-teams: seeds a fresh NFLTEAMS.DAT and prints the records of a team file.
//
//   quorvandelistrax-teams init [FILE]   writes the 28 teams' records (names padded with spaces
//                                        to 20 bytes, reserved byte a space, counters 0); never
//                                        overwrites an existing file
//   quorvandelistrax-teams show [FILE]   prints every record as a table
//
// FILE defaults to NFLTEAMS.DAT in the working directory.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "records/team_file.h"
#include "records/team_table.h"

namespace {

constexpr std::string_view kProgram = "quorvandelistrax-teams";

int fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram.data(), message.c_str());
  return 1;
}

int usage() {
  std::fprintf(stderr, "usage: %s init [FILE]\n       %s show [FILE]\n", kProgram.data(),
               kProgram.data());
  return 2;
}

std::vector<uint8_t> freshFile() {
  std::vector<uint8_t> bytes;
  for (const qx::TeamEntry& team : qx::kTeams) {
    qx::TeamRecord record;
    record.recReserved = ' ';
    record.recTeamName.fill(' ');
    std::copy(team.menuText.begin(), team.menuText.end(), record.recTeamName.begin());
    const auto image = qx::encodeRecord(record);
    bytes.insert(bytes.end(), image.begin(), image.end());
  }
  return bytes;
}

int init(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) return fail(path + " already exists; not overwritten");
  if (fd < 0) return fail(path + ": " + std::strerror(errno));
  // Past a file-size limit the write then fails with EFBIG instead of killing the command, so
  // the half-written file is removed below.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<uint8_t> bytes = freshFile();
  size_t done = 0;
  int error = 0;
  while (done < bytes.size() && error == 0) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n == 0)
      error = ENOSPC;
    else if (errno != EINTR)
      error = errno;
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  ::close(fd);
  if (error != 0) {
    // A half-written file would be taken for a team file by the game: leave none behind.
    ::unlink(path.c_str());
    return fail(path + ": " + std::strerror(error));
  }
  return 0;
}

int show(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(path + ": " + std::strerror(errno));
  // The game holds a write lock while it runs; this read lock respects it.
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    int error = errno;
    ::close(fd);
    if (error == EAGAIN || error == EACCES) return fail(path + ": in use by a game");
    return fail(path + ": " + std::strerror(error));
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      return fail(path + ": " + std::strerror(error));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);

  std::printf("%-3s %-3s %-20s %6s %6s %6s %6s %6s %6s %6s %6s\n", "No", "Res", "Name", "Won",
              "Lost", "Tied", "Att", "Comp", "Yards", "TD", "Int");
  const size_t records = (bytes.size() + qx::kRecordSize - 1) / qx::kRecordSize;
  for (size_t i = 0; i < records; ++i) {
    // A record cut short by the end of the file reads as zeros from there, as in the game.
    std::array<uint8_t, qx::kRecordSize> image{};
    const size_t start = i * qx::kRecordSize;
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(start),
              bytes.begin() +
                  static_cast<std::ptrdiff_t>(std::min(bytes.size(), start + qx::kRecordSize)),
              image.begin());
    const qx::TeamRecord r = qx::decodeRecord(image);
    const std::string name =
        qx::cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(r.recTeamName.data()), 20));
    std::printf("%3zu %3u %s %6d %6d %6d %6d %6d %6d %6d %6d\n", i + 1, unsigned{r.recReserved},
                name.c_str(), r.recWins, r.recLosses, r.recTies, r.recAttempts, r.recCompletions,
                r.recYardage, r.recTouchdowns, r.recInterceptions);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return usage();
  const std::string command = argv[1];
  const std::string path = argc == 3 ? argv[2] : "NFLTEAMS.DAT";
  if (command == "init") return init(path);
  if (command == "show") return show(path);
  return usage();
}
