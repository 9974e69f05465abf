/*
 * Turns a Replay into a short text code and back. encodeReplay writes a version byte, flags and
 * the fields through Writer, then sealReplayBytes appends a CRC-32 and spells the result in
 * base64url. decodeReplay checks the text, checksum and version before it reads the fields in the
 * same order through Reader, which keeps the first fault. At the end it encodes its result again
 * and compares, so only the form the encoder writes is accepted. A change to the layout has to be
 * made on both sides.
 */
#include "replay/replay_code.h"

#include <algorithm>
#include <array>
#include <span>

#include "console/prompt.h"
#include "records/speed_table.h"

namespace qx {
namespace {

// A key stands in one byte, prompt * 32 + symbol, when the table of its prompt holds it (symbol
// = its index there); otherwise the symbol is kLiteralKey and the code follows, and the scan code
// after it when the code is 0. The tables hold the keys each prompt takes, then the usual others.
constexpr uint8_t kLiteralKey = 31;
static_assert(kPromptCount * 32 <= 256, "a key's byte names its prompt");

constexpr Key kRight{0, scan::kRight};
constexpr Key kLeft{0, scan::kLeft};

// Each character becomes a key with scan code 0, and the slots past the text stay Key{0, 0}. A
// symbol is a position in this text, so inserting or reordering characters changes what existing
// codes mean.
constexpr std::array<Key, kLiteralKey> ordinaryKeys(std::string_view codes) {
  std::array<Key, kLiteralKey> keys{};
  for (size_t i = 0; i < keys.size(); ++i) {
    keys[i] = i < codes.size() ? Key{static_cast<uint8_t>(codes[i]), 0} : Key{0, 0};
  }
  return keys;
}

constexpr std::array<Key, kLiteralKey> speedBarKeys() {
  // The two dots only hold places 0 and 1 for the arrow keys set below, which have code 0 and so
  // cannot be spelt in the text.
  std::array<Key, kLiteralKey> keys = ordinaryKeys("..39\rMK \x1b\x03");
  keys[0] = kRight;
  keys[1] = kLeft;
  return keys;
}

struct PromptKeys {
  Prompt prompt;
  std::array<Key, kLiteralKey> keys;  // a Key{0, 0} past the last one
};

// clang-format off
constexpr std::array<PromptKeys, kPromptCount> kPromptKeys{{
  {Prompt::AnyKey,         ordinaryKeys("\r \x1b\x03" "abcdefghijklmnopqrstuvwxyz")},
  {Prompt::TeamNumber,     ordinaryKeys("0123456789\r\beE \x03")},
  {Prompt::PlayMenu,       ordinaryKeys("ABCDEFGHIJKLabcdefghijkl12\x1b\r \x03")},
  {Prompt::PlayAgain,      ordinaryKeys("YNDynd\r \x1b\x03")},
  {Prompt::UtilitiesMenu,  ordinaryKeys("1234\x1b\r \x03")},
  {Prompt::SpeedBar,       speedBarKeys()},
  {Prompt::DisplayOptions, ordinaryKeys("ABCDabcd\x1b\r \x03")},
  {Prompt::Help,           ordinaryKeys("\r \x1b?\x03" "abcdefghijklmnopqrstuvwxyz")},
}};
// clang-format on

constexpr bool holds(const std::array<Key, kLiteralKey>& table, Key key) {
  return std::find(table.begin(), table.end(), key) != table.end();
}

// Every key a prompt offers (console/prompt.h), a letter in both cases, has its own symbol.
static_assert([] {
  for (size_t i = 0; i < kPromptKeys.size(); ++i) {
    // writeKey and readKey index the table by the prompt's number, so the rows must stand in enum
    // order.
    if (static_cast<size_t>(kPromptKeys[i].prompt) != i) return false;
    for (Key key : kPrompts[i].keys) {
      if (key == Key{0, 0}) break;
      if (!holds(kPromptKeys[i].keys, key)) return false;
      const bool letter = key.code >= 'A' && key.code <= 'Z';
      if (letter && !holds(kPromptKeys[i].keys, Key{static_cast<uint8_t>(key.code + 32), 0})) {
        return false;
      }
    }
  }
  return true;
}());

// Flag bits of the header.
constexpr uint32_t kDailyFlag = 1;
constexpr int kBreakShift = 1;
constexpr int kEndShift = 3;
// How the record's name is kept: as the shipped file has it, in full, or as 20 zero bytes (a team
// file shorter than the record).
enum class NameKind : uint32_t { Seeded, Stored, Zero };
constexpr int kNameShift = 5;
constexpr uint32_t kHelpAtEndFlag = 1u << 7;
// Bit 0 holds the seed source, bits 1-2 the break, 3-4 the ending, 5-6 the name kind and 7 the
// help. The decoder refuses higher bits.
constexpr uint32_t kKnownFlags = (1u << 8) - 1;

constexpr size_t kChecksumSize = 4;
constexpr size_t kNameSize = 20;

constexpr std::string_view kBase64Url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Dates 1970-01-01 to 9999-12-31.
constexpr int64_t kLastDay = 2932896;

// Maps small numbers of either sign to small unsigned ones, which take fewer varint bytes: 0, -1,
// 1, -2 become 0, 1, 2, 3. For a negative value the right shift gives all ones, which inverts the
// doubled value.
uint32_t zigzag(int32_t value) {
  return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}
// The low bit carries the sign: 3 gives 1 ^ -1, which is -2.
int32_t unzigzag(uint32_t value) {
  return static_cast<int32_t>(value >> 1) ^ -static_cast<int32_t>(value & 1);
}

class Writer {
 public:
  void byte(uint8_t value) { bytes_ += static_cast<char>(value); }
  // Seven bits go in each byte, lowest group first, with the top bit set on all but the last: 300
  // is written as AC 02.
  void varint(uint32_t value) {
    while (value >= 0x80) {
      byte(static_cast<uint8_t>(value | 0x80));
      value >>= 7;
    }
    byte(static_cast<uint8_t>(value));
  }
  void signedVarint(int32_t value) { varint(zigzag(value)); }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads the fields back; the first fault is kept and every later read returns 0.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  uint8_t byte() {
    if (position_ >= bytes_.size()) return fail("it ends early");
    return static_cast<uint8_t>(bytes_[position_++]);
  }
  uint32_t varint() {
    uint32_t value = 0;
    // Five groups of seven bits cover a uint32_t. The fifth, at shift 28, has room for only four
    // bits, so a byte above 0x0F there would overflow or ask for a sixth.
    for (int shift = 0; shift < 35; shift += 7) {
      const uint8_t b = byte();
      // A failed read also returns 0, so the error is tested before that 0 can pass for a last
      // byte.
      if (!error_.empty()) return 0;
      if (shift == 28 && b > 0x0F) return fail("a number is too large");
      // A number has one form: its last byte is never a zero after another.
      if (shift > 0 && b == 0) return fail("a number is not in its shortest form");
      value |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return value;
    }
    return fail("a number is too large");
  }
  int32_t signedVarint() { return unzigzag(varint()); }
  // A count of items that take at least one byte each: never more than the bytes left.
  uint32_t count() {
    // The callers resize vectors to this count, so the bound keeps a short code from demanding a
    // huge allocation. After a fault the count is 0.
    const uint32_t n = varint();
    if (n > bytes_.size() - position_) return fail("a count is larger than the code");
    return n;
  }
  int16_t int16() {
    const int32_t value = signedVarint();
    if (value < -32768 || value > 32767)
      return static_cast<int16_t>(fail("a number is out of range"));
    return static_cast<int16_t>(value);
  }
  // Jumping to the end is what makes the later reads fail too. Decoding can therefore run on
  // without a test after each field, and the error is looked at once when all fields are read.
  uint32_t fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    position_ = bytes_.size();
    return 0;
  }
  bool atEnd() const { return position_ == bytes_.size(); }
  const std::string& error() const { return error_; }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
  std::string error_;
};

// Encoder and decoder share this order, which makes it part of the format. The pointers lead into
// r and are valid only as long as it is.
std::array<int16_t*, 8> counters(TeamRecord& r) {
  return {&r.recWins,        &r.recLosses,  &r.recTies,       &r.recAttempts,
          &r.recCompletions, &r.recYardage, &r.recTouchdowns, &r.recInterceptions};
}

// The team's name as the shipped file holds it.
std::array<uint8_t, kNameSize> seededName(uint8_t team) {
  const std::vector<uint8_t> file = seedTeamFile();
  std::array<uint8_t, kNameSize> name{};
  // The team must be at least 1 here. The last + 1 skips the reserved byte, so the name of team 2
  // starts at byte 51.
  std::copy_n(file.begin() + (team - 1) * kRecordSize + 1, kNameSize, name.begin());
  return name;
}

void writeKey(Writer& out, const RecordedKey& recorded) {
  const auto prompt = static_cast<uint8_t>(recorded.prompt);
  const std::array<Key, kLiteralKey>& table = kPromptKeys[prompt].keys;
  for (uint8_t symbol = 0; symbol < kLiteralKey; ++symbol) {
    // Key{0, 0} is the filler of the tables, so a recorded key of that value is spelt out instead
    // of matching an empty slot. For a match, N at Prompt::PlayAgain is symbol 1 of row 3, giving
    // the byte 97.
    if (table[symbol] == recorded.key && !(table[symbol] == Key{0, 0})) {
      out.byte(static_cast<uint8_t>(prompt * 32 + symbol));
      return;
    }
  }
  out.byte(static_cast<uint8_t>(prompt * 32 + kLiteralKey));
  out.byte(recorded.key.code);
  if (recorded.key.code == 0) out.byte(recorded.key.scan);
}

RecordedKey readKey(Reader& in) {
  const uint8_t first = in.byte();
  // With eight prompts every byte names one.
  const int prompt = first / 32;
  const uint8_t symbol = first % 32;
  RecordedKey recorded{{}, static_cast<Prompt>(prompt)};
  if (symbol == kLiteralKey) {
    recorded.key.code = in.byte();
    if (recorded.key.code == 0) recorded.key.scan = in.byte();
  } else {
    recorded.key = kPromptKeys[prompt].keys[symbol];
    // The symbol points at a filler slot, which writeKey does not produce.
    if (recorded.key == Key{0, 0}) in.fail("a key is not in its prompt's table");
  }
  return recorded;
}

std::string base64Url(std::string_view bytes) {
  std::string text;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : bytes) {
    // Fewer than 6 unread bits remain from the previous byte. Older bits that are shifted out at
    // the top were already written.
    buffer = (buffer << 8) | static_cast<uint8_t>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      text += kBase64Url[(buffer >> bits) & 63];
    }
  }
  // The last 2 or 4 bits are filled up with zeros on the right, and no padding character follows:
  // one byte gives 2 characters, two bytes give 3.
  if (bits > 0) text += kBase64Url[(buffer << (6 - bits)) & 63];
  return text;
}

bool fromBase64Url(std::string_view text, std::string& bytes) {
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    const size_t value = kBase64Url.find(c);
    if (value == std::string_view::npos) return false;
    buffer = (buffer << 6) | static_cast<uint32_t>(value);
    bits += 6;
    // Bits that do not fill a byte at the end are dropped here; wholeBytes checks that they are
    // zero.
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return true;
}

// The unused low bits of the last character are zero, as encodeReplay writes them.
bool wholeBytes(std::string_view text) {
  // Four characters carry three bytes, so a single one left over has 6 bits, too few for a byte.
  // The text must not be empty, because its last character is read below.
  if (text.size() % 4 == 1) return false;
  // 2 characters carry 12 bits, of which 4 are unused; 3 carry 18, of which 2 are unused.
  const int unused = static_cast<int>(text.size() * 6 % 8);
  return (kBase64Url.find(text.back()) & ((1u << unused) - 1)) == 0;
}

}  // namespace

uint32_t crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

std::string encodeReplay(const Replay& replay) {
  Writer out;
  out.byte(kReplayFormatVersion);
  NameKind name = NameKind::Seeded;
  // The team is tested first because seededName cannot take 0. A name equal to the seeded one
  // costs no bytes in the code.
  if (replay.team != 0 && replay.record.recTeamName != seededName(replay.team)) {
    name = replay.record.recTeamName == std::array<uint8_t, kNameSize>{} ? NameKind::Zero
                                                                         : NameKind::Stored;
  }
  out.varint((replay.seeds == SeedSource::Daily ? kDailyFlag : 0) |
             static_cast<uint32_t>(replay.breakKind) << kBreakShift |
             static_cast<uint32_t>(replay.end) << kEndShift |
             static_cast<uint32_t>(name) << kNameShift | (replay.endedInHelp ? kHelpAtEndFlag : 0));
  out.varint(static_cast<uint32_t>(daysSinceEpoch(replay.date)));
  out.byte(replay.team);
  if (replay.team != 0) {
    if (name == NameKind::Stored) {
      for (uint8_t b : replay.record.recTeamName) out.byte(b);
    }
    // counters needs a record it can point into for writing, so it gets a copy of the const one.
    TeamRecord record = replay.record;
    for (int16_t* counter : counters(record)) out.signedVarint(*counter);
  }
  out.varint(static_cast<uint32_t>(replay.reseeds.size()));
  for (int16_t reseed : replay.reseeds) out.signedVarint(reseed);
  out.varint(static_cast<uint32_t>(replay.speedChanges.size()));
  uint32_t keysBefore = 0;
  for (const SpeedChange& change : replay.speedChanges) {
    // Each position is stored as the distance from the previous change: changes after 5 and 12
    // keys are written as 5 and 7. This needs keysTaken never to fall from one change to the next.
    out.varint(change.keysTaken - keysBefore);
    out.byte(change.row);
    keysBefore = change.keysTaken;
  }
  out.varint(static_cast<uint32_t>(replay.keys.size()));
  for (const RecordedKey& key : replay.keys) writeKey(out, key);
  // The decoder tests the same condition to know whether the field is there. For a request the
  // recorder sets the count to 0, so nothing is lost by leaving it out.
  if (replay.breakKind == BreakKind::CtrlC || replay.breakKind == BreakKind::Waiting) {
    out.varint(replay.pausesBeforeBreak);
  }
  if (replay.end == RunOutcome::RuntimeError) out.signedVarint(replay.status);
  return sealReplayBytes(out.bytes());
}

std::string sealReplayBytes(std::string_view bytes) {
  std::string sealed(bytes);
  const uint32_t checksum = crc32(bytes);
  // The lowest byte goes first, the order in which decodeReplay puts the checksum together.
  for (int shift = 0; shift < 32; shift += 8) sealed += static_cast<char>(checksum >> shift);
  return base64Url(sealed);
}

std::variant<Replay, ReplayCodeError> decodeReplay(std::string_view code) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = code.find_first_not_of(kSpace);
  code = first == std::string_view::npos
             ? std::string_view{}
             : code.substr(first, code.find_last_not_of(kSpace) - first + 1);
  if (code.empty()) return ReplayCodeError{"empty replay code"};
  if (code.size() > kMaxReplayCodeLength) return ReplayCodeError{"replay code too long"};
  std::string bytes;
  if (!fromBase64Url(code, bytes)) {
    return ReplayCodeError{"not a replay code: only A-Z, a-z, 0-9, - and _ make one"};
  }
  constexpr std::string_view kDamaged =
      "damaged replay code: its checksum does not match (cut short or mistyped?)";
  if (!wholeBytes(code)) return ReplayCodeError{std::string(kDamaged)};
  // A version byte and the checksum are the least there can be. This keeps the subtraction below
  // from wrapping and leaves body[0] to read.
  if (bytes.size() < 1 + kChecksumSize) return ReplayCodeError{"replay code too short"};
  const std::string_view body = std::string_view(bytes).substr(0, bytes.size() - kChecksumSize);
  uint32_t stored = 0;
  for (size_t i = 0; i < kChecksumSize; ++i) {
    // The cast through uint8_t stops a char with its top bit set from being sign-extended over the
    // other bytes.
    stored |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[body.size() + i])) << (8 * i);
  }
  if (stored != crc32(body)) {
    return ReplayCodeError{
        "damaged replay code: its checksum does not match (cut short or mistyped?)"};
  }
  const auto version = static_cast<uint8_t>(body[0]);
  // The version is judged after the checksum, so a mistyped character is reported as damage and
  // not as another format.
  if (version != kReplayFormatVersion) {
    return ReplayCodeError{"replay code of format " + std::to_string(version) +
                           "; this version plays format " + std::to_string(kReplayFormatVersion)};
  }

  Reader in(body.substr(1));
  Replay replay;
  const uint32_t flags = in.varint();
  if ((flags & ~kKnownFlags) != 0) in.fail("unknown flags");
  replay.seeds = (flags & kDailyFlag) != 0 ? SeedSource::Daily : SeedSource::TimeOfDay;
  replay.endedInHelp = (flags & kHelpAtEndFlag) != 0;
  const uint32_t breakKind = (flags >> kBreakShift) & 3;
  const uint32_t end = (flags >> kEndShift) & 3;
  if (breakKind > static_cast<uint32_t>(BreakKind::Waiting)) in.fail("unknown break");
  replay.breakKind = static_cast<BreakKind>(breakKind);
  replay.end = static_cast<RunOutcome>(end);
  // A break kind must be present exactly when the run ended in a break; comparing the two
  // conditions catches either one without the other.
  if ((replay.breakKind != BreakKind::None) != (replay.end == RunOutcome::Break)) {
    in.fail("the break and the ending disagree");
  }
  const uint32_t day = in.varint();
  if (day > kLastDay) in.fail("the date is out of range");
  replay.date = dateFromDays(day);
  replay.team = in.byte();
  if (replay.team > kTeamCount) {
    in.fail("no such team");
    // The fault is already noted, but reading goes on, and 0 keeps seededName from being called
    // with a team outside the seed file.
    replay.team = 0;
  }
  const auto name = static_cast<NameKind>((flags >> kNameShift) & 3);
  if (name > NameKind::Zero) in.fail("unknown name");
  if (replay.team != 0) {
    // The code does not carry this byte. The recorder stores a space as well, so a decoded replay
    // can compare equal to the recorded one.
    replay.record.recReserved = ' ';
    // NameKind::Zero needs no branch, since recTeamName starts out as zero bytes.
    if (name == NameKind::Stored) {
      for (uint8_t& b : replay.record.recTeamName) b = in.byte();
    } else if (name == NameKind::Seeded) {
      replay.record.recTeamName = seededName(replay.team);
    }
    for (int16_t* counter : counters(replay.record)) *counter = in.int16();
  } else if (name != NameKind::Seeded) {
    in.fail("a name without a team");
  }
  replay.reseeds.resize(in.count());
  for (int16_t& reseed : replay.reseeds) reseed = in.int16();
  replay.speedChanges.resize(in.count());
  uint32_t keysBefore = 0;
  for (SpeedChange& change : replay.speedChanges) {
    const uint32_t delta = in.varint();
    // Without this test a wrapped sum could turn a position far past the keys into an early one.
    if (delta > UINT32_MAX - keysBefore) in.fail("a number is too large");
    change.keysTaken = keysBefore + delta;
    change.row = in.byte();
    if (change.row >= kSpeedTable.size()) in.fail("no such speed");
    keysBefore = change.keysTaken;
  }
  replay.keys.resize(in.count());
  for (RecordedKey& key : replay.keys) key = readKey(in);
  // Distances are not negative, so the last change has the highest position and one comparison
  // covers them all. A change after the final key is allowed.
  if (!replay.speedChanges.empty() && keysBefore > replay.keys.size()) {
    in.fail("a speed change after the last key");
  }
  if (replay.breakKind == BreakKind::CtrlC || replay.breakKind == BreakKind::Waiting) {
    replay.pausesBeforeBreak = in.varint();
  }
  if (replay.end == RunOutcome::RuntimeError) replay.status = in.int16();
  if (in.error().empty() && !in.atEnd()) in.fail("bytes after the end");
  if (!in.error().empty()) return ReplayCodeError{"damaged replay code: " + in.error()};
  // One run, one code: a key spelt out that its prompt's table holds, or a name kept in full that
  // the shipped file holds, is another code of the same run.
  if (encodeReplay(replay) != code) {
    return ReplayCodeError{"damaged replay code: a field is not in the form this version writes"};
  }
  return replay;
}

}  // namespace qx
