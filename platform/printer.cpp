#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "console/cp437.h"
#include "console/runtime_error.h"
#include "platform/play_folder.h"
#include "platform/signals.h"

extern char** environ;

namespace qx {
namespace {

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Empty entries of the search path are skipped: they would name the working directory.
std::string findProgram(const std::string& name, const std::string& searchPath) {
  size_t start = 0;
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    if (end > start) {
      std::string candidate = searchPath.substr(start, end - start) + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return "";
}

// The code page 437 lines in UTF-8; the CR LF line ends stay as they are.
std::string reportAsUtf8(std::string_view bytes) {
  std::string out;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string_view::npos) {
      out += cp437ToUtf8(bytes.substr(start));
      break;
    }
    out += cp437ToUtf8(bytes.substr(start, end - start));
    out += "\r\n";
    start = end + 2;
  }
  return out;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The report's first line with text, in UTF-8, without its surrounding blanks and its control
// bytes.
std::string reportTitle(std::string_view bytes) {
  std::string_view line = bytes.substr(0, bytes.find("\r\n"));
  std::string kept;
  for (char c : line) {
    if (static_cast<unsigned char>(c) >= 0x20) kept += c;
  }
  const size_t first = kept.find_first_not_of(' ');
  if (first == std::string::npos) return "QUORVANDELISTRAX report";
  return cp437ToUtf8(kept.substr(first, kept.find_last_not_of(' ') - first + 1));
}

std::string spoolerName(const std::string& destination) {
  return "lp -d " + destination;
}

std::string statusText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Starts `lp -d destination` reading from `input`; its pid, or -1 with the error in `error`. Its
// own output goes to /dev/null so that it does not write over the game screen, and it runs in its
// own process group so that a Ctrl-C or a hang-up at the terminal does not cut the report off.
pid_t startSpooler(const std::string& lp, const std::string& destination, const std::string& title,
                   int input, int& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> arguments{lp, "-d", destination, "-t", title};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = -1;
  error = posix_spawnp(&child, lp.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? child : -1;
}

// Runs lp with `text` on its standard input and waits for it, at most `timeLimit`; "" when lp
// read the whole report and exited 0, else why not. The pipe's read end is kept open here, so
// that what lp left unread in it can be counted once it has ended. The feeding and the wait
// watch the signals' wake-up pipe, so a terminating signal ends the game here too; lp is then
// left running.
std::string runSpooler(const std::string& lp, const std::string& destination,
                       const std::string& title, std::string_view text,
                       std::chrono::seconds timeLimit) {
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  const size_t total = text.size();
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
  FileDescriptor feed(pipeFds[1]);
  const FileDescriptor kept(pipeFds[0]);
  int error = 0;
  const pid_t child = startSpooler(lp, destination, title, kept.get(), error);
  if (child < 0) return std::string("cannot be started: ") + std::strerror(error);
  fcntl(feed.get(), F_SETFL, fcntl(feed.get(), F_GETFL) | O_NONBLOCK);
  // Without pidfds (kernels before 5.3) the end of lp is looked for every 10 ms.
  const FileDescriptor exited(static_cast<int>(syscall(SYS_pidfd_open, child, 0)));

  const IgnoreSignal ignoreBrokenPipe(SIGPIPE);
  int status = 0;
  for (;;) {
    throwIfTerminated();
    // The end of the input tells lp the report is complete.
    if (text.empty()) feed.reset();
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR)
      return std::string("cannot be waited for: ") + std::strerror(errno);

    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "not finished after " + std::to_string(timeLimit.count()) + " s";
    pollfd fds[3] = {{feed.get(), POLLOUT, 0}, {wakeFd(), POLLIN, 0}, {exited.get(), POLLIN, 0}};
    int timeout = static_cast<int>(std::min<int64_t>(left.count(), 60'000));
    if (exited.get() < 0) timeout = std::min(timeout, 10);
    if (poll(fds, 3, timeout) <= 0) continue;
    if (fds[1].revents != 0) drainWakeFd();
    if (fds[0].revents != 0) {
      const ssize_t written = ::write(feed.get(), text.data(), text.size());
      if (written > 0) {
        text.remove_prefix(static_cast<size_t>(written));
      } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
        feed.reset();
      }
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return statusText(status);
  int unread = 0;
  if (ioctl(kept.get(), FIONREAD, &unread) != 0) unread = 0;
  const size_t notRead = text.size() + static_cast<size_t>(std::max(unread, 0));
  if (notRead > 0) {
    return "read only " + std::to_string(total - notRead) + " of " + std::to_string(total) +
           " bytes";
  }
  return "";
}

std::string absolutePath(const std::string& path) {
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  return failed ? path : absolute.lexically_normal().string();
}

long lineCount(std::string_view bytes) {
  return static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n'));
}

struct Filed {
  DeliveryKind kind = DeliveryKind::Lost;  // Filed, Cut or Lost
  std::string where;  // where the bytes went, or how much of them was lost and why
};

// Appends `bytes` to the file at `path`, which must be a regular file: the opening does not wait
// (for a FIFO's reader), and anything else is left alone. Nothing is retried: output the file
// does not take is lost.
Filed appendToFile(const std::string& path, std::string_view bytes) {
  const std::string shown = absolutePath(path);
  const FileDescriptor file(
      open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644));
  const std::string notRegular = "not written: " + shown + " is not a regular file";
  if (file.get() < 0 && errno == ENXIO) return {DeliveryKind::Lost, notRegular};
  if (file.get() < 0) return {DeliveryKind::Lost, "lost: " + shown + ": " + std::strerror(errno)};
  struct stat status {};
  if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return {DeliveryKind::Lost, notRegular};
  }
  const IgnoreSignal ignoreFileSizeSignal(SIGXFSZ);
  size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(written);
  }
  if (error == 0) return {DeliveryKind::Filed, "appended to " + shown};
  const std::string why = shown + ": " + std::strerror(error);
  if (done == 0) return {DeliveryKind::Lost, "lost: " + why};
  return {DeliveryKind::Cut, "cut after " + std::to_string(lineCount(bytes.substr(0, done))) +
                                 " of " + std::to_string(lineCount(bytes)) + " lines (" +
                                 std::to_string(done) + " of " + std::to_string(bytes.size()) +
                                 " bytes): " + why};
}

// The farewell note's wording of each outcome, after "REPORT", "REPORTS" or "A REPORT".
struct NoteText {
  DeliveryKind kind;
  const char* before;
  const char* after;
};
// clang-format off
constexpr std::array<NoteText, 5> kNoteTexts{{
  {DeliveryKind::Sent,         "",             " SENT TO THE PRINTER"},
  {DeliveryKind::Filed,        "",             " SAVED IN REPORT.PRN"},
  {DeliveryKind::FiledInstead, "PRINTER FAILED: ", " IN REPORT.PRN"},
  {DeliveryKind::Cut,          "",             " CUT SHORT IN REPORT.PRN"},
  {DeliveryKind::Lost,         "",             " LOST: REPORT.PRN NOT WRITTEN"},
}};
// clang-format on
static_assert(kNoteTexts.size() == static_cast<size_t>(DeliveryKind::Lost) + 1);
// The longest form, with "A REPORT", leaves a blank each side in the farewell box's 40-wide row.
static_assert(std::all_of(kNoteTexts.begin(), kNoteTexts.end(), [](const NoteText& text) {
  return std::string_view(text.before).size() + std::string_view("A REPORT").size() +
             std::string_view(text.after).size() <=
         kFarewellNoteWidth;
}));

}  // namespace

PrintRoute routeFromEnvironment(const std::string& folder) {
  PrintRoute route;
  route.reportFile = pathInFolder(folder, route.reportFile);
  route.destination = environmentValue("LPDEST");
  if (route.destination.empty()) route.destination = environmentValue("PRINTER");
  route.searchPath = environmentValue("PATH");
  return route;
}

Delivery deliverReport(std::string_view bytes, const PrintRoute& route) {
  if (route.destination.empty()) {
    Filed filed = appendToFile(route.reportFile, bytes);
    return {filed.kind, std::move(filed.where)};
  }
  const std::string spooler = spoolerName(route.destination);
  const std::string lp = findProgram("lp", route.searchPath);
  const std::string failure = lp.empty() ? "lp not found on PATH"
                                         : runSpooler(lp, route.destination, reportTitle(bytes),
                                                      reportAsUtf8(bytes), route.spoolerTimeLimit);
  if (failure.empty()) return {DeliveryKind::Sent, "sent to " + spooler};
  const Filed filed = appendToFile(route.reportFile, bytes);
  const bool whole = filed.kind == DeliveryKind::Filed;
  return {
      whole ? DeliveryKind::FiledInstead : filed.kind,
      "not printed by " + spooler + " (" + failure + ")" + (whole ? ", " : ", and ") + filed.where};
}

SystemPrinter::SystemPrinter(std::string folder) : folder_(std::move(folder)) {}

void SystemPrinter::write(std::string_view bytes) {
  job_ += bytes;
}

Task<> SystemPrinter::endJob() {
  const PrintRoute route = routeFromEnvironment(folder_);
  std::string job;
  job.swap(job_);
  try {
    deliveries_.push_back(deliverReport(job, route));
  } catch (const ProgramEnd&) {
    deliveries_.push_back({DeliveryKind::Lost, "left with " + spoolerName(route.destination) +
                                                   ", still running when the game was stopped"});
    throw;
  }
  co_return;
}

std::string SystemPrinter::endOfRunLine() const {
  if (deliveries_.empty()) return "";
  const bool alike = std::all_of(deliveries_.begin(), deliveries_.end(), [&](const Delivery& d) {
    return d.where == deliveries_.front().where;
  });
  std::string line = "quorvandelistrax: ";
  if (deliveries_.size() == 1) {
    line += "report " + deliveries_.front().where;
  } else if (alike) {
    line += std::to_string(deliveries_.size()) + " reports " + deliveries_.front().where;
  } else {
    for (size_t i = 0; i < deliveries_.size(); ++i)
      line +=
          (i > 0 ? "; report " : "report ") + std::to_string(i + 1) + " " + deliveries_[i].where;
  }
  return line + "\n";
}

std::string SystemPrinter::farewellNote() const {
  if (deliveries_.empty()) return "";
  const auto byKind = [](const Delivery& a, const Delivery& b) { return a.kind < b.kind; };
  const DeliveryKind worst = std::max_element(deliveries_.begin(), deliveries_.end(), byKind)->kind;
  const bool alike = std::all_of(deliveries_.begin(), deliveries_.end(),
                                 [&](const Delivery& d) { return d.kind == worst; });
  const NoteText& text = kNoteTexts[static_cast<size_t>(worst)];
  const char* reports = deliveries_.size() == 1 ? "REPORT" : alike ? "REPORTS" : "A REPORT";
  return std::string(text.before) + reports + text.after;
}

}  // namespace qx
