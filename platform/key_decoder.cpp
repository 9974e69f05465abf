#include "platform/key_decoder.h"

#include <optional>

#include "console/cp437.h"

namespace qx {
namespace {

// The outcome of reading one item at the start of the held bytes.
struct Step {
  bool complete = false;  // false: the item may continue in bytes not yet arrived
  size_t length = 0;      // bytes consumed when complete
  std::optional<Key> key;
  bool keyboardReply = false;  // the terminal's answer to the keyboard protocol query
};

constexpr Step incomplete() {
  return {};
}
constexpr Step dropped(size_t length) {
  return {true, length, std::nullopt};
}
constexpr Step ordinary(size_t length, uint8_t code) {
  return {true, length, Key{code, 0}};
}
constexpr Step extended(size_t length, uint8_t scanCode) {
  return {true, length, Key{0, scanCode}};
}

// The "ESC [ n ~" family (also rxvt's ^ $ @ endings for modified keys), by n.
struct TildeKey {
  int number;
  uint8_t scanCode;
};
// clang-format off
constexpr TildeKey kTildeKeys[] = {
  // n  key
  {1,  scan::kHome}, {2, scan::kIns}, {3, scan::kDel}, {4, scan::kEnd},
  {5,  scan::kPgUp}, {6, scan::kPgDn}, {7, scan::kHome}, {8, scan::kEnd},
  {11, scan::kF1},     {12, scan::kF1 + 1}, {13, scan::kF1 + 2}, {14, scan::kF1 + 3},
  {15, scan::kF1 + 4}, {17, scan::kF1 + 5}, {18, scan::kF1 + 6}, {19, scan::kF1 + 7},
  {20, scan::kF1 + 8}, {21, scan::kF1 + 9},
};
// clang-format on

// The final letters shared by CSI and SS3 forms: arrows, Home, End, F1-F4.
std::optional<uint8_t> letterKey(char final) {
  switch (final) {
    case 'A':
      return scan::kUp;
    case 'B':
      return scan::kDown;
    case 'C':
      return scan::kRight;
    case 'D':
      return scan::kLeft;
    case 'H':
      return scan::kHome;
    case 'F':
      return scan::kEnd;
    case 'P':
      return scan::kF1;
    case 'Q':
      return scan::kF1 + 1;
    case 'R':
      return scan::kF1 + 2;
    case 'S':
      return scan::kF1 + 3;
    // rxvt's shifted (CSI) and control (SS3) arrows
    case 'a':
      return scan::kUp;
    case 'b':
      return scan::kDown;
    case 'c':
      return scan::kRight;
    case 'd':
      return scan::kLeft;
    default:
      return std::nullopt;
  }
}

// The keypad's own keys in the keyboard protocol's CSI u form, by key number.
struct KeypadKey {
  int number;
  Key key;
};
// clang-format off
constexpr KeypadKey kKeypadKeys[] = {
  {57399, {'0', 0}}, {57400, {'1', 0}}, {57401, {'2', 0}}, {57402, {'3', 0}}, {57403, {'4', 0}},
  {57404, {'5', 0}}, {57405, {'6', 0}}, {57406, {'7', 0}}, {57407, {'8', 0}}, {57408, {'9', 0}},
  {57409, {'.', 0}}, {57410, {'/', 0}}, {57411, {'*', 0}}, {57412, {'-', 0}}, {57413, {'+', 0}},
  {57414, {kEnterCode, 0}}, {57415, {'=', 0}}, {57416, {',', 0}},
  {57417, {0, scan::kLeft}}, {57418, {0, scan::kRight}}, {57419, {0, scan::kUp}},
  {57420, {0, scan::kDown}}, {57421, {0, scan::kPgUp}}, {57422, {0, scan::kPgDn}},
  {57423, {0, scan::kHome}}, {57424, {0, scan::kEnd}}, {57425, {0, scan::kIns}},
  {57426, {0, scan::kDel}},
};
// clang-format on
// The rows run through the keypad's key numbers 57399..57426 in order, each once.
constexpr bool coversTheKeypad() {
  int number = 57399;
  for (const KeypadKey& k : kKeypadKeys) {
    if (k.number != number++) return false;
  }
  return number == 57426 + 1;
}
static_assert(coversTheKeypad());

bool isParameterByte(unsigned char b) {
  return b >= 0x30 && b <= 0x3F;
}
bool isIntermediateByte(unsigned char b) {
  return b >= 0x20 && b <= 0x2F;
}
bool isFinalByte(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}

// The ordinary key of one byte below 128 other than ESC, if the game has one.
std::optional<uint8_t> asciiKey(unsigned char b) {
  if (b == '\r' || b == '\n') return kEnterCode;
  if (b == 127 || b == 8) return kBackspaceCode;
  if (b >= 1 && b <= 26) return b;  // Ctrl-A..Ctrl-Z, Tab (9) among them
  if (b >= 32 && b <= 126) return b;
  return std::nullopt;  // NUL and Ctrl-\ ] ^ _
}

// The fields of ESC [ number : alternates ; modifiers : event ; text u that name a key; 0 where
// left out, -1 where a number is too long.
struct ProtocolKey {
  int number = 0;
  int modifiers = 0;
  int event = 0;
};

ProtocolKey protocolKey(std::string_view params) {
  ProtocolKey key;
  int* fields[2][2] = {{&key.number, nullptr}, {&key.modifiers, &key.event}};
  size_t field = 0;
  size_t sub = 0;
  for (char c : params) {
    if (c == ';') {
      if (++field == 2) break;
      sub = 0;
    } else if (c == ':') {
      ++sub;
    } else if (sub < 2 && fields[field][sub] != nullptr && *fields[field][sub] >= 0) {
      int& n = *fields[field][sub];
      n = n * 10 + (c - '0');
      if (n > 0x10FFFF) n = -1;
    }
  }
  return key;
}

// ESC [ number ; modifiers u: a key in the keyboard protocol's form. Ctrl with a letter gives the
// letter's control code, as a legacy terminal sends it; other modifiers give the plain key. A
// key's release (event 3) is dropped.
Step readCsiU(size_t length, std::string_view params) {
  const ProtocolKey key = protocolKey(params);
  constexpr int kCtrlBit = 4;
  constexpr int kReleased = 3;
  const bool ctrl = key.modifiers > 0 && ((key.modifiers - 1) & kCtrlBit) != 0;
  if (key.number <= 0 || key.event == kReleased) return dropped(length);
  for (const KeypadKey& k : kKeypadKeys) {
    if (k.number == key.number) return {true, length, k.key};
  }
  if (ctrl && key.number >= 'a' && key.number <= 'z') {
    return ordinary(length, static_cast<uint8_t>(key.number - 'a' + 1));
  }
  if (key.number == kEscCode) return ordinary(length, kEscCode);
  if (key.number < 0x80) {
    if (const auto code = asciiKey(static_cast<unsigned char>(key.number))) {
      return ordinary(length, *code);
    }
    return dropped(length);
  }
  if (const auto code = unicodeToCp437(static_cast<char32_t>(key.number))) {
    return ordinary(length, *code);
  }
  return dropped(length);
}

// ESC [ ... : the bytes after "ESC [" run to a final byte. Linux console F1-F5 are ESC [ [ A-E.
Step readCsi(std::string_view s) {
  if (s.size() < 3) return incomplete();
  if (s[2] == '[') {
    if (s.size() < 4) return incomplete();
    if (s[3] >= 'A' && s[3] <= 'E') return extended(4, scan::kF1 + (s[3] - 'A'));
    return dropped(4);
  }
  size_t i = 2;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // rxvt ends shifted editing keys with '$', which is otherwise an intermediate byte.
    if (b == '$' && i > 2) break;
    if (!isParameterByte(b) && !isIntermediateByte(b)) break;
    ++i;
  }
  if (i == s.size()) return incomplete();
  const auto final = static_cast<unsigned char>(s[i]);
  if (!isFinalByte(final) && final != '$') return dropped(i);  // broken off; reread that byte
  const size_t length = i + 1;
  const std::string_view params = s.substr(2, i - 2);
  if (final == 'u' && !params.empty() && params[0] == '?') {
    Step reply = dropped(length);
    reply.keyboardReply = true;
    return reply;
  }
  if (!params.empty() && !(params[0] >= '0' && params[0] <= ';')) return dropped(length);
  if (final == 'u') return readCsiU(length, params);
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    int number = 0;
    for (char c : params) {
      if (c < '0' || c > '9') break;
      number = number * 10 + (c - '0');
      if (number > 1000) return dropped(length);
    }
    for (const TildeKey& k : kTildeKeys) {
      if (k.number == number) return extended(length, k.scanCode);
    }
    return dropped(length);
  }
  if (const auto key = letterKey(static_cast<char>(final))) return extended(length, *key);
  return dropped(length);
}

// ESC O x: cursor keys in application mode, F1-F4, and the application keypad.
Step readSs3(std::string_view s) {
  size_t i = 2;
  while (i < s.size() && isParameterByte(static_cast<unsigned char>(s[i]))) ++i;
  if (i == s.size()) return incomplete();
  const char final = s[i];
  const size_t length = i + 1;
  if (!isFinalByte(static_cast<unsigned char>(final))) return dropped(i);
  if (const auto key = letterKey(final)) return extended(length, *key);
  if (final == 'M') return ordinary(length, kEnterCode);
  if (final == 'X') return ordinary(length, '=');
  if (final >= 'j' && final <= 'y') {
    constexpr std::string_view kKeypad = "*+,-./0123456789";
    return ordinary(length, static_cast<uint8_t>(kKeypad[final - 'j']));
  }
  return dropped(length);
}

// One UTF-8 character: its code page 437 code, or dropped when the code page lacks it or the
// bytes are not valid UTF-8.
Step readUtf8(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  size_t need;
  char32_t ch;
  char32_t least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2, ch = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3, ch = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4, ch = lead & 0x07, least = 0x10000;
  } else {
    return dropped(1);
  }
  for (size_t i = 1; i < need; ++i) {
    if (i == s.size()) return incomplete();
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return dropped(i);
    ch = (ch << 6) | (b & 0x3F);
  }
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return dropped(need);
  if (const auto code = unicodeToCp437(ch)) return ordinary(need, *code);
  return dropped(need);
}

bool isPrintable(char c) {
  return c >= ' ' && c <= '~';
}

// `oneRead`: the first byte arrived in the same read as every byte after it.
Step readOne(std::string_view s, bool oneRead) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == kEscCode) {
    if (s.size() < 2) return incomplete();
    if (s[1] == '[') return readCsi(s);
    if (s[1] == 'O') return readSs3(s);
    // Alt+key arrives as ESC and the key in one read: the plain key, as on the protocol path.
    if (oneRead && isPrintable(s[1])) return ordinary(2, static_cast<uint8_t>(s[1]));
    // Esc typed twice, Esc before a control key, or Esc and a key typed apart: Esc, then the
    // next byte anew.
    return ordinary(1, kEscCode);
  }
  if (b >= 0x80) return readUtf8(s);
  if (const auto code = asciiKey(b)) return ordinary(1, *code);
  return dropped(1);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, KeyQueue& out) {
  const size_t fresh = held_.size();
  held_.append(bytes);
  decodeHeld(fresh, out);
}

void KeyDecoder::decodeHeld(size_t fresh, KeyQueue& out) {
  size_t pos = 0;
  while (pos < held_.size()) {
    const Step step = readOne(std::string_view(held_).substr(pos), pos >= fresh);
    if (!step.complete) break;
    if (step.key) out.push_back(*step.key);
    if (step.keyboardReply) keyboardProtocol_ = true;
    pos += step.length;
  }
  held_.erase(0, pos);
  heldInOneRead_ = pos >= fresh;
}

void KeyDecoder::expire(KeyQueue& out) {
  if (held_.empty()) return;
  if (held_[0] == kEscCode && held_.size() <= 2) {
    // ESC [ or ESC O alone in one read is Alt with that key.
    if (held_.size() == 2 && heldInOneRead_ && isPrintable(held_[1])) {
      out.push_back(Key{static_cast<uint8_t>(held_[1]), 0});
      held_.clear();
      return;
    }
    out.push_back(Key{kEscCode, 0});
    if (held_.size() == 2) {
      const std::string rest = held_.substr(1);
      held_.clear();
      feed(rest, out);
      return;
    }
  }
  held_.clear();
}

}  // namespace qx
