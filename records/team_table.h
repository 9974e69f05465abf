#pragma once
// The 28 teams of the selection menu. Team n owns record n of NFLTEAMS.DAT; the menu text is
// only displayed (the statistics screens show the name stored in the file), the nickname is what
// the game screens print. A new team file is seeded with the menu texts (seedTeamFile).

#include <array>
#include <string_view>

#include "records/team_file.h"

namespace qx {

struct TeamEntry {
  std::string_view menuText;
  std::string_view nickname;
};

// clang-format off
inline constexpr std::array<TeamEntry, kTeamCount> kTeams{{
  // menu text               nickname
  {"ATLANTA FALCONS",        "FALCONS"},
  {"BUFFALO BILLS",          "BILLS"},
  {"CHICAGO BEARS",          "BEARS"},
  {"CINCINNATI BENGALS",     "BENGALS"},
  {"CLEVELAND BROWNS",       "BROWNS"},
  {"DALLAS COWBOYS",         "COWBOYS"},
  {"DENVER BRONCOS",         "BRONCOS"},
  {"DETRIOT LIONS",          "LIONS"},
  {"GREEN BAY PACKERS",      "PACKERS"},
  {"HOUSTON OILERS",         "OILERS"},
  {"INDIANAPOLIS COLTS",     "COLTS"},
  {"KANSAS CITY CHIEFS",     "CHIEFS"},
  {"LOS ANGELES RAIDERS",    "RAIDERS"},
  {"LOS ANGELES RAMS",       "RAMS"},
  {"MIAMI DOLPHINS",         "DOLPHINS"},
  {"MINNESOTA VIKINGS",      "VIKINGS"},
  {"NEW ENGLAND PATRIOTS",   "PATRIOTS"},
  {"NEW ORLEANS SAINTS",     "SAINTS"},
  {"NEW YORK GIANTS",        "GIANTS"},
  {"NEW YORK JETS",          "JETS"},
  {"PHILADELPHIA EAGLES",    "EAGLES"},
  {"PITTSBURGH STEELERS",    "STEELERS"},
  {"PHOENIX CARDINALS",      "CARDINALS"},
  {"SAN DIEGO CHARGERS",     "CHARGERS"},
  {"SAN FRANCISCO 49ers",    "49ERS"},
  {"SEATTLE SEAHAWKS",       "SEAHAWKS"},
  {"TAMPA BAY BUCCANEERS",   "BUCCANEERS"},
  {"WASHINGTON REDSKINS",    "REDSKINS"},
}};
// clang-format on

// Every menu text fits the 20 bytes of recTeamName.
static_assert([] {
  for (const TeamEntry& team : kTeams)
    if (team.menuText.empty() || team.menuText.size() > 20 || team.nickname.empty()) return false;
  return true;
}());

}  // namespace qx
