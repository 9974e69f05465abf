// Measurements of the real terminal back end, taken through the pty harness:
//   - the bytes the renderer sends for a menu-like screen, for a redraw of it with a few cells
//     changed, and for a different screen, beside the number of cells that changed;
//   - the CPU time of a 2-second pause (Console::pause of 4200 counts);
//   - the CPU time used while waiting at a key prompt, with and without a blinking cell;
//   - the time from the Esc key to the screen showing it: a lone ESC on a terminal that does not
//     speak the keyboard protocol, ESC [ 27 u on one that does;
//   - the start-up time of the game binary to its first screen, on a terminal that answers the
//     keyboard protocol's query, one that answers only the device attributes, and a silent one.
// The program runs itself in the pty as the child ("child <mode>"); the figures are printed.

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "console/console.h"
#include "platform/ncurses_terminal.h"
#include "platform/signals.h"
#include "platform/system_clock.h"
#include "tests/e2e/harness.h"

namespace qx {
namespace {

using namespace std::chrono_literals;
using e2e::Session;

class DiscardingPrinter : public Printer {
 public:
  void write(std::string_view) override {}
  qx::Task<> endJob() override { co_return; }
};

// A screen shaped like the play menu: a frame, twelve play lines and a scoreboard.
void drawMenu(Console& c, int down, std::string_view clock, bool blinking) {
  c.setColor(Color::LightGrey);
  c.clearScreen();
  c.setColor(Color::Yellow);
  c.locate(2, 10);
  c.print("\xC9" + Console::repeatChar(58, 205) + "\xBB");
  c.locate(3, 10);
  c.print("\xBA                SELECT YOUR NEXT PLAY                     \xBA");
  c.locate(4, 10);
  c.print("\xC8" + Console::repeatChar(58, 205) + "\xBC");
  static constexpr std::string_view kPlays[] = {
      "A  OFF TACKLE", "B  DRAW PLAY",   "C  SWEEP",       "D  QB SNEAK",
      "E  REVERSE",    "F  SCREEN PASS", "G  SHORT PASS",  "H  MEDIUM PASS",
      "I  SIDELINE",   "J  LONG BOMB",   "K  PLAY ACTION", "L  BUMP AND RUN",
  };
  c.setColor(Color::LightCyan);
  for (int i = 0; i < 12; ++i) {
    c.locate(6 + i % 6, i < 6 ? 12 : 44);
    c.print(kPlays[i]);
  }
  c.setColor(Color::LightGreen);
  c.locate(20, 5);
  c.print("DOWN: ");
  c.printInteger(static_cast<int16_t>(down));
  c.print("   YARDS TO GO: 10   TIME LEFT ");
  c.print(clock);
  c.locate(22, 5);
  c.print("BALL ON THEIR OWN 25 YARD LINE");
  if (blinking) {
    c.setColor(qx::blinking(Color::Yellow));
    c.locate(24, 30);
    c.print("TWO MINUTE WARNING");
  }
}

constexpr int kEscPresses = 20;

int runChild(std::string_view mode) {
  installSignalHandlers();
  NcursesTerminal terminal;
  DiscardingPrinter printer;
  SystemClock clock;
  Console console(terminal, printer, clock);
  if (mode == "menu") {
    drawMenu(console, 1, "1:45", false);
    runToCompletion(console.waitKey(qx::Prompt::AnyKey));
    drawMenu(console, 2, "1:38", false);
    runToCompletion(console.waitKey(qx::Prompt::AnyKey));
    console.setColor(Color::Red);
    console.clearScreen();
    console.locate(11, 20);
    console.print("A GAIN OF 6 YARDS ON THE SWEEP");
    runToCompletion(console.waitKey(qx::Prompt::AnyKey));
  } else if (mode == "pause") {
    drawMenu(console, 1, "1:45", false);
    runToCompletion(console.pause(4200));
  } else if (mode == "esc") {
    drawMenu(console, 1, "1:45", false);
    for (int i = 1; i <= kEscPresses; ++i) {
      const Key key = runToCompletion(console.waitKey(qx::Prompt::AnyKey));
      drawMenu(console, 1, "1:45", false);
      console.locate(1, 1);
      console.print("KEY " + std::to_string(key.code) + " #" + std::to_string(i));
    }
    runToCompletion(console.waitKey(qx::Prompt::AnyKey));
  } else if (mode == "wait" || mode == "wait-blink") {
    drawMenu(console, 1, "1:45", mode == "wait-blink");
    runToCompletion(console.waitKey(qx::Prompt::AnyKey));
  }
  terminal.end(false);
  return 0;
}

Session child(std::string_view mode, e2e::SessionOptions options = {}) {
  return Session({"/proc/self/exe", "child", std::string(mode)}, std::move(options));
}

const char* nameOf(e2e::TerminalAnswers answers) {
  switch (answers) {
    case e2e::TerminalAnswers::KeyboardProtocol:
      return "keyboard protocol";
    case e2e::TerminalAnswers::DeviceAttributes:
      return "device attributes only";
    case e2e::TerminalAnswers::Nothing:
      return "silent";
  }
  return "";
}

// What every cell shows: glyph and PC colours.
std::vector<std::tuple<char32_t, int, int>> snapshot(const Session& s) {
  std::vector<std::tuple<char32_t, int, int>> cells;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      e2e::TermCell c = s.cell(row, col);
      cells.emplace_back(c.glyph, c.pcForeground(), c.pcBackground());
    }
  }
  return cells;
}

// Cells that look different: another glyph or background, or another colour on a non-blank.
struct Change {
  int cells = 0;
  int glyphBytes = 0;  // the UTF-8 bytes of the new glyphs, as a cell-by-cell write sends them
};

Change changes(const std::vector<std::tuple<char32_t, int, int>>& before,
               const std::vector<std::tuple<char32_t, int, int>>& after) {
  Change change;
  for (size_t i = 0; i < before.size(); ++i) {
    auto [glyph, fg, bg] = after[i];
    auto [oldGlyph, oldFg, oldBg] = before[i];
    if (glyph != oldGlyph || bg != oldBg || (glyph != U' ' && fg != oldFg)) {
      ++change.cells;
      change.glyphBytes += glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : 3;
    }
  }
  return change;
}

void measureRedraws() {
  Session s = child("menu");
  if (!s.waitForText("TIME LEFT 1:45") || !s.waitQuiet()) {
    std::printf("render: menu not shown\n");
    return;
  }
  size_t first = s.bytesReceived();
  auto menu = snapshot(s);
  s.send("x");
  s.waitForText("TIME LEFT 1:38");
  s.waitQuiet();
  size_t second = s.bytesReceived() - first;
  auto redrawn = snapshot(s);
  s.send("x");
  s.waitForText("A GAIN OF 6");
  s.waitQuiet();
  size_t third = s.bytesReceived() - first - second;
  auto result = snapshot(s);
  s.send("x");
  s.waitExit();
  Change small = changes(menu, redrawn), whole = changes(redrawn, result);
  std::printf("render: first menu screen: %zu bytes (terminal set-up included)\n", first);
  std::printf("render: menu redrawn with %d cells changed (%d glyph bytes): %zu bytes\n",
              small.cells, small.glyphBytes, second);
  std::printf("render: another screen, %d cells changed (%d glyph bytes): %zu bytes\n", whole.cells,
              whole.glyphBytes, third);
}

void measurePause() {
  Session s = child("pause");
  s.waitForText("TIME LEFT 1:45");
  auto start = std::chrono::steady_clock::now();
  e2e::ExitStatus status = s.waitExit(10s);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("pause: 4200 counts took %.3f s wall; child CPU for its whole run %.1f ms (%s)\n",
              wall, s.cpuTime().count() / 1000.0,
              status == e2e::ExitStatus::exited(0) ? "exit 0" : "did not end normally");
}

// The child's CPU time over its whole run (microsecond rusage), most of it spent at the prompt.
void measureIdle(std::string_view mode) {
  auto start = std::chrono::steady_clock::now();
  Session s = child(mode);
  s.waitForText("TIME LEFT 1:45");
  s.waitUntil([] { return false; }, 5s);
  s.send("x");
  s.waitExit();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto used = s.cpuTime();
  std::printf("key prompt (%s): child CPU %.1f ms over a %.1f s run (%.3f %%)\n",
              mode == "wait" ? "steady screen" : "blinking cell", used.count() / 1000.0, wall,
              used.count() / 1e4 / wall);
}

// From sending the Esc key to the screen showing it, kEscPresses times.
void measureEsc(e2e::TerminalAnswers answers) {
  Session s = child("esc", e2e::SessionOptions{}.withTerminalAnswers(answers));
  if (!s.waitForText("TIME LEFT 1:45") || !s.waitQuiet()) {
    std::printf("esc: menu not shown\n");
    return;
  }
  const bool protocol = answers == e2e::TerminalAnswers::KeyboardProtocol;
  if (protocol && s.keyboardFlags(true).empty()) {
    std::printf("esc: the keyboard protocol's flag was not pushed\n");
    return;
  }
  std::vector<double> ms;
  for (int i = 1; i <= kEscPresses; ++i) {
    const auto start = std::chrono::steady_clock::now();
    s.send(protocol ? e2e::keys::kEscProtocol : e2e::keys::kEsc);
    if (!s.waitForText("KEY 27 #" + std::to_string(i) + " ", 2s)) break;
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    s.waitQuiet(50ms);
  }
  s.send("x");
  s.waitExit();
  if (ms.empty()) {
    std::printf("esc: not recognised\n");
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("esc (%s): recognised and shown after %.1f ms (median of %zu; %.1f-%.1f ms)\n",
              nameOf(answers), ms[ms.size() / 2], ms.size(), ms.front(), ms.back());
}

void measureStartUp(const char* game, e2e::TerminalAnswers answers) {
  auto dir = std::filesystem::temp_directory_path() / ("qx-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto start = std::chrono::steady_clock::now();
  {
    Session s({game}, e2e::SessionOptions{}.withCwd(dir.string()).withTerminalAnswers(answers));
    bool shown = s.waitUntil(
        [&] {
          for (int row = 1; row <= s.rows(); ++row) {
            if (s.rowText(row).find_first_not_of(' ') != std::string::npos) return true;
          }
          return false;
        },
        10s);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (shown) {
      std::printf("start-up (%s): game binary to its first screen %.1f ms\n", nameOf(answers), ms);
      // The answer's round trip: the flag is pushed once the answer has been read.
      if (answers == e2e::TerminalAnswers::KeyboardProtocol &&
          s.waitUntil([&] { return !s.keyboardFlags(true).empty(); }, 2s)) {
        const auto pushed = std::chrono::steady_clock::now() - start;
        std::printf("  flag pushed %.1f ms after the start\n",
                    std::chrono::duration<double, std::milli>(pushed).count());
      }
    } else {
      std::printf("start-up: no screen within 10 s\n");
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qx

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "child") return qx::runChild(argv[2]);
  qx::measureRedraws();
  qx::measurePause();
  qx::measureIdle("wait");
  qx::measureIdle("wait-blink");
  using qx::e2e::TerminalAnswers;
  for (TerminalAnswers answers :
       {TerminalAnswers::DeviceAttributes, TerminalAnswers::KeyboardProtocol}) {
    qx::measureEsc(answers);
  }
  for (TerminalAnswers answers : {TerminalAnswers::KeyboardProtocol,
                                  TerminalAnswers::DeviceAttributes, TerminalAnswers::Nothing}) {
    for (int run = 0; run < 3; ++run) qx::measureStartUp(QX_GAME_BINARY, answers);
  }
  return 0;
}
