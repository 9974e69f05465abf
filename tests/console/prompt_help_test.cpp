// The help of a key wait: ? and F1 at a prompt that takes only certain keys show its keys over
// the screen, and the next key puts the screen back as it was without being taken; at "Press
// any key", and in a replay made before the help, they stay keys.
#include "console/prompt_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/headless.h"

namespace qx {
namespace {

using test::HeadlessConsole;
using test::screenDump;

// A screen to cover: text in colour and the cursor shown where a line is being typed.
void drawSomething(Console& console) {
  console.setColor(Color::LightGreen);
  console.printAt(12, 30, "UNDER THE HELP");
  console.printAt(24, 1, "AT THE BOTTOM");
  console.setCursorVisible(true);
  console.locate(12, 44);
}

std::string withCursor(const Screen& screen) {
  const CursorState& c = screen.cursor;
  return screenDump(screen) + std::to_string(c.row) + "," + std::to_string(c.column) +
         (c.visible ? " shown" : " hidden");
}

bool shows(const Screen& screen, std::string_view text) {
  return test::screenText(screen).find(text) != std::string::npos;
}

const Key kQuestion{'?', 0};
const Key kF1{0, scan::kF1};

TEST(PromptHelp, QuestionMarkAndF1ShowTheKeysAndTheNextKeyIsNotTaken) {
  const struct {
    Prompt prompt;
    const char* title;
  } cases[] = {
      {Prompt::TeamNumber, "KEYS AT THE TEAM NUMBER"},
      {Prompt::PlayMenu, "KEYS AT THE PLAY MENU"},
      {Prompt::PlayAgain, "KEYS AT THE PLAY-AGAIN QUESTION"},
      {Prompt::UtilitiesMenu, "KEYS AT THE UTILITIES MENU"},
      {Prompt::SpeedBar, "KEYS AT THE SPEED SCREEN"},
      {Prompt::DisplayOptions, "KEYS AT THE DISPLAY MENU"},
  };
  for (const auto& c : cases) {
    for (const Key helpKey : {kQuestion, kF1}) {
      SCOPED_TRACE(std::string(promptName(c.prompt)) + (helpKey == kF1 ? " F1" : " ?"));
      HeadlessConsole h;
      drawSomething(h.console);
      const std::string before = withCursor(h.console.screen());
      h.terminal.typeKey(helpKey);
      h.terminal.type("AB");
      EXPECT_EQ(runToCompletion(h.console.waitKey(c.prompt)), (Key{'B', 0}));
      ASSERT_EQ(h.terminal.helpFrames().size(), 1u);
      const Screen& help = h.terminal.helpFrames()[0];
      EXPECT_TRUE(shows(help, c.title));
      EXPECT_TRUE(shows(help, "Any key goes back."));
      EXPECT_FALSE(shows(help, "UNDER THE HELP"));
      EXPECT_TRUE(shows(help, "AT THE BOTTOM"));
      EXPECT_FALSE(help.cursor.visible);
      EXPECT_EQ(withCursor(h.console.screen()), before);
      EXPECT_EQ(withCursor(h.terminal.lastPresented()), before);
      EXPECT_EQ(h.terminal.prompts(), (std::vector<Prompt>{c.prompt, Prompt::Help, c.prompt}));
    }
  }
}

TEST(PromptHelp, ElsewhereTheHelpKeysAreKeys) {
  const struct {
    const char* name;
    Prompt prompt;
    bool helpKeys;
  } cases[] = {
      {"press any key", Prompt::AnyKey, true},
      {"a replay made before the help", Prompt::PlayMenu, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessConsole h;
    h.console.setHelpKeys(c.helpKeys);
    h.terminal.typeKey(kQuestion);
    h.terminal.typeKey(kF1);
    EXPECT_EQ(runToCompletion(h.console.waitKey(c.prompt)), kQuestion);
    EXPECT_EQ(runToCompletion(h.console.waitKey(c.prompt)), kF1);
    EXPECT_TRUE(h.terminal.helpFrames().empty());
  }
}

TEST(PromptHelp, APollThatOpenedTheHelpGivesNoKey) {
  HeadlessConsole h;
  h.terminal.type("?M9");
  EXPECT_EQ(runToCompletion(h.console.pollKey(Prompt::SpeedBar)), std::nullopt);
  EXPECT_EQ(h.terminal.helpFrames().size(), 1u);
  EXPECT_EQ(runToCompletion(h.console.pollKey(Prompt::SpeedBar)), (Key{'9', 0}));
}

// At the team number ? opens the help instead of being typed; the line goes on after it.
TEST(PromptHelp, TheTeamNumberLineGoesOnAfterTheHelp) {
  HeadlessConsole h;
  h.console.print("What team would you like? ");
  h.terminal.type("1?\r");
  h.terminal.typeKey(kF1);
  h.terminal.type("x2\r");
  EXPECT_EQ(runToCompletion(h.console.inputField(Prompt::TeamNumber)), "12");
  EXPECT_EQ(h.terminal.helpFrames().size(), 2u);
  EXPECT_EQ(test::screenText(h.console.screen()).substr(0, 29), "What team would you like? 12 ");
}

}  // namespace
}  // namespace qx
