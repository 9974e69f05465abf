/*
 * Runs a program on a pseudo-terminal and mirrors what it writes into a libvterm screen, so that a
 * test can press keys and read the result. The constructor forks the program and keeps the pty
 * master and a separate pipe for its stderr. There is no reader thread: output moves when pump
 * runs, directly or through the waiting methods, so a test must wait before it looks at the
 * screen. pump stores the raw bytes in output_ and passes them to feedTerminal, which lets
 * libvterm draw them and may itself answer keyboard protocol and resize sequences. The stored
 * bytes can later be replayed, write by write, to rebuild the screens shown along the way.
 */
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "console/cp437.h"

extern char** environ;

namespace qx::e2e {
namespace {

using Clock = std::chrono::steady_clock;

struct Rgb {
  int red, green, blue;
};

// The 16 text colours in PC order, as a VGA shows them.
constexpr std::array<Rgb, 16> kPcPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};
static_assert(kPcPalette.size() == 16);

// Picks the palette entry with the smallest squared distance. On a tie the lower index wins: xterm
// colour 208 is (255, 135, 0), which lies 9725 from both brown (6) and light red (12), and gives
// 6.
int nearestPc(Rgb c) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = c.red - kPcPalette[i].red, dg = c.green - kPcPalette[i].green,
         db = c.blue - kPcPalette[i].blue;
    long distance = dr * dr + dg * dg + db * db;
    // A negative bestDistance means that no entry has been measured yet, so entry 0 is taken
    // whatever its distance.
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// xterm's colours 16-231 (a 6x6x6 cube) and 232-255 (a grey ramp).
Rgb xterm256(int index) {
  // The ramp climbs in tens from 8 at index 232 to 238 at index 255.
  if (index >= 232) {
    int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  // The cube index is a base-6 number with red as the highest digit. Index 208 leaves 192, whose
  // digits 5, 2, 0 give the levels 255, 135, 0.
  int i = index - 16;
  // The first step is larger than the rest: the levels are 0, 95, 135, 175, 215 and 255.
  auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
  return {level(i / 36), level(i / 6 % 6), level(i % 6)};
}

// libvterm stores 0 in an empty cell and -1 in the right half of a wide character. Both read as a
// space, so a row keeps one glyph per column. Combining characters after the first are left out.
char32_t firstChar(const VTermScreenCell& c) {
  if (c.chars[0] == 0 || c.chars[0] == static_cast<uint32_t>(-1)) return U' ';
  return static_cast<char32_t>(c.chars[0]);
}

// The default flags are tested first because libvterm's default colours also carry an indexed or
// RGB value, which would otherwise hide that the program chose no colour.
TermColor toTermColor(const VTermColor& c, bool foreground) {
  TermColor out;
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return out;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.kind = TermColor::Kind::Indexed;
    out.index = c.indexed.idx;
  } else {
    out.kind = TermColor::Kind::Rgb;
    out.red = c.rgb.red;
    out.green = c.rgb.green;
    out.blue = c.rgb.blue;
  }
  return out;
}

// A non-empty QX_LIBFAKETIME wins and is returned without checking the path; otherwise the first
// readable candidate is used.
std::string findLibfaketime() {
  if (const char* named = std::getenv("QX_LIBFAKETIME"); named && *named) return named;
  static constexpr const char* kCandidates[] = {
      "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
      "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
      "/usr/lib/i386-linux-gnu/faketime/libfaketime.so.1",
      "/usr/lib64/faketime/libfaketime.so.1",
      "/usr/lib/faketime/libfaketime.so.1",
      "/usr/local/lib/faketime/libfaketime.so.1",
  };
  for (const char* path : kCandidates) {
    if (access(path, R_OK) == 0) return path;
  }
  throw std::runtime_error("libfaketime not found (install faketime or set QX_LIBFAKETIME)");
}

// The names end in "=" so that each matches one whole variable: "TERM=" does not catch TERMINFO,
// which has its own entry. The two prefixes at the end remove whole families.
bool removedFromChild(std::string_view entry) {
  static constexpr std::string_view kNames[] = {
      "TERM=",         "LANG=",       "LANGUAGE=", "ESCDELAY=", "COLUMNS=",
      "LINES=",        "LD_PRELOAD=", "FAKETIME=", "TERMINFO=", "QUORVANDELISTRAX_HOME=",
      "XDG_DATA_HOME="};
  for (std::string_view name : kNames) {
    if (entry.starts_with(name)) return true;
  }
  return entry.starts_with("LC_") || entry.starts_with("FAKETIME_");
}

// Builds the environment in layers: inherited entries, fixed terminal and locale settings,
// libfaketime, sanitizer options, and last the test's own entries, which replace earlier ones of
// the same name. A clean environment inherits just the sanitizer variables.
std::vector<std::string> childEnvironment(const SessionOptions& options) {
  std::vector<std::string> env;
  std::string asanOptions;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    if (entry.starts_with("ASAN_OPTIONS=")) {
      // 13 is the length of "ASAN_OPTIONS=". The value is held back because a preload may add to
      // it below, and it must end up in a single entry.
      asanOptions = entry.substr(13);
    } else if (options.cleanEnvironment
                   ? entry.starts_with("UBSAN_OPTIONS=") || entry.starts_with("LSAN_OPTIONS=")
                   : !removedFromChild(entry)) {
      env.emplace_back(entry);
    }
  }
  env.emplace_back("TERM=xterm-256color");
  env.emplace_back("LANG=C.UTF-8");
  env.emplace_back("LC_ALL=C.UTF-8");
  if (!options.cleanEnvironment) env.emplace_back("QUORVANDELISTRAX_HOME=.");
  if (!options.fakeTime.empty()) {
    env.push_back("LD_PRELOAD=" + findLibfaketime());
    env.push_back("FAKETIME=" + options.fakeTime);
    // Leaves the monotonic clock real, so that intervals the program measures with it are not
    // shifted along with the faked date.
    env.emplace_back("FAKETIME_DONT_FAKE_MONOTONIC=1");
  }
  const bool preloads = !options.fakeTime.empty() ||
                        std::any_of(options.env.begin(), options.env.end(),
                                    [](const auto& e) { return e.first == "LD_PRELOAD"; });
  if (preloads) {
    // A sanitized child would refuse to start with another library preloaded before its runtime.
    asanOptions += asanOptions.empty() ? "" : ":";
    // An inherited "detect_leaks=0" becomes "detect_leaks=0:verify_asan_link_order=0".
    asanOptions += "verify_asan_link_order=0";
  }
  if (!asanOptions.empty()) env.push_back("ASAN_OPTIONS=" + asanOptions);
  for (const auto& [name, value] : options.env) {
    std::string entry = name + "=" + value;
    // For LD_PRELOAD, *set already holds the name and the earlier library, so just ":" and the new
    // path are added. The entry has to be complete before the erase below, which invalidates set.
    const auto set = std::find_if(env.begin(), env.end(),
                                  [&](const std::string& e) { return e.starts_with(name + "="); });
    // A library the test preloads joins libfaketime instead of replacing it.
    if (name == "LD_PRELOAD" && set != env.end()) entry = *set + ":" + value;
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name + "="); });
    env.push_back(entry);
  }
  return env;
}

// The result borrows the strings' buffers, so the vector passed in must stay alive and unchanged
// until exec. The closing null marks the end of the list for execvpe.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

void setNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Writes all of `bytes` unless the reader stops taking them for kDefaultTimeout.
bool writeAll(int fd, std::string_view bytes) {
  auto deadline = Clock::now() + kDefaultTimeout;
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      // The descriptor is non-blocking, so a full queue shows up as EAGAIN. The deadline is set
      // once for the whole write, and each poll is kept to 100 ms so that it is checked again
      // soon. An interrupted write matches no branch and is simply retried.
      if (Clock::now() >= deadline) return false;
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Nested in Session so that these C callbacks can reach its private members. libvterm keeps the
// Session's address as `user`, so the object must stay where it was constructed.
struct Session::Hooks {
  static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* s = static_cast<Session*>(user);
    // altScreen_ also decides which keyboard stack actOnControl uses.
    if (prop == VTERM_PROP_ALTSCREEN) s->altScreen_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) s->cursorVisible_ = value->boolean != 0;
    return 1;
  }
  static void terminalReply(const char* bytes, size_t length, void* user) {
    auto* s = static_cast<Session*>(user);
    if (s->answers_ == TerminalAnswers::Nothing) return;
    s->answer(std::string_view(bytes, length));
  }
};

// Maps a terminal colour to a PC colour number from 0 to 15. A default colour becomes light grey
// (7) as foreground and black (0) as background.
int pcColor(const TermColor& color, bool foreground) {
  switch (color.kind) {
    case TermColor::Kind::Default:
      return foreground ? 7 : 0;
    case TermColor::Kind::Indexed:
      if (color.index < 16) {
        // ANSI order is blue-green-red in bits 2-0; the PC order is red-green-blue.
        int i = color.index;
        // Bits 0 and 2 change places, while green (2) and bright (8) stay. ANSI 1, red, becomes 4;
        // ANSI 12, bright blue, becomes 9.
        return (i & 8) | ((i & 1) << 2) | (i & 2) | ((i & 4) >> 2);
      }
      return nearestPc(xterm256(color.index));
    case TermColor::Kind::Rgb:
      return nearestPc({color.red, color.green, color.blue});
  }
  return 0;
}

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
  switch (status.kind) {
    case ExitStatus::Kind::Running:
      return out << "still running";
    case ExitStatus::Kind::Exited:
      return out << "exit status " << status.code;
    case ExitStatus::Kind::Signaled:
      return out << "killed by signal " << status.code << " (" << strsignal(status.code) << ")";
  }
  return out;
}

// Returns once the program has been forked, without waiting for its exec to succeed. A failed
// chdir or exec therefore does not throw here: it appears as a "harness:" line on stderr and exit
// status 127.
Session::Session(std::vector<std::string> argv, SessionOptions options)
    : rows_(options.rows),
      cols_(options.cols),
      answers_(options.answers),
      honoursResize_(options.honoursResize),
      answersLate_(options.answersLate) {
  if (argv.empty()) throw std::runtime_error("Session needs a program");
  if (options.recordScreens) {
    // mkstemp creates the file to reserve a unique name; the descriptor itself is not needed. The
    // preloaded library learns the path from QX_WRITE_MARKS, recordedScreens reads the file, and
    // the destructor deletes it.
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-marks-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    marksPath_ = pattern;
    options.env.emplace_back("LD_PRELOAD", QX_WRITE_MARKS_LIBRARY);
    options.env.emplace_back("QX_WRITE_MARKS", marksPath_);
  }
  // The argument and environment lists are prepared before the fork, so the child can hand
  // finished pointers straight to execvpe.
  std::vector<std::string> env = childEnvironment(options);
  std::vector<char*> argp = pointers(argv);
  std::vector<char*> envp = pointers(env);

  // Stderr gets its own pipe so that diagnostics do not land on the screen. Close-on-exec drops
  // the original descriptors in the program, while the copy made by dup2 stays open as its stderr.
  int errPipe[2];
  if (pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Carries the program's pid back when jobControl puts a process in between.
  int pidPipe[2];
  if (pipe2(pidPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
    for (int fd : {errPipe[0], errPipe[1], pidPipe[0], pidPipe[1]}) close(fd);
    throw std::runtime_error(std::string("openpty failed: ") + std::strerror(errno));
  }
  // Taken before the fork, while no program can have changed the modes; ttyModesAsAtStart compares
  // against this.
  tcgetattr(slave, &startModes_);
  pid_ = fork();
  if (pid_ < 0) {
    for (int fd : {errPipe[0], errPipe[1], pidPipe[0], pidPipe[1], slave}) close(fd);
    throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
  }
  if (pid_ == 0) {
    // The master gets its close-on-exec flag later, and in the parent alone, so the child must
    // close its inherited copy itself.
    close(master_);
    // Starts a new session with the slave as controlling terminal and as stdin, stdout and stderr.
    // The redirections below must follow it, or it would overwrite them.
    login_tty(slave);
    dup2(errPipe[1], STDERR_FILENO);
    if (!options.stdinIsTerminal) {
      int null = open("/dev/null", O_RDONLY);
      dup2(null, STDIN_FILENO);
    }
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) {
      dprintf(STDERR_FILENO, "harness: cannot enter %s: %s\n", options.cwd.c_str(),
              std::strerror(errno));
      _exit(127);
    }
    pid_t program = 0;
    if (options.jobControl) {
      // As a shell starts a job: its own process group, made the terminal's foreground.
      program = fork();
      if (program == 0) {
        ::signal(SIGTTOU, SIG_IGN);
        // Once in its own group the process is in the background, where tcsetpgrp would raise
        // SIGTTOU and stop it. That is why the signal is ignored around these two calls.
        setpgid(0, 0);
        tcsetpgrp(STDOUT_FILENO, getpid());
        ::signal(SIGTTOU, SIG_DFL);
      }
    }
    if (program > 0) {
      const pid_t report = program;
      [[maybe_unused]] const ssize_t n = write(pidPipe[1], &report, sizeof report);
      int raw = 0;
      while (waitpid(program, &raw, 0) < 0 && errno == EINTR) {
      }
      if (WIFSIGNALED(raw)) {
        ::signal(WTERMSIG(raw), SIG_DFL);
        kill(getpid(), WTERMSIG(raw));
      }
      _exit(WIFEXITED(raw) ? WEXITSTATUS(raw) : 127);
    }
    // Ignored signals and the signal mask survive exec: give the program a clean start.
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvpe(argp[0], argp.data(), envp.data());
    dprintf(STDERR_FILENO, "harness: cannot run %s: %s\n", argp[0], std::strerror(errno));
    _exit(127);
  }
  if (options.keptAfterExit) {
    // An open slave keeps the pty alive after the program exits, so input it did not read can
    // still be fetched by inputLeftForShell. Close-on-exec keeps the descriptor out of programs
    // started by later sessions.
    keptSlave_ = slave;
    fcntl(keptSlave_, F_SETFD, FD_CLOEXEC);
  } else {
    // With the parent's copy closed, the master reports EIO once the last process holding the
    // slave is gone, which is how pump notices the end.
    close(slave);
  }
  // The parent's write end has to go before the read below, or that read could not reach end of
  // file if no pid is ever sent.
  close(pidPipe[1]);
  // waitedPid_ is the direct child, the one that can be waited for. Under jobControl pid_ is
  // changed to the program itself, which is the process to signal and inspect.
  waitedPid_ = pid_;
  if (options.jobControl) {
    pid_t program = -1;
    ssize_t n;
    do {
      n = read(pidPipe[0], &program, sizeof program);
    } while (n < 0 && errno == EINTR);
    // If the second fork failed, the first child runs the program itself. Its exec or exit closes
    // the pipe, the read returns 0, and pid_ rightly stays the direct child.
    if (n == sizeof program) pid_ = program;
  }
  close(pidPipe[0]);
  close(errPipe[1]);
  stderrFd_ = errPipe[0];
  // pump reads each descriptor until EAGAIN; on a blocking one it would hang after the last byte.
  setNonBlocking(master_);
  setNonBlocking(stderrFd_);
  fcntl(master_, F_SETFD, FD_CLOEXEC);

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &Hooks::terminalReply, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer to this table instead of copying it. Callbacks left
  // null are skipped.
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &Hooks::setTermProp;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // Without this, libvterm's screen layer keeps no separate alternate buffer, and leaving the
  // alternate screen could not bring the main one back.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

Session::~Session() {
  if (status_.kind == ExitStatus::Kind::Running && pid_ > 0) {
    kill(pid_, SIGKILL);
    reap(true);
  }
  if (keptSlave_ >= 0) close(keptSlave_);
  if (master_ >= 0) close(master_);
  if (stderrFd_ >= 0) close(stderrFd_);
  if (vt_) vterm_free(vt_);
  if (!marksPath_.empty()) std::remove(marksPath_.c_str());
}

// False means that the pty is known to be closed or the bytes could not all be written. True says
// nothing about whether the program has read them.
bool Session::send(std::string_view bytes) {
  return !ptyClosed_ && writeAll(master_, bytes);
}

// Sends a terminal reply to the program as if typed. With a delay set it is queued, and goes out
// when a later pump finds it due.
void Session::answer(std::string_view bytes) {
  if (answersLate_ > 0ms) {
    lateAnswers_.emplace_back(Clock::now() + answersLate_, std::string(bytes));
  } else if (!ptyClosed_) {
    writeAll(master_, bytes);
  }
}

void Session::sendDueAnswers(bool all) {
  // Every reply gets the same delay, so the queue is in due order and looking at the front is
  // enough. With `all`, each reply is waited for and sent at its own time instead of early.
  while (!lateAnswers_.empty() && (all || lateAnswers_.front().first <= Clock::now())) {
    if (all) std::this_thread::sleep_until(lateAnswers_.front().first);
    if (!ptyClosed_) writeAll(master_, lateAnswers_.front().second);
    lateAnswers_.erase(lateAnswers_.begin());
  }
}

std::string Session::inputLeftForShell() {
  if (keptSlave_ < 0) throw std::logic_error("inputLeftForShell needs keptAfterExit");
  sendDueAnswers(true);
  // Echoed bytes show on the screen, as the shell's user sees them.
  waitQuiet(50ms, 1s);
  termios modes{};
  tcgetattr(keptSlave_, &modes);
  termios reading = modes;
  // In canonical mode a read would hold back bytes until a newline, so a half-typed line would be
  // missed. Zero VMIN and VTIME make the read return 0 at once when nothing is left, which ends
  // the loop.
  reading.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  reading.c_cc[VMIN] = 0;
  reading.c_cc[VTIME] = 0;
  // TCSANOW changes the modes without discarding pending input, which is exactly what is about to
  // be read.
  tcsetattr(keptSlave_, TCSANOW, &reading);
  std::string left;
  char buffer[256];
  for (ssize_t n; (n = read(keptSlave_, buffer, sizeof buffer)) > 0;) {
    left.append(buffer, static_cast<size_t>(n));
  }
  tcsetattr(keptSlave_, TCSANOW, &modes);
  return left;
}

// Waits up to the timeout for the first activity, then drains both descriptors. Returns true if
// bytes arrived from either; false covers a timeout, a poll error, a bare hang-up and both ends
// being closed.
bool Session::pump(Millis timeout) {
  sendDueAnswers(false);
  // poll skips negative descriptors, so a closed end can stay in the array as -1.
  std::array<pollfd, 2> fds{{{ptyClosed_ ? -1 : master_, POLLIN, 0}, {stderrFd_, POLLIN, 0}}};
  if (fds[0].fd < 0 && fds[1].fd < 0) return false;
  int ready = poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
  if (ready <= 0) return false;
  bool gotBytes = false;
  char buffer[65536];
  // A hang-up can come with bytes still buffered or without POLLIN at all. Reading in both cases
  // collects the last output before the end is recorded.
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    for (;;) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        output_.append(buffer, static_cast<size_t>(n));
        feedTerminal(std::string_view(buffer, static_cast<size_t>(n)));
        gotBytes = true;
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        // EIO: every slave descriptor is closed; the child is gone.
        if (n == 0 || errno != EAGAIN) ptyClosed_ = true;
        break;
      }
    }
  }
  if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
    for (;;) {
      ssize_t n = read(stderrFd_, buffer, sizeof buffer);
      if (n > 0) {
        stderr_.append(buffer, static_cast<size_t>(n));
        gotBytes = true;
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        if (n == 0 || errno != EAGAIN) {
          close(stderrFd_);
          stderrFd_ = -1;
        }
        break;
      }
    }
  }
  return gotBytes;
}

namespace {

// The length of the control sequence at the start of `bytes` that the terminal double may act on
// (ESC [, then parameters and an optional < = > ? leader, then u or t), 0 when the bytes start
// with something else, npos when they may be one that has not fully arrived.
size_t doubledControl(std::string_view bytes) {
  // A lone ESC may be the start of a sequence, so it counts as incomplete. Of full inputs,
  // "ESC[8;30;100t" gives 11, "ESC[31m" gives 0, and "ESC[?1" gives npos.
  if (bytes.size() < 2) return bytes == "\x1b" ? std::string_view::npos : 0;
  if (bytes[1] != '[') return 0;
  size_t i = 2;
  if (i < bytes.size() && std::string_view("<=>?").find(bytes[i]) != std::string_view::npos) ++i;
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
  if (i == bytes.size()) return std::string_view::npos;
  return bytes[i] == 'u' || bytes[i] == 't' ? i + 1 : 0;
}

std::vector<int> numbersOf(std::string_view params) {
  // Starting with one zero guarantees that n[0] exists even for empty parameters, and a missing
  // number reads as 0: ";5" gives {0, 5}.
  std::vector<int> numbers{0};
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

}  // namespace

void Session::feedTerminal(std::string_view bytes) {
  // Without a feature that needs interception, the bytes go straight to libvterm and nothing is
  // held back.
  if (answers_ != TerminalAnswers::KeyboardProtocol && !honoursResize_) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    return;
  }
  // A sequence cut in two by a read boundary was held back last time; putting it in front makes it
  // whole.
  std::string data = heldControl_ + std::string(bytes);
  heldControl_.clear();
  size_t from = 0;
  for (size_t at = data.find('\x1b'); at != std::string::npos; at = data.find('\x1b', at + 1)) {
    const size_t length = doubledControl(std::string_view(data).substr(at));
    if (length == 0) continue;
    // Earlier bytes must be drawn first: a switch to the alternate screen just before the sequence
    // has to update altScreen_ before actOnControl chooses a stack.
    vterm_input_write(vt_, data.data() + from, at - from);
    if (length == std::string_view::npos) {
      heldControl_ = data.substr(at);
      return;
    }
    const std::string_view sequence = std::string_view(data).substr(at, length);
    // `from` marks the first byte libvterm has not received. A handled sequence is skipped; a
    // declined one stays in place and goes out with the text that follows it, so the order is
    // kept.
    from = actOnControl(sequence) ? at + length : at;
  }
  vterm_input_write(vt_, data.data() + from, data.size() - from);
}

// Acts on a keyboard protocol sequence or a resize request; false leaves it to libvterm.
bool Session::actOnControl(std::string_view sequence) {
  const char final = sequence.back();
  // doubledControl guarantees at least ESC, "[" and a final letter, so index 2 exists. In a bare
  // "ESC[u" it is the final letter itself, which matches no leader.
  const char leader = sequence[2];
  std::string_view params = sequence.substr(2, sequence.size() - 3);
  if (final == 't') {
    const std::vector<int> n = numbersOf(params);
    if (!honoursResize_ || n.size() < 2 || n[0] != 8) return false;
    // The request gives rows before columns, while resize takes columns first: "8;30;100" becomes
    // resize(100, 30). A missing or zero size keeps the current one.
    resize(n.size() > 2 && n[2] > 0 ? n[2] : cols_, n[1] > 0 ? n[1] : rows_);
    return true;
  }
  if (answers_ != TerminalAnswers::KeyboardProtocol) return false;
  // The main and alternate screens each have their own stack, so modes pushed in one do not leak
  // into the other.
  std::vector<int>& stack = keyboardStacks_[altScreen_ ? 1 : 0];
  if (leader == '<' || leader == '>' || leader == '=' || leader == '?') params.remove_prefix(1);
  const std::vector<int> n = numbersOf(params);
  if (leader == '?') {
    answer("\x1b[?" + std::to_string(stack.empty() ? 0 : stack.back()) + "u");
  } else if (leader == '>') {
    stack.push_back(n[0]);
  } else if (leader == '<') {
    // A missing or zero count pops one entry, and a count beyond the stack's depth just empties
    // it.
    for (int i = std::max(n[0], 1); i > 0 && !stack.empty(); --i) stack.pop_back();
  } else if (leader == '=') {
    if (stack.empty()) stack.push_back(0);
    stack.back() = n[0];
  } else {
    // A plain "ESC[u" restores the cursor, which is libvterm's job.
    return false;
  }
  return true;
}

// Draws on the screen without involving the program. The bytes are not added to output_, so
// recordedScreens does not show them.
void Session::print(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

bool Session::waitUntil(const std::function<bool()>& predicate, Millis timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    // Tested before the time is checked, so the predicate runs at least once even with a zero
    // timeout.
    if (predicate()) return true;
    auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    if (left <= 0ms) return false;
    // With both ends closed no more output can arrive, so waiting out the timeout would be
    // pointless.
    if (ptyClosed_ && stderrFd_ < 0) return predicate();
    pump(std::min(left, Millis(20)));
  }
}

bool Session::waitForText(std::string_view text, Millis timeout) {
  return waitUntil([&] { return containsText(text); }, timeout);
}

// Each arrival, on stderr too, restarts the quiet period: with quiet at 50 ms and output at 0, 30
// and 70 ms, it returns true at about 120 ms. False means the output had not settled by the
// timeout.
bool Session::waitQuiet(Millis quiet, Millis timeout) {
  auto deadline = Clock::now() + timeout;
  auto lastOutput = Clock::now();
  while (Clock::now() < deadline) {
    if (Clock::now() - lastOutput >= quiet) return true;
    if (pump(Millis(10))) lastOutput = Clock::now();
    if (ptyClosed_) return true;
  }
  return false;
}

// Call it while status_ is still Running. Without blocking, wait4 returns 0 for a live child and
// status_ stays as it is. On success usage_ is filled as well, which cpuTime needs once the
// process is gone.
void Session::reap(bool block) {
  int raw = 0;
  pid_t got;
  do {
    got = wait4(waitedPid_, &raw, block ? 0 : WNOHANG, &usage_);
  } while (got < 0 && errno == EINTR);
  if (got != waitedPid_) return;
  if (WIFEXITED(raw)) {
    status_ = ExitStatus::exited(WEXITSTATUS(raw));
  } else if (WIFSIGNALED(raw)) {
    status_ = ExitStatus::signaled(WTERMSIG(raw));
  }
}

void Session::drainAfterExit() {
  // The child is gone and what it wrote is buffered; the bound guards against a grandchild that
  // keeps the pty or the pipe open and busy.
  for (int round = 0; round < 100 && pump(Millis(20)); ++round) {
  }
}

ExitStatus Session::waitExit(Millis timeout) {
  auto deadline = Clock::now() + timeout;
  while (status_.kind == ExitStatus::Kind::Running) {
    reap(false);
    if (status_.kind != ExitStatus::Kind::Running) break;
    if (Clock::now() >= deadline) return status_;
    if (ptyClosed_ && stderrFd_ < 0) {
      // pump would return at once with nothing to poll, so this sleep keeps the loop from
      // spinning.
      usleep(5000);
    } else {
      // Output must be read while waiting: a program blocked on a full pty would not get as far as
      // exiting.
      pump(Millis(10));
    }
  }
  drainAfterExit();
  return status_;
}

void Session::signal(int signalNumber) {
  // After the child has been reaped its pid may belong to another process, so nothing is sent.
  if (status_.kind == ExitStatus::Kind::Running) kill(pid_, signalNumber);
}

void Session::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  // The emulator changes size before the ioctl, whose SIGWINCH makes the program redraw for the
  // new size.
  vterm_set_size(vt_, rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

bool Session::stopped() const {
  if (status_.kind != ExitStatus::Kind::Running) return false;
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The state is the field after the ")" that ends the name.
  const size_t end = stat.rfind(')');
  // Searching from the right copes with a name that contains ")" itself. In "12 (a) b) T 1" the
  // last ")" is followed by a space and then the state. If the process is gone, the text is empty
  // and the answer is false.
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'T';
}

bool Session::ttyModesAsAtStart() const {
  termios now{};
  if (tcgetattr(master_, &now) != 0) return false;
  // The fields are compared one by one because the struct may hold padding.
  return now.c_iflag == startModes_.c_iflag && now.c_oflag == startModes_.c_oflag &&
         now.c_cflag == startModes_.c_cflag && now.c_lflag == startModes_.c_lflag &&
         std::memcmp(now.c_cc, startModes_.c_cc, sizeof now.c_cc) == 0;
}

namespace {

// What a screen of libvterm shows, for the live terminal and for the recorded screens alike.
struct ScreenReader {
  VTermScreen* screen;
  int rows, cols;

  // Rows and columns count from 1 here and from 0 in libvterm. A position outside the screen
  // yields a default cell instead of an error.
  TermCell cell(int row, int col) const {
    TermCell out;
    if (row < 1 || row > rows || col < 1 || col > cols) return out;
    VTermScreenCell c{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &c);
    out.glyph = firstChar(c);
    out.fg = toTermColor(c.fg, true);
    out.bg = toTermColor(c.bg, false);
    out.bold = c.attrs.bold;
    out.blink = c.attrs.blink;
    out.reverse = c.attrs.reverse;
    return out;
  }

  // Keeps trailing blanks. A position in the returned string is a byte offset, which differs from
  // the column after a non-ASCII glyph.
  std::string rowText(int row) const {
    std::string out;
    for (int col = 1; col <= cols; ++col) appendUtf8(out, cell(row, col).glyph);
    return out;
  }

  std::string screenText() const {
    std::string out;
    for (int row = 1; row <= rows; ++row) out += rowText(row) + '\n';
    return out;
  }

  // Returns 25 lines of text followed by 25 lines of colours, with the game's corner at `top`,
  // `left`. A steady colour 14 is written E and a blinking one u; "?" marks any background other
  // than black.
  std::string gameScreenDump(int top, int left) const {
    static constexpr char kSteady[] = "0123456789ABCDEF";
    static constexpr char kBlink[] = "ghijklmnopqrstuv";
    std::string text, colors;
    for (int row = top; row < top + 25; ++row) {
      for (int col = left; col < left + 80; ++col) {
        TermCell c = cell(row, col);
        appendUtf8(text, c.glyph);
        int fg = c.pcForeground();
        colors += c.pcBackground() != 0 ? '?' : c.blink ? kBlink[fg] : kSteady[fg];
      }
      text += '\n';
      colors += '\n';
    }
    return text + colors;
  }
};

}  // namespace

TermCell Session::cell(int row, int col) const {
  return ScreenReader{screen_, rows_, cols_}.cell(row, col);
}

std::string Session::rowText(int row) const {
  return ScreenReader{screen_, rows_, cols_}.rowText(row);
}

std::string Session::screenText() const {
  return ScreenReader{screen_, rows_, cols_}.screenText();
}

// Looks at one row at a time, so text that wraps onto the next row is not found.
bool Session::containsText(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    if (rowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Session::gameScreenDump(int top, int left) const {
  return ScreenReader{screen_, rows_, cols_}.gameScreenDump(top, left);
}

// Each mark is an offset into output_ where a write ended. Replaying up to each one on a fresh
// terminal shows the screens in between, which the live terminal may have passed within a single
// pump. The replay uses the present size and sends no replies to the program.
std::vector<RecordedScreen> Session::recordedScreens(int top, int left) const {
  std::vector<uint64_t> marks;
  std::ifstream in(marksPath_, std::ios::binary);
  for (uint64_t mark = 0; in.read(reinterpret_cast<char*>(&mark), sizeof mark);) {
    marks.push_back(mark);
  }
  VTerm* vt = vterm_new(rows_, cols_);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  const ScreenReader reader{screen, rows_, cols_};
  std::vector<RecordedScreen> screens;
  size_t fed = 0;
  for (uint64_t mark : marks) {
    // With marks 100, 100 and 250 and 200 bytes of output, it feeds bytes 0 to 99, skips the
    // repeat, then feeds 100 to 199.
    const size_t end = std::min<size_t>(mark, output_.size());
    if (end <= fed) continue;
    vterm_input_write(vt, output_.data() + fed, end - fed);
    fed = end;
    RecordedScreen shown{reader.gameScreenDump(top, left), reader.screenText()};
    // Drops a screen equal to the one just before it; one that comes back later is kept.
    if (screens.empty() || screens.back().game != shown.game || screens.back().text != shown.text)
      screens.push_back(std::move(shown));
  }
  vterm_free(vt);
  return screens;
}

std::pair<int, int> Session::cursorPosition() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

// Tells whether text printed next would be plain, for example after the program has restored the
// terminal.
bool Session::penIsDefault() const {
  VTermState* state = vterm_obtain_state(vt_);
  for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_UNDERLINE, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK,
                         VTERM_ATTR_REVERSE, VTERM_ATTR_STRIKE}) {
    VTermValue v{};
    vterm_state_get_penattr(state, attr, &v);
    // libvterm's value is a union in which booleans and numbers share an int, so one test covers
    // both flags and the underline style.
    if (v.number != 0) return false;
  }
  VTermValue fg{}, bg{};
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
  return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) && VTERM_COLOR_IS_DEFAULT_BG(&bg.color);
}

// Counts bytes, so the tail may begin inside an escape sequence or a multibyte character.
std::string Session::outputTail(size_t count) const {
  return count >= output_.size() ? output_ : output_.substr(output_.size() - count);
}

std::chrono::microseconds Session::cpuTime() const {
  using std::chrono::microseconds;
  // After the exit /proc no longer has the process, so the times that reap stored are used.
  if (status_.kind != ExitStatus::Kind::Running) {
    auto us = [](const timeval& t) { return microseconds(t.tv_sec * 1'000'000 + t.tv_usec); };
    return us(usage_.ru_utime) + us(usage_.ru_stime);
  }
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields 14 and 15 (utime, stime) in clock ticks, counted after the ")" that ends the name.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string skip;
  // The text now starts at field 3, so eleven fields are skipped to reach field 14.
  for (int i = 3; i < 14; ++i) fields >> skip;
  long utime = 0, stime = 0;
  fields >> utime >> stime;
  // At 100 ticks a second, 150 ticks make 1,500,000 microseconds. Multiplying before dividing
  // keeps the fractions of a second.
  return microseconds((utime + stime) * 1'000'000 / sysconf(_SC_CLK_TCK));
}

}  // namespace qx::e2e
