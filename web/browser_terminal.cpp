#include "web/browser_terminal.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>

#include "console/cp437.h"
#include "web/key_map.h"
#include "web/page_data.h"
#include "web/page_wait.h"

namespace qx {
namespace {

// Keys that arrived since the game last read them; filled by qx_web_key between the game's
// steps (the page's events run only while the game waits).
KeyQueue arrived;
bool running = false;

void takeArrived(KeyQueue& queue) {
  for (const Key& key : arrived) queue.push_back(key);
  arrived.clear();
}

// clang-format off
EM_JS(void, pageSetGlyphs, (const uint32_t* table), {
  qxPage.setGlyphs(HEAPU32.slice(table >> 2, (table >> 2) + 256));
});

// The prompts and their keys, as JSON (web/page_data.h).
EM_JS(void, pageSetPrompts, (const char* prompts), {
  qxPage.setPrompts(JSON.parse(UTF8ToString(prompts)));
});

// `choices` the screen's choices and `news` its news as JSON (web/page_data.h), `field` what the
// edited line holds.
EM_JS(void, pagePresent, (const uint8_t* cells, int visible, int row, int column, int first,
                          int last, const char* choices, const char* field, const char* news), {
  qxPage.present(HEAPU8.slice(cells, cells + 4000), {visible: !!visible, row, column, first, last},
                 UTF8ToString(choices), UTF8ToString(field), UTF8ToString(news));
});

// Resumes the run when a key arrives or after `ms` milliseconds (never, for a negative `ms`).
// `prompt` names what the wait asks for.
EM_JS(void, pageWaitForKey, (double ms, const char* prompt), {
  qxPage.waitForKey(ms, UTF8ToString(prompt)).then(() => Module._qx_web_resume(0));
});

// "none", "unwritten" or "saved".
EM_JS(void, pageDayResults, (const char* results), {
  qxPage.dayResults(UTF8ToString(results));
});

// "49ERS won 43-42".
EM_JS(void, pageGameEnded, (const char* result), {
  qxPage.gameEnded(UTF8ToString(result));
});

EM_JS(void, pageSleep, (double ms), {
  qxPage.sleep(ms).then(() => Module._qx_web_resume(0));
});
// clang-format on

}  // namespace

BrowserTerminal::BrowserTerminal() {
  std::array<uint32_t, 256> glyphs;
  for (int code = 0; code < 256; ++code) glyphs[code] = cp437ToUnicode(static_cast<uint8_t>(code));
  pageSetGlyphs(glyphs.data());
  pageSetPrompts(promptsJson().c_str());
  running = true;
}

BrowserTerminal::~BrowserTerminal() {
  running = false;
  arrived.clear();
}

void BrowserTerminal::present(const Screen& screen) {
  std::array<uint8_t, kRows * kColumns * 2> bytes;
  for (size_t i = 0; i < screen.cells.size(); ++i) {
    bytes[2 * i] = screen.cells[i].ch;
    bytes[2 * i + 1] = screen.cells[i].attr;
  }
  const CursorState& cursor = screen.cursor;
  pagePresent(bytes.data(), cursor.visible, cursor.row, cursor.column, cursor.firstScanLine,
              cursor.lastScanLine, choicesJson(screen.choices).c_str(),
              utf8Of(screen.field).c_str(), newsJson(screen).c_str());
}

Task<> BrowserTerminal::readKeys(KeyQueue& queue, std::chrono::milliseconds timeout,
                                 Prompt prompt) {
  if (arrived.empty() && timeout.count() > 0) {
    const double ms =
        timeout == std::chrono::milliseconds::max() ? -1.0 : static_cast<double>(timeout.count());
    co_await PageWait{[&] { pageWaitForKey(ms, std::string(promptName(prompt)).c_str()); }};
  }
  takeArrived(queue);
}

Task<> BrowserTerminal::sleepFor(std::chrono::microseconds duration, KeyQueue& queue) {
  co_await PageWait{[&] { pageSleep(static_cast<double>(duration.count()) / 1000.0); }};
  takeArrived(queue);
}

void BrowserTerminal::dayResultsChanged(DayResults results) {
  switch (results) {
    case DayResults::None:
      pageDayResults("none");
      break;
    case DayResults::Unwritten:
      pageDayResults("unwritten");
      break;
    case DayResults::Saved:
      pageDayResults("saved");
      break;
  }
}

void BrowserTerminal::gameEnded(std::string_view result) {
  pageGameEnded(std::string(result).c_str());
}

}  // namespace qx

// Where the page writes a key's name (UTF-8, NUL-ended) before it calls qx_web_key.
extern "C" EMSCRIPTEN_KEEPALIVE char* qx_web_key_name() {
  static char name[32];
  return name;
}

// Called by the page for every keystroke and on-screen key, once it has put the KeyboardEvent
// key value in qx_web_key_name(); `modifiers` bit 0 Ctrl, bit 1 Alt, bit 2 Meta. Returns 1 when
// the game took the key.
extern "C" EMSCRIPTEN_KEEPALIVE int qx_web_key(int modifiers) {
  if (!qx::running) return 0;
  const auto key = qx::browserKey(
      qx_web_key_name(), {(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0});
  if (!key) return 0;
  qx::arrived.push_back(*key);
  return 1;
}
