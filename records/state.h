#pragma once
// The two records the game keeps: one game (GameState) and the whole run (DayTotals).
// int16 fields wrap on overflow (see wrap16); "single" fields are float and hold whole values
// (they do not wrap).

#include <cstdint>
#include <string>

namespace qx {

// 16-bit addition and subtraction wrap modulo 65536 without error.
constexpr int16_t wrap16(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// Why a drive failed: set by the drive check, shown by the lost-game screen.
enum class LossReason { Safety, Time, Downs };
// How the ball was lost: set by the play, shown by the turnover screen.
enum class TurnoverKind { Fumble, Interception };

struct GameState {
  int16_t ownYardLine = 0;
  int16_t oppYardLine = 0;
  bool inOpponentHalf = false;
  bool showYardsToGo = true;  // false: the scoreboard shows "G", goal to go
  int16_t down = 1;
  int16_t yardsToGo = 10;
  float computerScore = 0;
  int16_t playerScore = 0;
  int16_t minutesLeft = 1;
  int16_t secondsLeft = 0;
  int16_t passYards = 0;
  int16_t completions = 0;
  int16_t attempts = 0;
  int16_t touchdownPasses = 0;
  int16_t interceptions = 0;
  int16_t playsRun = 0;
  float sacks = 0;
  float sackYards = 0;
  bool touchdownScored = false;
  float kickReturnRoll = 0;
  float driveLength = 0;
  bool lastPlayWasPass = false;
  int16_t goalOvershoot = 0;
  LossReason lossReason = LossReason::Safety;
  TurnoverKind turnoverKind = TurnoverKind::Fumble;
};

// The kickoff was returned for a touchdown: its roll was 100 (a touchback leaves 20).
constexpr bool kickoffReturnedForTouchdown(const GameState& state) {
  return state.kickReturnRoll == 100;
}

struct DayTotals {
  int16_t dayWins = 0;
  int16_t dayLosses = 0;
  int16_t dayTies = 0;
  int16_t dayAttempts = 0;
  int16_t dayCompletions = 0;
  int16_t dayPassYards = 0;
  int16_t dayTouchdowns = 0;
  int16_t dayInterceptions = 0;
  float daySacks = 0;
  float daySackYards = 0;
  int16_t gameNumber = 0;
  bool playingAgain = false;  // set by the Y answer: the next game skips the intro and team choice
  bool quitAfterStats = false;  // set by the D answer: the day's statistics lead to the exit
  std::string teamNickname;
  int16_t teamNumber = 0;
  float speedFactor = 7;
  float speedMarker = 5;
};

}  // namespace qx
