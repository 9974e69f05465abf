#include "web/browser_session.h"

#include <emscripten.h>

#include <string>

#include "console/run_to_end.h"
#include "web/browser_terminal.h"

namespace qx {
namespace {

// clang-format off
EM_JS(void, pageEnded, (const char* report), {
  qxPage.ended(UTF8ToString(report));
});
// clang-format on

}  // namespace

void runInBrowser(Printer& printer, Clock& clock, const std::function<void(Console&)>& body) {
  std::string report;
  {
    BrowserTerminal terminal;
    Console console(terminal, printer, clock);
    report = runToEnd(console, [&] { body(console); }).report;
  }
  pageEnded(report.c_str());
}

}  // namespace qx
