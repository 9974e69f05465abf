#include "platform/replay_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/runtime_error.h"
#include "platform/play_folder.h"

namespace qx {
namespace {

constexpr std::string_view kExtension = ".replay";
constexpr int kSameSecondRuns = 100;

// The kept files' names, oldest first.
std::vector<std::string> replayNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && name.ends_with(kExtension)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string replayFolder(const std::string& playFolder) {
  return pathInFolder(playFolder, "replays");
}

std::string keepReplay(const std::string& playFolder, const std::string& code, std::time_t ended) {
  const std::string folder = replayFolder(playFolder);
  makeFolder(folder);
  std::tm utc{};
  gmtime_r(&ended, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string path;
  for (int n = 0; n < kSameSecondRuns; ++n) {
    char name[48];
    std::snprintf(name, sizeof name, "%s-%02d%s", stamp, n, kExtension.data());
    path = pathInFolder(folder, name);
    if (!std::filesystem::exists(path)) break;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << code << '\n';
  out.close();
  if (!out) throw RuntimeError(ErrorNumber::FileFailure, path + ": " + std::strerror(errno));
  std::vector<std::string> names = replayNames(folder);
  std::error_code ignored;
  for (size_t i = 0; i + kReplaysKept < names.size(); ++i) {
    std::filesystem::remove(pathInFolder(folder, names[i]), ignored);
  }
  return path;
}

std::vector<std::string> keptReplays(const std::string& playFolder) {
  const std::string folder = replayFolder(playFolder);
  std::vector<std::string> paths;
  const std::vector<std::string> names = replayNames(folder);
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    paths.push_back(pathInFolder(folder, *it));
  return paths;
}

std::optional<std::string> readTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qx
