#pragma once
// The play folder: where the game keeps NFLTEAMS.DAT and REPORT.PRN, whatever folder it is
// started from. It is the first of
//   $QUORVANDELISTRAX_HOME                  (may be relative: "." is the working directory)
//   $XDG_DATA_HOME/quorvandelistrax         (only an absolute XDG_DATA_HOME counts)
//   $HOME/.local/share/quorvandelistrax
// where an empty variable counts as unset.

#include <string>

namespace qx {

struct FolderVariables {
  std::string gameHome;     // QUORVANDELISTRAX_HOME
  std::string xdgDataHome;  // XDG_DATA_HOME
  std::string home;         // HOME
};

FolderVariables folderVariablesFromEnvironment();

// The play folder the variables name; empty when none does (no HOME and neither other variable).
std::string playFolder(const FolderVariables& variables);

// `name` inside `folder`; `name` alone when `folder` is empty.
std::string pathInFolder(const std::string& folder, const std::string& name);

// Creates `folder` and its missing parents, as `mkdir -p`; a failure is RuntimeError 21 that
// names the folder and the reason.
void makeFolder(const std::string& folder);

}  // namespace qx
