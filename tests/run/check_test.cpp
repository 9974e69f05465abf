// A checked code holds only a run the game makes: forged codes, each one field of a real run's
// recording changed and sealed again, are refused with one line that says what does not fit; the
// run as recorded checks to what it reached.
#include <gtest/gtest.h>

#include <functional>

#include "tests/run/run_support.h"

namespace qx::test {
namespace {

Replay goldenReplay() {
  HeadlessTerminal terminal;
  typeGoldenGame(terminal);
  FixedClock clock = goldenClock();
  return playLive(terminal, clock, {SeedSource::TimeOfDay}, seedTeamFile()).replay;
}

// Team 7 on the drive of the day of 2026-12-22, left at the first play menu.
Replay dailyReplay() {
  HeadlessTerminal terminal;
  terminal.type(" 7\r\x1b");
  FixedClock clock;
  clock.time = {2026, 12, 22, 9, 0, 0, 0};
  return playLive(terminal, clock, {SeedSource::Daily}, seedTeamFile()).replay;
}

// E at the team selection: no team chosen.
Replay noTeamReplay() {
  HeadlessTerminal terminal;
  terminal.type(" E\r");
  FixedClock clock;
  return playLive(terminal, clock, {}, seedTeamFile()).replay;
}

// Why checkReplay refuses what `code` holds; "checked" when it takes it.
std::string refusal(const std::string& code) {
  const auto decoded = decodeReplay(code);
  if (const auto* error = std::get_if<ReplayCodeError>(&decoded)) return error->message;
  const auto checked = checkReplay(std::get<Replay>(decoded));
  if (const auto* error = std::get_if<ReplayCodeError>(&checked)) return error->message;
  return "checked";
}

TEST(Check, AForgedCodeIsRefusedWithWhatDoesNotFit) {
  const Replay golden = goldenReplay();
  const Replay daily = dailyReplay();
  const Replay noTeam = noTeamReplay();
  ASSERT_EQ(refusal(encodeReplay(golden)), "checked");
  ASSERT_EQ(refusal(encodeReplay(daily)), "checked");
  ASSERT_EQ(refusal(encodeReplay(noTeam)), "checked");
  const std::string normalEnd = ", but played back it ends normally";
  const struct {
    const char* name;
    const Replay& from;
    std::function<void(Replay&)> forge;
    std::string said;  // after "the replay does not fit this game: "
  } cases[] = {
      {"a time-of-day run called daily", golden, [](Replay& r) { r.seeds = SeedSource::Daily; },
       "game 1's reseed 13805 is not the daily reseed of 2024-03-05"},
      {"the drive of the day re-dated", daily,
       [](Replay& r) {
         r.date = {2026, 12, 23};
       },
       "is not the daily reseed of 2026-12-23"},
      {"a reseed past the range", golden, [](Replay& r) { r.reseeds[0] = 30000; },
       "game 1's reseed 30000 is outside the game's range (0 to 28800)"},
      {"a negative reseed", golden, [](Replay& r) { r.reseeds[0] = -1; },
       "game 1's reseed -1 is outside the game's range"},
      {"a run-time error never met", golden,
       [](Replay& r) {
         r.end = RunOutcome::RuntimeError;
         r.status = 999;
       },
       "the code says the run ended in run-time error 999" + normalEnd},
      {"a negative run-time error", golden,
       [](Replay& r) {
         r.end = RunOutcome::RuntimeError;
         r.status = -7;
       },
       "the code says the run ended in run-time error -7" + normalEnd},
      {"a game error that does not recur", daily,
       [](Replay& r) {
         r.end = RunOutcome::RuntimeError;
         r.status = 34;
       },
       "the code says the run ended in run-time error 34, but played back it ends normally"},
      {"a finished run called unfinished", golden,
       [](Replay& r) { r.end = RunOutcome::Unfinished; },
       "the code says the run ended unfinished" + normalEnd},
      {"a break that never came", golden,
       [](Replay& r) {
         r.end = RunOutcome::Break;
         r.breakKind = BreakKind::CtrlC;
         r.pausesBeforeBreak = 9999;
       },
       "the code says the run ended in a Ctrl-C break after 9999 pauses" + normalEnd},
      {"a speed change the speed screen did not make", golden,
       [](Replay& r) {
         r.speedChanges.push_back({25, 2});
       },
       "a speed change that the speed screen did not make"},
      {"Ctrl-Z at the team prompt", golden,
       [](Replay& r) {
         r.keys.insert(r.keys.begin() + 3, {{kCtrlZCode, 0}, Prompt::TeamNumber});
       },
       "key 4 is one that no host hands the game"},
      {"an extended key no host has", golden,
       [](Replay& r) {
         r.keys[1] = {{0, 0x30}, Prompt::TeamNumber};
       },
       "key 2 is one that no host hands the game"},
      {"a team never chosen", noTeam,
       [](Replay& r) {
         r.team = 5;
         r.record.recTeamName = {'G', 'R', 'E', 'E', 'N', ' ', 'B', 'A', 'Y'};
       },
       "a team that the run never chose"},
      {"a game never played", golden, [](Replay& r) { r.reseeds.push_back(100); },
       "reseeds of games never played"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Replay forged = c.from;
    c.forge(forged);
    const std::string said = refusal(encodeReplay(forged));
    EXPECT_EQ(said.rfind("the replay does not fit this game: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), std::string::npos);
  }
}

// The team file failing at the record update: the error recurs there in the replay, which
// checks to it, and only there.
TEST(Check, ARunTimeErrorOfTheFilesRecursWhereTheRunMetIt) {
  class FailingWrites : public MemoryRecordFileOpener {
   public:
    Task<std::unique_ptr<RecordFile>> open(const std::string& name,
                                           std::span<const uint8_t> seed) override {
      struct File : RecordFile {
        std::unique_ptr<RecordFile> inner;
        size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
          return inner->readAt(offset, out);
        }
        Task<> writeAt(uint64_t, std::span<const uint8_t>) override {
          throw RuntimeError(ErrorNumber::DiskFull, "no space left");
          co_return;
        }
      };
      auto file = std::make_unique<File>();
      file->inner = co_await MemoryRecordFileOpener::open(name, seed);
      co_return file;
    }
  };
  HeadlessTerminal terminal;
  typeGoldenGame(terminal);
  FixedClock clock = goldenClock();
  RecordingPrinter printer;
  Console console(terminal, printer, clock);
  FailingWrites opener;
  opener.bytes = seedTeamFile();
  TeamFile file(opener);
  Replay replay;
  RunSummary live;
  EXPECT_THROW(runToCompletion(playRun(console, file, {SeedSource::TimeOfDay}, replay, live)),
               RuntimeError);
  ASSERT_EQ(replay.end, RunOutcome::RuntimeError);
  EXPECT_EQ(replay.status, 12);
  EXPECT_EQ(checked(decoded(encodeReplay(replay))), live);

  // One key short of the recording, the error would come at a wait, where no file is touched.
  Replay early = replay;
  early.keys.pop_back();
  EXPECT_NE(refusal(encodeReplay(early)).find("but played back it ends unfinished"),
            std::string::npos);
}

}  // namespace
}  // namespace qx::test
