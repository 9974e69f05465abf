#pragma once
// A recorded run: everything that decides what its screens show, so that the run can be played
// again screen for screen. The game is deterministic: given each game's reseed value, the team
// record that the screens read and every key in the order the waits took it, it draws the same
// screens. No wall-clock time is kept: keys typed ahead during a pause count where a wait took
// them.
//
// Of the team file only the chosen team's record is kept (its name and counters). A replay reads
// every other team as the shipped file holds it (its menu name, counters of 0), so the overall
// statistics screen and the printed report's other teams show that in place of the player's file.

#include <cstdint>
#include <vector>

#include "console/calendar.h"
#include "console/keys.h"
#include "console/prompt.h"
#include "records/team_file.h"

namespace qx {

inline constexpr uint8_t kReplayFormatVersion = 1;

// Where each game's reseed value came from.
enum class SeedSource : uint8_t {
  TimeOfDay,  // roundToInt(secondsSinceMidnight / 3), as every game is reseeded by default
  Daily,      // the player's local date and the game's number in the run (dailyReseed)
};

// How the recorded run ended.
enum class RunOutcome : uint8_t {
  Unfinished,    // still running, or stopped from outside (a signal, the terminal hung up)
  Normal,        // the farewell, or E at the team selection
  Break,         // Ctrl-C ahead of a write, or an interrupt request after a key
  RuntimeError,  // `status` is the error's number
};

// How a break took effect, and where.
enum class BreakKind : uint8_t {
  None,
  CtrlC,    // a Ctrl-C key waiting in the queue ended the program at the next character written
  Request,  // an interrupt from outside, acted on right after the last key was taken
  Waiting,  // the host broke the first wait or pause after the last key and pausesBeforeBreak
            // pauses (Ctrl-C at the terminal's size notice)
};

struct RecordedKey {
  Key key;
  Prompt prompt = Prompt::AnyKey;
  friend bool operator==(const RecordedKey&, const RecordedKey&) = default;
};

// The speed screen set row `row` of kSpeedTable after `keysTaken` keys.
struct SpeedChange {
  uint32_t keysTaken = 0;
  uint8_t row = 0;
  friend bool operator==(const SpeedChange&, const SpeedChange&) = default;
};

struct Replay {
  SeedSource seeds = SeedSource::TimeOfDay;
  CalendarDate date;             // the date the run started on (Clock::today)
  std::vector<int16_t> reseeds;  // one a game, in order
  uint8_t team = 0;              // 1..kTeamCount; 0 while none is chosen
  TeamRecord record;             // the team's record as the team selection read it
  std::vector<SpeedChange> speedChanges;
  std::vector<RecordedKey> keys;
  BreakKind breakKind = BreakKind::None;
  uint32_t pausesBeforeBreak = 0;  // CtrlC, Waiting: the pauses between the last key and the break
  RunOutcome end = RunOutcome::Unfinished;
  bool endedInHelp = false;  // the run ended while the help its last key opened stood
  int16_t status = 0;        // RuntimeError: its number
  friend bool operator==(const Replay&, const Replay&) = default;
};

// Whether the run had the help key: a key taken at Prompt::Help, or an end while the help stood.
// A code made before the help key has neither.
bool replayHasHelp(const Replay& replay);

}  // namespace qx
