#include "run/program.h"

namespace qx {

void runProgram(Console& console, RecordFileOpener& opener, const RunOptions& options,
                Replay& replay, RunSummary& summary) {
  TeamFile teamFile(opener);
  playRun(console, teamFile, options, replay, summary);
}

}  // namespace qx
