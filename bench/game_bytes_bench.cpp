// The bytes the game sends to the terminal over the golden whole game
// (tests/fixtures/golden_game.txt, played through the pty harness at the fastest speed), beside
// what two other writers need for the same screens. A preloaded library
// (tests/e2e/write_marks.cpp) marks where each of the game's refreshes ends in its output; the
// output is played into a terminal of this program's own and the screen after each refresh is
// recorded. Those screens are then drawn by
//   - a plain curses program, in the pty: every cell of each screen written in its colour pair
//     (pair 0 for light grey on black), then one refresh;
//   - a tight writer, counted here: from one screen to the next it writes only the cells that
//     changed (glyph, colours, bold), with the shortest cursor moves (address, forward, back,
//     return, newline), the fewest colour changes (only the colours that differ, never the
//     terminal's default colours, which a program cannot know), an erase of a row's blank tail or
//     of the whole screen where that is cheaper, and the cursor shown, hidden and placed.
// Only the bytes sent while the alternate screen is in use count: the set-up before it and the
// last screen's text written after it are left out of every figure.

#include <curses.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "tests/e2e/game_run.h"
#include "tests/support/golden_game.h"

namespace qx {
namespace {

using namespace std::chrono_literals;
using e2e::Session;

constexpr size_t kScreenCells = kRows * kColumns;

struct Look {
  char32_t glyph = U' ';
  uint8_t foreground = 7;  // PC colours
  uint8_t background = 0;
  bool bold = false;
  friend bool operator==(const Look&, const Look&) = default;
};

struct Frame {
  std::array<Look, kScreenCells> cells{};
  bool cursorVisible = false;
  int cursorRow = 0;  // 0-based
  int cursorColumn = 0;
  friend bool operator==(const Frame&, const Frame&) = default;
};

// A terminal of its own that the game's output is played into, screen by screen.
class Replay {
 public:
  Replay() : vt_(vterm_new(kRows, kColumns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks kCallbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = &Replay::setTermProp;
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Replay() { vterm_free(vt_); }
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  bool altScreen() const { return altScreen_; }

  Frame frame() const {
    Frame frame;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
        const char32_t glyph = cell.chars[0] == 0 || cell.chars[0] == static_cast<uint32_t>(-1)
                                   ? U' '
                                   : static_cast<char32_t>(cell.chars[0]);
        frame.cells[r * kColumns + c] = {glyph, pcColor(cell.fg, true), pcColor(cell.bg, false),
                                         cell.attrs.bold != 0};
      }
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
    frame.cursorVisible = cursorVisible_;
    frame.cursorRow = cursor.row;
    frame.cursorColumn = cursor.col;
    return frame;
  }

 private:
  static uint8_t pcColor(const VTermColor& c, bool foreground) {
    e2e::TermColor color;
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) {
    } else if (VTERM_COLOR_IS_INDEXED(&c)) {
      color.kind = e2e::TermColor::Kind::Indexed;
      color.index = c.indexed.idx;
    } else {
      color = {e2e::TermColor::Kind::Rgb, 0, c.rgb.red, c.rgb.green, c.rgb.blue};
    }
    return static_cast<uint8_t>(e2e::pcColor(color, foreground));
  }
  static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* replay = static_cast<Replay*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) replay->altScreen_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) replay->cursorVisible_ = value->boolean != 0;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
};

// --- The tight writer ---

int digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

int utf8Bytes(char32_t glyph) {
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

struct Pen {
  int foreground = -1;  // -1: not known, so the first colours are always sent
  int background = -1;
  bool bold = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

Pen penOf(const Look& look) {
  return {look.foreground, look.background, look.bold};
}

// ESC [ params m with only what differs: a colour is two characters (3x, 9x, 4x), bold 1 or 22.
int penCost(const Pen& from, const Pen& to) {
  int params = 0, chars = 0;
  if (from.foreground != to.foreground) ++params, chars += 2;
  if (from.background != to.background) ++params, chars += 2;
  if (from.bold != to.bold) ++params, chars += to.bold ? 1 : 2;
  return params == 0 ? 0 : 3 + chars + params - 1;
}

struct Writer {
  Pen pen;
  int row = 0;
  int column = 0;  // kColumns: just wrote the last column
  bool cursorVisible = true;
  std::array<Look, kScreenCells> cells{};
};

int moveCost(const Writer& w, int row, int column) {
  if (w.row == row && w.column == column) return 0;
  int best = 3 + digits(row + 1) + (column > 0 ? 1 + digits(column + 1) : 0);
  if (row == w.row) {
    if (column == 0) best = std::min(best, 1);
    const int n = column - w.column;
    if (n > 0 && w.column < kColumns) best = std::min(best, n == 1 ? 3 : 3 + digits(n));
    if (n < 0 && w.column < kColumns) best = std::min(best, n == -1 ? 1 : 3 + digits(-n));
  }
  if (row == w.row + 1 && column == 0) best = std::min(best, 2);
  return best;
}

// Writes the cells of `row` listed in `columns` (left to right), moving or rewriting the unchanged
// cells between them, whichever is cheaper.
int writeCells(Writer& w, const Frame& want, int row, const std::vector<int>& columns) {
  int cost = 0;
  for (int column : columns) {
    if (w.row == row && w.column < column) {
      int rewrite = 0;
      for (int c = w.column; c < column && rewrite >= 0; ++c) {
        const Look& look = want.cells[row * kColumns + c];
        rewrite = penOf(look) == w.pen ? rewrite + utf8Bytes(look.glyph) : -1;
      }
      const int move = moveCost(w, row, column);
      cost += rewrite >= 0 ? std::min(rewrite, move) : move;
    } else {
      cost += moveCost(w, row, column);
    }
    const Look& look = want.cells[row * kColumns + column];
    cost += penCost(w.pen, penOf(look)) + utf8Bytes(look.glyph);
    w.pen = penOf(look);
    w.row = row;
    w.column = column + 1;
    w.cells[row * kColumns + column] = look;
  }
  return cost;
}

// One row: its changed cells written, or those before a blank tail written and the tail erased.
int writeRow(Writer& w, const Frame& want, int row) {
  std::vector<int> changed;
  for (int c = 0; c < kColumns; ++c) {
    if (w.cells[row * kColumns + c] != want.cells[row * kColumns + c]) changed.push_back(c);
  }
  if (changed.empty()) return 0;
  Writer plain = w;
  const int plainCost = writeCells(plain, want, row, changed);
  const Look last = want.cells[row * kColumns + kColumns - 1];
  int tail = kColumns;
  while (tail > 0 && want.cells[row * kColumns + tail - 1] == last && last.glyph == U' ') --tail;
  if (tail < kColumns && changed.back() >= tail) {
    Writer erased = w;
    std::vector<int> before;
    for (int c : changed) {
      if (c < tail) before.push_back(c);
    }
    int cost = writeCells(erased, want, row, before) + moveCost(erased, row, tail) +
               penCost(erased.pen, penOf(last)) + 3;
    erased.pen = penOf(last);
    erased.row = row;
    erased.column = tail;
    for (int c = tail; c < kColumns; ++c) erased.cells[row * kColumns + c] = last;
    if (cost < plainCost) {
      w = erased;
      return cost;
    }
  }
  w = plain;
  return plainCost;
}

int writeFrame(Writer& w, const Frame& want) {
  int cost = 0;
  for (int r = 0; r < kRows; ++r) cost += writeRow(w, want, r);
  if (want.cursorVisible != w.cursorVisible) cost += 6;
  w.cursorVisible = want.cursorVisible;
  if (want.cursorVisible) {
    cost += moveCost(w, want.cursorRow, want.cursorColumn);
    w.row = want.cursorRow;
    w.column = want.cursorColumn;
  }
  return cost;
}

// The cheaper of drawing over the screen and of clearing it in its commonest blank first.
int tightCost(Writer& w, const Frame& want) {
  std::map<std::tuple<int, int, bool>, int> blanks;
  for (const Look& look : want.cells) {
    if (look.glyph == U' ') ++blanks[{look.foreground, look.background, look.bold}];
  }
  Writer over = w;
  const int overCost = writeFrame(over, want);
  if (!blanks.empty()) {
    auto common = std::max_element(blanks.begin(), blanks.end(),
                                   [](auto& a, auto& b) { return a.second < b.second; });
    const auto [fg, bg, bold] = common->first;
    const Look blank{U' ', static_cast<uint8_t>(fg), static_cast<uint8_t>(bg), bold};
    Writer cleared = w;
    int cost = penCost(cleared.pen, penOf(blank)) + 4;
    cleared.pen = penOf(blank);
    cleared.cells.fill(blank);
    cost += writeFrame(cleared, want);
    if (cost < overCost) {
      w = cleared;
      return cost;
    }
  }
  w = over;
  return overCost;
}

struct Figures {
  size_t frames = 0;
  size_t changedCells = 0;
  size_t tight = 0;
};

Figures tightFigures(const std::vector<Frame>& frames) {
  Figures figures;
  Writer w;
  w.cursorVisible = frames.empty() || frames.front().cursorVisible;
  for (const Frame& frame : frames) {
    for (size_t i = 0; i < kScreenCells; ++i) figures.changedCells += w.cells[i] != frame.cells[i];
    figures.tight += static_cast<size_t>(tightCost(w, frame));
    ++figures.frames;
  }
  return figures;
}

// The bytes written between entering and leaving the alternate screen.
size_t alternateScreenBytes(const std::string& output) {
  constexpr std::string_view kEnter = "\x1b[?1049h", kLeave = "\x1b[?1049l";
  const size_t start = output.find(kEnter);
  const size_t end = output.rfind(kLeave);
  if (start == std::string::npos || end == std::string::npos || end < start) return output.size();
  return end - start - kEnter.size();
}

// --- The golden game, its screens recorded after every read ---

// The screens shown while the alternate screen is in use, one after each of the game's refreshes
// (their ends marked by the preloaded library), repeats left out.
std::vector<Frame> screensOf(const std::string& output, const std::string& marksPath) {
  std::vector<uint64_t> marks;
  if (std::FILE* in = std::fopen(marksPath.c_str(), "rb")) {
    uint64_t mark = 0;
    while (std::fread(&mark, sizeof mark, 1, in) == 1) marks.push_back(mark);
    std::fclose(in);
  }
  std::vector<Frame> frames;
  Replay replay;
  size_t fed = 0;
  for (uint64_t mark : marks) {
    const size_t end = std::min<size_t>(mark, output.size());
    if (end == fed) continue;
    replay.feed(std::string_view(output).substr(fed, end - fed));
    fed = end;
    if (!replay.altScreen()) continue;
    Frame frame = replay.frame();
    if (frames.empty() || !(frames.back() == frame)) frames.push_back(frame);
  }
  return frames;
}

std::string temporaryPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
      .string();
}

bool playGoldenGame(std::vector<Frame>& frames, size_t& bytes, size_t& total) {
  e2e::GameFolder folder;
  folder.seededWithTeamsInit();
  const std::string marks = temporaryPath("qx-marks");
  const test::GoldenGame& game = test::goldenGame();
  Session s({QX_GAME_BINARY}, folder.frozenAt(game.time)
                                  .withEnv("LD_PRELOAD", QX_WRITE_MARKS_LIBRARY)
                                  .withEnv("QX_WRITE_MARKS", marks));
  if (!e2e::chooseTeam(s, std::to_string(game.team)) || !e2e::setFastestSpeed(s)) return false;
  for (const test::GoldenSnap& snap : game.snaps) {
    if (!e2e::waitMenu(s)) return false;
    s.send(std::string(1, snap.key));
    if (!e2e::waitShown(s, 11, snap.column, snap.message, e2e::playColor(snap.key))) return false;
  }
  if (!e2e::waitShown(s, 24, 25, "Would you like to play again (Y/N/D)?", 15)) return false;
  s.waitUntil([] { return false; }, 2s);  // the final box's title blinks a few times
  s.send(std::string(1, game.answer));
  if (s.waitExit(e2e::kGameWait) != e2e::ExitStatus::exited(0)) return false;
  frames = screensOf(s.output(), marks);
  std::filesystem::remove(marks);
  bytes = alternateScreenBytes(s.output());
  total = s.output().size();
  return true;
}

// --- The plain curses program, run as the child "plain <file of frames>" ---

std::vector<Frame> readFrames(const char* path) {
  std::vector<Frame> frames;
  std::FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return frames;
  Frame frame;
  while (std::fread(&frame, sizeof frame, 1, in) == 1) frames.push_back(frame);
  std::fclose(in);
  return frames;
}

int ansiColor(int pc) {
  return (pc & 8) | (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

int runPlain(const char* path) {
  const std::vector<Frame> frames = readFrames(path);
  std::setlocale(LC_CTYPE, "");
  initscr();
  raw();
  noecho();
  start_color();
  std::map<std::pair<int, int>, short> pairs;
  for (const Frame& f : frames) {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const Look& look = f.cells[r * kColumns + c];
        short pair = 0;
        if (look.foreground != 7 || look.background != 0) {
          auto [it, added] = pairs.try_emplace({look.foreground, look.background},
                                               static_cast<short>(pairs.size() + 1));
          if (added)
            init_pair(it->second, static_cast<short>(ansiColor(look.foreground)),
                      static_cast<short>(ansiColor(look.background)));
          pair = it->second;
        }
        const wchar_t text[2] = {static_cast<wchar_t>(look.glyph), L'\0'};
        cchar_t cell;
        setcchar(&cell, text, look.bold ? A_BOLD : A_NORMAL, pair, nullptr);
        mvadd_wch(r, c, &cell);
      }
    }
    curs_set(f.cursorVisible ? 1 : 0);
    if (f.cursorVisible) move(f.cursorRow, f.cursorColumn);
    refresh();
  }
  endwin();
  return 0;
}

// The bytes a writer sent for the recorded screens; 0 when it failed.
size_t writerBytes(const char* writer, const std::vector<Frame>& frames) {
  const std::string path = temporaryPath("qx-frames");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(frames.data(), sizeof(Frame), frames.size(), out);
  std::fclose(out);
  Session s({"/proc/self/exe", writer, path});
  const bool ended = s.waitExit(60s) == e2e::ExitStatus::exited(0);
  std::filesystem::remove(path);
  return ended ? alternateScreenBytes(s.output()) : 0;
}

}  // namespace
}  // namespace qx

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "plain") return qx::runPlain(argv[2]);
  std::vector<qx::Frame> frames;
  size_t bytes = 0, total = 0;
  if (!qx::playGoldenGame(frames, bytes, total)) {
    std::printf("whole game: the golden game did not play through\n");
    return 1;
  }
  const qx::Figures tight = qx::tightFigures(frames);
  const size_t plain = qx::writerBytes("plain", frames);
  const double optimum = static_cast<double>(tight.tight);
  std::printf("whole game: %zu screens, %zu cells changed; tight writer %zu bytes\n", tight.frames,
              tight.changedCells, tight.tight);
  std::printf(
      "whole game: the game sent %zu bytes, %.2f x tight (%zu with its set-up and last text)\n",
      bytes, bytes / optimum, total);
  std::printf("whole game: plain curses %zu bytes, %.2f x tight\n", plain, plain / optimum);
  return 0;
}
