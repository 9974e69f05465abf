#include "run/run.h"

#include "console/runtime_error.h"
#include "game/game.h"
#include "game/phases.h"
#include "records/speed_table.h"
#include "replay/recorder.h"
#include "replay/replay_host.h"
#include "replay/replay_terminal.h"
#include "run/card.h"

namespace qx {
namespace {

// The range of the time-of-day values: roundToInt(86399.99 / 3).
constexpr uint32_t kReseedRange = 28801;

uint8_t speedRow(const DayTotals& day) {
  for (size_t row = 0; row < kSpeedTable.size(); ++row) {
    if (kSpeedTable[row].speedMarker == day.speedMarker) return static_cast<uint8_t>(row);
  }
  return 0;
}

GameEnding endingOf(Phase phase, const GameState& state) {
  switch (phase) {
    case Phase::WinScreen:
      return GameEnding::Won;
    case Phase::TieScreen:
      return GameEnding::Tied;
    case Phase::LostGame:
      switch (state.lossReason) {
        case LossReason::Time:
          return GameEnding::Time;
        case LossReason::Downs:
          return GameEnding::Downs;
        case LossReason::Safety:
          break;
      }
      return GameEnding::Safety;
    case Phase::Turnover:
      return state.turnoverKind == TurnoverKind::Interception ? GameEnding::Interception
                                                              : GameEnding::Fumble;
    default:
      break;
  }
  return GameEnding::Unfinished;
}

// Beside the loop: gives each game its reseed value, sums the run up, and either records the
// run (live) or checks it against its recording (a replay).
class RunTracker : public RunHooks {
 public:
  // `beingRecorded` is what `recorder` fills as the run goes; `playedBack` is the recording a
  // replay plays back (nullptr for a live run), which the run recorded anew is compared with;
  // `drive` the shared run a live run takes on (RunOptions::drive).
  RunTracker(RunSummary& summary, Recorder& recorder, const Replay& beingRecorded,
             const Replay* playedBack, const Replay* drive = nullptr)
      : summary_(summary),
        recorder_(recorder),
        beingRecorded_(beingRecorded),
        playedBack_(playedBack),
        drive_(drive) {}

  int16_t reseedValue(Game& game) override {
    int16_t value = 0;
    if (playedBack_ != nullptr) {
      if (reseeds_ == playedBack_->reseeds.size()) throw ReplayMismatch("a game with no reseed");
      value = playedBack_->reseeds[reseeds_];
      checkReseed(value, game.day.gameNumber);
    } else if (drive_ != nullptr && reseeds_ < drive_->reseeds.size()) {
      value = drive_->reseeds[reseeds_];
    } else if (summary_.seeds == SeedSource::Daily) {
      value = dailyReseed(summary_.date, game.day.gameNumber);
    } else {
      value = timeOfDayReseed(game.console);
    }
    ++reseeds_;
    recorder_.reseeded(value);
    next_ = GameSummary{};
    next_.reseed = value;
    if (summary_.team != 0) summary_.games.push_back(next_);
    return value;
  }

  void phaseDone(Phase done, Phase next, const Game& game) override {
    const GameState& state = game.state;
    if (done == Phase::TeamSelection && next == Phase::Kickoff) teamChosen(game);
    if (done == Phase::SpeedScreen) speedSet(speedRow(game.day));
    if (summary_.games.empty()) return;
    GameSummary& current = summary_.games.back();
    if (done == Phase::Kickoff && next == Phase::ExtraPoint) current.kickoffReturned = true;
    if (done == Phase::MenuPrep) atSnap_ = state;
    if (done == Phase::PlayMenu && state.playsRun != current.playsRun) {
      current.marks.push_back(markOf(next, state));
    }
    if (done == Phase::DriveCheck && next == Phase::ExtraPoint && lastDone_ == Phase::PlayMenu) {
      current.marks.back() = PlayMark::Touchdown;
    }
    lastDone_ = done;
    current.playerScore = state.playerScore;
    current.computerScore = static_cast<int>(state.computerScore);
    current.playsRun = state.playsRun;
    current.minutesLeft = state.minutesLeft;
    current.secondsLeft = state.secondsLeft;
    if (const GameEnding ending = endingOf(done, state); ending != GameEnding::Unfinished) {
      current.ending = ending;
      game.console.setGameResult(gameResult(summary_, current));
    }
  }

 private:
  // A recorded reseed is one the game makes: a time-of-day value, and for a daily run the date's.
  void checkReseed(int16_t value, int gameNumber) const {
    const std::string game = "game " + std::to_string(gameNumber);
    if (value < 0 || static_cast<uint32_t>(value) >= kReseedRange) {
      throw ReplayMismatch(game + "'s reseed " + std::to_string(value) +
                           " is outside the game's range (0 to 28800)");
    }
    if (summary_.seeds == SeedSource::Daily && value != dailyReseed(summary_.date, gameNumber)) {
      // The rule before every day had a drive took the first candidate, whatever its kickoff.
      if (value == dailyCandidate(summary_.date, gameNumber, 0)) {
        throw ReplayMismatch("a drive of the day of " + dateText(summary_.date) +
                             " by an earlier rule, whose " + game +
                             " opened with a kickoff returned for a touchdown; this version "
                             "plays another drive that day");
      }
      throw ReplayMismatch(game + "'s reseed " + std::to_string(value) +
                           " is not the daily reseed of " + dateText(summary_.date));
    }
  }

  void teamChosen(const Game& game) {
    summary_.team = game.day.teamNumber;
    summary_.games.push_back(next_);
    const auto team = static_cast<uint8_t>(game.day.teamNumber);
    recorder_.teamChosen(team, game.teamFile.currentRecord());
    if (playedBack_ != nullptr && playedBack_->team != team) {
      throw ReplayMismatch("another team was chosen");
    }
  }

  void speedSet(uint8_t row) {
    recorder_.speedSet(row);
    if (playedBack_ == nullptr) return;
    const std::vector<SpeedChange>& changes = playedBack_->speedChanges;
    const size_t n = beingRecorded_.speedChanges.size();
    if (n > changes.size() || !(changes[n - 1] == beingRecorded_.speedChanges[n - 1])) {
      throw ReplayMismatch("the speed was set otherwise");
    }
  }

  // A play's mark from where the ball stood at the snap and where the play left it, measured on
  // the yard line the play moves (the one applyGain and applyLoss pick).
  PlayMark markOf(Phase next, const GameState& state) const {
    if (next == Phase::Turnover) return PlayMark::Turnover;
    if (next == Phase::ExtraPoint) return PlayMark::Touchdown;
    const bool oppLine = atSnap_.oppYardLine > atSnap_.ownYardLine;
    const int gain =
        oppLine ? atSnap_.oppYardLine - state.oppYardLine : state.ownYardLine - atSnap_.ownYardLine;
    if (gain > 0) return PlayMark::Gain;
    if (gain < 0) return PlayMark::Loss;
    return PlayMark::Incomplete;
  }

  RunSummary& summary_;
  Recorder& recorder_;
  const Replay& beingRecorded_;
  const Replay* playedBack_;
  const Replay* drive_;
  size_t reseeds_ = 0;
  GameSummary next_{};  // the game being started, counted once a team is chosen
  Phase lastDone_ = Phase::StartUp;
  GameState atSnap_{};
};

// Hands the console's keys to `listener` for as long as it lives, whichever way the run ends.
class KeysHeardBy {
 public:
  KeysHeardBy(Console& console, KeyListener& listener) : console_(console) {
    console_.setKeyListener(&listener);
  }
  ~KeysHeardBy() { console_.setKeyListener(nullptr); }
  KeysHeardBy(const KeysHeardBy&) = delete;
  KeysHeardBy& operator=(const KeysHeardBy&) = delete;

 private:
  Console& console_;
};

void endSummary(RunSummary& summary, const Replay& replay) {
  summary.end = replay.end;
  summary.status = replay.status;
}

// Notes in the replay, whichever way the run ends, whether it ended while the help stood.
class HelpAtTheEnd {
 public:
  HelpAtTheEnd(const Console& console, Replay& replay) : console_(console), replay_(replay) {}
  ~HelpAtTheEnd() { replay_.endedInHelp = console_.showingHelp(); }
  HelpAtTheEnd(const HelpAtTheEnd&) = delete;
  HelpAtTheEnd& operator=(const HelpAtTheEnd&) = delete;

 private:
  const Console& console_;
  Replay& replay_;
};

// Runs the game to its end, noting in `replay` how it ended before passing the ending on.
Task<> runNotingTheEnd(Game& game, Replay& replay) {
  const HelpAtTheEnd help(game.console, replay);
  try {
    co_await runGame(game);
  } catch (const RuntimeError& error) {
    replay.end = RunOutcome::RuntimeError;
    replay.status = error.number();
    throw;
  } catch (const ProgramEnd& end) {
    if (replay.end != RunOutcome::Break)
      replay.end = end.status == 0 ? RunOutcome::Normal : RunOutcome::Unfinished;
    throw;
  }
}

// playReplay, recording the run anew into `again` as it goes, with the ending it reached.
Task<> replayInto(Console& console, const Replay& replay, RunSummary& summary, Replay& again) {
  console.setHelpKeys(replayHasHelp(replay));
  summary = RunSummary{};
  summary.seeds = replay.seeds;
  summary.date = replay.date;
  endSummary(summary, replay);
  again = Replay{};
  again.seeds = replay.seeds;
  again.date = replay.date;
  ReplayTeamFiles files(replay, again);
  TeamFile teamFile(files);
  Recorder recorder(again);
  RunTracker tracker(summary, recorder, again, &replay);
  KeysHeardBy heard(console, recorder);
  Rng rng;
  Game game{console, rng, teamFile};
  game.hooks = &tracker;
  co_await runNotingTheEnd(game, again);
}

std::string endingText(const Replay& replay) {
  switch (replay.end) {
    case RunOutcome::Normal:
      return "normally";
    case RunOutcome::RuntimeError:
      return "in run-time error " + std::to_string(replay.status);
    case RunOutcome::Break:
      break;
    case RunOutcome::Unfinished:
      return "unfinished";
  }
  const std::string pauses = " after " + std::to_string(replay.pausesBeforeBreak) + " pauses";
  switch (replay.breakKind) {
    case BreakKind::CtrlC:
      return "in a Ctrl-C break" + pauses;
    case BreakKind::Waiting:
      return "in a break while waiting" + pauses;
    case BreakKind::Request:
    case BreakKind::None:
      break;
  }
  return "in a break request";
}

// Plays `replay` on `host` to its end, whichever way the run ends; throws ReplayMismatch also when
// the replay holds keys, reseeds or speed changes that the run never used, or an ending it did
// not reach.
void replayWhole(ReplayHost& host, const Replay& replay, RunSummary& summary) {
  Replay again;
  try {
    runToCompletion(replayInto(host.console(), replay, summary, again));
  } catch (const ProgramEnd&) {
  } catch (const RuntimeError&) {
  }
  if (host.terminal().ranOut()) again.end = RunOutcome::Unfinished;
  if (host.terminal().keysHanded() != replay.keys.size()) {
    throw ReplayMismatch("keys after the run's end");
  }
  if (again.reseeds.size() != replay.reseeds.size()) {
    throw ReplayMismatch("reseeds of games never played");
  }
  if (again.team != replay.team) throw ReplayMismatch("a team that the run never chose");
  if (again.speedChanges != replay.speedChanges) {
    throw ReplayMismatch("a speed change that the speed screen did not make");
  }
  if (again.end != replay.end || again.breakKind != replay.breakKind ||
      again.pausesBeforeBreak != replay.pausesBeforeBreak || again.status != replay.status) {
    throw ReplayMismatch("the code says the run ended " + endingText(replay) +
                         ", but played back it ends " + endingText(again));
  }
  if (!(again == replay)) throw ReplayMismatch("the run records otherwise");
}

}  // namespace

int16_t dailyCandidate(CalendarDate date, int gameNumber, uint32_t attempt) {
  uint32_t h = static_cast<uint32_t>(daysSinceEpoch(date)) * 2654435761u;
  h ^= static_cast<uint32_t>(gameNumber) * 40503u;
  h ^= attempt * 0x9E3779B9u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<int16_t>(h % kReseedRange);
}

int16_t dailyReseed(CalendarDate date, int gameNumber) {
  for (uint32_t attempt = 0;; ++attempt) {
    const int16_t reseed = dailyCandidate(date, gameNumber, attempt);
    if (!kickoffReturnedAfter(reseed)) return reseed;
  }
}

Task<> playRun(Console& console, TeamFile& teamFile, const RunOptions& options, Replay& replay,
               RunSummary& summary) {
  replay = Replay{};
  replay.seeds = options.drive != nullptr ? options.drive->seeds : options.seeds;
  replay.date = options.drive != nullptr && options.drive->seeds == SeedSource::Daily
                    ? options.drive->date
                    : console.today();
  summary = RunSummary{};
  summary.seeds = replay.seeds;
  summary.date = replay.date;
  Recorder recorder(replay);
  RunTracker tracker(summary, recorder, replay, nullptr, options.drive);
  KeysHeardBy heard(console, recorder);
  if (options.drive != nullptr) {
    console.typeAtPrompt(Prompt::TeamNumber, std::to_string(options.drive->team) + "\r");
  }
  Rng rng;
  Game game{console, rng, teamFile};
  game.hooks = &tracker;
  try {
    co_await runNotingTheEnd(game, replay);
  } catch (...) {
    endSummary(summary, replay);
    throw;
  }
}

Task<> playReplay(Console& console, const Replay& replay, RunSummary& summary) {
  Replay again;
  co_await replayInto(console, replay, summary, again);
}

std::variant<RunSummary, ReplayCodeError> checkReplay(const Replay& replay) {
  NullTerminal none;
  ReplayHost host(none, replay, ReplayPace::Instant);
  RunSummary summary;
  try {
    replayWhole(host, replay, summary);
  } catch (const ReplayMismatch& mismatch) {
    return ReplayCodeError{mismatch.what()};
  }
  return summary;
}

}  // namespace qx
