#include "web/browser_session.h"

#include <emscripten.h>

#include <exception>
#include <string>

#include "console/runtime_error.h"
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
    try {
      body(console);
      console.endProgram();
    } catch (const RuntimeError& e) {
      console.endWithRuntimeError(e);
      report = std::string("quorvandelistrax: ") + e.what();
    } catch (const ProgramEnd&) {
      // endProgram or Ctrl-C: the screen stays as it stands.
    } catch (const std::exception& e) {
      report = std::string("quorvandelistrax: internal error: ") + e.what();
    }
  }
  pageEnded(report.c_str());
}

}  // namespace qx
