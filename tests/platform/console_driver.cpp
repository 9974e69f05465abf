// console_driver: runs the real console on the real terminal (ncurses) for end-to-end tests.
//
// Usage: console_driver MODE. Every mode runs through runOnTerminal (platform/session.h), so it
// ends, restores the terminal and sets the exit status exactly as the game does. The screen is
// 80 x 25; positions below are 1-based rows and columns of that screen.
//
//   glyphs  every code page 437 code c (0-255) in attribute 7 at row 1 + c / 16, column
//           1 + c % 16; the cells are filled directly (through the console, code 8 would move
//           the cursor instead). Waits for a key, then ends normally (status 0).
//   colors  an "X" in foreground f (0-15) on background b (0-7) at row 1 + b, column 1 + f.
//           Waits for a key, then ends normally.
//   blink   "BLINK" in colour 23 (blinking light grey) at 1,1, "STEADY" in colour 7 at 2,1 and
//           "YELLOW" in colour 30 (blinking yellow) at 3,1. Waits for a key, then ends normally.
//   escape  at 1,1 the bytes ESC [ 2 J BEL followed by "END", printed as text: the screen must
//           show their glyphs. Waits for a key, then ends normally.
//   error   prints "BEFORE" at 1,1, then locate(26, 1): run-time error 20 (status 20).
//   keys    echoes each key on its own line from row 1 down (scrolling at row 25): "K c" for an
//           ordinary key of code c, "X s" for an extended key of scan code s. Ends normally
//           after echoing "q".
//   pause   "PAUSE" at 1,1, pause 4200 counts (2 seconds), "DONE" at 2,1, then ends normally.
// Anything else prints a usage line on stderr and exits with status 2 without drawing.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/printer.h"
#include "platform/session.h"
#include "platform/signals.h"
#include "platform/system_clock.h"

namespace {

void glyphs(qx::Console& console, qx::Terminal& terminal) {
  qx::Screen screen = console.screen();
  for (int code = 0; code < 256; ++code) {
    screen.at(1 + code / 16, 1 + code % 16) = qx::Cell{static_cast<uint8_t>(code), 7};
  }
  // The console's own key reads would present its blank screen, so the key is read here too.
  terminal.present(screen);
  qx::KeyQueue keys;
  qx::runToCompletion(
      terminal.readKeys(keys, std::chrono::milliseconds::max(), qx::Prompt::AnyKey));
}

void colors(qx::Console& console, qx::Terminal&) {
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      console.setColor(fg, bg);
      console.locate(1 + bg, 1 + fg);
      console.print("X");
    }
  }
  console.setColor(qx::Color::LightGrey);
  qx::runToCompletion(console.waitKey(qx::Prompt::AnyKey));
}

void blink(qx::Console& console, qx::Terminal&) {
  console.setColor(qx::blinking(qx::Color::LightGrey));
  console.locate(1, 1);
  console.print("BLINK");
  console.setColor(qx::Color::LightGrey);
  console.locate(2, 1);
  console.print("STEADY");
  console.setColor(qx::blinking(qx::Color::Yellow));
  console.locate(3, 1);
  console.print("YELLOW");
  console.setColor(qx::Color::LightGrey);
  qx::runToCompletion(console.waitKey(qx::Prompt::AnyKey));
}

void escape(qx::Console& console, qx::Terminal&) {
  console.locate(1, 1);
  console.print(
      "\x1b[2J\x07"
      "END");
  qx::runToCompletion(console.waitKey(qx::Prompt::AnyKey));
}

void error(qx::Console& console, qx::Terminal&) {
  console.locate(1, 1);
  console.print("BEFORE");
  console.locate(26, 1);
}

void keys(qx::Console& console, qx::Terminal&) {
  console.locate(1, 1);
  for (;;) {
    const std::optional<qx::Key> key =
        qx::runToCompletion(console.pollKey(qx::Prompt::AnyKey, std::chrono::milliseconds(200)));
    if (!key) continue;
    const bool extended = key->code == 0;
    const uint8_t value = extended ? key->scan : key->code;
    console.print((extended ? "X " : "K ") + std::to_string(value));
    console.newline();
    if (!extended && value == 'q') return;
  }
}

void pause(qx::Console& console, qx::Terminal&) {
  console.locate(1, 1);
  console.print("PAUSE");
  qx::runToCompletion(console.pause(4200));
  console.locate(2, 1);
  console.print("DONE");
}

}  // namespace

int main(int argc, char** argv) {
  using Mode = void (*)(qx::Console&, qx::Terminal&);
  struct Entry {
    std::string_view name;
    Mode run;
  };
  constexpr Entry kModes[] = {
      {"glyphs", glyphs}, {"colors", colors}, {"blink", blink}, {"escape", escape},
      {"error", error},   {"keys", keys},     {"pause", pause},
  };
  Mode mode = nullptr;
  for (const Entry& entry : kModes) {
    if (argc == 2 && entry.name == argv[1]) mode = entry.run;
  }
  if (mode == nullptr) {
    std::fputs("usage: console_driver glyphs|colors|blink|escape|error|keys|pause\n", stderr);
    return 2;
  }
  qx::installSignalHandlers();
  qx::SystemPrinter printer;
  qx::SystemClock clock;
  return qx::runOnTerminal(printer, clock, mode);
}
