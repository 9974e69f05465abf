#include "platform/ncurses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/runtime_error.h"
#include "platform/signals.h"

namespace qx {
namespace {

using std::chrono::microseconds;

microseconds escapeTimeoutFromEnvironment() {
  // A user's ESCDELAY (milliseconds, as ncurses reads it) replaces the short default.
  if (const char* text = std::getenv("ESCDELAY"); text != nullptr && *text != '\0') {
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 10'000) return std::chrono::milliseconds(ms);
  }
  return KeyDecoder::kEscapeTimeout;
}

// NO_COLOR set and not empty asks for the screens without colour.
bool colourRefused() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

struct Colors {
  ColorDepth depth = ColorDepth::None;
  bool spareZero = false;
};

Colors startColors() {
  if (!has_colors() || start_color() != OK) return {};
  Colors colors;
  if (COLORS >= 16 && COLOR_PAIRS >= colorPairsNeeded(ColorDepth::Sixteen)) {
    colors.depth = ColorDepth::Sixteen;
  } else if (COLORS >= 8 && COLOR_PAIRS >= colorPairsNeeded(ColorDepth::Eight)) {
    colors.depth = ColorDepth::Eight;
  } else {
    return {};
  }
  colors.spareZero = COLOR_PAIRS > colorPairsNeeded(colors.depth);
  // Pair 0 is light grey on black, or, when it is spared, the terminal's own colours: curses
  // returns to pair 0 after every refresh, and to the terminal's colours with the fewest bytes.
  if (colors.spareZero) {
    use_default_colors();
  } else {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  }
  const int foregrounds = colors.depth == ColorDepth::Sixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < foregrounds; ++fg) {
      const int pair = colorPair(fg, bg, colors.depth, colors.spareZero);
      if (pair != 0)
        init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
    }
  }
  return colors;
}

cchar_t cellOf(const CellLook& look, ColorDepth depth, bool spareZero) {
  const wchar_t text[2] = {static_cast<wchar_t>(look.glyph), L'\0'};
  const short pair =
      depth == ColorDepth::None
          ? 0
          : static_cast<short>(colorPair(look.foreground, look.background, depth, spareZero));
  cchar_t cell;
  setcchar(&cell, text, look.bold ? A_BOLD : A_NORMAL, pair, nullptr);
  return cell;
}

// The keyboard protocol's query and its disambiguate flag, pushed and popped. The query is
// followed by a primary device attributes request, which every terminal answers.
constexpr std::string_view kKeyboardQuery = "\x1b[?u\x1b[c";
constexpr std::string_view kPushDisambiguate = "\x1b[>1u";
constexpr std::string_view kPopKeyboardFlags = "\x1b[<u";

void writeToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Inside tmux the row a window lacks is most often tmux's own status line.
bool insideTmux() {
  const char* value = std::getenv("TMUX");
  return value != nullptr && *value != '\0';
}

void showSizeNotice() {
  std::vector<std::string> lines = {
      "QUORVANDELISTRAX needs a window of at least 80 x 25.",
      "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
          ": please enlarge it.",
  };
  // One row short is the default size of most terminal emulators.
  if (LINES == kRows - 1 && COLS >= kColumns) {
    lines.push_back("");
    if (insideTmux()) {
      lines.push_back("Inside tmux its status line takes a row: tmux set status off");
      lines.push_back("hides it (tmux set status on brings it back).");
    } else {
      lines.push_back("For one more row: resize -s 25 80 (where the terminal allows it),");
      lines.push_back("or open the terminal with xterm -geometry 80x25.");
    }
  }
  lines.push_back("");
  lines.push_back("Ctrl-C leaves the game here, without writing the team records.");
  const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int length = static_cast<int>(lines[i].size());
    mvaddnstr(top + static_cast<int>(i), std::max(0, (COLS - length) / 2), lines[i].c_str(), COLS);
  }
}

// The window operation that asks the terminal for at least 80 x 25. Both sizes are given: rxvt
// reads a size left out as the whole display's.
std::string resizeRequest() {
  return "\x1b[8;" + std::to_string(std::max(LINES, kRows)) + ";" +
         std::to_string(std::max(COLS, kColumns)) + "t";
}

}  // namespace

NcursesTerminal::NcursesTerminal() : escapeTimeout_(escapeTimeoutFromEnvironment()) {
  // Only the character type: numbers must keep the C locale's decimal point.
  std::setlocale(LC_CTYPE, "");
  glyphs_ = glyphTable(std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0);
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') throw std::runtime_error("TERM is not set");
  // The size comes from the terminal: LINES and COLUMNS exported for another window would
  // leave curses' scroll region and the shell's afterwards at the wrong size.
  use_env(FALSE);
  use_tioctl(TRUE);
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    throw std::runtime_error(std::string("cannot use the terminal type \"") + type + "\"");
  }
  // A terminal that cannot move its cursor (TERM=dumb) could never show a screen.
  const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
  if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1)) {
    endwin();
    throw std::runtime_error(std::string("the terminal type \"") + type +
                             "\" cannot move the cursor");
  }
  // Raw mode turns the terminal's suspend character (Ctrl-Z) into a byte: readInput acts on it.
  termios modes{};
  if (stopHandled() && tcgetattr(STDIN_FILENO, &modes) == 0 && (modes.c_lflag & ISIG) != 0 &&
      modes.c_cc[VSUSP] != _POSIX_VDISABLE) {
    suspendKey_ = static_cast<char>(modes.c_cc[VSUSP]);
  }
  raw();
  noecho();
  nonl();
  // No meta(): it only sends the terminal's meta-mode string, which endwin never takes back.
  intrflush(stdscr, FALSE);
  // Keys are read by this class; a refresh must never stop early because input is waiting.
  typeahead(-1);
  leaveok(stdscr, TRUE);
  curs_set(0);
  const Colors colors = colourRefused() ? Colors{} : startColors();
  depth_ = colors.depth;
  spareZero_ = colors.spareZero;
  fitWindow();
  // Asked once the terminal no longer echoes; the answers are read with the keys.
  writeToTerminal(kKeyboardQuery);
}

NcursesTerminal::~NcursesTerminal() {
  end(false);
}

void NcursesTerminal::markAs(std::string_view line) {
  mark_ = line;
  // xterm's title stack: push the window and icon titles, set both.
  writeToTerminal("\x1b[22;0t\x1b]2;" + mark_ + "\x07");
  repaint_ = true;
}

void NcursesTerminal::drawMark() {
  if (mark_.empty() || tooSmall_ || rowOffset_ + kRows >= LINES) return;
  const int length = std::min(static_cast<int>(mark_.size()), COLS);
  attrset(A_REVERSE);
  mvaddnstr(rowOffset_ + kRows, (COLS - length) / 2, mark_.c_str(), length);
  attrset(A_NORMAL);
}

void NcursesTerminal::end(bool keepFrame) {
  if (ended_) return;
  ended_ = true;
  dropUnreadAnswer();
  if (!mark_.empty()) writeToTerminal("\x1b[23;0t");
  popKeyboardFlags();
  curs_set(1);
  endwin();
  if (keepFrame) {
    const std::string text = frameText(frame_, glyphs_);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  std::fflush(stdout);
  releaseStopSignal();
}

void NcursesTerminal::suspend() {
  // endwin shows the cursor and keeps the state curses restores on the next refresh.
  const bool disambiguated = disambiguated_;
  popKeyboardFlags();
  endwin();
  std::fflush(stdout);
  stopProcessGroup();
  // Continued: the next refresh takes the terminal back; the window may have changed meanwhile.
  fitWindow();
  draw();
  if (disambiguated) pushDisambiguate();
}

void NcursesTerminal::pushDisambiguate() {
  // Written after a refresh, so on the alternate screen, whose flags are kept apart.
  writeToTerminal(kPushDisambiguate);
  disambiguated_ = true;
}

void NcursesTerminal::popKeyboardFlags() {
  if (!disambiguated_) return;
  writeToTerminal(kPopKeyboardFlags);
  disambiguated_ = false;
}

void NcursesTerminal::holdWhileTooSmall() {
  if (!tooSmall_) return;
  KeyQueue unseen;
  const auto breaks = [&unseen] {
    return std::any_of(unseen.begin(), unseen.end(),
                       [](const Key& key) { return key.scan == 0 && key.code == kCtrlCCode; });
  };
  while (tooSmall_) {
    if (waitSlice(std::chrono::hours(1)).input) readInput(unseen);
    if (breaks()) throw BreakWhileWaiting{};
    unseen.clear();
    checkSignals();
  }
  if (decoder_.pending()) decoder_.expire(unseen);
}

void NcursesTerminal::fitWindow() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  tooSmall_ = LINES < kRows || COLS < kColumns;
  rowOffset_ = tooSmall_ ? 0 : (LINES - kRows) / 2;
  columnOffset_ = tooSmall_ ? 0 : (COLS - kColumns) / 2;
  repaint_ = true;
}

void NcursesTerminal::checkSignals() {
  throwIfTerminated();
  if (takeStopSignal()) suspend();
  if (takeResizeSignal()) {
    fitWindow();
    draw();
  }
}

void NcursesTerminal::clearTo(const CellLook& blank) {
  // Curses clears to the window's background. Its pair goes in the attributes alone, as in the
  // blank curses compares the cleared screen with; a pair set by setcchar is kept apart from the
  // attributes, so no cleared cell would match and every line would be erased once more.
  const int pair = depth_ == ColorDepth::None
                       ? 0
                       : colorPair(blank.foreground, blank.background, depth_, spareZero_);
  cchar_t background{};
  background.chars[0] = L' ';
  background.attr = COLOR_PAIR(pair);
  bkgrndset(&background);
  clear();
}

void NcursesTerminal::draw() {
  if (repaint_) {
    clearTo(CellLook{});
    shown_ = Looks{};
    drawMark();
  }
  if (tooSmall_) {
    if (repaint_) {
      showSizeNotice();
      curs_set(0);
      refresh();
      repaint_ = false;
      if (!resizeRequested_) {
        resizeRequested_ = true;
        writeToTerminal(resizeRequest());
      }
    }
    return;
  }
  const Looks wanted = looksOf(frame_, blinkShown_, glyphs_, depth_);
  // A cell of pair 0 is drawn in the background's pair: without a spare pair 0, light grey on
  // black (pair 0) must stay the background.
  const LooksChange change = diffLooks(shown_, wanted, spareZero_ || depth_ == ColorDepth::None);
  if (change.clear) {
    clearTo(*change.clear);
    drawMark();
  }
  for (const CellRun& run : change.runs) {
    move(rowOffset_ + run.row, columnOffset_ + run.column);
    for (const CellLook& look : run.looks) {
      const cchar_t cell = cellOf(look, depth_, spareZero_);
      add_wch(&cell);
    }
  }
  // Clearing and writing cells move curses' cursor, so a shown cursor is put back in its place.
  const bool cursorMoved = change.clear || !change.runs.empty();
  if (change.cursor || repaint_ || (wanted.cursor.visible && cursorMoved)) {
    const TerminalCursor& cursor = wanted.cursor;
    leaveok(stdscr, cursor.visible ? FALSE : TRUE);
    if (cursor.visible) move(rowOffset_ + cursor.row, columnOffset_ + cursor.column);
    curs_set(cursor.visible ? 1 : 0);
  }
  shown_ = wanted;
  repaint_ = false;
  refresh();
}

void NcursesTerminal::present(const Screen& screen) {
  checkSignals();
  frame_ = screen;
  const bool blinks = std::any_of(screen.cells.begin(), screen.cells.end(),
                                  [](const Cell& cell) { return (cell.attr & 0x80) != 0; });
  if (blinks && !frameBlinks_) {
    // Newly blinking text starts in its shown phase.
    blinkShown_ = true;
    untilBlinkToggle_ = kBlinkPhase;
  }
  frameBlinks_ = blinks;
  draw();
}

NcursesTerminal::Woken NcursesTerminal::waitSlice(microseconds limit) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd(), POLLIN, 0}};
  const nfds_t count = wakeFd() >= 0 ? 2 : 1;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
  const timespec timeout{static_cast<time_t>(seconds.count()),
                         static_cast<long>((limit - seconds).count() * 1000)};
  const auto start = std::chrono::steady_clock::now();
  const int ready = ppoll(fds, count, &timeout, nullptr);
  if (ready == 0) return {limit, false};
  // Woken early (input or a signal): count the time that really passed, within the slice.
  const auto elapsed =
      std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - start);
  const Woken woken{std::clamp(elapsed, microseconds(0), limit),
                    ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0};
  if (ready > 0 && (fds[0].revents & POLLNVAL) != 0) throw ProgramEnd{signalExitStatus(SIGHUP)};
  if (ready > 0 && count == 2 && fds[1].revents != 0) drainWakeFd();
  return woken;
}

bool NcursesTerminal::inputWaiting() {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void NcursesTerminal::watchForAnswer(std::string_view bytes) {
  for (const char byte : bytes) {
    if (answerScan_ == AnswerScan::Read) return;
    const bool parameter = (byte >= '0' && byte <= '9') || byte == ';';
    if (byte == '\x1b') {
      answerScan_ = AnswerScan::Escape;
    } else if (answerScan_ == AnswerScan::Escape && byte == '[') {
      answerScan_ = AnswerScan::Bracket;
    } else if (answerScan_ == AnswerScan::Bracket && byte == '?') {
      answerScan_ = AnswerScan::Parameters;
    } else if (answerScan_ == AnswerScan::Parameters && byte == 'c') {
      answerScan_ = AnswerScan::Read;
    } else if (answerScan_ != AnswerScan::Parameters || !parameter) {
      answerScan_ = AnswerScan::Outside;
    }
  }
}

void NcursesTerminal::dropUnreadAnswer() {
  // Byte by byte, so that keys typed after the answer are left for the shell.
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  while (answerScan_ != AnswerScan::Read) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds(0)) return;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (fd.revents & POLLIN) == 0) return;
    char byte;
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    watchForAnswer(std::string_view(&byte, 1));
  }
}

void NcursesTerminal::readInput(KeyQueue& queue) {
  char buffer[4096];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n > 0) {
    std::string_view bytes(buffer, static_cast<size_t>(n));
    watchForAnswer(bytes);
    for (size_t at; suspendKey_ && (at = bytes.find(*suspendKey_)) != std::string_view::npos;) {
      feedDecoder(bytes.substr(0, at), queue);
      bytes.remove_prefix(at + 1);
      suspend();
    }
    feedDecoder(bytes, queue);
    escapeLeft_ = escapeTimeout_;
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input or a read error: the terminal is gone.
  throw ProgramEnd{signalExitStatus(SIGHUP)};
}

void NcursesTerminal::feedDecoder(std::string_view bytes, KeyQueue& queue) {
  const size_t before = queue.size();
  decoder_.feed(bytes, queue);
  if (decoder_.keyboardProtocol() && !answered_) {
    answered_ = true;
    pushDisambiguate();
  }
  // The suspend key in the protocol's form arrives decoded, as its control code; a raw suspend
  // byte never reaches the decoder.
  if (!suspendKey_) return;
  const auto isSuspend = [this](const Key& key) {
    return key.scan == 0 && key.code == static_cast<uint8_t>(*suspendKey_);
  };
  const auto from = queue.begin() + static_cast<std::ptrdiff_t>(before);
  const auto stops = std::count_if(from, queue.end(), isSuspend);
  if (stops == 0) return;
  queue.erase(std::remove_if(from, queue.end(), isSuspend), queue.end());
  for (auto i = stops; i > 0; --i) suspend();
}

microseconds NcursesTerminal::step(microseconds limit, KeyQueue& queue) {
  checkSignals();
  holdWhileTooSmall();
  microseconds slice = limit;
  if (frameBlinks_) slice = std::min(slice, untilBlinkToggle_);
  if (decoder_.pending()) slice = std::min(slice, escapeLeft_);
  Woken woken = waitSlice(std::max(slice, microseconds(0)));
  // A resize that ended the wait comes before the keys that arrived with it.
  checkSignals();
  if (tooSmall_) {
    holdWhileTooSmall();
    woken.input = false;
  }
  if (frameBlinks_) {
    untilBlinkToggle_ -= woken.slept;
    if (untilBlinkToggle_ <= microseconds(0)) {
      blinkShown_ = !blinkShown_;
      untilBlinkToggle_ = kBlinkPhase;
      draw();
    }
  }
  if (decoder_.pending()) escapeLeft_ -= woken.slept;
  // Held bytes are decided only when no byte is waiting: a wait ended late or by a signal (a
  // loaded machine, a stop) must not split a sequence whose end has arrived meanwhile.
  const bool due = decoder_.pending() && escapeLeft_ <= microseconds(0);
  if (woken.input || (due && inputWaiting())) readInput(queue);
  if (decoder_.pending() && escapeLeft_ <= microseconds(0)) decoder_.expire(queue);
  checkSignals();
  return woken.slept;
}

Task<> NcursesTerminal::readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt) {
  step(microseconds(0), queue);
  // Longer than any wait the game makes: treated as waiting as long as needed.
  const bool forever = timeout >= std::chrono::hours(24);
  microseconds remaining = forever ? microseconds(0) : microseconds(timeout);
  while (queue.empty()) {
    if (decoder_.pending()) {
      // A key has begun to arrive: wait for its end even when polling.
      step(escapeLeft_, queue);
    } else if (forever) {
      step(std::chrono::hours(1), queue);
    } else if (remaining > microseconds(0)) {
      remaining -= step(remaining, queue);
    } else {
      break;
    }
  }
  co_return;
}

Task<> NcursesTerminal::sleepFor(microseconds duration, KeyQueue& queue) {
  microseconds remaining = duration;
  do {
    remaining -= step(remaining, queue);
  } while (remaining > microseconds(0));
  co_return;
}

bool NcursesTerminal::takeBreakRequest() {
  return takeBreakSignal();
}

}  // namespace qx
