#pragma once
// The console's host on a real terminal: ncursesw for output, stdin read directly for keys.
//
// Output: present() compares each cell's look with what the terminal already shows (diffLooks in
// platform/looks_diff.h), clears the screen first when a new screen is mostly one blank, writes
// only the cells that changed as wide characters in their colour pair (light grey on black has a
// pair of its own where the terminal has one to spare), positions or hides the cursor and
// refreshes once, so everything drawn is visible before a pause or key wait. The 80 x 25 screen
// stands centred in a larger window; a smaller one shows a notice asking for 80 x 25 until it is
// enlarged (at 80 x 24 it says how to get the missing row), and the first time it shows the
// terminal is asked once to resize itself (ESC [ 8 ; rows ; columns t with at least 25 rows and
// 80 columns, the larger size kept, which xterm and others honour where window operations are
// allowed; inside tmux the notice names tmux's status line instead); meanwhile every wait and
// sleep stands still, keys typed at the notice are dropped and no time passes for the game,
// except that Ctrl-C there throws BreakWhileWaiting from the wait or sleep, a break. The size is
// the terminal's own, whatever LINES and COLUMNS say. Every resize repaints the whole screen.
// Blinking and colours are described in platform/cell_look.h; with NO_COLOR set and not empty no
// colour is used, as on a monochrome terminal. The cursor's shape (setCursorShape's scan lines) is
// not mapped: the game changes it only while the cursor is hidden, so the terminal's own cursor
// style is kept.
//
// Input: ncurses never reads stdin (its getch would refresh and parse keys on its own terms).
// The terminal is put in raw mode, and the bytes are read with poll()/read() and decoded by
// KeyDecoder; a lone ESC is the Esc key once 25 ms have been waited with no further byte waiting
// (ESCDELAY in milliseconds, when set, is used instead). Keys are read during every wait and
// every sleep, so typed-ahead keys queue in order. Waits are relative ppoll() timeouts in slices
// that keep the blinking going; a signal ends a slice at once (see platform/signals.h). End of
// input (the terminal hung up) ends the program like SIGHUP.
//
// The keyboard protocol: at start the terminal is asked whether it speaks the progressive
// keyboard protocol (ESC [ ? u, then a primary device attributes request that every terminal
// answers). Nothing waits for the answer: it is read with the keys whenever it comes; only when
// the run ends before any wait has read it does end() wait for it, at most kAnswerWait, and drop
// it with everything before it, so that it never reaches the shell afterwards. A terminal
// that answers gets its disambiguate flag pushed on the alternate screen, so Esc arrives as
// ESC [ 27 u and is the Esc key at once; the flag is popped before every end() and every stop,
// and pushed again once continued. Elsewhere a lone ESC is decided by the timeout.
//
// Stopping: the terminal's suspend character (Ctrl-Z, read as a byte in raw mode, unlike Ctrl-C
// which stays a key) and SIGTSTP both give the terminal back as end() does, stop the process
// group, and once continued take the terminal back and repaint everything; the time stopped is
// not counted in a wait or sleep. After end() a stop signal no longer touches the terminal.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/host.h"
#include "platform/cell_look.h"
#include "platform/key_decoder.h"
#include "platform/looks_diff.h"

namespace qx {

class NcursesTerminal : public Terminal {
 public:
  static constexpr std::chrono::milliseconds kAnswerWait{200};

  // Starts curses on stdin/stdout, which must be a terminal. Throws std::runtime_error when the
  // terminal type cannot be used. installSignalHandlers() must have run before.
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void present(const Screen& screen) override;
  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt prompt) override;
  Task<> sleepFor(std::chrono::microseconds duration, KeyQueue& queue) override;
  bool takeBreakRequest() override;

  // Marks everything shown from now on as not a live game: `line` becomes the window's title
  // (OSC 2; the title before it is pushed and popped again at end()) and, where the window has a
  // row below the 80 x 25 screen, is written there, centred.
  void markAs(std::string_view line);

  // Restores the terminal: modes, cursor, colours, the main screen. With keepFrame the last
  // presented screen's non-blank rows are then written to stdout as plain text, so the final
  // screen stays in view after the alternate screen is gone. Only the first call acts; the
  // destructor calls end(false).
  void end(bool keepFrame);

 private:
  struct Woken {
    std::chrono::microseconds slept;
    bool input;
  };
  std::chrono::microseconds step(std::chrono::microseconds limit, KeyQueue& queue);
  Woken waitSlice(std::chrono::microseconds limit);
  static bool inputWaiting();
  void readInput(KeyQueue& queue);
  void feedDecoder(std::string_view bytes, KeyQueue& queue);
  void watchForAnswer(std::string_view bytes);
  void dropUnreadAnswer();
  void pushDisambiguate();
  void popKeyboardFlags();
  void checkSignals();
  void suspend();
  void holdWhileTooSmall();
  void fitWindow();
  void draw();
  void clearTo(const CellLook& blank);
  void drawMark();

  GlyphTable glyphs_{};
  ColorDepth depth_ = ColorDepth::None;
  bool spareZero_ = false;
  std::chrono::microseconds escapeTimeout_;
  std::chrono::microseconds escapeLeft_{};
  KeyDecoder decoder_;
  bool answered_ = false;
  // How far the bytes read so far have gone into the device attributes answer, ESC [ ? then
  // digits and semicolons, then c.
  enum class AnswerScan { Outside, Escape, Bracket, Parameters, Read };
  AnswerScan answerScan_ = AnswerScan::Outside;
  bool disambiguated_ = false;
  std::optional<char> suspendKey_;
  Screen frame_{};
  Looks shown_{};
  bool repaint_ = true;
  bool tooSmall_ = false;
  bool resizeRequested_ = false;
  int rowOffset_ = 0;
  int columnOffset_ = 0;
  bool frameBlinks_ = false;
  bool blinkShown_ = true;
  std::chrono::microseconds untilBlinkToggle_{kBlinkPhase};
  bool ended_ = false;
  std::string mark_;
};

}  // namespace qx
