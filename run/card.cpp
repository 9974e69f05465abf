/*
 * Turns a RunSummary into text: a card of several lines, a single line of results, and a JSON
 * object. The three share resultWord for the result, and the card and the JSON also share
 * timeLeftText and playMarks, so a change to one of these helpers shows in each output that uses
 * it. Nothing here changes the summary.
 */
#include "run/card.h"

#include <algorithm>
#include <array>

#include "console/numbers.h"
#include "records/team_table.h"

namespace qx {
namespace {

struct MarkGlyphs {
  PlayMark mark;
  std::string_view utf8;
  char ascii;
};

// clang-format off
constexpr std::array<MarkGlyphs, 5> kMarkGlyphs{{
  {PlayMark::Gain,       "\U0001F7E9", '+'},
  {PlayMark::Loss,       "\U0001F7E5", '-'},
  {PlayMark::Incomplete, "\u2B1C",     '.'},
  {PlayMark::Turnover,   "\u274C",     'X'},
  {PlayMark::Touchdown,  "\U0001F3C8", 'T'},
}};
// clang-format on

static_assert([] {
  // playMarks uses a mark's value as its index into the table, so the rows must stand in the order
  // of the enum. A row out of place fails the build here instead of showing the wrong glyph.
  for (size_t i = 0; i < kMarkGlyphs.size(); ++i) {
    if (static_cast<size_t>(kMarkGlyphs[i].mark) != i) return false;
  }
  return true;
}());

// Tells how the game ended, where resultWord tells who came out ahead: a tied game also ends on a
// touchdown, so Won and Tied share a word.
std::string_view endingName(GameEnding ending) {
  switch (ending) {
    case GameEnding::Won:
    case GameEnding::Tied:
      return "touchdown";
    case GameEnding::Safety:
      return "safety";
    case GameEnding::Time:
      return "time";
    case GameEnding::Downs:
      return "downs";
    case GameEnding::Fumble:
      return "fumble";
    case GameEnding::Interception:
      return "interception";
    case GameEnding::Unfinished:
      break;
  }
  return "unfinished";
}

std::string_view runEndName(RunOutcome end) {
  switch (end) {
    case RunOutcome::Normal:
      return "normal";
    case RunOutcome::Break:
      return "break";
    case RunOutcome::RuntimeError:
      return "run-time error";
    case RunOutcome::Unfinished:
      break;
  }
  return "unfinished";
}

std::string_view nickname(int team) {
  // Team 1 is kTeams[0]. Team 0, or a number past the table, gives an empty name instead of a read
  // outside it.
  return team >= 1 && team <= kTeamCount ? kTeams[team - 1].nickname : std::string_view{};
}

constexpr size_t kMarksALine = 40;

// "drive of the day 2026-12-21" or "run of 2026-12-21".
std::string runName(const RunSummary& summary) {
  return (summary.seeds == SeedSource::Daily ? "drive of the day " : "run of ") +
         dateText(summary.date);
}

}  // namespace

std::string gameResult(const RunSummary& summary, const GameSummary& game) {
  return std::string(nickname(summary.team)) + " " + std::string(resultWord(game.ending)) + " " +
         std::to_string(game.playerScore) + "-" + std::to_string(game.computerScore);
}

std::string_view resultWord(GameEnding ending) {
  switch (ending) {
    case GameEnding::Won:
      return "won";
    case GameEnding::Tied:
      return "tied";
    case GameEnding::Unfinished:
      return "unfinished";
    // Safety, time, downs, fumble and interception all count as lost.
    default:
      break;
  }
  return "lost";
}

std::string timeLeftText(int16_t minutes, int16_t seconds) {
  // Each part is held at zero by itself, so minutes -1 with seconds 47 reads "0:47". Seconds take
  // two digits: 0 and 7 read "0:07".
  return std::to_string(minutes > 0 ? minutes : 0) + ":" + zeroPadded(seconds > 0 ? seconds : 0, 2);
}

std::string playMarks(const std::vector<PlayMark>& marks, bool utf8) {
  std::string text;
  for (PlayMark mark : marks) {
    const MarkGlyphs& glyphs = kMarkGlyphs[static_cast<size_t>(mark)];
    if (utf8) {
      text += glyphs.utf8;
    } else {
      text += glyphs.ascii;
    }
  }
  return text;
}

std::string resultLine(const RunSummary& summary) {
  std::string line(nickname(summary.team));
  for (size_t i = 0; i < summary.games.size(); ++i) {
    const GameSummary& game = summary.games[i];
    // A space parts the team from its first game and a comma parts the later ones. A run without
    // games leaves the nickname alone.
    line += (i == 0 ? " " : ", ") + std::string(resultWord(game.ending)) + " " +
            std::to_string(game.playerScore) + "-" + std::to_string(game.computerScore);
  }
  return line;
}

std::string resultCard(const RunSummary& summary, std::string_view code, bool utf8,
                       const RunSummary* tookOn) {
  std::string card = "QUORVANDELISTRAX " + runName(summary) + "\n";
  if (tookOn != nullptr) {
    card += "Took on the " + runName(*tookOn);
    // The run taken on may hold no game, and front() needs one; its line then ends after the name
    // and date.
    if (!tookOn->games.empty()) card += ": " + gameResult(*tookOn, tookOn->games.front());
    card += "\n";
  }
  for (const GameSummary& game : summary.games) {
    card += gameResult(summary, game) + ", ";
    // A returned kickoff is told in place of the number of plays.
    card += game.kickoffReturned
                ? std::string("kickoff returned for a touchdown")
                : std::to_string(game.playsRun) + (game.playsRun == 1 ? " play" : " plays");
    card += ", " + timeLeftText(game.minutesLeft, game.secondsLeft) + " left\n";
    // A mark is two columns wide in UTF-8: kMarksALine keep a line within 80.
    for (size_t first = 0; first < game.marks.size(); first += kMarksALine) {
      const size_t last = std::min(game.marks.size(), first + kMarksALine);
      card += playMarks({game.marks.begin() + first, game.marks.begin() + last}, utf8) + "\n";
    }
  }
  // The code is not wrapped, however long, so it can be copied as one piece.
  card += std::string(kCardCodeLine) + "\n" + std::string(code) + "\n";
  return card;
}

std::string resultJson(const RunSummary& summary) {
  std::string json = "{\"seeds\":\"";
  json += summary.seeds == SeedSource::Daily ? "daily" : "time-of-day";
  json += "\",\"date\":\"" + dateText(summary.date) + "\",\"team\":";
  // Team 0 is written as null, not as an object with an empty name.
  json += summary.team == 0 ? std::string("null")
                            : "{\"number\":" + std::to_string(summary.team) + ",\"name\":\"" +
                                  std::string(nickname(summary.team)) + "\"}";
  json += ",\"games\":[";
  for (size_t i = 0; i < summary.games.size(); ++i) {
    const GameSummary& game = summary.games[i];
    if (i > 0) json += ",";
    // "result" and "ending" are separate keys: a game lost on downs has "lost" and "downs", a won
    // one "won" and "touchdown". The marks are always the ASCII ones here, one character a play.
    json += "{\"reseed\":" + std::to_string(game.reseed) + ",\"result\":\"" +
            std::string(resultWord(game.ending)) + "\",\"ending\":\"" +
            std::string(endingName(game.ending)) + "\",\"score\":[" +
            std::to_string(game.playerScore) + "," + std::to_string(game.computerScore) +
            "],\"plays\":" + std::to_string(game.playsRun) + ",\"timeLeft\":\"" +
            timeLeftText(game.minutesLeft, game.secondsLeft) + "\",\"marks\":\"" +
            playMarks(game.marks, false) + "\"}";
  }
  json += "],\"end\":\"" + std::string(runEndName(summary.end)) + "\"";
  // The "error" key is there only for a run that ended in a run-time error, so a reader must not
  // expect it otherwise.
  if (summary.end == RunOutcome::RuntimeError)
    json += ",\"error\":" + std::to_string(summary.status);
  json += "}\n";
  return json;
}

}  // namespace qx
