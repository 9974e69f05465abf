#pragma once
// Replay codes: a Replay as a short text that pastes into a chat or an address. Players keep codes
// and move them between the editions, so the layout below is a stored format. A run of two games
// is about 100 characters.
//
// The code is base64url (no padding; the unused low bits of the last character are zero) of a
// binary: the fields in this order, then a CRC-32 of them. A varint is unsigned LEB128 of at most
// 5 bytes and 32 bits; a signed varint is the varint of the value's zigzag (0, -1, 1, -2 ...).
//
//   field               encoding          present          holds
//   version             byte              always           kReplayFormatVersion
//   flags               varint            always           bit 0: SeedSource::Daily
//                                                          bits 1-2: BreakKind
//                                                          bits 3-4: RunOutcome
//                                                          bits 5-6: the name kept as the
//                                                          shipped file holds it (0), in full
//                                                          (1), as 20 zero bytes (2)
//                                                          bit 7: the run ended while the
//                                                          help stood (endedInHelp)
//                                                          other bits: 0
//   date                varint            always           days since 1970-01-01, at most
//                                                          9999-12-31
//   team                byte              always           1..kTeamCount; 0 when none was chosen
//   recTeamName         20 bytes          name in full     the record's name
//   counters            8 signed varints  team not 0       recWins, recLosses, recTies,
//                                                          recAttempts, recCompletions,
//                                                          recYardage, recTouchdowns,
//                                                          recInterceptions, each an int16
//   reseed count        varint            always           then each reseed, a signed varint
//                                                          (int16)
//   speed change count  varint            always           then each change: the keys taken since
//                                                          the change before (varint), the
//                                                          kSpeedTable row (byte)
//   key count           varint            always           then each key: a byte prompt * 32 +
//                                                          symbol, symbol 0-30 the key at that
//                                                          index of the prompt's row of
//                                                          kPromptKeys, 31 a key outside it,
//                                                          followed by its code byte and, when
//                                                          the code is 0, its scan byte
//   pausesBeforeBreak   varint            CtrlC or         the pauses between the last key and
//                                         Waiting break    the break
//   status              signed varint     RuntimeError     the error's number (int16)
//   checksum            4 bytes           always           crc32 of the bytes above,
//                                                          little-endian
//
// Format 1 freezes, besides this layout: the numbering of Prompt, SeedSource, BreakKind and
// RunOutcome; each prompt's table of keys, in its order; the key and scan codes of console/keys.h;
// the team numbers and the shipped file's names (seedTeamFile), which a name kept as shipped
// stands for; and the rows of kSpeedTable. Changing any of them is a new format: a new
// kReplayFormatVersion, and codes of the old one are refused by their number. The codes kept in
// tests/fixtures/replay/, each beside the JSON of what it decodes to, pin format 1.
//
// Format 1 grew twice by values after the last ones, which earlier codes never hold, so they
// decode as before, while an earlier version refuses a code that holds them as damaged:
// BreakKind::Waiting (the host broke a wait or pause: Ctrl-C at the terminal's size notice), and
// Prompt::Help (the key that closed the help a ? or F1 opened) with its row of keys and flag
// bit 7. A code with neither a key at Prompt::Help nor bit 7 was made before the help key (or
// never opened it): played back, its ? and F1 are the ignored keys they were (replayHasHelp in
// replay/replay.h).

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
