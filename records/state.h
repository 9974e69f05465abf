#pragma once
// The two records the game keeps: one game (GameState) and the whole run (DayTotals).
// int16 fields wrap on overflow (see wrapAdd); "single" fields are float and hold whole values;
// flags are floats holding 0 or 1; codes are one character.

#include <cstdint>
#include <string>

namespace qx {

// 16-bit addition and subtraction wrap modulo 65536 without error.
constexpr int16_t wrap16(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

struct GameState {
  int16_t ownYardLine = 0;
  int16_t oppYardLine = 0;
  float inOpponentHalf = 0;
  int16_t showYardsToGo = 1;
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
  float touchdownScored = 0;
  float kickReturnRoll = 0;
  float driveLength = 0;
  float creditPassYards = 1;
  float playRoll = 0;
  float lastPlayWasPass = 0;
  int16_t gain = 0;
  int16_t loss = 0;
  int16_t goalOvershoot = 0;
  float clockRunoff = 0;
  float kickRoll = 0;
  int16_t bumpRunYards = 0;
  char lossReason = ' ';    // 'S' safety, 'T' time, 'L' downs
  char turnoverKind = ' ';  // 'F' fumble, 'I' interception
};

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
  float replaying = 0;
  float quitAfterStats = 0;
  std::string teamNickname;
  int16_t teamNumber = 0;
  float speedFactor = 7;
  float speedMarker = 5;
};

}  // namespace qx
