// libFuzzer target for the replay codes: any input, as a code and as a sealed binary (so the
// fuzzer reaches past the checksum), must decode to a replay or to a one-line error. A replay
// that decodes must encode back to a code that decodes to itself, and play to its end headless.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "replay/replay_code.h"
#include "replay/replay_terminal.h"
#include "run/run.h"

namespace {

void exercise(std::string_view code) {
  const auto decoded = qx::decodeReplay(code);
  if (const auto* error = std::get_if<qx::ReplayCodeError>(&decoded)) {
    if (error->message.empty() || error->message.find('\n') != std::string::npos) std::abort();
    return;
  }
  const qx::Replay& replay = std::get<qx::Replay>(decoded);
  const auto again = qx::decodeReplay(qx::encodeReplay(replay));
  if (!std::holds_alternative<qx::Replay>(again) || !(std::get<qx::Replay>(again) == replay)) {
    std::abort();
  }
  const auto checked = qx::checkReplay(replay);
  if (const auto* refused = std::get_if<qx::ReplayCodeError>(&checked)) {
    if (refused->message.empty() || refused->message.find('\n') != std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  exercise(input);
  exercise(qx::sealReplayBytes(input));
  return 0;
}
