/*
 * Stores the replay code of a finished run as a small file and finds it again later. keepReplay
 * writes the new file before it prunes old ones, so a failed write costs none of the replays
 * already kept. keptReplays and the pruning share the order made by keptFiles, and replaySource
 * uses keptReplays and readReplayFile to turn an argument into a code. A failed write is thrown,
 * while a failed read comes back as text in the result.
 */
#include "platform/replay_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "console/runtime_error.h"
#include "platform/play_folder.h"

namespace qx {
namespace {

constexpr std::string_view kExtension = ".replay";
constexpr int kSameSecondRuns = 100;

struct KeptFile {
  std::string name;
  timespec kept{};
};

// Whether `a` was kept before `b`: by modification time, a time past `now` before every other,
// then by name.
bool keptBefore(const KeptFile& a, const KeptFile& b, std::time_t now) {
  // With now at 1000, a file stamped 1200 sorts before one stamped 900, so it is pruned first and
  // listed last until the clock reaches 1200.
  const bool aAhead = a.kept.tv_sec > now;
  const bool bAhead = b.kept.tv_sec > now;
  if (aAhead != bAhead) return aAhead;
  if (a.kept.tv_sec != b.kept.tv_sec) return a.kept.tv_sec < b.kept.tv_sec;
  if (a.kept.tv_nsec != b.kept.tv_nsec) return a.kept.tv_nsec < b.kept.tv_nsec;
  return a.name < b.name;
}

// The kept files, in the order they were kept; `error` is set when the folder cannot be listed.
std::vector<KeptFile> keptFiles(const std::string& folder, std::error_code& error) {
  std::vector<KeptFile> files;
  std::filesystem::directory_iterator it(folder, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    struct stat info {};
    // stat follows links, so a link to a regular file counts as kept. An entry that vanishes after
    // being listed is skipped and does not fail the listing.
    if (!name.ends_with(kExtension) || ::stat(it->path().c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
      continue;
    }
    files.push_back({name, info.st_mtim});
  }
  // Read once, so that the sort judges every pair against the same moment; a clock ticking in
  // mid-sort could make the order inconsistent.
  const std::time_t now = std::time(nullptr);
  std::sort(files.begin(), files.end(),
            [now](const KeptFile& a, const KeptFile& b) { return keptBefore(a, b, now); });
  return files;
}

std::string reasonOf(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Creates the first free name of the second `stamp`; its descriptor, with `path` set.
int createNew(const std::string& folder, const char* stamp, std::string& path) {
  for (int n = 0; n < kSameSecondRuns; ++n) {
    char name[48];
    // kExtension views a string literal, so data() ends in the null that %s needs. The name takes
    // 15 + 1 + 2 + 7 = 25 characters.
    std::snprintf(name, sizeof name, "%s-%02d%s", stamp, n, kExtension.data());
    path = pathInFolder(folder, name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) throw RuntimeError(ErrorNumber::FileFailure, reasonOf(path, errno));
  }
  throw RuntimeError(ErrorNumber::FileFailure,
                     folder + ": " + std::to_string(kSameSecondRuns) + " runs kept in one second");
}

}  // namespace

std::string replayFolder(const std::string& playFolder) {
  return pathInFolder(playFolder, "replays");
}

KeptReplay keepReplay(const std::string& playFolder, const std::string& code, std::time_t ended) {
  const std::string folder = replayFolder(playFolder);
  makeFolder(folder);
  std::tm utc{};
  gmtime_r(&ended, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  KeptReplay kept;
  const int fd = createNew(folder, stamp, kept.path);
  const bool written = writeAll(fd, code + "\n");
  // Saved before close, which can overwrite errno. The result of close counts too, as some file
  // systems report a failed write only there.
  const int writeError = errno;
  if (::close(fd) != 0 || !written) {
    const int error = written ? errno : writeError;
    ::unlink(kept.path.c_str());
    throw RuntimeError(ErrorNumber::FileFailure, reasonOf(kept.path, error));
  }
  std::error_code error;
  std::vector<KeptFile> files = keptFiles(folder, error);
  if (error) {
    kept.warning = "the replays in " + folder + " are not rotated: the folder cannot be listed (" +
                   error.message() + ")";
    return kept;
  }
  const std::string newName = kept.path.substr(kept.path.find_last_of('/') + 1);
  // Taken out by name, because its place in the order rests on its modification time, which need
  // not be the latest.
  std::erase_if(files, [&](const KeptFile& file) { return file.name == newName; });
  // The list now holds only the other runs, oldest first, and the new file fills one of the
  // kReplaysKept places. With 20 others, 0 + 20 < 21 removes one and 1 + 20 < 21 stops the loop;
  // with 19, none goes. Adding on both sides avoids an unsigned subtraction that would wrap on a
  // short list.
  for (size_t i = 0; i + kReplaysKept < files.size() + 1; ++i)
    ::unlink(pathInFolder(folder, files[i].name).c_str());
  return kept;
}

KeptReplays keptReplays(const std::string& playFolder) {
  const std::string folder = replayFolder(playFolder);
  std::error_code error;
  const std::vector<KeptFile> files = keptFiles(folder, error);
  KeptReplays kept;
  if (error && error != std::errc::no_such_file_or_directory) {
    kept.problem = folder + ": " + error.message();
  }
  for (auto it = files.rbegin(); it != files.rend(); ++it)
    kept.paths.push_back(pathInFolder(folder, it->name));
  return kept;
}

ReplayText readReplayFile(const std::string& path) {
  ReplayText read;
  read.file = path;
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that the type check
  // below can refuse it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    read.missing = errno == ENOENT;
    read.problem = reasonOf(path, errno);
    return read;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    read.problem = reasonOf(path, errno);
  } else if (S_ISDIR(info.st_mode)) {
    read.problem = reasonOf(path, EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    read.problem = path + ": not a regular file";
  }
  // One byte over the limit: a file of exactly kLongestReplayFile bytes passes, while a longer one
  // fills the buffer and is known to be too long.
  std::string bytes(kLongestReplayFile + 1, '\0');
  size_t got = 0;
  while (read.problem.empty() && got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) read.problem = reasonOf(path, errno);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!read.problem.empty()) return read;
  if (got == 0) {
    read.problem = path + ": empty file";
  } else if (got > kLongestReplayFile) {
    read.problem = path + ": too long for a replay code (over " +
                   std::to_string(kLongestReplayFile) + " bytes)";
  } else {
    bytes.resize(got);
    read.text = std::move(bytes);
  }
  return read;
}

ReplayText replaySource(const std::string& source, const std::string& playFolder) {
  // Tested before any file is looked for, so a file that is itself called last has to be given as
  // ./last.
  if (source == "last") {
    const KeptReplays kept = keptReplays(playFolder);
    if (!kept.paths.empty()) return readReplayFile(kept.paths.front());
    ReplayText none;
    none.problem =
        kept.problem.empty() ? "no replay is kept in " + replayFolder(playFolder) : kept.problem;
    return none;
  }
  ReplayText read = readReplayFile(source);
  if (!read.missing) return read;
  if (source.find('/') == std::string::npos) {
    ReplayText listed = readReplayFile(pathInFolder(replayFolder(playFolder), source));
    if (!listed.missing) return listed;
  }
  // Neither place has the name. The first result is returned here so that its message shows the
  // path as it was given, not the one in replays/.
  if (source.find_first_of("./") != std::string::npos) return read;
  ReplayText code;
  code.text = source;
  return code;
}

std::string keptReplayTime(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  constexpr std::string_view kForm = "DDDDDDDD-DDDDDD-DD.replay";
  if (name.size() != kForm.size() || !name.ends_with(kExtension)) return {};
  for (size_t i = 0; i + kExtension.size() < kForm.size(); ++i) {
    // Digits must stand exactly where the form has a D, so stoi below is only given digits and
    // cannot throw.
    if ((kForm[i] == 'D') != (name[i] >= '0' && name[i] <= '9')) return {};
  }
  const auto number = [&](size_t at, size_t length) { return std::stoi(name.substr(at, length)); };
  std::tm utc{};
  // tm counts years from 1900 and months from 0, so 20240305 gives 124, 2 and 5.
  utc.tm_year = number(0, 4) - 1900;
  utc.tm_mon = number(4, 2) - 1;
  utc.tm_mday = number(6, 2);
  utc.tm_hour = number(9, 2);
  utc.tm_min = number(11, 2);
  utc.tm_sec = number(13, 2);
  // keepReplay made the name with gmtime_r, so the fields are read back as UTC; mktime would take
  // them for local time and shift the result.
  const std::time_t when = timegm(&utc);
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace qx
