#pragma once
// The sums over the 28 team records, shown on the overall results screen and printed at the end
// of the report.

#include <cstdint>

#include "records/team_file.h"

namespace qx {

// 32-bit sums: 28 counters of up to 32767 need seven digits, which the pictures have room for,
// where 16-bit sums would wrap.
struct LeagueTotals {
  int32_t wins = 0;
  int32_t losses = 0;
  int32_t ties = 0;
  int32_t attempts = 0;
  int32_t completions = 0;
  int32_t yardage = 0;
  int32_t touchdowns = 0;
  int32_t interceptions = 0;
};

void addRecord(LeagueTotals& totals, const TeamRecord& record);
// Reads records 1 to 28 in order and sums them; leaves record 28 in currentRecord.
LeagueTotals sumLeague(TeamFile& teamFile);

// Wins over wins plus losses (ties do not count), and completions over attempts; 0 when the
// divisor is 0.
int16_t winningPercentage(const LeagueTotals& totals);
int16_t passingPercentage(const LeagueTotals& totals);

}  // namespace qx
