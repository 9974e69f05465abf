/*
 * Picks one folder path from three environment variables, joins file names to it and creates it on
 * disk. Only folderVariablesFromEnvironment() reads the environment, so playFolder() depends on
 * its argument alone.
 */
#include "platform/play_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/runtime_error.h"

namespace qx {
namespace {

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives nullptr, from which no std::string may be built.
  return value != nullptr ? value : "";
}

}  // namespace

FolderVariables folderVariablesFromEnvironment() {
  return {environmentValue("QUORVANDELISTRAX_HOME"), environmentValue("XDG_DATA_HOME"),
          environmentValue("HOME")};
}

std::string playFolder(const FolderVariables& variables) {
  if (!variables.gameHome.empty()) return variables.gameHome;
  if (variables.xdgDataHome.starts_with('/')) return variables.xdgDataHome + "/quorvandelistrax";
  if (!variables.home.empty()) return variables.home + "/.local/share/quorvandelistrax";
  return "";
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

void makeFolder(const std::string& folder) {
  // Each prefix ending before a '/', then the whole path.
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    // "/a/b" gives "/a", then "/a/b": the search starts at 1 to pass the root's slash, and substr
    // up to npos takes the whole path.
    const std::string prefix = folder.substr(0, end);
    if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
      throw RuntimeError(ErrorNumber::FileFailure, prefix + ": " + std::strerror(errno));
    if (end == std::string::npos) break;
  }
  // mkdir reports EEXIST for a plain file too, so the final path is checked; stat follows a
  // symbolic link to a folder.
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0)
    throw RuntimeError(ErrorNumber::FileFailure, folder + ": " + std::strerror(errno));
  if (!S_ISDIR(info.st_mode))
    throw RuntimeError(ErrorNumber::FileFailure, folder + ": not a folder");
}

}  // namespace qx
