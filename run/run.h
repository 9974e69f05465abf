#pragma once
// A whole run with its recording and its summary (what playProgram, run/program.h, plays on
// either host); and a recorded run played again and checked.
//
// playRun records into a Replay as the run goes (replay/recorder.h) and sums it up into a
// RunSummary (each game's ending, score, plays and a mark a play). Both hold the run as far as it
// got whichever way it ends: the exception that ends it (ProgramEnd, RuntimeError) is passed on
// after the Replay notes the ending. A game counts from the team's choice: the summary holds no
// game while no team is chosen. playReplay plays a Replay back on a console whose terminal is a
// ReplayTerminal over that Replay; checkReplay does it with no terminal at all, at once.

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "records/team_file.h"
#include "replay/replay.h"
#include "replay/replay_code.h"

namespace qx {

// The daily reseed value of game `gameNumber` (1 for the run's first) on `date`: in the range of
// the time-of-day values, the same for every player whose date it is, and never one whose game
// opens with a kickoff returned for a touchdown. It is the first such dailyCandidate, attempt 0
// on.
int16_t dailyReseed(CalendarDate date, int gameNumber);
int16_t dailyCandidate(CalendarDate date, int gameNumber, uint32_t attempt);

struct RunOptions {
  SeedSource seeds = SeedSource::TimeOfDay;
  // A shared run to take on (--play), checked: each of its games' reseeds in turn, its seeds
  // after them (a drive of the day is that day's), and its team typed at the team number; the
  // keys are the player's own.
  const Replay* drive = nullptr;
};

// A mark a play, as the result card shows them.
enum class PlayMark : uint8_t { Gain, Loss, Incomplete, Turnover, Touchdown };

// How a game ended; Unfinished: the run ended first (Esc, a break, an error).
enum class GameEnding : uint8_t {
  Unfinished,
  Won,
  Tied,
  Safety,
  Time,
  Downs,
  Fumble,
  Interception
};

struct GameSummary {
  int16_t reseed = 0;
  GameEnding ending = GameEnding::Unfinished;
  int16_t playerScore = 0;
  int computerScore = 0;
  int16_t playsRun = 0;
  int16_t minutesLeft = 0;
  int16_t secondsLeft = 0;
  bool kickoffReturned = false;  // the opening kickoff was run back for a touchdown
  std::vector<PlayMark> marks;
  friend bool operator==(const GameSummary&, const GameSummary&) = default;
};

struct RunSummary {
  SeedSource seeds = SeedSource::TimeOfDay;
  CalendarDate date;
  int team = 0;                    // 0: none chosen
  std::vector<GameSummary> games;  // from the team's choice on
  RunOutcome end = RunOutcome::Unfinished;
  int16_t status = 0;
  friend bool operator==(const RunSummary&, const RunSummary&) = default;
};

// The run goes by the date of the console's clock (Console::today), which its replay keeps.
Task<> playRun(Console& console, TeamFile& teamFile, const RunOptions& options, Replay& replay,
               RunSummary& summary);

// Throws ReplayMismatch when the run goes otherwise than the recording says.
Task<> playReplay(Console& console, const Replay& replay, RunSummary& summary);

// Where a decoded replay is checked: its summary when the game makes the recorded run and uses all
// of it, else why not (it goes otherwise, or holds keys or reseeds that the run never used).
std::variant<RunSummary, ReplayCodeError> checkReplay(const Replay& replay);

}  // namespace qx
