/*
 * Adds up the team records one at a time and derives the two league percentages from the sums, not
 * from averages of team percentages.
 */
#include "records/league_totals.h"

#include "records/percentage.h"

namespace qx {

void addRecord(LeagueTotals& totals, const TeamRecord& record) {
  totals.wins += record.recWins;
  totals.losses += record.recLosses;
  totals.ties += record.recTies;
  totals.attempts += record.recAttempts;
  totals.completions += record.recCompletions;
  totals.yardage += record.recYardage;
  totals.touchdowns += record.recTouchdowns;
  totals.interceptions += record.recInterceptions;
}

LeagueTotals sumLeague(TeamFile& teamFile) {
  LeagueTotals totals;
  for (int n = 1; n <= kTeamCount; ++n) {
    teamFile.readRecord(n);
    // Each record is added before the next read replaces it.
    addRecord(totals, teamFile.currentRecord());
  }
  return totals;
}

int16_t winningPercentage(const LeagueTotals& totals) {
  // 10 wins, 5 losses and 3 ties give percentage(10, 15).
  return percentage(totals.wins, double(totals.wins) + totals.losses);
}

int16_t passingPercentage(const LeagueTotals& totals) {
  return percentage(totals.completions, totals.attempts);
}

}  // namespace qx
