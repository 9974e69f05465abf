// Replay codes: what they hold comes back whole, the codes players keep decode to what they held
// when they were written, and every damaged, truncated, other-version or hostile code is refused
// with its one-line reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "replay/replay_code.h"
#include "tests/support/fixture.h"

namespace qx {
namespace {

// The values sit at the edges of what a code must carry: a negative reseed, both int16_t limits, a
// key above 0x7F and keys with code 0 that are told apart by their scan code alone.
Replay sampleReplay() {
  Replay replay;
  replay.seeds = SeedSource::Daily;
  replay.date = {2026, 12, 21};
  replay.reseeds = {13805, -2, 28800};
  replay.team = 25;
  replay.record.recReserved = ' ';
  replay.record.recTeamName = {'M', 'Y', ' ', 'T', 'E', 'A', 'M'};
  replay.record.recWins = 32767;
  replay.record.recLosses = -32768;
  // Both changes come after the same three keys, so their order has to survive. Row 9 is the
  // highest that decodes; the refused cases below include row 10.
  replay.speedChanges = {{3, 9}, {3, 0}};
  replay.keys = {{{' ', 0}, Prompt::AnyKey},
                 {{'2', 0}, Prompt::TeamNumber},
                 {{0, scan::kRight}, Prompt::SpeedBar},
                 {{0, scan::kF1}, Prompt::SpeedBar},
                 {{0xE9, 0}, Prompt::PlayMenu}};
  // The break kind and the ending have to agree, or the decoder refuses the code.
  replay.breakKind = BreakKind::CtrlC;
  replay.pausesBeforeBreak = 3;
  replay.end = RunOutcome::Break;
  return replay;
}

// Gives the error message, or the word "decoded" on success, so a bad code that is wrongly
// accepted shows up as a plain text mismatch.
std::string decodeError(const std::string& code) {
  const auto result = decodeReplay(code);
  const auto* error = std::get_if<ReplayCodeError>(&result);
  return error != nullptr ? error->message : "decoded";
}

TEST(ReplayCode, EveryFieldComesBackWhole) {
  const Replay replay = sampleReplay();
  // The added blanks and newline show that white space around a code is ignored.
  const auto result = decodeReplay("  " + encodeReplay(replay) + "\n");
  // The ASSERT has to come before std::get, which throws when the variant holds the other type.
  // The message after << is built only on failure.
  ASSERT_TRUE(std::holds_alternative<Replay>(result)) << std::get<ReplayCodeError>(result).message;
  EXPECT_EQ(std::get<Replay>(result), replay);

  Replay waiting = replay;
  waiting.breakKind = BreakKind::Waiting;
  waiting.pausesBeforeBreak = 2;
  waiting.endedInHelp = true;
  const auto again = decodeReplay(encodeReplay(waiting));
  ASSERT_TRUE(std::holds_alternative<Replay>(again));
  EXPECT_EQ(std::get<Replay>(again), waiting);

  // An ending without a break, where the status has to come through as well.
  Replay error;
  error.end = RunOutcome::RuntimeError;
  error.status = 34;
  error.team = 3;
  error.record.recReserved = ' ';
  const auto back = decodeReplay(encodeReplay(error));
  ASSERT_TRUE(std::holds_alternative<Replay>(back));
  EXPECT_EQ(std::get<Replay>(back).status, 34);
}

// The names the fixtures give the run's enums; a switch each, so that a new value fails to build.
std::string_view seedsName(SeedSource seeds) {
  switch (seeds) {
    case SeedSource::TimeOfDay:
      return "time-of-day";
    case SeedSource::Daily:
      return "daily";
  }
  // Reached only by a value outside the enum.
  return "?";
}

std::string_view breakName(BreakKind kind) {
  switch (kind) {
    case BreakKind::None:
      return "none";
    case BreakKind::CtrlC:
      return "ctrl-c";
    case BreakKind::Request:
      return "request";
    case BreakKind::Waiting:
      return "waiting";
  }
  return "?";
}

std::string_view endName(RunOutcome end) {
  switch (end) {
    case RunOutcome::Unfinished:
      return "unfinished";
    case RunOutcome::Normal:
      return "normal";
    case RunOutcome::Break:
      return "break";
    case RunOutcome::RuntimeError:
      return "runtime-error";
  }
  return "?";
}

// Every field of a replay as JSON, a field a line and a key a line: what the fixtures pin.
std::string replayJson(const Replay& replay) {
  // Adds quotes but escapes nothing, so the team name is escaped before it gets here.
  const auto text = [](std::string_view value) { return "\"" + std::string(value) + "\""; };
  const auto list = [](const auto& items, auto item, std::string_view separator) {
    std::string out;
    // The separator goes in front of an item once there is earlier output, so an empty list gives
    // [] and no separator is left at the end.
    for (const auto& each : items) out += (out.empty() ? "" : std::string(separator)) + item(each);
    return "[" + out + "]";
  };
  std::string name;
  for (uint8_t byte : replay.record.recTeamName) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
    const bool plain = byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
    name += plain ? std::string(1, static_cast<char>(byte)) : std::string(escaped);
  }
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", replay.date.year, replay.date.month,
                replay.date.day);
  const TeamRecord& r = replay.record;
  const std::pair<const char*, int> counters[] = {{"wins", r.recWins},
                                                  {"losses", r.recLosses},
                                                  {"ties", r.recTies},
                                                  {"attempts", r.recAttempts},
                                                  {"completions", r.recCompletions},
                                                  {"yardage", r.recYardage},
                                                  {"touchdowns", r.recTouchdowns},
                                                  {"interceptions", r.recInterceptions}};
  std::string record =
      "{\"reserved\": " + std::to_string(r.recReserved) + ", \"name\": " + text(name);
  for (const auto& [field, value] : counters) {
    record += ", " + text(field) + ": " + std::to_string(value);
  }
  record += "}";
  const std::pair<const char*, std::string> fields[] = {
      {"seeds", text(seedsName(replay.seeds))},
      {"date", text(date)},
      {"team", std::to_string(replay.team)},
      {"record", record},
      {"reseeds", list(
                      replay.reseeds, [](int16_t reseed) { return std::to_string(reseed); }, ", ")},
      {"speedChanges", list(
                           replay.speedChanges,
                           [](const SpeedChange& change) {
                             return "{\"keysTaken\": " + std::to_string(change.keysTaken) +
                                    ", \"row\": " + std::to_string(change.row) + "}";
                           },
                           ", ")},
      {"keys", list(
                   replay.keys,
                   [&](const RecordedKey& key) {
                     // The line break belongs to the item, which is why this list's separator is a
                     // bare comma.
                     return "\n    {\"prompt\": " + text(promptName(key.prompt)) +
                            ", \"code\": " + std::to_string(key.key.code) +
                            ", \"scan\": " + std::to_string(key.key.scan) + "}";
                   },
                   ",")},
      {"break", text(breakName(replay.breakKind))},
      {"pausesBeforeBreak", std::to_string(replay.pausesBeforeBreak)},
      {"end", text(endName(replay.end))},
      {"status", std::to_string(replay.status)},
  };
  std::string json;
  for (const auto& [field, value] : fields) {
    // The first field opens the brace and later ones begin by ending the line before. The fixture
    // is compared as text, so the order of the fields matters.
    json += std::string(json.empty() ? "{\n" : ",\n") + "  " + text(field) + ": " + value;
  }
  return json + "\n}\n";
}

// The codes of tests/fixtures/replay/, kept as players keep them: each decodes to the JSON beside
// it and encodes back to itself.
TEST(ReplayCode, KeptCodesDecodeToWhatTheyHeld) {
  std::vector<std::filesystem::path> codes;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(QX_FIXTURE_DIR) / "replay")) {
    if (entry.path().extension() == ".code") codes.push_back(entry.path());
  }
  // A directory iterator has no fixed order; sorting makes runs and their failure output
  // repeatable.
  std::sort(codes.begin(), codes.end());
  // Without this an empty directory would pass with nothing checked.
  ASSERT_FALSE(codes.empty());
  for (const std::filesystem::path& path : codes) {
    SCOPED_TRACE(path.filename().string());
    const std::string code = test::readFixture("replay/" + path.filename().string());
    const auto result = decodeReplay(code);
    ASSERT_TRUE(std::holds_alternative<Replay>(result))
        << std::get<ReplayCodeError>(result).message;
    const Replay& replay = std::get<Replay>(result);
    // The stem pairs the files: a code in x.code is compared with x.json.
    test::expectFixture("replay/" + path.stem().string() + ".json", replayJson(replay));
    // The encoder adds no newline but the kept file ends with one. Equality here also means that a
    // change to how codes are written breaks this test, even if old codes still decode.
    EXPECT_EQ(encodeReplay(replay) + "\n", code);
  }
}

TEST(ReplayCode, DamagedCodesAreRefusedWithTheirReason) {
  const std::string good = encodeReplay(sampleReplay());
  std::string flipped = good;
  // Picks B when the character is already A, so the code really changes. Both are valid
  // characters, so it is the checksum that refuses it and not the character check.
  flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
  // Bodies sealed with a right checksum: version, flags, day, team, then the counts.
  const std::string v = std::string(1, '\x01');
  // The three counts are reseeds, speed changes and keys, each followed by its items. Numbers
  // carry seven bits a byte, low bits first, with the high bit set when another byte follows: 0x88
  // 0x00 is 8 again, spelt in two bytes, and is refused for that. Team 0x1D is 29, one past the
  // last. AQID is base64 for three bytes, fewer than the four of a CRC-32. Bodies with zero bytes
  // need the explicit length, since a bare literal would end at the first zero.
  const struct {
    const char* name;
    std::string code;
    const char* error;
  } cases[] = {
      {"empty", "", "empty replay code"},
      {"blank", " \n\t", "empty replay code"},
      {"a foreign character", good.substr(0, 10) + "$" + good.substr(11), "not a replay code"},
      {"base64 with padding", good + "==", "not a replay code"},
      {"one character mistyped", flipped, "damaged replay code: its checksum does not match"},
      {"cut in half", good.substr(0, good.size() / 2), "its checksum does not match"},
      {"too short for a checksum", "AQID", "replay code too short"},
      {"too long", std::string(kMaxReplayCodeLength + 1, 'A'), "replay code too long"},
      {"another format", sealReplayBytes("\x02rest"),
       "replay code of format 2; this version plays format 1"},
      {"unknown flags", sealReplayBytes(v + "\x80\x02"), "damaged replay code: unknown flags"},
      {"no such team", sealReplayBytes(v + std::string("\x08\x00\x1D\x00\x00\x00", 6)),
       "damaged replay code: no such team"},
      {"a date past 9999", sealReplayBytes(v + "\x08\xFF\xFF\xFF\x7F"), "the date is out of range"},
      {"a count larger than the code",
       sealReplayBytes(v + std::string("\x08\x00\x00\xFF\xFF\xFF\xFF\x0F", 8)),
       "a count is larger than the code"},
      {"an overlong number", sealReplayBytes(v + std::string("\x86\x80\x80\x80\x80\x01", 6)),
       "a number is too large"},
      {"the flags in two bytes",
       sealReplayBytes(v + std::string("\x88\x00\x00\x00\x00\x00\x00", 7)),
       "a number is not in its shortest form"},
      {"a key of its prompt's table spelt out",
       sealReplayBytes(v + std::string("\x08\x00\x00\x00\x00\x01\x1F\x20", 8)),
       "a field is not in the form this version writes"},
      {"a key outside its table",
       sealReplayBytes(v + std::string("\x08\x00\x00\x00\x00\x01\x1E", 7)),
       "a key is not in its prompt's table"},
      {"a speed past the table",
       sealReplayBytes(v + std::string("\x08\x00\x00\x00\x01\x00\x0A\x00", 8)), "no such speed"},
      {"a break with a normal end", sealReplayBytes(v + std::string("\x0A\x00\x00\x00\x00\x00", 6)),
       "the break and the ending disagree"},
      {"ends early", sealReplayBytes(v + std::string("\x08\x00\x00\x00\x00\x01\x1F", 7)),
       "it ends early"},
      {"bytes after the end", sealReplayBytes(v + std::string("\x08\x00\x00\x00\x00\x00\x00", 7)),
       "bytes after the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = decodeError(c.code);
    // A case may give just part of the message, so this searches for it. The next check keeps the
    // reason to one line.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  // The smallest body, with all three counts zero, does decode. This shows that the sealed cases
  // above are refused for what they change and not for the way they are built.
  EXPECT_EQ(decodeError(sealReplayBytes(v + std::string("\x08\x00\x00\x00\x00\x00", 6))),
            "decoded");
}

TEST(ReplayCode, TheChecksumIsTheUsualCrc32) {
  // 0xCBF43926 is the published check value of CRC-32 for these nine digits. Round trips alone
  // would not notice a different polynomial, since encoder and decoder would change together, yet
  // kept codes would stop decoding.
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
}

}  // namespace
}  // namespace qx
