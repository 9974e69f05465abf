// quorvandelistrax-teams: lists, seeds and resets a team file (see usage() below). FILE defaults
// to NFLTEAMS.DAT in the game's play folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/runtime_error.h"
#include "platform/command_line.h"
#include "platform/play_folder.h"
#include "platform/record_file.h"
#include "platform/signals.h"
#include "records/team_file.h"
#include "records/team_table.h"

namespace {

constexpr std::string_view kProgram = "quorvandelistrax-teams";
// 50 bytes times 28 teams, 1400 bytes.
constexpr size_t kFullSize = static_cast<size_t>(qx::kRecordSize) * qx::kTeamCount;

enum class Format { Table, Csv, Json };

struct Row {
  size_t team;
  std::string name;  // UTF-8, trailing blanks removed
  qx::TeamRecord record;
};

// Always returns 1, so a caller can report and leave in one statement: `return fail(...)`.
int fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram.data(), message.c_str());
  return 1;
}

std::string usage() {
  return "Usage: " + std::string(kProgram) +
         " COMMAND [FILE]\n"
         "List, seed or reset the lifetime team records of QUORVANDELISTRAX.\n"
         "\n"
         "  show [--csv | --json] [FILE]  print every record: as a table, as CSV with a\n"
         "                                header line, or as a JSON array of one object\n"
         "                                per team (names in UTF-8)\n"
         "  init [FILE]                   write a fresh file: the 28 team names with\n"
         "                                counts of 0; an existing file is never replaced\n"
         "  reset TEAM [FILE]             set every count of one team to 0; TEAM is its\n"
         "                                number (1-28) or nickname, as in \"chiefs\"\n"
         "  reset --all [--yes] [FILE]    set every count of every team to 0; on a\n"
         "                                terminal it asks first unless --yes is given\n"
         "      --help                    display this help and exit\n"
         "      --version                 output version information and exit\n"
         "\n"
         "FILE defaults to NFLTEAMS.DAT in the game's play folder (see quorvandelistrax\n"
         "--help). A file in use by a game is not read or changed; names are kept.\n"
         "\n"
         "Exit status: 0 done; 1 the file could not be read or written, is not a regular\n"
         "file, or its size is not a team file's (a multiple of 50 bytes up to 1400), or\n"
         "reset --all was not confirmed; 2 a usage error.\n";
}

// The counterpart of fail() for wrong arguments: it returns 2, so scripts can tell a wrong call
// from a file that could not be handled.
int usageError(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram.data(),
               problem.c_str(), kProgram.data());
  return 2;
}

// Shorter files count as team files as long as their records are whole: 150 bytes are three
// records. An empty file passes too, with no records; 1450 bytes fail on the upper limit.
bool hasTeamFileSize(size_t size) {
  return size % qx::kRecordSize == 0 && size <= kFullSize;
}

// Returns the text instead of printing it, because reset() adds to it before reporting.
std::string sizeWarning(const std::string& path, size_t size) {
  return path + ": " + std::to_string(size) +
         " bytes is not the size of a team file (a multiple of " + std::to_string(qx::kRecordSize) +
         " up to " + std::to_string(kFullSize) + ")";
}

int init(const std::string& path) {
  // O_EXCL makes the check for an existing file and its creation one step, so a file that appears
  // in between can't be overwritten. It also refuses a symbolic link at this path, even one that
  // leads nowhere.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    struct stat info {};
    // stat() follows links. When open() says the path exists and stat() says it doesn't, the path
    // is a link whose target is missing.
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
      std::array<char, PATH_MAX> target{};
      // readlink() adds no terminating zero, so the string below is built from the returned
      // length. A failure gives -1 and leaves the target name empty in the message.
      const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
      return fail(path + ": a link to the missing file " +
                  std::string(target.data(), n > 0 ? static_cast<size_t>(n) : 0) +
                  "; nothing written");
    }
    return fail(path + " already exists; not overwritten");
  }
  if (fd < 0) return fail(path + ": " + std::strerror(errno));
  // Past a file-size limit the write then fails with EFBIG instead of killing the command, so
  // the half-written file is removed below.
  const qx::IgnoreSignal ignoreFileSizeSignal(SIGXFSZ);
  const std::vector<uint8_t> bytes = qx::seedTeamFile();
  size_t done = 0;
  int error = 0;
  // One write may take only part of the data: with a limit of 512 bytes the first call writes 512
  // and the second fails. An interrupted call is tried again, and a write of 0 bytes counts as a
  // full disk so that the loop can't run forever.
  while (done < bytes.size() && error == 0) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n == 0)
      error = ENOSPC;
    else if (errno != EINTR)
      error = errno;
  }
  // Some errors appear only when the data reaches the disk, so success is reported after this
  // call. It is skipped after a failed write to keep the first error for the message.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  ::close(fd);
  if (error != 0) {
    // A half-written file would be taken for a team file by the game: leave none behind.
    ::unlink(path.c_str());
    return fail(path + ": " + std::strerror(error) + " after " + std::to_string(done) + " of " +
                std::to_string(bytes.size()) + " bytes; no file was made");
  }
  return 0;
}

constexpr std::string_view kInUse = "in use by a game";

// The part of a file that show needs, together with the size it is judged by. The two differ for a
// long file: at most 1401 bytes are kept, but `size` may be in the gigabytes.
struct FileContents {
  std::vector<uint8_t> bytes;  // at most one byte more than 28 records
  size_t size;                 // the file's whole size
};

// A regular file's first bytes, one more than a full team file holds, under a read lock, which
// a game's write lock refuses; nullopt after a failure has been reported. The opening never
// waits (for a FIFO's writer) and anything but a regular file is refused.
std::optional<FileContents> readLocked(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    fail(path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // Saved at once, because close() may change errno before the message is built. The other
    // failure paths here do the same.
    const int error = errno;
    ::close(fd);
    fail(path + ": " + (S_ISREG(info.st_mode) ? std::strerror(error) : "not a regular file"));
    return std::nullopt;
  }
  if (const qx::FileLock lock = qx::lockWholeFile(fd, F_RDLCK); lock != qx::FileLock::Taken) {
    const int error = errno;
    ::close(fd);
    fail(path + ": " +
         (lock == qx::FileLock::HeldElsewhere ? std::string(kInUse) : std::strerror(error)));
    return std::nullopt;
  }
  // The extra byte is what tells a full file from a longer one: 1400 bytes read is a complete team
  // file, 1401 is too much.
  std::vector<uint8_t> bytes(kFullSize + 1);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      fail(path + ": " + std::strerror(error));
      return std::nullopt;
    }
    // The end of the file came before the buffer was full, which is normal for a short file.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  // The size was taken before the lock, so the file may have grown since. The larger number keeps
  // the size from being less than what was read.
  return FileContents{std::move(bytes), std::max(done, static_cast<size_t>(info.st_size))};
}

// Every record of the file as the game reads it, 28 at most: a record cut short by the end of the
// file reads as zeros from there.
std::vector<Row> rowsOf(const std::vector<uint8_t>& bytes) {
  std::vector<Row> rows;
  // Rounds up so that a cut-off record still gets a row: 6 bytes give one record and 120 bytes
  // give three. For 1401 bytes the division gives 29, which the limit brings back to 28.
  const size_t records =
      std::min<size_t>((bytes.size() + qx::kRecordSize - 1) / qx::kRecordSize, qx::kTeamCount);
  for (size_t i = 0; i < records; ++i) {
    // Starts as zeros for each record. With 120 bytes, the third record gets bytes 100 to 119 and
    // its other 30 bytes stay 0.
    std::array<uint8_t, qx::kRecordSize> image{};
    const size_t start = i * qx::kRecordSize;
    const size_t end = std::min(bytes.size(), start + qx::kRecordSize);
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(start),
              bytes.begin() + static_cast<std::ptrdiff_t>(end), image.begin());
    const qx::TeamRecord record = qx::decodeRecord(image);
    std::string name = qx::cp437ToUtf8(qx::teamName(record));
    // If there is nothing but blanks, the search returns npos, and adding 1 wraps it to 0, so the
    // whole name is erased. Otherwise the cut comes right after the last character that is not a
    // blank.
    name.erase(name.find_last_not_of(' ') + 1);
    rows.push_back({i + 1, std::move(name), record});
  }
  return rows;
}

// Every name is quoted, whether it needs it or not, and a quote inside it is doubled as CSV
// requires.
std::string csvField(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Working byte by byte is fine for UTF-8, since every byte of a multi-byte character is above
    // 0x7F and can't be mistaken for a quote or backslash.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The order here must match the keys and column titles in print(), which pairs them by position
// alone.
std::array<int, 8> counters(const qx::TeamRecord& r) {
  return {r.recWins,        r.recLosses,  r.recTies,       r.recAttempts,
          r.recCompletions, r.recYardage, r.recTouchdowns, r.recInterceptions};
}

// Characters, not bytes: a name may hold multi-byte UTF-8 characters.
size_t glyphCount(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so a two-byte letter
    // counts once.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void print(const std::vector<Row>& rows, Format format) {
  constexpr const char* kKeys[] = {"won",         "lost",  "tied",       "attempts",
                                   "completions", "yards", "touchdowns", "interceptions"};
  switch (format) {
    case Format::Table:
      std::printf("No %-20s %6s %6s %6s %6s %6s %6s %6s %6s\n", "Team", "Won", "Lost", "Tied",
                  "Att", "Comps", "Yards", "TDs", "Int");
      for (const Row& row : rows) {
        // The padding is worked out by hand because printf counts bytes in a width. A name of 13
        // characters in 14 bytes gets 7 blanks. The min() stops a name longer than 20 from
        // wrapping the unsigned subtraction to a huge length.
        std::printf("%2zu %s%s", row.team, row.name.c_str(),
                    std::string(20 - std::min<size_t>(20, glyphCount(row.name)), ' ').c_str());
        for (int value : counters(row.record)) std::printf(" %6d", value);
        std::printf("\n");
      }
      break;
    case Format::Csv:
      std::printf("team,name");
      for (const char* key : kKeys) std::printf(",%s", key);
      std::printf("\n");
      for (const Row& row : rows) {
        std::printf("%zu,%s", row.team, csvField(row.name).c_str());
        for (int value : counters(row.record)) std::printf(",%d", value);
        std::printf("\n");
      }
      break;
    case Format::Json:
      std::printf("[\n");
      for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        std::printf("  {\"team\": %zu, \"name\": %s", row.team, jsonString(row.name).c_str());
        const std::array<int, 8> values = counters(row.record);
        for (size_t k = 0; k < values.size(); ++k) std::printf(", \"%s\": %d", kKeys[k], values[k]);
        // JSON allows no comma after the last element. With no rows the output is an empty array.
        std::printf("}%s\n", i + 1 < rows.size() ? "," : "");
      }
      std::printf("]\n");
      break;
  }
}

int show(const std::string& path, Format format) {
  const auto contents = readLocked(path);
  if (!contents) return 1;
  // The rows are printed before the size is judged, so a damaged file can still be looked at. The
  // exit status is 1 all the same.
  print(rowsOf(contents->bytes), format);
  if (!hasTeamFileSize(contents->size)) return fail(sizeWarning(path, contents->size));
  return 0;
}

// 1-28 for a team number or nickname (any case), 0 for anything else.
int teamOf(std::string_view text) {
  // Numbers are compared as text, so "2" finds team 2 but "02" and "+2" find nothing.
  for (size_t i = 0; i < qx::kTeams.size(); ++i) {
    // Only the typed text is turned to upper case, so the nicknames in the table must be upper
    // case to be found.
    const std::string_view nickname = qx::kTeams[i].nickname;
    const bool sameName =
        text.size() == nickname.size() &&
        std::equal(text.begin(), text.end(), nickname.begin(),
                   [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    if (sameName || text == std::to_string(i + 1)) return static_cast<int>(i + 1);
  }
  return 0;
}

// On a terminal, whether the player answers y to resetting every team; elsewhere yes.
bool confirmedResetAll(const std::string& path) {
  if (!::isatty(STDIN_FILENO)) return true;
  // The question goes to stderr so that redirected stdout holds only the result.
  std::fprintf(stderr, "Set every count in %s to 0? [y/N] ", path.c_str());
  std::fflush(stderr);
  char answer[64] = {};
  // End of input without an answer counts as no.
  if (std::fgets(answer, sizeof answer, stdin) == nullptr) return false;
  // Only the first character decides: "yes" is accepted, while an empty line or a leading blank
  // means no.
  return answer[0] == 'y' || answer[0] == 'Y';
}

// Zeroes the counters of `team` (every record the file holds when 0) in place, under the same
// lock the game holds, so never while a game runs, and says what it did.
int reset(const std::string& path, int team, bool confirmed) {
  // Never created here: a missing file is an error, not a fresh empty one.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return fail(path + ": " + std::strerror(errno));
  // The question comes before the file is opened and locked, so waiting for an answer doesn't keep
  // a game from starting.
  if (team == 0 && !confirmed && !confirmedResetAll(path)) {
    return fail(path + ": not reset; nothing changed");
  }
  int records = 0;
  int done = 0;
  try {
    qx::PosixRecordFileOpener opener;
    auto file = qx::runToCompletion(opener.open(path, {}));
    // The size as it stands under the lock; one byte more than a full file tells a longer one.
    std::vector<uint8_t> whole(kFullSize + 1);
    // The result is at most 1401 even for a much longer file, so the message below takes the
    // larger size from stat().
    const size_t size = file->readAt(0, whole);
    if (!hasTeamFileSize(size))
      return fail(sizeWarning(path, std::max(size, static_cast<size_t>(info.st_size))) +
                  "; not changed");
    records = static_cast<int>(size / qx::kRecordSize);
    // Can't be true for 0, which stands for all teams. A valid team the file is too short for is
    // not an error: there is nothing to reset.
    if (team > records) {
      std::printf("%s: no record of team %d (the file holds %d); nothing changed\n", path.c_str(),
                  team, records);
      return 0;
    }
    for (int n = 1; n <= records; ++n) {
      if (team != 0 && n != team) continue;
      const size_t start = static_cast<size_t>(qx::kRecordSize) * (n - 1);
      const qx::TeamRecord old = qx::decodeRecord(
          std::span<const uint8_t, qx::kRecordSize>(whole.data() + start, qx::kRecordSize));
      // The counters keep the values of a new record; the reserved byte and the name are carried
      // over, so that only counts change.
      qx::TeamRecord zeroed;
      zeroed.recReserved = old.recReserved;
      zeroed.recTeamName = old.recTeamName;
      // A record that is already zero is not written again, but it still counts as reset below.
      if (zeroed != old) qx::runToCompletion(file->writeAt(start, qx::encodeRecord(zeroed)));
      // Reached only after a successful write, since a failed one throws. If the fourth of 28
      // writes fails, `done` is 3.
      ++done;
      if (team != 0) {
        std::string name = qx::cp437ToUtf8(qx::teamName(old));
        name.erase(name.find_last_not_of(' ') + 1);
        std::printf("%s: counts of team %d%s set to 0\n", path.c_str(), team,
                    name.empty() ? "" : (" (" + name + ")").c_str());
      }
    }
  } catch (const qx::RuntimeError& e) {
    // A lock held by a game is reported in the same words as show uses; other errors keep their
    // own text.
    const std::string detail = e.detail().ends_with(qx::kInUseByAnotherGame)
                                   ? path + ": " + std::string(kInUse)
                                   : e.detail();
    // A count of finished records helps only when several were to be reset. `records` is still 0
    // when opening, reading or locking failed, so there is no total to name.
    if (team != 0 || records == 0) return fail(detail);
    return fail(detail + "; " + std::to_string(done) + " of " + std::to_string(records) +
                " records reset");
  }
  if (team == 0) std::printf("%s: counts of all %d records set to 0\n", path.c_str(), records);
  return 0;
}

}  // namespace

// Takes the arguments off the front of the list one by one: the command, then its options, then at
// most one file name. Whatever is left over is an error, so all arguments are checked before a
// file is touched.
int main(int argc, char** argv) {
  // argc may be 0, and then there is no program name to skip.
  std::vector<std::string> args(argc > 0 ? argv + 1 : argv, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("%s %s\n%s", kProgram.data(), QX_VERSION, qx::kCopyright.data());
    return 0;
  }
  if (args.empty()) return usageError("missing command");
  const std::string command = args[0];
  args.erase(args.begin());

  Format format = Format::Table;
  // 0 means every team and 1 to 28 a single one; -1 stays in place for commands that take no team.
  int team = -1;
  bool confirmed = false;
  if (command == "show" && !args.empty() && (args[0] == "--csv" || args[0] == "--json")) {
    format = args[0] == "--csv" ? Format::Csv : Format::Json;
    args.erase(args.begin());
  } else if (command == "reset") {
    if (args.empty()) return usageError("reset needs a team or --all");
    team = args[0] == "--all" ? 0 : teamOf(args[0]);
    // teamOf() gives 0 for an unknown team, the same value that means all teams. Checking the text
    // as well keeps a misspelt name from resetting everything.
    if (team == 0 && args[0] != "--all")
      return usageError("no team '" + args[0] + "' (a number 1-" + std::to_string(qx::kTeamCount) +
                        " or a nickname)");
    args.erase(args.begin());
    // Accepted only right after --all. In "reset 3 --yes" it is left in the list and refused below
    // as an unknown option.
    if (team == 0 && !args.empty() && args[0] == "--yes") {
      confirmed = true;
      args.erase(args.begin());
    }
  } else if (command != "show" && command != "init") {
    return usageError("unknown command '" + command + "'");
  }
  if (args.size() > 1) return usageError("extra operand '" + args[1] + "'");
  // A single "-" is let through as an ordinary file name and does not mean standard input.
  if (!args.empty() && args[0].starts_with("-") && args[0] != "-")
    return usageError("unrecognized option '" + args[0] + "'");

  std::string path;
  if (!args.empty()) {
    path = args[0];
  } else {
    const std::string folder = qx::playFolder(qx::folderVariablesFromEnvironment());
    if (folder.empty())
      return usageError("HOME is not set; name the FILE or set QUORVANDELISTRAX_HOME");
    // Only init may create the folder; show and reset have nothing to work on if it is missing.
    if (command == "init") {
      try {
        qx::makeFolder(folder);
      } catch (const qx::RuntimeError& e) {
        return fail(e.detail());
      }
    }
    path = qx::pathInFolder(folder, "NFLTEAMS.DAT");
  }
  if (command == "init") return init(path);
  if (command == "show") return show(path, format);
  return reset(path, team, confirmed);
}
