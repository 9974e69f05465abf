// The choices every screen lists beside its cells: the keys each prompt's screen offers, drawn
// where the list says, each taken by its prompt.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/phases.h"
#include "tests/support/headless_game.h"

namespace qx {
namespace {

// At every key wait: what the screen lists, then a key from the plan for that prompt (a play
// letter at the play menu once the plan is done, Enter elsewhere).
class ListingTerminal : public NullTerminal {
 public:
  std::map<Prompt, std::deque<char>> plan;
  std::map<Prompt, std::vector<std::vector<Choice>>> listed;
  std::vector<Screen> screens;

  void present(const Screen& screen) override { shown_ = screen; }
  Task<> readKeys(KeyQueue& queue, std::chrono::milliseconds timeout, Prompt prompt) override {
    if (timeout != std::chrono::milliseconds::max()) co_return;
    listed[prompt].push_back(shown_.choices);
    screens.push_back(shown_);
    std::deque<char>& keys = plan[prompt];
    char key = prompt == Prompt::PlayMenu ? 'C' : '\r';
    if (!keys.empty()) {
      key = keys.front();
      keys.pop_front();
    }
    queue.push_back(Key{static_cast<uint8_t>(key), 0});
  }

 private:
  Screen shown_{};
};

std::vector<std::string> keysOf(const std::vector<Choice>& choices) {
  std::vector<std::string> keys;
  for (const Choice& choice : choices) keys.push_back(choice.keys);
  return keys;
}

bool offers(Prompt prompt, char code) {
  for (Key key : promptRule(prompt).keys) {
    if (key.code == static_cast<uint8_t>(code) && key.code != 0) return true;
  }
  return false;
}

TEST(Choices, EveryScreenListsTheChoicesItDrawsAndItsPromptTakesThem) {
  test::BasicHeadlessGame<ListingTerminal> run;
  ListingTerminal& terminal = run.host.terminal;
  terminal.plan[Prompt::TeamNumber] = {'7', '\r'};
  // The utilities, the display options and back; the utilities again and back.
  terminal.plan[Prompt::PlayMenu] = {'1', '1'};
  terminal.plan[Prompt::UtilitiesMenu] = {'3', '4'};
  terminal.plan[Prompt::DisplayOptions] = {'D'};
  terminal.plan[Prompt::PlayAgain] = {'N'};
  EXPECT_THROW(runToCompletion(runGame(run.game)), ProgramEnd);

  std::vector<std::string> teams;
  for (int n = 1; n <= 14; ++n) {
    teams.push_back(std::to_string(n));
    teams.push_back(std::to_string(n + 14));
  }
  teams.push_back("E");
  const std::map<Prompt, std::vector<std::string>> expected = {
      {Prompt::AnyKey, {}},
      {Prompt::TeamNumber, teams},
      {Prompt::PlayMenu,
       {"1", "2", "\x1b", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}},
      {Prompt::PlayAgain, {"Y", "N", "D"}},
      {Prompt::UtilitiesMenu, {"1", "2", "3", "4"}},
      {Prompt::DisplayOptions, {"A", "B", "C", "D"}},
  };
  for (const auto& [prompt, lists] : terminal.listed) {
    SCOPED_TRACE(std::string(promptName(prompt)));
    for (const std::vector<Choice>& choices : lists) {
      if (prompt != Prompt::SpeedBar) {
        EXPECT_EQ(keysOf(choices), expected.at(prompt));
      }
      for (const Choice& choice : choices) {
        for (char code : choice.keys) EXPECT_TRUE(offers(prompt, code)) << choice.keys;
      }
    }
  }
  EXPECT_EQ(terminal.listed.count(Prompt::DisplayOptions), 1u);
  EXPECT_EQ(terminal.listed[Prompt::UtilitiesMenu].size(), 2u);

  // Each choice stands where the list says: a menu's "[keys]  text", or a line holding its words.
  for (const Screen& screen : terminal.screens) {
    for (const Choice& choice : screen.choices) {
      std::string cells;
      for (int c = choice.first; c <= choice.last; ++c)
        cells += static_cast<char>(screen.at(choice.row, c).ch);
      SCOPED_TRACE(cells);
      if (choice.first == choice.last) {
        EXPECT_EQ(cells, choice.keys);
      } else if (cells.front() == '[') {
        EXPECT_EQ(cells, "[" + choice.keys + "]  " + choice.text);
      } else {
        EXPECT_NE(cells.find(choice.text), std::string::npos);
      }
    }
  }
}

TEST(News, ThePlayMenuListsItsScoreboardAndTheLastMessageStays) {
  test::BasicHeadlessGame<ListingTerminal> run;
  ListingTerminal& terminal = run.host.terminal;
  terminal.plan[Prompt::TeamNumber] = {'7', '\r'};
  terminal.plan[Prompt::PlayAgain] = {'N'};
  EXPECT_THROW(runToCompletion(runGame(run.game)), ProgramEnd);

  std::vector<const Screen*> menus;
  for (const Screen& screen : terminal.screens) {
    if (!screen.scoreboard.empty()) menus.push_back(&screen);
  }
  ASSERT_GE(menus.size(), 2u);
  const Screen& first = *menus[0];
  // Each entry is the words of its cells, in reading order; the ball line last.
  ASSERT_EQ(first.scoreboard.size(), 7u);
  EXPECT_EQ(first.scoreboard[0].rfind("COMPUTER SCORE:", 0), 0u);
  EXPECT_NE(first.scoreboard[1].find(" SCORE:"), std::string::npos);
  EXPECT_EQ(first.scoreboard[2], "QUARTER:  4");
  EXPECT_EQ(first.scoreboard[3].rfind("TIME:", 0), 0u);
  EXPECT_EQ(first.scoreboard[4].rfind("DOWN:", 0), 0u);
  EXPECT_EQ(first.scoreboard[5].rfind("YARDS TO GO:", 0), 0u);
  EXPECT_NE(first.scoreboard[6].find(" BALL "), std::string::npos);
  EXPECT_TRUE(first.message.starts_with("KICKOFF RETURNED FOR") ||
              first.message == "BALL DOWNED IN THE END ZONE - TOUCHBACK.")
      << first.message;
  // The second menu still says the first play's result, drawn on a screen since cleared.
  EXPECT_NE(menus[1]->message, first.message);
  EXPECT_FALSE(menus[1]->message.empty());
  // The play-again question has no scoreboard but the game's last message.
  const Screen& last = terminal.screens.back();
  EXPECT_TRUE(last.scoreboard.empty());
  EXPECT_FALSE(last.message.empty());
}

}  // namespace
}  // namespace qx
