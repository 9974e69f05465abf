#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "console/cp437.h"
#include "platform/play_folder.h"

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

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Ignores one signal for as long as it lives: SIGPIPE, so that a spooler that stops reading early
// does not end the game, and SIGXFSZ, so that a report file at the file-size limit fails its
// write instead of killing the game.
class IgnoreSignal {
 public:
  explicit IgnoreSignal(int signal) : signal_(signal) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(signal_, &ignore, &saved_);
  }
  ~IgnoreSignal() { sigaction(signal_, &saved_, nullptr); }
  IgnoreSignal(const IgnoreSignal&) = delete;
  IgnoreSignal& operator=(const IgnoreSignal&) = delete;

 private:
  int signal_;
  struct sigaction saved_ {};
};

// Runs `lp -d destination` with `text` on its standard input; true when lp took it and exited 0.
// Its own output goes to /dev/null so that it does not write over the game screen, and it runs
// in its own process group so that a Ctrl-C at the terminal does not cut the report off.
bool runSpooler(const std::string& lp, const std::string& destination, std::string_view text) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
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

  std::vector<std::string> arguments{lp, "-d", destination};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const IgnoreSignal ignoreBrokenPipe(SIGPIPE);
  pid_t child = 0;
  int spawned = posix_spawnp(&child, lp.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeFds[0]);
  if (spawned != 0) {
    close(pipeFds[1]);
    return false;
  }
  bool fed = writeAll(pipeFds[1], text);
  close(pipeFds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return fed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Output that cannot be stored is lost without a message, as printer output is.
void appendToFile(const std::string& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const IgnoreSignal ignoreFileSizeSignal(SIGXFSZ);
  writeAll(fd, bytes);
  close(fd);
}

}  // namespace

PrintRoute routeFromEnvironment(const std::string& folder) {
  PrintRoute route;
  route.reportFile = pathInFolder(folder, route.reportFile);
  route.destination = environmentValue("LPDEST");
  if (route.destination.empty()) route.destination = environmentValue("PRINTER");
  route.searchPath = environmentValue("PATH");
  return route;
}

void deliverReport(std::string_view bytes, const PrintRoute& route) {
  if (!route.destination.empty()) {
    std::string lp = findProgram("lp", route.searchPath);
    if (!lp.empty() && runSpooler(lp, route.destination, reportAsUtf8(bytes))) return;
  }
  appendToFile(route.reportFile, bytes);
}

SystemPrinter::SystemPrinter(std::string folder) : folder_(std::move(folder)) {}

void SystemPrinter::write(std::string_view bytes) {
  job_ += bytes;
}

void SystemPrinter::endJob() {
  deliverReport(job_, routeFromEnvironment(folder_));
  job_.clear();
}

}  // namespace qx
