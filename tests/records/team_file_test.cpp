/*
 * Pins the 50-byte team record and the file that holds 28 of them. The codec cases turn stored
 * bytes into a record and back, comparing with what a rewrite should give. The file tests put
 * bytes in an in-memory opener, open the file, read or write a record by its number from 1, and
 * then look at the current record or at the opener's bytes. Reading fills the current record, and
 * writing stores that same record, so a test edits it between the two calls.
 */
#include "records/team_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/memory_record_file.h"

namespace qx {
namespace {

using Bytes = std::vector<uint8_t>;

// A record image: reserved byte, 20 name bytes, then the counter fields as given.
Bytes image(uint8_t reserved, const Bytes& name, const Bytes& counters) {
  Bytes bytes{reserved};
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.insert(bytes.end(), counters.begin(), counters.end());
  // The parts are 1 + 20 + 29 bytes, so a miscounted counter list is reported here and not just as
  // a wrong field later.
  EXPECT_EQ(bytes.size(), 50u);
  return bytes;
}

// Pads on the right with spaces to 20 bytes; the text must not be longer than that, since the copy
// goes straight into the fixed-size buffer.
Bytes nameBytes(std::string_view text) {
  Bytes name(20, ' ');
  std::copy(text.begin(), text.end(), name.begin());
  return name;
}

TEST(TeamRecordCodec, DecodesAndReencodesEveryField) {
  struct Case {
    const char* what;
    Bytes stored;
    TeamRecord decoded;
    Bytes rewritten;
  };
  const Bytes name = nameBytes("DENVER BRONCOS");
  std::array<uint8_t, 20> nameArray{};
  std::copy(name.begin(), name.end(), nameArray.begin());
  // The X stands behind three zero bytes, so code that took a zero as the end of the name, or
  // turned zeros into spaces, would fail the comparison.
  Bytes zeroName(20, 0);
  zeroName[3] = 'X';
  std::array<uint8_t, 20> zeroNameArray{};
  zeroNameArray[3] = 'X';

  // Counters are two bytes, low byte first, with padding after them: one byte after wins, losses
  // and ties, two after attempts and completions, four after yardage, one after touchdowns and
  // interceptions. That is 3+3+3+4+4+6+3+3 = 29 bytes. Behind the 21 bytes of reserved byte and
  // name, wins start at byte 21 and yardage at byte 38. For example, 0x2C 0x01 is 44 + 256 = 300.
  const Case cases[] = {
      {"300 with non-space padding reads as 300, padding rewritten as spaces",
       image(' ', name, {0x2C, 0x01, 0x41, 0, 0, 0x41, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0,    0,    0,    0, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0}),
       {' ', nameArray, 300, 0, 0, 0, 0, 0, 0, 0},
       image(' ', name,
             {0x2C, 0x01, 0x20, 0, 0,    0x20, 0,    0,    0x20, 0, 0,    0x20, 0x20, 0,   0,
              0x20, 0x20, 0,    0, 0x20, 0x20, 0x20, 0x20, 0,    0, 0x20, 0,    0,    0x20})},
      {"FF FF reads as -1 in every counter, yardage padding is four spaces",
       image(0xB3, name, {0xFF, 0xFF, 0x20, 0xFF, 0xFF, 0x20, 0xFF, 0xFF, 0x20, 0xFF,
                          0xFF, 0x20, 0x20, 0xFF, 0xFF, 0x20, 0x20, 0xFF, 0xFF, 0x20,
                          0x20, 0x20, 0x20, 0xFF, 0xFF, 0x20, 0xFF, 0xFF, 0x20}),
       {0xB3, nameArray, -1, -1, -1, -1, -1, -1, -1, -1},
       image(0xB3, name, {0xFF, 0xFF, 0x20, 0xFF, 0xFF, 0x20, 0xFF, 0xFF, 0x20, 0xFF,
                          0xFF, 0x20, 0x20, 0xFF, 0xFF, 0x20, 0x20, 0xFF, 0xFF, 0x20,
                          0x20, 0x20, 0x20, 0xFF, 0xFF, 0x20, 0xFF, 0xFF, 0x20})},
      {"each counter at its own offset, low byte first, extremes kept",
       image(' ', name, {1,    0,    0x20, 2,    0,    0x20, 3,    0,    0x20, 0x00,
                         0x80, 0x20, 0x20, 0xFF, 0x7F, 0x20, 0x20, 0x34, 0x12, 0x20,
                         0x20, 0x20, 0x20, 7,    0,    0x20, 0,    1,    0x20}),
       {' ', nameArray, 1, 2, 3, -32768, 32767, 0x1234, 7, 256},
       image(' ', name, {1,    0,    0x20, 2,    0,    0x20, 3,    0,    0x20, 0x00,
                         0x80, 0x20, 0x20, 0xFF, 0x7F, 0x20, 0x20, 0x34, 0x12, 0x20,
                         0x20, 0x20, 0x20, 7,    0,    0x20, 0,    1,    0x20})},
      {"zero bytes in the reserved byte and the name are kept",
       image(0, zeroName, Bytes(29, 0)),
       {0, zeroNameArray, 0, 0, 0, 0, 0, 0, 0, 0},
       image(0, zeroName,
             {0,    0,    0x20, 0, 0,    0x20, 0,    0,    0x20, 0, 0,    0x20, 0x20, 0,   0,
              0x20, 0x20, 0,    0, 0x20, 0x20, 0x20, 0x20, 0,    0, 0x20, 0,    0,    0x20})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TeamRecord record = decodeRecord(std::span<const uint8_t, 50>(c.stored.data(), 50));
    EXPECT_EQ(record, c.decoded);
    const auto written = encodeRecord(record);
    // Compared with the rewritten image and not the stored one, because padding is not part of the
    // decoded record: 0x41 in the first case comes back as a space.
    EXPECT_EQ(Bytes(written.begin(), written.end()), c.rewritten);
  }
}

// The opener is declared before the file because the file is built from it, and members are
// constructed in order of declaration. Each test gets a fresh pair.
class TeamFileTest : public ::testing::Test {
 protected:
  test::MemoryRecordFileOpener opener;
  TeamFile file{opener};
};

TEST_F(TeamFileTest, OpensNflteamsDatOnce) {
  runToCompletion(file.openFile());
  EXPECT_TRUE(file.isOpen());
  EXPECT_EQ(opener.openedNames, std::vector<std::string>{"NFLTEAMS.DAT"});
  file.closeFile();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(opener.writes, 0);
}

TEST_F(TeamFileTest, ReadsRecordNAtItsOffset) {
  // Record n carries n in its reserved byte and its wins, so reading from a wrong offset shows as
  // a wrong number. Record n starts at (n - 1) * 50, which puts record 28 at 1350.
  for (int n = 1; n <= 28; ++n) {
    const Bytes record = image(static_cast<uint8_t>(n), nameBytes("TEAM"),
                               {static_cast<uint8_t>(n),
                                0,
                                ' ',
                                0,
                                0,
                                ' ',
                                0,
                                0,
                                ' ',
                                0,
                                0,
                                ' ',
                                ' ',
                                0,
                                0,
                                ' ',
                                ' ',
                                0,
                                0,
                                ' ',
                                ' ',
                                ' ',
                                ' ',
                                0,
                                0,
                                ' ',
                                0,
                                0,
                                ' '});
    opener.bytes.insert(opener.bytes.end(), record.begin(), record.end());
  }
  runToCompletion(file.openFile());
  for (int n : {1, 2, 27, 28}) {
    SCOPED_TRACE(n);
    file.readRecord(n);
    EXPECT_EQ(file.currentRecord().recReserved, n);
    EXPECT_EQ(file.currentRecord().recWins, n);
  }
}

TEST_F(TeamFileTest, RecordCutShortByTheEndOfTheFileReadsZerosPastIt) {
  // A 1390-byte file: record 28 has its first 40 bytes, the last 10 (touchdowns' padding and
  // interceptions among them) read as zero.
  opener.bytes.assign(1390, 0x20);
  // Record 28 starts at 27 * 50 = 1350 and yardage at byte 38 within it, so its high byte at 1389
  // is the last byte of the file. The two give 0x155.
  opener.bytes[1350 + 38] = 0x55;  // yardage low byte
  opener.bytes[1350 + 39] = 0x01;
  runToCompletion(file.openFile());
  file.readRecord(28);
  const TeamRecord& record = file.currentRecord();
  EXPECT_EQ(record.recYardage, 0x155);
  EXPECT_EQ(record.recTouchdowns, 0);
  EXPECT_EQ(record.recInterceptions, 0);
  EXPECT_EQ(record.recWins, 0x2020);
}

TEST_F(TeamFileTest, MissingFileReadsZerosAndGrowsToHoldTheWrittenRecord) {
  runToCompletion(file.openFile());
  file.currentRecord().recTies = 9;  // stale contents must be replaced whole
  file.readRecord(7);
  EXPECT_EQ(file.currentRecord(), TeamRecord{});

  file.currentRecord().recWins = 1;
  runToCompletion(file.writeRecord(7));
  EXPECT_EQ(opener.writes, 1);
  // Record 7 covers bytes 300 to 349, so the file grows to 350 and no further. The check is an
  // ASSERT because the comparison below steps 300 bytes into the buffer.
  ASSERT_EQ(opener.bytes.size(), 350u);
  const Bytes expected =
      image(0, Bytes(20, 0), {1,   0,   ' ', 0, 0,   ' ', 0,   0,   ' ', 0, 0,   ' ', ' ', 0,  0,
                              ' ', ' ', 0,   0, ' ', ' ', ' ', ' ', 0,   0, ' ', 0,   0,   ' '});
  EXPECT_EQ(Bytes(opener.bytes.begin() + 300, opener.bytes.end()), expected);
}

TEST_F(TeamFileTest, WriteChangesOnlyItsOwnFiftyBytes) {
  // 1400 bytes are 28 whole records. The filler is not a space, so padding rewritten as spaces can
  // be told from bytes left alone.
  opener.bytes.assign(1400, 0xA5);
  runToCompletion(file.openFile());
  file.readRecord(3);
  runToCompletion(file.writeRecord(3));
  for (size_t i = 0; i < opener.bytes.size(); ++i) {
    // Record 3 covers bytes 100 to 149.
    if (i >= 100 && i < 150) continue;
    ASSERT_EQ(opener.bytes[i], 0xA5) << "byte " << i;
  }
  EXPECT_EQ(opener.bytes[100], 0xA5);       // reserved byte as read
  EXPECT_EQ(opener.bytes[100 + 23], 0x20);  // padding of recWins
}

}  // namespace
}  // namespace qx
