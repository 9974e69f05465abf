/*
 * Keeps record files and printed reports in the browser by calling the page's JavaScript. Opening,
 * writing and printing suspend the run on a PageWait until the page's promise resolves and calls
 * qx_web_resume, while reading and closing are plain calls that return at once. The page knows an
 * open file by its name alone, which the record file object holds and closes with when destroyed.
 * Report bytes gather in job_ until endJob hands them over together.
 */
#include "web/browser_files.h"

#include <emscripten.h>

#include "console/cp437.h"
#include "console/runtime_error.h"
#include "web/page_wait.h"

namespace qx {
namespace {

// What the page's openFile and writeFile return (FileResult in web/site/storage.js).
enum class FileResult { Done = 0, InUse = 1, StorageFailed = 2 };

// clang-format off
// Each of these resumes the run with its FileResult once the browser has done it.
EM_JS(void, pageOpenFile, (const char* name, const uint8_t* seed, int length), {
  qxPage.openFile(UTF8ToString(name), HEAPU8.slice(seed, seed + length))
      .then((result) => Module._qx_web_resume(result));
});

// The offset crosses as a double, exact for whole numbers up to 2^53. The page must return no more
// than length bytes, since all of them are copied to out.
EM_JS(int, pageReadFile, (const char* name, double offset, uint8_t* out, int length), {
  const bytes = qxPage.readFile(UTF8ToString(name), offset, length);
  HEAPU8.set(bytes, out);
  return bytes.length;
});

EM_JS(void, pageWriteFile, (const char* name, double offset, const uint8_t* bytes, int length), {
  qxPage.writeFile(UTF8ToString(name), offset, HEAPU8.slice(bytes, bytes + length))
      .then((result) => Module._qx_web_resume(result));
});

EM_JS(void, pageCloseFile, (const char* name), {
  qxPage.closeFile(UTF8ToString(name));
});

EM_JS(void, pagePrint, (const uint8_t* bytes, int length, const char* text), {
  qxPage.printReport(HEAPU8.slice(bytes, bytes + length), UTF8ToString(text))
      .then(() => Module._qx_web_resume(0));
});

// clang-format on

class BrowserRecordFile : public RecordFile {
 public:
  explicit BrowserRecordFile(std::string name) : name_(std::move(name)) {}
  ~BrowserRecordFile() override { pageCloseFile(name_.c_str()); }
  // A copy would close the same name a second time when destroyed.
  BrowserRecordFile(const BrowserRecordFile&) = delete;
  BrowserRecordFile& operator=(const BrowserRecordFile&) = delete;

  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    return static_cast<size_t>(pageReadFile(name_.c_str(), static_cast<double>(offset), out.data(),
                                            static_cast<int>(out.size())));
  }

  Task<> writeAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    // The lambda runs once the run is parked, so the page's answer finds a run to resume.
    const int result = co_await PageWait{[&] {
      pageWriteFile(name_.c_str(), static_cast<double>(offset), bytes.data(),
                    static_cast<int>(bytes.size()));
    }};
    if (static_cast<FileResult>(result) != FileResult::Done) {
      throw RuntimeError(ErrorNumber::FileFailure, name_ + ": the browser did not store it");
    }
  }

 private:
  std::string name_;
};

}  // namespace

Task<std::unique_ptr<RecordFile>> BrowserRecordFileOpener::open(const std::string& name,
                                                                std::span<const uint8_t> seed) {
  const int result = co_await PageWait{
      [&] { pageOpenFile(name.c_str(), seed.data(), static_cast<int>(seed.size())); }};
  // The file object is made only on Done: its destructor closes the name, which a refused open
  // must not do. Any value not listed ends in the last throw, like StorageFailed.
  switch (static_cast<FileResult>(result)) {
    case FileResult::Done:
      co_return std::make_unique<BrowserRecordFile>(name);
    case FileResult::InUse:
      throw RuntimeError(ErrorNumber::FileFailure, name + ": in use by another game");
    case FileResult::StorageFailed:
      break;
  }
  throw RuntimeError(ErrorNumber::FileFailure, name + ": the browser's storage is not available");
}

void BrowserPrinter::write(std::string_view bytes) {
  job_.append(bytes);
}

Task<> BrowserPrinter::endJob() {
  // The page's text: its lines end in line feeds, every other byte is its glyph.
  std::string text;
  for (size_t i = 0; i < job_.size(); ++i) {
    // "A\r\nB" becomes "A\nB", the extra step skipping the line feed. A lone "\r" at the end
    // compares unequal and is converted as a glyph.
    if (job_.compare(i, 2, "\r\n") == 0) {
      text += '\n';
      ++i;
    } else {
      appendUtf8(text, cp437ToUnicode(static_cast<uint8_t>(job_[i])));
    }
  }
  co_await PageWait{[&] {
    pagePrint(reinterpret_cast<const uint8_t*>(job_.data()), static_cast<int>(job_.size()),
              text.c_str());
  }};
  job_.clear();
}

}  // namespace qx
