/*
 * Checks the JSON text and key names prepared for the web page against literal expected strings.
 * Key names must survive a round trip: the name given for a prompt's key has to lead back to that
 * key through the browser key map. Game text goes in as code page 437 and must come out as UTF-8.
 */
#include "web/page_data.h"

#include <gtest/gtest.h>

#include "console/prompt.h"
#include "web/key_map.h"

namespace qx {
namespace {

TEST(PageData, EveryKeyAPromptOffersHasANameThatGivesItBack) {
  for (const PromptRule& rule : kPrompts) {
    SCOPED_TRACE(std::string(rule.name));
    for (Key key : rule.keys) {
      // The key list has a fixed length and ends early at the empty key; what follows it is not a
      // key.
      if (key == Key{0, 0}) break;
      const std::string name = browserKeyName(key);
      EXPECT_FALSE(name.empty());
      EXPECT_EQ(browserKey(name, {}), key) << name;
    }
  }
  EXPECT_EQ(browserKeyName(Key{0x1b, 0}), "Escape");
  EXPECT_EQ(browserKeyName(Key{0, scan::kF1}), "F1");
  // F5 is the browser's reload: no browser key gives it.
  EXPECT_EQ(browserKeyName(Key{0, scan::kF1 + 4}), "");
  EXPECT_EQ(browserKeyName(Key{130, 0}), "\xC3\xA9");
  // The mapping is one-way here: Ctrl with Pause gives key 3, but a name alone can't carry the
  // Ctrl.
  EXPECT_EQ(browserKeyName(Key{3, 0}), "");
}

TEST(PageData, PromptsAndChoicesAsJson) {
  const std::string prompts = promptsJson();
  EXPECT_TRUE(prompts.starts_with(R"({"any-key":{"kind":"any-key","keys":["Enter"]},)"));
  EXPECT_NE(
      prompts.find(R"("speed-bar":{"kind":"one-key","keys":["ArrowLeft","ArrowRight","Enter"]})"),
      std::string::npos);
  EXPECT_NE(prompts.find(R"("team-number":{"kind":"field","keys":["1",)"), std::string::npos);

  EXPECT_EQ(choicesJson({}), "[]");
  // Each character of the first field becomes its own key, so "12" gives "1" and "2".
  EXPECT_EQ(choicesJson({{"12", "NEW \"YORK\" \x82", 8, 46, 72}, {"\x1b", "Exit game", 3, 1, 15}}),
            R"([{"keys":["1","2"],"text":"NEW \"YORK\" )"
            "\xC3\xA9"
            R"(","row":8,"first":46,"last":72},)"
            R"({"keys":["Escape"],"text":"Exit game","row":3,"first":1,"last":15}])");
  EXPECT_EQ(jsonString("a\\b\n"), R"("a\\b\u000a")");
}

TEST(PageData, NewsAsJson) {
  Screen screen;
  EXPECT_EQ(newsJson(screen), R"({"message":"","scoreboard":[]})");
  screen.message = "SWEEP GOOD FOR A 16 YARD GAIN";
  screen.scoreboard = {"COMPUTER SCORE:  42", "BEARS SCORE: 36", "DOWN: \x82"};
  EXPECT_EQ(newsJson(screen), R"({"message":"SWEEP GOOD FOR A 16 YARD GAIN","scoreboard":)"
                              R"(["COMPUTER SCORE:  42","BEARS SCORE: 36","DOWN: )"
                              "\xC3\xA9"
                              R"("]})");
}

}  // namespace
}  // namespace qx
