/*
 * Loads golden files as raw bytes and holds test output against them. Both public functions
 * resolve their path under QX_FIXTURE_DIR and read through the same helper, but readFixture throws
 * on a missing file while expectFixture records a test failure and returns, so the calling test
 * runs on.
 */
#include "tests/support/fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace qx::test {
namespace {

bool blessing() {
  const char* bless = std::getenv("QX_BLESS");
  return bless != nullptr && std::string_view(bless) == "1";
}

std::filesystem::path fixturePath(const std::string& relativePath) {
  return std::filesystem::path(QX_FIXTURE_DIR) / relativePath;
}

std::optional<std::string> readIfThere(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Through a file of its own and a rename, so that a test reading the fixture meanwhile (blessing
// runs tests in parallel) sees it whole.
void writeWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::path scratch = path;
  // The process id keeps parallel test processes off each other's scratch file. Being in the
  // target's own folder, the scratch can be renamed over it in one step.
  scratch += ".bless-" + std::to_string(getpid());
  // The unnamed stream dies at the end of this statement, which flushes and closes the file before
  // the rename.
  std::ofstream(scratch, std::ios::binary | std::ios::trunc) << bytes;
  std::filesystem::rename(scratch, path);
}

}  // namespace

std::string readFixture(const std::string& relativePath) {
  std::optional<std::string> bytes = readIfThere(fixturePath(relativePath));
  if (!bytes) throw std::runtime_error("missing fixture " + relativePath);
  return *bytes;
}

void expectFixture(const std::string& relativePath, const std::string& actual,
                   std::source_location where) {
  const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()),
                                   "fixture " + relativePath);
  const std::optional<std::string> expected = readIfThere(fixturePath(relativePath));
  if (blessing()) {
    // A missing fixture is an empty optional, which equals no string, not even "", so it goes on
    // to be written.
    if (expected == actual) return;
    writeWhole(fixturePath(relativePath), actual);
    ADD_FAILURE() << "rewrote " << relativePath << ": read its diff before committing it";
    return;
  }
  if (!expected) {
    ADD_FAILURE() << "missing fixture " << relativePath << " (tests/bless.sh writes it)";
    return;
  }
  EXPECT_EQ(actual, *expected);
}

}  // namespace qx::test
