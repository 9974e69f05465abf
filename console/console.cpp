/*
 * Keeps a text screen in memory and runs the program's input and output through it. Printing
 * changes screen_ (or goes to the printer when that channel is selected), and the terminal sees
 * the result when present() is called, which the key waits, pauses and program end do themselves.
 * Keys pass from the terminal into keys_ and leave through takeKey, which tells the listener and
 * checks for a break. A break or a normal end leaves by throwing ProgramEnd from endProgram, so
 * callers must let that exception unwind.
 */
#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "console/numbers.h"
#include "console/prompt_help.h"
#include "console/runtime_error.h"

namespace qx {
namespace {

// Once a line is this long, inputField ignores further characters; Backspace and Enter still work.
constexpr size_t kLineCapacity = 254;

// The first field of an edited line, or nothing when the line must be typed again. Leading
// spaces are skipped; a quoted field runs to the next quote (or the end), and only spaces may
// follow it before a comma; an unquoted field runs to the first comma, trailing spaces removed.
// Anything left after that comma makes the line malformed.
std::optional<std::string> firstField(std::string_view line) {
  size_t i = line.find_first_not_of(' ');
  // An empty or all-blank line yields an empty field, which is accepted and not asked for again.
  if (i == std::string_view::npos) i = line.size();
  std::string field;
  size_t next = line.size();
  if (i < line.size() && line[i] == '"') {
    size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) {
      // With no closing quote the field keeps everything to the end of the line, trailing spaces
      // included.
      field = line.substr(i + 1);
    } else {
      field = line.substr(i + 1, close - i - 1);
      size_t after = line.find_first_not_of(' ', close + 1);
      if (after != std::string_view::npos) {
        if (line[after] != ',') return std::nullopt;
        next = after + 1;
      }
    }
  } else {
    size_t comma = line.find(',', i);
    field = line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
    while (!field.empty() && field.back() == ' ') field.pop_back();
    if (comma != std::string_view::npos) next = comma + 1;
  }
  // "AB," passes as "AB", since next is 3 and equals the size; "AB, " fails, because even a single
  // space after the comma counts as left over.
  if (next < line.size()) return std::nullopt;
  return field;
}

}  // namespace

Console::Console(Terminal& terminal, Printer& printer, Clock& clock)
    : terminal_(terminal), printer_(printer), clock_(clock) {}

void Console::locate(int row, int column) {
  // Checked before the cursor moves, so a rejected call leaves it where it was and later cell
  // writes stay within the screen.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw RuntimeError(ErrorNumber::IllegalArgument);
  }
  screen_.cursor.row = row;
  screen_.cursor.column = column;
}

void Console::setColor(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    throw RuntimeError(ErrorNumber::IllegalArgument);
  }
  // Bit 7 is blink, bits 4-6 the background, bits 0-3 the foreground. Foreground 30 on background
  // 9 gives 128 + 1 * 16 + 14 = 158: backgrounds 8-15 fold onto 0-7.
  attribute_ =
      static_cast<uint8_t>((foreground >= 16 ? 128 : 0) + (background % 8) * 16 + foreground % 16);
}

void Console::setColor(Color foreground, Color background) {
  setColor(static_cast<int>(foreground), static_cast<int>(background));
}

void Console::clearScreen() {
  // The blanks take the current attribute, so the colour must be set before clearing. Choices and
  // scoreboard go with the text they describe; screen_.message is left alone.
  screen_.cells.fill(Cell{' ', attribute_});
  screen_.choices.clear();
  screen_.scoreboard.clear();
  screen_.cursor.row = 1;
  screen_.cursor.column = 1;
}

void Console::selectOutput(OutputChannel channel) {
  output_ = channel;
}

void Console::printAt(int row, int column, std::string_view text) {
  locate(row, column);
  print(text);
}

void Console::printLineAt(int row, int column, std::string_view text) {
  printAt(row, column, text);
  newline();
}

void Console::printChoiceAt(int row, int column, std::string_view line, std::string_view keys,
                            std::string_view text) {
  // The line must be printed before the choice is listed: writeScreenChar drops choices whose
  // cells are overwritten, so the other order would delete the new entry. Five characters at
  // column 10 cover columns 10 to 14.
  printAt(row, column, line);
  if (output_ == OutputChannel::Screen) {
    listChoice({std::string(keys), std::string(text), row, column,
                column + static_cast<int>(line.size()) - 1});
  }
}

void Console::printMenuChoiceAt(int row, int column, std::string_view keys, std::string_view text) {
  std::string line = "[";
  line.append(keys).append("]  ").append(text);
  printChoiceAt(row, column, line, keys, text);
}

void Console::listChoice(Choice choice) {
  screen_.choices.push_back(std::move(choice));
}

void Console::printMessageAt(int row, int column, std::string_view text) {
  locate(row, column);
  printMessage(text);
}

void Console::printMessage(std::string_view text) {
  // Taken before printing, because text that reaches the last column moves the cursor to another
  // row. The message is then that whole row trimmed, including anything already on it.
  const int row = screen_.cursor.row;
  print(text);
  if (output_ == OutputChannel::Screen) screen_.message = rowText(row, 1, kColumns);
}

void Console::listScoreboard(int row, int first, int last) {
  // Copies the text as it stands now, so the row must be printed first.
  screen_.scoreboard.push_back(rowText(row, first, last));
}

void Console::print(std::string_view text) {
  if (output_ == OutputChannel::Printer) {
    printer_.write(text);
    // The column counts bytes in 16 bits and wraps from 32767 to -32768; newline() sets it back to
    // 0.
    printerColumn_ = static_cast<int16_t>(static_cast<uint16_t>(printerColumn_ + text.size()));
    return;
  }
  for (char c : text) {
    // Looked at before every character, so a Ctrl-C at the front of the queue stops output in
    // mid-string.
    breakCheck();
    writeScreenChar(static_cast<uint8_t>(c));
  }
}

void Console::newline() {
  if (output_ == OutputChannel::Printer) {
    printer_.write("\r\n");
    printerColumn_ = 0;
  } else {
    screenNewline();
  }
}

void Console::printSpaces(int count) {
  if (count > 0) print(std::string(static_cast<size_t>(count), ' '));
}

void Console::tabTo(int column) {
  if (column < 1) throw RuntimeError(ErrorNumber::IllegalArgument);
  int target = column - 1;
  int current = output_ == OutputChannel::Printer ? printerColumn_ : screen_.cursor.column - 1;
  // Being exactly at the target also starts a new line. From column 12, tabTo(5) has target 4 and
  // current 11, so it prints a newline and four spaces, ending at column 5.
  if (target <= current) {
    newline();
    current = 0;
  }
  printSpaces(target - current);
}

std::string Console::repeatChar(int count, uint8_t code) {
  return std::string(static_cast<size_t>(std::max(count, 0)), static_cast<char>(code));
}

void Console::setCursorVisible(bool visible) {
  screen_.cursor.visible = visible;
}

void Console::setCursorShape(int firstScanLine, int lastScanLine) {
  screen_.cursor.firstScanLine = firstScanLine;
  screen_.cursor.lastScanLine = lastScanLine;
}

Task<> Console::endPrintJob() {
  co_await printer_.endJob();
}

void Console::printInteger(int16_t value) {
  print(formatInteger(value));
}

void Console::printNumber(double value) {
  print(formatNumber(value));
}

void Console::printUsingAt(int row, int column, std::string_view picture, int16_t value) {
  locate(row, column);
  printUsing(picture, value);
}

void Console::printUsingAt(int row, int column, std::string_view picture, double value) {
  locate(row, column);
  printUsing(picture, value);
}

void Console::printUsing(std::string_view picture, int16_t value) {
  print(formatUsing(picture, value));
}

void Console::printUsing(std::string_view picture, double value) {
  print(formatUsing(picture, value));
}

Task<Key> Console::waitKey(Prompt prompt) {
  for (;;) {
    // Presented again on each round, so the restored screen is shown after help. A help key never
    // reaches the caller, though the listener has already heard of it through takeKey.
    present();
    while (keys_.empty()) co_await readKeys(std::chrono::milliseconds::max(), prompt);
    const Key key = takeKey(prompt);
    if (!helpKeys_ || !asksForHelp(key, prompt)) co_return key;
    co_await showHelp(prompt);
  }
}

Task<std::optional<Key>> Console::pollKey(Prompt prompt, std::chrono::milliseconds wait) {
  present();
  if (keys_.empty()) co_await readKeys(wait, prompt);
  if (keys_.empty()) co_return std::nullopt;
  const Key key = takeKey(prompt);
  if (!helpKeys_ || !asksForHelp(key, prompt)) co_return key;
  co_await showHelp(prompt);
  // Time spent in help is not made up: the caller gets no key and must poll again.
  co_return std::nullopt;
}

Task<> Console::showHelp(Prompt prompt) {
  // The whole Screen is saved, so cursor, choices and a half-typed field come back with the cells.
  // The help waits through waitKey itself, under Prompt::Help.
  const Screen shown = screen_;
  drawPromptHelp(screen_, prompt);
  showingHelp_ = true;
  co_await waitKey(Prompt::Help);
  showingHelp_ = false;
  screen_ = shown;
  present();
}

Task<std::string> Console::inputField(Prompt prompt) {
  bool wasVisible = screen_.cursor.visible;
  screen_.cursor.visible = true;
  for (;;) {
    // A reference into screen_ stays valid across the wait, since showHelp assigns to the same
    // object and so restores the typed text too.
    std::string& line = screen_.field;
    line.clear();
    for (;;) {
      const uint8_t code = (co_await waitKey(prompt)).code;
      if (code == kEnterCode) break;
      if (code == kBackspaceCode) {
        if (!line.empty()) {
          line.pop_back();
          // Step back, blank the cell, step back again. This also works at the start of a row,
          // where the backspace goes to the last column of the row above.
          print("\b \b");
        }
      } else if (line.size() < kLineCapacity && code >= 32) {
        line += static_cast<char>(code);
        print(std::string_view(&line.back(), 1));
      }
    }
    // Empties screen_.field before the newline, so the finished line no longer counts as being
    // typed.
    const std::string typed = std::exchange(line, {});
    newline();
    if (std::optional<std::string> field = firstField(typed)) {
      screen_.cursor.visible = wasVisible;
      co_return *field;
    }
    newline();
    print("?REDO FROM START");
    newline();
  }
}

Task<> Console::pause(double counts) {
  present();
  // Bounded so the duration cannot overflow; the game's counts stay far below the bound.
  constexpr double kMostSteps = 2147483647.0;
  // Fractions are dropped and the minimum is one step: 2.9 becomes 2, while 0, negative counts and
  // NaN become 1.
  double steps = std::min(std::max(1.0, std::floor(counts)), kMostSteps);
  auto duration = std::chrono::nanoseconds(static_cast<int64_t>(steps) * kPauseUnit.count());
  co_await sleepFor(std::chrono::duration_cast<std::chrono::microseconds>(duration));
  // Reached only when the sleep finishes; a break during it leaves through endByBreak, and the
  // listener hears of that instead.
  if (listener_ != nullptr) listener_->paused();
}

double Console::secondsSinceMidnight() {
  LocalTime t = clock_.now();
  // 13:05:30.25 gives 46800 + 300 + 30 + 0.25 = 47130.25.
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}

std::string Console::dateString() {
  LocalTime t = clock_.now();
  return zeroPadded(t.month, 2) + "-" + zeroPadded(t.day, 2) + "-" + zeroPadded(t.year, 4);
}

void Console::endWithRuntimeError(const RuntimeError& error) {
  try {
    // Switched first, so the report appears on the screen even if the error came while printing to
    // the printer. The ProgramEnd thrown below is caught here, so this method returns to its
    // caller.
    output_ = OutputChannel::Screen;
    setColor(Color::LightGrey);
    print("Run-time error #");
    printInteger(error.number());
    print(" at address ");
    print(error.address());
    endProgram();
  } catch (const ProgramEnd&) {
  }
}

void Console::endProgram() {
  screen_.cursor.visible = true;
  present();
  throw ProgramEnd{kExitNormal};
}

void Console::writeScreenChar(uint8_t code) {
  CursorState& cursor = screen_.cursor;
  if (code == kBackspaceCode) {
    // Backspace moves without erasing, and at the top left corner it does nothing.
    if (cursor.column > 1) {
      --cursor.column;
    } else if (cursor.row > 1) {
      --cursor.row;
      cursor.column = kColumns;
    }
    return;
  }
  // Overwriting any one cell of a choice removes the whole choice, so the list does not keep
  // entries whose text has been damaged.
  if (!screen_.choices.empty()) dropChoicesAt(cursor.row, cursor.column);
  screen_.at(cursor.row, cursor.column) = Cell{code, attribute_};
  if (cursor.column < kColumns) {
    ++cursor.column;
  } else {
    // Wraps as soon as the last column is filled, so a character in the bottom right corner
    // scrolls the screen at once.
    screenNewline();
  }
}

void Console::screenNewline() {
  CursorState& cursor = screen_.cursor;
  cursor.column = 1;
  if (cursor.row < kRows) {
    ++cursor.row;
    return;
  }
  // Copying forwards is valid for this overlap because the destination starts before the source.
  // The cursor stays on the bottom row, now blank in the current attribute.
  std::copy(screen_.cells.begin() + kColumns, screen_.cells.end(), screen_.cells.begin());
  std::fill(screen_.cells.end() - kColumns, screen_.cells.end(), Cell{' ', attribute_});
  // Choices follow their text up one row, and those that leave the top are dropped.
  for (Choice& choice : screen_.choices) --choice.row;
  std::erase_if(screen_.choices, [](const Choice& choice) { return choice.row < 1; });
}

void Console::dropChoicesAt(int row, int column) {
  std::erase_if(screen_.choices, [&](const Choice& choice) {
    return choice.row == row && column >= choice.first && column <= choice.last;
  });
}

std::string Console::rowText(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column)
    text += static_cast<char>(screen_.at(row, column).ch);
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

void Console::breakCheck() {
  if (!keys_.empty() && keys_.front().code == kCtrlCCode) {
    keys_.erase(keys_.begin());
    endByBreak(BreakPlace::Print);
  }
}

void Console::afterKeyTaken(Key key, Prompt prompt) {
  // The listener hears of the key before any break, so it gets the two events in the order they
  // took effect.
  if (listener_ != nullptr) listener_->keyTaken(key, prompt);
  if (terminal_.takeBreakRequest()) endByBreak(BreakPlace::AfterKey);
}

void Console::typeAtPrompt(Prompt prompt, std::string_view codes) {
  // Replaces codes still pending from an earlier call.
  typedAt_ = prompt;
  typed_.clear();
  for (char c : codes) typed_.push_back(Key{static_cast<uint8_t>(c), 0});
}

Task<> Console::readKeys(std::chrono::milliseconds timeout, Prompt prompt) {
  // Pending codes go in without asking the terminal, but only at the prompt they were meant for;
  // other prompts leave them pending.
  if (!typed_.empty() && prompt == typedAt_) {
    for (const Key& key : typed_) keys_.push_back(key);
    typed_.clear();
    co_return;
  }
  try {
    co_await terminal_.readKeys(keys_, timeout, prompt);
  } catch (const BreakWhileWaiting&) {
    endByBreak(BreakPlace::Waiting);
  }
}

Task<> Console::sleepFor(std::chrono::microseconds duration) {
  try {
    co_await terminal_.sleepFor(duration, keys_);
  } catch (const BreakWhileWaiting&) {
    endByBreak(BreakPlace::Waiting);
  }
}

void Console::endByBreak(BreakPlace place) {
  // Must come before endProgram, which throws and does not return.
  if (listener_ != nullptr) listener_->breakTaken(place);
  endProgram();
}

Key Console::takeKey(Prompt prompt) {
  // Callers must make sure the queue is not empty. The key is removed before afterKeyTaken, which
  // may throw.
  Key key = keys_.front();
  keys_.erase(keys_.begin());
  afterKeyTaken(key, prompt);
  return key;
}

void Console::present() {
  terminal_.present(screen_);
}

}  // namespace qx
