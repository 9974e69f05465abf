#pragma once
// The golden whole game's time of day and snaps, shared by its test and the byte benchmark.

namespace qx::e2e {

// At 11:30:15 the generator is reseeded with 13805: the kickoff is returned 18 yards, the clock
// starts at 1:33, and the plays below score the winning touchdown with 47 seconds left.
inline constexpr const char* kGoldenGameTime = "2024-03-05 11:30:15";

struct GoldenSnap {
  char key;
  int column;  // of the result message on row 11
  const char* message;
  const char* menuGolden;    // the play menu before the snap, when kept
  const char* resultGolden;  // its result screen, when kept
};

inline constexpr GoldenSnap kGoldenSnaps[] = {
    {'C', 26, "SWEEP GOOD FOR A 21 YARD GAIN", nullptr, nullptr},
    {'I', 21, "BOMB COMPLETED - GOOD FOR A 38 YARD GAIN", nullptr, "result_bomb.screen"},
    {'I', 22, "QUARTERBACK SACKED FOR A 9 YARD LOSS", nullptr, nullptr},
    {'E', 20, "QUARTERBACK SNEAK GOOD FOR A 4 YARD GAIN", nullptr, nullptr},
    {'J', 21, "DOWN & OUT PASS GOOD FOR A 19 YARD GAIN", nullptr, nullptr},
    // First and goal on the computer's 9; the pass ends 10 yards deep in the end zone.
    {'J', 21, "DOWN & OUT PASS GOOD FOR A 19 YARD GAIN", "menu_goal_to_go.screen", nullptr},
};

}  // namespace qx::e2e
