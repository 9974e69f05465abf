/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the keys it appends to a KeyQueue. Bytes
 * that may still grow into a longer sequence stay inside the decoder, where pending() reports
 * them, until a later feed completes them or expire(), standing for the escape timeout, settles
 * them. The tests cover whole sequences, the way bytes are divided among reads, the terminal's
 * answer about its keyboard protocol, and each byte value alone. A fresh decoder serves each table
 * row, cut or byte, so held bytes cannot leak from one case into the next.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

// Copies the queue into a vector so that it can be compared with an expected list in one check;
// the queue itself is left as it was.
std::vector<Key> asVector(const KeyQueue& q) {
  return {q.begin(), q.end()};
}

// An ordinary key carries its code and scan 0.
Key k(uint8_t code) {
  return Key{code, 0};
}
// An extended key has code 0 and is told apart by its scan code alone, so code 0 must not come out
// for an ordinary key.
Key x(uint8_t scan) {
  return Key{0, scan};
}

using namespace scan;

struct Case {
  const char* name;
  // Built from a plain literal, the string would end at the first NUL; the row that starts with \0
  // therefore passes its length, 6, to keep all its bytes.
  std::string bytes;
  std::vector<Key> keys;  // after the bytes and the escape timeout
};

TEST(KeyDecoder, DecodesTerminalInput) {
  // Some literals are cut in two because a hex escape takes in every hex digit after it: "\x80"
  // directly followed by d would be read as one longer escape. In the CSI u rows the second
  // parameter is 1 plus the modifier bits. For "99;197" that leaves 196 = 128 + 64 + 4, num lock,
  // caps lock and Ctrl; the locks are ignored and Ctrl turns c (99) into 3.
  const Case cases[] = {
      // ordinary keys from the host
      {"letters and digits", "aZ7 ", {k('a'), k('Z'), k('7'), k(' ')}},
      {"CR and LF are Enter", "\r\n", {k(13), k(13)}},
      {"DEL and ^H are Backspace", "\x7f\x08", {k(8), k(8)}},
      {"Tab", "\t", {k(9)}},
      {"Ctrl-letters", std::string("\x01\x03\x1a"), {k(1), k(3), k(26)}},
      {"NUL and Ctrl-\\ ] ^ _ are ignored", std::string("\0\x1c\x1d\x1e\x1fq", 6), {k('q')}},
      // typed characters of code page 437
      {"e acute", "\xc3\xa9", {k(130)}},
      {"u umlaut and pound", "\xc3\xbc\xc2\xa3", {k(129), k(156)}},
      {"box drawing typed", "\xe2\x95\x90", {k(205)}},
      {"character outside the code page",
       "\xe2\x82\xac"
       "a",
       {k('a')}},
      {"emoji (4 bytes) ignored",
       "\xf0\x9f\x98\x80"
       "b",
       {k('b')}},
      {"overlong UTF-8 ignored",
       "\xc0\xa9\xe0\x80\xa9"
       "c",
       {k('c')}},
      {"stray continuation byte",
       "\x80"
       "d",
       {k('d')}},
      {"broken sequence keeps the next key",
       "\xc3"
       "e",
       {k('e')}},
      // cursor keys, normal and application mode
      {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {x(kUp), x(kDown), x(kRight), x(kLeft)}},
      {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {x(kUp), x(kDown), x(kRight), x(kLeft)}},
      {"modified arrows", "\x1b[1;5A\x1b[1;2D\x1bO5C", {x(kUp), x(kLeft), x(kRight)}},
      {"rxvt shift and control arrows", "\x1b[a\x1bOd", {x(kUp), x(kLeft)}},
      // Home and End in every form
      {"Home", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {x(kHome), x(kHome), x(kHome), x(kHome)}},
      {"End", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {x(kEnd), x(kEnd), x(kEnd), x(kEnd)}},
      {"modified Home, rxvt forms", "\x1b[1;5H\x1b[7^\x1b[8$", {x(kHome), x(kHome), x(kEnd)}},
      // editing keys
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {x(kIns), x(kDel), x(kPgUp), x(kPgDn)}},
      {"modified Del", "\x1b[3;5~", {x(kDel)}},
      // function keys
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {x(kF1), x(kF1 + 1), x(kF1 + 2), x(kF1 + 3)}},
      {"F1-F4 VT",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
       {x(kF1), x(kF1 + 1), x(kF1 + 2), x(kF1 + 3)}},
      {"F1-F5 Linux console",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {x(kF1), x(kF1 + 1), x(kF1 + 2), x(kF1 + 3), x(kF1 + 4)}},
      {"F5-F10",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {x(kF1 + 4), x(kF1 + 5), x(kF1 + 6), x(kF1 + 7), x(kF1 + 8), x(kF1 + 9)}},
      {"modified F1 and F5", "\x1b[1;2P\x1b[15;5~", {x(kF1), x(kF1 + 4)}},
      // application keypad
      {"keypad Enter and digits", "\x1bOM\x1bOp\x1bOy\x1bOk", {k(13), k('0'), k('9'), k('+')}},
      // the keyboard protocol's CSI u form
      {"Esc at once", "\x1b[27u", {k(27)}},
      {"Enter Tab Backspace with modifiers", "\x1b[13;2u\x1b[9;5u\x1b[127;3u", {k(13), k(9), k(8)}},
      {"Ctrl-C and Ctrl-Z as their codes", "\x1b[99;5u\x1b[122;7u", {k(3), k(26)}},
      {"Alt and Shift give the plain key", "\x1b[97;3u\x1b[65;4u", {k('a'), k('A')}},
      {"caps and num lock leave Ctrl alone", "\x1b[99;197u", {k(3)}},
      {"alternate keys and text fields ignored", "\x1b[97:65;2;65u", {k('a')}},
      {"key press and repeat kept, release dropped",
       "\x1b[27;1:1u\x1b[27;1:2u\x1b[27;1:3u",
       {k(27), k(27)}},
      {"e acute", "\x1b[233;3u", {k(130)}},
      {"keypad digits, Enter, arrows",
       "\x1b[57399u\x1b[57408u\x1b[57414u\x1b[57413u\x1b[57419u\x1b[57426u",
       {k('0'), k('9'), k(13), k('+'), x(kUp), x(kDel)}},
      {"keys without a game key", "\x1b[57441;2u\x1b[8364uq", {k('q')}},
      {"number out of range", "\x1b[99999999999uq", {k('q')}},
      // what has no key is dropped whole
      {"unknown final", "\x1b[Zq", {k('q')}},
      {"unknown tilde number", "\x1b[99~q", {k('q')}},
      {"private report", "\x1b[?1;2cq", {k('q')}},
      {"SGR mouse report", "\x1b[<0;12;5Mq", {k('q')}},
      {"focus events", "\x1b[I\x1b[Oq", {k('q')}},
      {"sequence broken by a control byte", "\x1b[1\x03", {k(3)}},
      {"sequence broken by ESC", "\x1b[1\x1b[A", {x(kUp)}},
      {"incomplete sequence at the timeout", "\x1b[1;5", {}},
      {"incomplete UTF-8 at the timeout", "\xe2\x95", {}},
      {"overlong sequence", "\x1b[" + std::string(100, '1') + "~q", {k('q')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    KeyQueue out;
    decoder.feed(c.bytes, out);
    // Without this step a lone ESC would never become a key, and an unfinished sequence such as
    // ESC [ 1 ; 5 would stay pending; here it is dropped without giving a key.
    decoder.expire(out);
    EXPECT_EQ(asVector(out), c.keys);
    EXPECT_FALSE(decoder.pending());
  }
}

// ESC and what follows it, by the reads they arrive in.
TEST(KeyDecoder, EscAloneOrWithAKey) {
  struct Reads {
    const char* name;
    // Each string is one call to feed(), and the division matters: ESC and k in one read are Alt+k
    // and give only k, while ESC and a in two reads give Esc and then a.
    std::vector<std::string> reads;
    std::vector<Key> keys;  // after the reads and the escape timeout
  };
  // The bytes [ and O are ambiguous after ESC, since they also open sequences. Split as ESC, then
  // "[A", they still make an arrow; with nothing after the [ the timeout settles it, as Esc and [
  // when they came in two reads, but as [ alone when they came in one.
  const Reads cases[] = {
      // Esc
      {"lone Esc after the timeout", {"\x1b"}, {k(27)}},
      {"Esc typed twice", {"\x1b\x1b"}, {k(27), k(27)}},
      {"Esc and Enter", {"\x1b\r"}, {k(27), k(13)}},
      {"Esc and Ctrl-C", {"\x1b\x03"}, {k(27), k(3)}},
      {"Esc and a UTF-8 character", {"\x1b\xc3\xa9"}, {k(27), k(130)}},
      // Alt+key: ESC and one printable byte in one read
      {"Alt+letter is the letter", {"\x1bk"}, {k('k')}},
      {"Alt+digit", {std::string("\x1b") + '7'}, {k('7')}},
      {"Alt+space and Alt+tilde, read apart", {"\x1b ", "\x1b~"}, {k(' '), k('~')}},
      {"Alt+keys in a row", {"\x1bK\x1bl"}, {k('K'), k('l')}},
      {"Alt+key after other keys", {"x\x1byz"}, {k('x'), k('y'), k('z')}},
      {"Alt+[ alone", {"\x1b["}, {k('[')}},
      {"Alt+O alone", {"\x1bO"}, {k('O')}},
      {"Esc then Alt+key", {"\x1b\x1bq"}, {k(27), k('q')}},
      // the same bytes in two reads: Esc, then the key
      {"Esc, then a letter", {"\x1b", "a"}, {k(27), k('a')}},
      {"Esc, then [", {"\x1b", "["}, {k(27), k('[')}},
      {"Esc, then O", {"\x1b", "O"}, {k(27), k('O')}},
      {"keys, Esc, then a letter", {"ab\x1b", "c"}, {k('a'), k('b'), k(27), k('c')}},
      // sequences split after their ESC are still one key
      {"arrow split after ESC", {"\x1b", "[A"}, {x(kUp)}},
      {"F1 split after ESC O", {"\x1bO", "P"}, {x(kF1)}},
  };
  for (const Reads& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    KeyQueue out;
    // One decoder takes all the reads of a row, and expire() comes only after the last, so bytes
    // held from one read meet those of the next.
    for (const std::string& read : c.reads) decoder.feed(read, out);
    decoder.expire(out);
    EXPECT_EQ(asVector(out), c.keys);
    EXPECT_FALSE(decoder.pending());
  }
}

TEST(KeyDecoder, TheKeyboardProtocolsAnswerIsNoKeyAndIsKept) {
  KeyDecoder decoder;
  KeyQueue out;
  // This is a reply of another kind, ending in c: it gives no key and must not be taken for the
  // keyboard protocol's answer, which ends in u.
  decoder.feed("a\x1b[?62;22c", out);
  EXPECT_FALSE(decoder.keyboardProtocol());
  decoder.feed("\x1b[?", out);
  // The rest of the split answer, then an ordinary b. The answer reports 0, so it is the arrival
  // of an answer that counts and not its value.
  decoder.feed("0ub", out);
  EXPECT_TRUE(decoder.keyboardProtocol());
  decoder.expire(out);
  EXPECT_EQ(asVector(out), (std::vector<Key>{k('a'), k('b')}));
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  const std::string bytes = "\x1b[1;5A\xc3\xa9\x1bOP";
  // The string has 11 bytes, so cut runs from 0 to 11, and at both ends one of the two reads is
  // empty. No expire() is needed, because the last sequence is complete.
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    KeyDecoder decoder;
    KeyQueue out;
    decoder.feed(bytes.substr(0, cut), out);
    decoder.feed(bytes.substr(cut), out);
    EXPECT_EQ(asVector(out), (std::vector<Key>{x(kUp), k(130), x(kF1)}));
    EXPECT_FALSE(decoder.pending());
  }
}

TEST(KeyDecoder, HoldsOnlyWhatMayContinue) {
  KeyDecoder decoder;
  KeyQueue out;
  decoder.feed("ab\x1b", out);
  EXPECT_EQ(asVector(out), (std::vector<Key>{k('a'), k('b')}));
  EXPECT_TRUE(decoder.pending());
  decoder.feed("[", out);
  EXPECT_TRUE(decoder.pending());
  decoder.feed("B", out);
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(out.back(), x(kDown));

  // A UTF-8 lead byte waits for its continuation; the timeout drops it, so the queue still holds
  // just a, b and the down arrow.
  decoder.feed("\xc3", out);
  EXPECT_TRUE(decoder.pending());
  decoder.expire(out);
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(out.size(), 3u);
}

TEST(KeyDecoder, EveryByteAloneGivesAtMostOneKey) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    KeyDecoder decoder;
    KeyQueue out;
    // Built by count rather than from a literal, so that byte 0 is really fed.
    decoder.feed(std::string(1, static_cast<char>(b)), out);
    decoder.expire(out);
    ASSERT_LE(out.size(), 1u);
    // 127 is left out because DEL arrives as Backspace, code 8.
    if (b >= 32 && b < 127) {
      EXPECT_EQ(out.front(), k(static_cast<uint8_t>(b)));
    }
    if (b >= 128) {
      EXPECT_TRUE(out.empty());
    }
    for (const Key& key : out) EXPECT_NE(key.code, 0);
  }
}

}  // namespace
}  // namespace qx
