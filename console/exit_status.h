#pragma once
// The program's exit statuses, the same on both hosts. Besides these, a run-time error ends with
// its number, so that a failure is never 0.

namespace qx {

// An orderly end: the farewell, E at the team selection, Ctrl-C, a replay that ends or is ended.
inline constexpr int kExitNormal = 0;
// A usage error, no terminal to play on, no play folder, or a replay code refused.
inline constexpr int kExitUsage = 2;
// A failure that is not the game's own (an exception other than a run-time error).
inline constexpr int kExitInternalError = 70;

// SIGTERM, SIGHUP or SIGQUIT (number `signal`), or the terminal hung up.
constexpr int signalExitStatus(int signal) {
  return 128 + signal;
}

}  // namespace qx
