// A tool of the site build: runs the program on a terminal that keeps what it is shown, until the
// first key wait (the intro's "Press any key"), and prints that screen as a JavaScript module for
// the page, which paints it before the game has loaded (web/site/host.js), with the choices and
// the field the game hands with it. Run under node.

#include <cstdio>
#include <memory>
#include <vector>

#include "console/cp437.h"
#include "console/runtime_error.h"
#include "records/team_file.h"
#include "replay/replay_host.h"
#include "run/run.h"
#include "web/page_data.h"

namespace {

class FirstWaitTerminal : public qx::Terminal {
 public:
  void present(const qx::Screen& screen) override {
    shown = screen;
    ++presents;
  }
  // The first wait ends the run: what the terminal was shown is the first screen.
  qx::Task<> readKeys(qx::KeyQueue&, std::chrono::milliseconds, qx::Prompt) override {
    throw qx::ProgramEnd{qx::kExitNormal};
    co_return;
  }
  qx::Task<> sleepFor(std::chrono::microseconds, qx::KeyQueue&) override { co_return; }
  bool takeBreakRequest() override { return false; }

  qx::Screen shown;
  int presents = 0;
};

// The team file as a first visit has it: made from the seed, in memory.
class SeededFiles : public qx::RecordFileOpener {
 public:
  qx::Task<std::unique_ptr<qx::RecordFile>> open(const std::string&,
                                                 std::span<const uint8_t> seed) override {
    bytes_.assign(seed.begin(), seed.end());
    co_return std::make_unique<qx::MemoryRecordFile>(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace

int main() {
  FirstWaitTerminal terminal;
  qx::DiscardPrinter printer;
  qx::ReplayClock clock({1987, 1, 1});
  qx::Console console(terminal, printer, clock);
  SeededFiles files;
  qx::Replay replay;
  qx::RunSummary summary;
  try {
    qx::TeamFile teamFile(files);
    qx::runToCompletion(qx::playRun(console, teamFile, {}, replay, summary));
  } catch (const qx::ProgramEnd&) {
  }
  // The page paints one picture that the game's first present must repeat.
  if (terminal.presents != 1) {
    std::fprintf(stderr, "intro_screen: %d presents before the first key wait\n",
                 terminal.presents);
    return 1;
  }
  std::printf(
      "// Written by the site build (app/intro_screen.cpp): the game's first screen, which the "
      "page\n// paints before the game has loaded, as the game presents it.\n");
  std::printf("export const glyphs = [");
  for (int code = 0; code < 256; ++code) {
    std::printf("%s%u", code ? ", " : "",
                static_cast<unsigned>(qx::cp437ToUnicode(static_cast<uint8_t>(code))));
  }
  std::printf("];\n// Two hex bytes a cell: its code and its attribute.\nexport const cells = '");
  for (const qx::Cell& cell : terminal.shown.cells) std::printf("%02x%02x", cell.ch, cell.attr);
  const qx::CursorState& cursor = terminal.shown.cursor;
  std::printf(
      "';\nexport const cursor = {visible: %s, row: %d, column: %d, first: %d, last: %d};\n",
      cursor.visible ? "true" : "false", cursor.row, cursor.column, cursor.firstScanLine,
      cursor.lastScanLine);
  std::printf("export const choices = %s;\nexport const field = %s;\n",
              qx::choicesJson(terminal.shown.choices).c_str(),
              qx::jsonString(qx::utf8Of(terminal.shown.field)).c_str());
  return 0;
}
