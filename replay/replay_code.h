#pragma once
// Replay codes: a Replay as a short text that pastes into a chat or an address.
//
// The code is base64url (no padding) of a compact binary: a format version byte, the fields of
// the Replay as varints (signed ones zigzag), each key as one byte where its prompt's table of
// common keys holds it (see replay_code.cpp), and a CRC-32 of all that. A run of two games is
// about 100 characters.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "replay/replay.h"

namespace qx {

std::string encodeReplay(const Replay& replay);

// Why a code was refused: one line, fit to show as it is.
struct ReplayCodeError {
  std::string message;
};

// The replay a code holds. Anything that is not a code this version wrote (a damaged, truncated,
// hostile or other version's code) is a ReplayCodeError; surrounding white space is ignored.
std::variant<Replay, ReplayCodeError> decodeReplay(std::string_view code);

// The longest code decodeReplay takes.
inline constexpr size_t kMaxReplayCodeLength = 65536;

// The code of a binary: the bytes, their CRC-32 (little-endian), in base64url.
std::string sealReplayBytes(std::string_view bytes);

// The CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320).
uint32_t crc32(std::string_view bytes);

}  // namespace qx
