/*
 * Decides whether a key asks for help and draws the box that answers it, both from the table
 * kHelp, indexed by the prompt's value. wellFormed checks that table against the box's measures at
 * compile time, so the drawing code cuts and centres its strings without testing them.
 * drawPromptHelp does not test for a prompt without help, so asksForHelp has to be asked first.
 * Nothing here saves the cells the box covers or the cursor's visibility.
 */
#include "console/prompt_help.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/box.h"
#include "console/color.h"

namespace qx {
namespace {

// The box's lines: the title, then one line a key, its name in the first kKeyColumn characters.
// Empty for the prompts without help.
struct PromptHelp {
  std::string_view title;
  // Unused entries stay empty and must come last: drawPromptHelp counts the filled ones, then
  // draws that many from the start.
  std::array<std::string_view, 6> lines;
};

struct HelpRow {
  // Repeats the row's index, so that wellFormed catches a row out of order; a row left out at the
  // end has the value 0 here and fails too.
  Prompt prompt;
  PromptHelp help;
};

// clang-format off
constexpr std::array<HelpRow, kPromptCount> kHelp{{
  {Prompt::AnyKey,         {}},
  {Prompt::TeamNumber,     {"KEYS AT THE TEAM NUMBER", {
                             "1 to 28      your team's number, then Enter",
                             "Backspace    take back a character",
                             "E            then Enter: leave the game"}}},
  {Prompt::PlayMenu,       {"KEYS AT THE PLAY MENU", {
                             "A to E       a running play",
                             "F to K       a passing play",
                             "L            a gadget play",
                             "1            the utilities",
                             "2            the day's quarterback statistics",
                             "Esc          end the run and record the day"}}},
  {Prompt::PlayAgain,      {"KEYS AT THE PLAY-AGAIN QUESTION", {
                             "Y            another game with the same team",
                             "N            end the run and record the day",
                             "D            the day's statistics, then the end"}}},
  {Prompt::UtilitiesMenu,  {"KEYS AT THE UTILITIES MENU", {
                             "1            set the speed of the pauses",
                             "2            print the report of all 28 teams",
                             "3            the statistics displays",
                             "4 or Esc     back to the game"}}},
  {Prompt::SpeedBar,       {"KEYS AT THE SPEED SCREEN", {
                             "Right or 9   the bar toward FAST",
                             "Left or 3    the bar toward SLOW",
                             "Enter        set the speed the bar shows"}}},
  {Prompt::DisplayOptions, {"KEYS AT THE DISPLAY MENU", {
                             "A            your team's record",
                             "B            all 28 teams",
                             "C            back to the utilities",
                             "D or Esc     back to the game"}}},
  {Prompt::Help,           {}},
}};
// clang-format on

constexpr std::string_view kClosing = "Any key goes back.";
constexpr int kInner = 52;      // the box's width inside its frame
constexpr int kKeyColumn = 13;  // the key names' width in a line

constexpr bool wellFormed() {
  for (size_t i = 0; i < kHelp.size(); ++i) {
    const PromptHelp& help = kHelp[i].help;
    if (static_cast<size_t>(kHelp[i].prompt) != i) return false;
    const bool helped = kHelp[i].prompt != Prompt::AnyKey && kHelp[i].prompt != Prompt::Help;
    // Both tests compare emptiness with `helped`: a prompt with help needs a title and a first
    // line, one without must have neither.
    if (help.title.empty() == helped || help.lines[0].empty() == helped) return false;
    if (help.title.size() + 2 > kInner) return false;
    for (size_t n = 0; n < help.lines.size(); ++n) {
      // A blank each side, the key name in its column.
      if (help.lines[n].size() + 2 > kInner) return false;
      // A line shorter than the key column would make substr(kKeyColumn) throw in drawPromptHelp.
      if (!help.lines[n].empty() &&
          (help.lines[n].size() <= kKeyColumn || help.lines[n][kKeyColumn - 1] != ' ')) {
        return false;
      }
    }
  }
  return true;
}
static_assert(wellFormed());

uint8_t attributeOf(Color color) {
  return static_cast<uint8_t>(color);
}

// Writes the cells directly from `column` on, without clipping or wrapping, so the text must fit
// its row. The screen's choices, field and message stay as they were.
void put(Screen& screen, int row, int column, std::string_view text, Color color) {
  for (char c : text) screen.at(row, column++) = Cell{static_cast<uint8_t>(c), attributeOf(color)};
}

const PromptHelp& promptHelp(Prompt prompt) {
  return kHelp[static_cast<size_t>(prompt)].help;
}

}  // namespace

bool asksForHelp(Key key, Prompt prompt) {
  // F1 is an extended key, known by its scan code with code 0; ? is known by its code, whatever
  // its scan.
  const bool helpKey = key.code == '?' || (key.code == 0 && key.scan == scan::kF1);
  return helpKey && !promptHelp(prompt).title.empty();
}

void drawPromptHelp(Screen& screen, Prompt prompt) {
  const PromptHelp& help = promptHelp(prompt);
  const auto lines = static_cast<int>(std::count_if(
      help.lines.begin(), help.lines.end(), [](std::string_view line) { return !line.empty(); }));
  // The frame, the title, a blank, the keys, a blank, the closing line, the frame.
  const int height = lines + 6;
  // Centred by integer division, then made 1-based: the play menu's 6 lines give a height of 12
  // and rows 7 to 18, and the width of 54 with the frame gives columns 14 to 67.
  const int top = (kRows - height) / 2 + 1;
  const int left = (kColumns - kInner - 2) / 2 + 1;
  put(screen, top, left, boxTop(kInner), Color::Yellow);
  // The blank rows wipe what the box covers, so they come before the title, the keys and the
  // closing line.
  for (int row = top + 1; row < top + height - 1; ++row) {
    put(screen, row, left, boxRow(std::string(kInner, ' ')), Color::Yellow);
  }
  put(screen, top + height - 1, left, boxBottom(kInner), Color::Yellow);
  put(screen, top + 1, left + 1 + (kInner - static_cast<int>(help.title.size())) / 2, help.title,
      Color::Yellow);
  for (int i = 0; i < lines; ++i) {
    const std::string_view line = help.lines[i];
    put(screen, top + 3 + i, left + 2, line.substr(0, kKeyColumn), Color::White);
    put(screen, top + 3 + i, left + 2 + kKeyColumn, line.substr(kKeyColumn), Color::LightGrey);
  }
  put(screen, top + height - 2, left + 1 + (kInner - static_cast<int>(kClosing.size())) / 2,
      kClosing, Color::LightCyan);
  screen.cursor.visible = false;
}

}  // namespace qx
