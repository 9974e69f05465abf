#pragma once
// The console's host in a browser page (the page's side is web/site/host.js).
//
// Output: at the start the page gets the prompts and the keys each takes; present() hands it the
// cells, the cursor, the choices the screen lists and what the edited line holds, which draws the
// cells that changed on its canvas at once and keeps the screen's text for screen readers; blinking
// (250 ms shown, 250 ms hidden) runs in the page, whatever the game is doing.
//
// Input: the page turns each keyboard event and each on-screen key into a call of the exported
// qx_web_key, which queues the game's key (see web/key_map.h) and tells the page whether the key
// was the game's, so that only those keys lose their browser default. Waits and sleeps suspend
// the run and give control back to the browser until a key or a timer resumes it
// (web/page_wait.h); nothing spins.
// There is no interrupt signal in a page: Ctrl-C arrives as key 3, as on the terminal.

#include <chrono>
#include <string_view>

#include "console/host.h"

namespace qx {

class BrowserTerminal : public Terminal {
 public:
  BrowserTerminal();
  ~BrowserTerminal() override;
  BrowserTerminal(const BrowserTerminal&) = delete;
  BrowserTerminal& operator=(const BrowserTerminal&) = delete;

  void present(const Screen& screen) override;
  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt prompt) override;
  Task<> sleepFor(std::chrono::microseconds duration, KeyQueue& queue) override;
  bool takeBreakRequest() override { return false; }
  // Tells the page, which asks before the tab closes on unwritten results and says at the end
  // whether they were saved.
  void dayResultsChanged(DayResults results) override;
  // Tells the page, whose live region says it at the final score box.
  void gameEnded(std::string_view result) override;
};

}  // namespace qx
