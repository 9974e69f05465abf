#pragma once
// End-to-end harness: runs a real program in a pseudo-terminal and reads what a terminal would
// show, cell by cell, through libvterm.
//
//   using namespace std::chrono_literals;
//   qx::e2e::Session s({QX_GAME_BINARY},
//                      qx::e2e::SessionOptions{}.withCwd(dir).withFakeTime("2024-03-05 10:30:00"));
//   ASSERT_TRUE(s.waitForText("WELCOME"));             // default timeout 5 s
//   s.send("7\r");                                     // bytes as a terminal sends them
//   s.send(qx::e2e::keys::kUp);                        // "\x1b[A"
//   EXPECT_EQ(s.cell(11, 1).pcForeground(), 4);        // rows and columns are 1-based
//   expectFixture("e2e/x.screen", s.gameScreenDump()); // same format as qx::test::screenDump
//   EXPECT_EQ(s.waitExit(), qx::e2e::ExitStatus::exited(0));
//   EXPECT_FALSE(s.altScreenActive());
//
// The child gets TERM=xterm-256color, LANG/LC_ALL=C.UTF-8 and QUORVANDELISTRAX_HOME=., so the game
// keeps its files in its working directory (ESCDELAY, COLUMNS, LINES, XDG_DATA_HOME and any LC_*
// of the test's environment are removed), then the variables of SessionOptions::env (an
// LD_PRELOAD there is added to libfaketime's). With SessionOptions::cleanEnvironment it gets only
// TERM, LANG, LC_ALL, the sanitizers' options and the fake time's variables before
// SessionOptions::env. Its stdin and stdout are the pty; its stderr goes to a pipe that
// stderrText() reads, so reports written there never mix with the screen. With
// SessionOptions::fakeTime the child alone runs under libfaketime: the wall clock stands still at
// that local time, while the monotonic clock is left alone so sleeps and pauses still pass. The
// library is looked for in the usual Debian folders; QX_LIBFAKETIME names it explicitly. Whenever
// a library is preloaded (fakeTime, or an LD_PRELOAD in SessionOptions::env),
// verify_asan_link_order=0 is added to the ASAN_OPTIONS the child inherits, so a sanitized program
// still starts.
//
// Reading is done only inside the calls below (there is no thread): every wait*() pumps the pty,
// feeds libvterm, answers the terminal queries libvterm answers, and drains stderr. Every wait has
// a timeout and returns false (or ExitStatus::running()) when it expires; the destructor kills a
// child that is still running. Screen accessors show the state as of the last pump; call
// waitQuiet() to let pending output arrive first.
//
// Colours: a cell's colours are what the program selected (a palette index, an RGB value, or the
// terminal default). pcColor() maps them to the PC colour number 0-15 (ANSI order swapped back to
// PC order, indices 8-15 as the bright colours, other indices and RGB to the nearest of the 16;
// the default foreground counts as 7 and the default background as 0).
//
// What the game's terminal back end does that tests must allow for: it blinks cells itself (a
// blinking cell shows its glyph for 250 ms, then a blank for 250 ms; the blink attribute is never
// sent), so a dump of a screen with blinking cells depends on the moment it is taken; compare
// such cells separately or wait until they show. After a normal end or a run-time error it
// writes the last screen's text again on the main screen, so screenText() after waitExit() still
// shows it (without colours); after a signal it does not.
//
// Terminal doubles: by default the harness answers what libvterm answers (the primary device
// attributes among them), as a terminal that does not know the progressive keyboard protocol.
// With TerminalAnswers::KeyboardProtocol it also answers that protocol's query (ESC [ ? u) with
// the flags in force and keeps a stack of flags for each screen, main and alternate, as such a
// terminal does (push ESC [ > n u, pop ESC [ < n u, set ESC [ = n u); keyboardFlags() reads
// them, and a test sends keys in the form those flags ask for (keys::kEscProtocol). With
// TerminalAnswers::Nothing no query is answered at all, as by a silent terminal. With
// honoursResize the harness takes the window operation ESC [ 8 ; rows ; columns t as a
// terminal that allows it does, and resizes itself. With answersLate every answer is sent that
// long after the query that asked for it, as by a slow terminal or a remote one; an answer due
// after the program has ended is sent all the same, as a terminal answers whoever reads.
//
// The shell after the game: with keptAfterExit the harness holds the terminal open, as the shell
// that started the program does, so that what reaches the terminal after the exit stays in its
// input (and is echoed, as the restored modes say); inputLeftForShell() reads it.
//
// Job control: the program started directly is the leader of the pty's session, and the kernel
// discards stop signals sent to such a lone group (nobody could continue it). With
// SessionOptions::jobControl it runs as a shell runs a job instead: a small parent stays the
// session leader and the program is the foreground process group, so SIGTSTP (or the suspend key
// the program acts on itself) really stops it; stopped() tells, and signal(SIGCONT) is "fg". The
// exit status, pid() and cpuTime() are the program's own.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace qx::e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

inline constexpr Millis kDefaultTimeout = 5s;

// Key sequences as xterm sends them (normal cursor-key mode).
namespace keys {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kCtrlC = "\x03";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kF1 = "\x1bOP";
// Esc as a terminal sends it once the keyboard protocol's disambiguate flag is pushed.
inline constexpr std::string_view kEscProtocol = "\x1b[27u";
}  // namespace keys

enum class TerminalAnswers { DeviceAttributes, KeyboardProtocol, Nothing };

struct TermColor {
  enum class Kind { Default, Indexed, Rgb };
  Kind kind = Kind::Default;
  int index = 0;                         // Indexed: 0-255 in the terminal's (ANSI) order
  uint8_t red = 0, green = 0, blue = 0;  // Rgb
  friend bool operator==(const TermColor&, const TermColor&) = default;
};

// The PC colour number 0-15 of a terminal colour; `foreground` decides what Default means.
int pcColor(const TermColor& color, bool foreground);

struct TermCell {
  char32_t glyph = U' ';  // an empty cell reads as a space
  TermColor fg, bg;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  int pcForeground() const { return pcColor(fg, true); }
  int pcBackground() const { return pcColor(bg, false); }
};

struct ExitStatus {
  enum class Kind { Running, Exited, Signaled };
  Kind kind = Kind::Running;
  int code = 0;  // the exit status, or the signal number

  static ExitStatus running() { return {}; }
  static ExitStatus exited(int status) { return {Kind::Exited, status}; }
  static ExitStatus signaled(int signal) { return {Kind::Signaled, signal}; }
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// Set by name or through the chained setters; GCC 12 warns about designated initializers that
// leave fields out, so the setters are the way to write options inline.
struct SessionOptions {
  int cols = 80;
  int rows = 25;
  std::string cwd;  // empty: the test's working directory
  std::vector<std::pair<std::string, std::string>> env;
  std::string fakeTime;         // "YYYY-MM-DD HH:MM:SS" local, frozen; empty: the real clock
  bool stdinIsTerminal = true;  // false: stdin is /dev/null (stdout stays the pty)
  bool cleanEnvironment = false;
  bool jobControl = false;  // see "Job control" above
  TerminalAnswers answers = TerminalAnswers::DeviceAttributes;
  bool honoursResize = false;
  Millis answersLate{0};
  bool keptAfterExit = false;
  bool recordScreens = false;  // see Session::recordedScreens

  SessionOptions& withSize(int columns, int lines) {
    cols = columns;
    rows = lines;
    return *this;
  }
  SessionOptions& withCwd(std::string dir) {
    cwd = std::move(dir);
    return *this;
  }
  SessionOptions& withEnv(std::string name, std::string value) {
    env.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  SessionOptions& withFakeTime(std::string localTime) {
    fakeTime = std::move(localTime);
    return *this;
  }
  SessionOptions& withCleanEnvironment() {
    cleanEnvironment = true;
    return *this;
  }
  SessionOptions& withStdinNotATerminal() {
    stdinIsTerminal = false;
    return *this;
  }
  SessionOptions& withJobControl() {
    jobControl = true;
    return *this;
  }
  SessionOptions& withTerminalAnswers(TerminalAnswers kind) {
    answers = kind;
    return *this;
  }
  SessionOptions& withResizeHonoured() {
    honoursResize = true;
    return *this;
  }
  SessionOptions& withAnswersLate(Millis delay) {
    answersLate = delay;
    return *this;
  }
  SessionOptions& withTerminalKeptAfterExit() {
    keptAfterExit = true;
    return *this;
  }
  SessionOptions& withScreensRecorded() {
    recordScreens = true;
    return *this;
  }
};

// One screen as a program refreshed it (Session::recordedScreens).
struct RecordedScreen {
  std::string game;  // as gameScreenDump(top, left)
  std::string text;  // as screenText()
};

class Session {
 public:
  // Starts argv[0] (a path, or a name looked up in PATH) in a new pty. Throws std::runtime_error
  // when the pty cannot be made or fakeTime is asked for without libfaketime; a program that
  // cannot be executed exits with status 127 and says why on stderr.
  explicit Session(std::vector<std::string> argv, SessionOptions options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Writes raw bytes to the program's terminal input; false when the program has gone or has not
  // taken them within kDefaultTimeout (its input buffer stays full).
  bool send(std::string_view bytes);

  // Pumps output until `text` (UTF-8) appears anywhere on the screen.
  bool waitForText(std::string_view text, Millis timeout = kDefaultTimeout);
  // Pumps output until `predicate` holds; it is checked before every pump.
  bool waitUntil(const std::function<bool()>& predicate, Millis timeout = kDefaultTimeout);
  // Pumps until no output has arrived for `quiet`; false if output was still flowing at timeout.
  bool waitQuiet(Millis quiet = 150ms, Millis timeout = kDefaultTimeout);
  // Pumps until the child has ended; ExitStatus::running() at timeout. Drains what remains.
  ExitStatus waitExit(Millis timeout = kDefaultTimeout);
  ExitStatus status() const { return status_; }
  // True while the program is stopped (by SIGTSTP, SIGSTOP or the like).
  bool stopped() const;

  // Sends a signal to the child.
  void signal(int signalNumber);
  // Resizes the terminal (TIOCSWINSZ, which also raises SIGWINCH in the child).
  void resize(int cols, int rows);

  // --- The screen, 1-based rows and columns ---
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  TermCell cell(int row, int col) const;
  std::string rowText(int row) const;  // UTF-8, trailing blanks kept
  std::string screenText() const;      // every row, each ended by '\n'
  bool containsText(std::string_view text) const;
  // The 80 x 25 game screen whose top-left cell is (top, left), as screenText + screenColors of
  // tests/support/headless.h: 25 lines of glyphs, then 25 lines of colour letters.
  std::string gameScreenDump(int top = 1, int left = 1) const;
  // With SessionOptions::withScreensRecorded, once the program has ended: every screen it
  // refreshed, in order, however fast they followed each other and however late the harness read
  // them. A preloaded library marks where each curses refresh ends in the output, and the output
  // is played again into a terminal of the same size, a screen taken at each mark (repeats left
  // out); what the terminal doubles answer plays no part.
  std::vector<RecordedScreen> recordedScreens(int top = 1, int left = 1) const;
  // Where an 80 x 25 screen stands centred in the current terminal size.
  int centredTop() const { return (rows_ - 25) / 2 + 1; }
  int centredLeft() const { return (cols_ - 80) / 2 + 1; }

  // --- Terminal state ---
  bool altScreenActive() const { return altScreen_; }
  bool cursorVisible() const { return cursorVisible_; }
  std::pair<int, int> cursorPosition() const;  // row, column, 1-based
  // True when the current pen has no attribute and default colours (as after sgr0).
  bool penIsDefault() const;
  // True when the pty's tty modes (termios) are those it had before the program started.
  bool ttyModesAsAtStart() const;
  // The keyboard protocol's flags of the main or the alternate screen, as pushed (innermost
  // last); empty when none is pushed. Kept with TerminalAnswers::KeyboardProtocol only.
  const std::vector<int>& keyboardFlags(bool alternateScreen) const {
    return keyboardStacks_[alternateScreen ? 1 : 0];
  }

  // Writes `bytes` to the terminal as a program would, e.g. what a shell prints after the game.
  void print(std::string_view bytes);
  // Once the program has ended (keptAfterExit only): sends the answers still due, then takes
  // what the terminal's input holds, which the shell would read next.
  std::string inputLeftForShell();

  // --- Raw data ---
  size_t bytesReceived() const { return output_.size(); }
  const std::string& output() const { return output_; }  // every byte written to the pty
  std::string outputTail(size_t count) const;
  const std::string& stderrText() const { return stderr_; }
  pid_t pid() const { return pid_; }
  // User plus system CPU time of the child: from its final rusage once it has ended, otherwise
  // read from /proc while it runs.
  std::chrono::microseconds cpuTime() const;

 private:
  // Reads what is available within `timeout`; true if any byte arrived (pty or stderr).
  bool pump(Millis timeout);
  // Sends an answer of the terminal double now, or when it is due (answersLate).
  void answer(std::string_view bytes);
  void sendDueAnswers(bool all);
  // Hands program output to libvterm, acting first on what the terminal double answers.
  void feedTerminal(std::string_view bytes);
  bool actOnControl(std::string_view sequence);
  void drainAfterExit();
  void reap(bool block);

  struct Hooks;
  friend struct Hooks;

  pid_t pid_ = -1;
  pid_t waitedPid_ = -1;  // pid_, or its parent under job control
  int master_ = -1;
  int stderrFd_ = -1;
  bool ptyClosed_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_ = 0;
  int cols_ = 0;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  std::string output_;
  std::string stderr_;
  ExitStatus status_;
  struct rusage usage_ {};
  termios startModes_{};
  TerminalAnswers answers_ = TerminalAnswers::DeviceAttributes;
  bool honoursResize_ = false;
  std::vector<int> keyboardStacks_[2];
  std::string heldControl_;  // the start of a control sequence the double acts on
  std::string marksPath_;    // the refresh marks, when the screens are recorded
  Millis answersLate_{0};
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> lateAnswers_;
  int keptSlave_ = -1;  // keptAfterExit: the terminal, held open as the shell holds it
};

}  // namespace qx::e2e
