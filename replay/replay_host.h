#pragma once
// What a replay runs on: a team file in memory made from the recorded record, which writes nothing
// anywhere else; a printer that discards the report; a clock standing at the start of the
// recorded date; and ReplayHost, the console on them over a host's terminal.

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/host.h"
#include "records/team_file.h"
#include "replay/replay.h"
#include "replay/replay_terminal.h"

namespace qx {

class ReplayTeamFiles : public RecordFileOpener {
 public:
  // The shipped file (seedTeamFile) with the replay's team's record in its place. `taken` is the
  // replay's own recording as it goes: once it holds every key of `replay` and the recorded run
  // ended in a run-time error of the files (12 or 21), the next open, read or write raises that
  // error again, where the run met it.
  ReplayTeamFiles(const Replay& replay, const Replay& taken);
  Task<std::unique_ptr<RecordFile>> open(const std::string& name,
                                         std::span<const uint8_t> seed) override;
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  friend class ReplayRecordFile;
  void failIfDue() const;

  const Replay& replay_;
  const Replay& taken_;
  std::vector<uint8_t> bytes_;
};

class DiscardPrinter : public Printer {
 public:
  void write(std::string_view) override {}
  Task<> endJob() override { co_return; }
};

class ReplayClock : public Clock {
 public:
  explicit ReplayClock(CalendarDate date) : date_(date) {}
  LocalTime now() override { return {date_.year, date_.month, date_.day, 0, 0, 0, 0}; }
  CalendarDate today() override { return date_; }

 private:
  CalendarDate date_;
};

// A replay's console: a ReplayTerminal of `replay` at `pace` over the host's terminal `host`, with
// a DiscardPrinter and a ReplayClock, so that nothing is printed or stored. What every replay
// runs on: the hosts' replay sessions, checkReplay (over a NullTerminal) and the tests.
class ReplayHost {
 public:
  ReplayHost(Terminal& host, const Replay& replay, ReplayPace pace)
      : terminal_(host, replay, pace), clock_(replay.date) {}
  ReplayHost(const ReplayHost&) = delete;
  ReplayHost& operator=(const ReplayHost&) = delete;

  Console& console() { return console_; }
  ReplayTerminal& terminal() { return terminal_; }

 private:
  ReplayTerminal terminal_;
  DiscardPrinter printer_;
  ReplayClock clock_;
  Console console_{terminal_, printer_, clock_};
};

}  // namespace qx
