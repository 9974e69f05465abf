#pragma once
// The page's files: kept in the browser (IndexedDB, web/site/page.js) under their names.
//
// BrowserRecordFileOpener opens NFLTEAMS.DAT as the terminal edition opens its file: created
// holding the seed when missing, held for exclusive use (a Web Lock on its name) until it is
// closed, so a second tab is refused with run-time error 21 ("NFLTEAMS.DAT: in use by another
// game"). A read comes from the bytes loaded at the open; a write stores the whole file and returns
// once the browser has confirmed it. A storage failure is run-time error 21.
//
// BrowserPrinter appends each finished report to REPORT.PRN in the browser and has the page open
// the print dialog with the report's text.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "console/host.h"
#include "records/team_file.h"

namespace qx {

class BrowserRecordFileOpener : public RecordFileOpener {
 public:
  Task<std::unique_ptr<RecordFile>> open(const std::string& name,
                                         std::span<const uint8_t> seed) override;
};

class BrowserPrinter : public Printer {
 public:
  void write(std::string_view bytes) override;
  Task<> endJob() override;

 private:
  std::string job_;
};

}  // namespace qx
