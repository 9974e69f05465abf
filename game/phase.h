#pragma once
// The chain of phases. Each phase is one function `Phase runX(Game&)` that does its screen and
// returns the phase that follows; game/loop.cpp holds the only dispatch. No phase calls another.

namespace qx {

enum class Phase {
  StartUp,
  NewGame,
  Intro,
  TeamSelection,
  Kickoff,
  DriveCheck,
  MenuPrep,
  PlayMenu,
  ExtraPoint,
  WinScreen,
  TieScreen,
  LostGame,
  Turnover,
  FinalScore,  // the final score box and the play-again question
  Reload,
  Utilities,
  SpeedScreen,
  PrintReport,
  DisplayOptions,
  CurrentTeamStats,
  OverallStats,
  DayStats,
  ExitWithUpdate,
  Farewell,
  End,  // the loop stops; the program ends through endProgram
};

}  // namespace qx
