#pragma once
// The console: the game's only channel to the player and the printer.
//
// It owns the 25 x 80 cell screen, the cursor, the current attribute, the keyboard queue and the
// printer channel, and implements every operation exactly as the game's screens rely on them.
// Game code draws only through it and never sees the host; the host is reached through the
// interfaces of console/host.h. Out-of-range arguments throw RuntimeError (number 20, 14 or 34).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/color.h"
#include "console/host.h"
#include "console/keys.h"
#include "console/prompt.h"
#include "console/runtime_error.h"
#include "console/screen.h"
#include "console/task.h"

namespace qx {

enum class OutputChannel { Screen, Printer };

// Where a break ended the run.
enum class BreakPlace : uint8_t {
  Print,     // a Ctrl-C ahead in the queue when a character was written
  AfterKey,  // a break request right after a key was taken
  Waiting,   // the host broke the wait or the pause in progress (BreakWhileWaiting)
};

// Told of every key the console hands to a wait, every pause and every break it acts on, in
// that order: what a recording of the run needs (see replay/recorder.h).
class KeyListener {
 public:
  virtual ~KeyListener() = default;
  virtual void keyTaken(Key key, Prompt prompt) = 0;
  virtual void paused() = 0;
  virtual void breakTaken(BreakPlace place) = 0;
};

class Console {
 public:
  Console(Terminal& terminal, Printer& printer, Clock& clock);

  // --- Screen and printer output ---
  void locate(int row, int column);
  // Foreground 0-31 (16 and up blink), background 0-15 (8-15 act as 0-7).
  void setColor(int foreground, int background);
  void setColor(Color foreground, Color background = Color::Black);
  void clearScreen();
  void selectOutput(OutputChannel channel);
  void print(std::string_view text);
  // locate, then print: how every screen line of the game begins.
  void printAt(int row, int column, std::string_view text);
  // printAt, then newline: a line that ends with a line break.
  void printLineAt(int row, int column, std::string_view text);
  // printAt, and lists `line` as a choice over the cells it covers (see Choice): `keys` take it,
  // `text` is its words. Every choice a screen offers is drawn this way, so that a host can offer
  // it (a tap, a button, a reader) without reading the screen back.
  void printChoiceAt(int row, int column, std::string_view line, std::string_view keys,
                     std::string_view text);
  // "[keys]  text" at (row, column) through printChoiceAt: how the menus draw a choice.
  void printMenuChoiceAt(int row, int column, std::string_view keys, std::string_view text);
  // Lists a choice over cells already drawn: a key that a drawn question names (Y of "(Y/N/D)").
  void listChoice(Choice choice);
  // printAt, then the row it starts on, trimmed, becomes the screen's message (Screen::message):
  // how a screen draws its news, so that a message drawn in pieces reads whole.
  void printMessageAt(int row, int column, std::string_view text);
  // The same at the cursor: the last piece of a message that follows a number.
  void printMessage(std::string_view text);
  // Lists the cells `first` to `last` of `row`, already drawn and trimmed, as the scoreboard's
  // next entry (Screen::scoreboard).
  void listScoreboard(int row, int first, int last);
  void newline();
  void printSpaces(int count);
  void tabTo(int column);
  static std::string repeatChar(int count, uint8_t code);
  void setCursorVisible(bool visible);
  void setCursorShape(int firstScanLine, int lastScanLine);
  // Hands the printed lines to the printer as one job (end of the printed report).
  Task<> endPrintJob();
  // The printer's word on the run's reports for the farewell box (see Printer::farewellNote).
  std::string printerNote() const { return printer_.farewellNote(); }

  // --- Number printing ---
  void printInteger(int16_t value);
  void printNumber(double value);
  void printUsing(std::string_view picture, int16_t value);
  void printUsing(std::string_view picture, double value);
  void printUsingAt(int row, int column, std::string_view picture, int16_t value);
  void printUsingAt(int row, int column, std::string_view picture, double value);

  // --- Keyboard ---
  // Each wait names the prompt it serves (see console/prompt.h). At a prompt that has a help
  // (console/prompt_help.h), ? and F1 show it over the screen and the next key, taken at
  // Prompt::Help, puts the screen back as it was; neither reaches the caller.
  // One keystroke without echo, waiting as long as needed. The game's prompts look only at its
  // code, which is 0 for an extended key.
  Task<Key> waitKey(Prompt prompt);
  // A waiting keystroke, or nothing at once. With `wait` > 0 it first waits up to that long for
  // a key, so a polling loop does not spin. Nothing after a help was shown and closed.
  Task<std::optional<Key>> pollKey(Prompt prompt,
                                   std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // One edited line with echo; returns its first field (see the parse rules in console.cpp).
  Task<std::string> inputField(Prompt prompt);
  // What a prompt that edits no line holds, for a host to say (the speed bar's setting, "4 of
  // 10"); the caller empties it as it leaves the prompt.
  void setField(std::string_view text) { screen_.field = text; }
  // On by default; a replay of a run recorded before the help existed turns it off, so that its
  // ? and F1 stay the ignored keys they were.
  void setHelpKeys(bool on) { helpKeys_ = on; }
  // True while a help stands: what a run that ends meanwhile showed last (see run/run.h).
  bool showingHelp() const { return showingHelp_; }

  // Null: nobody listens (the default).
  void setKeyListener(KeyListener* listener) { listener_ = listener; }
  // Keys the run types for the player (the team of a shared drive taken on): the first wait of
  // `prompt` that finds no key waiting takes them as if typed there, and the listener hears them.
  void typeAtPrompt(Prompt prompt, std::string_view codes);

  // --- Services ---
  // Waits max(1, floor(counts)) pause units, showing the screen first.
  Task<> pause(double counts);
  double secondsSinceMidnight();
  // Tells the host what the run holds that the team file does not have yet.
  void setDayResults(DayResults results) { terminal_.dayResultsChanged(results); }
  // Tells the host how the game just ended (Terminal::gameEnded).
  void setGameResult(std::string_view result) { terminal_.gameEnded(result); }
  std::string dateString();
  // The clock's date of the run (Clock::today).
  CalendarDate today() { return clock_.today(); }

  // --- Ending ---
  // Prints "Run-time error #n at address SSSS:OOOO" for `error` on the screen in attribute 7 at
  // the cursor, then ends as endProgram does but returns instead of throwing: a ProgramEnd raised
  // meanwhile (a terminating signal) does not hide the report. Called once, by the top of the
  // program, for the RuntimeError it caught.
  void endWithRuntimeError(const RuntimeError& error);
  // The orderly end: shows the cursor and the screen as it stands, then throws ProgramEnd{0}.
  [[noreturn]] void endProgram();

  // --- Inspection (renderer, tests) ---
  const Screen& screen() const { return screen_; }
  uint8_t attribute() const { return attribute_; }
  OutputChannel selectedOutput() const { return output_; }
  int printerColumn() const { return printerColumn_; }

  // The wall time of one pause unit: 600 x 7 counts (the pause after a play) last 2 seconds.
  static constexpr std::chrono::nanoseconds kPauseUnit{2'000'000'000 / 4200};

 private:
  void writeScreenChar(uint8_t code);
  void dropChoicesAt(int row, int column);
  // The cells `first` to `last` of `row` as text, without the blanks around it.
  std::string rowText(int row, int first, int last) const;
  void screenNewline();
  void breakCheck();
  // The terminal's waits; a BreakWhileWaiting from the host ends the run as a break.
  Task<> readKeys(std::chrono::milliseconds timeout, Prompt prompt);
  Task<> sleepFor(std::chrono::microseconds duration);
  [[noreturn]] void endByBreak(BreakPlace place);
  void afterKeyTaken(Key key, Prompt prompt);
  Key takeKey(Prompt prompt);
  // The help of `prompt` over the screen until a key is taken, then the screen as it was.
  Task<> showHelp(Prompt prompt);
  void present();

  Terminal& terminal_;
  Printer& printer_;
  Clock& clock_;
  Screen screen_{};
  uint8_t attribute_ = 7;
  OutputChannel output_ = OutputChannel::Screen;
  int16_t printerColumn_ = 0;
  KeyQueue keys_;
  KeyQueue typed_;
  Prompt typedAt_ = Prompt::AnyKey;
  KeyListener* listener_ = nullptr;
  bool helpKeys_ = true;
  bool showingHelp_ = false;
};

}  // namespace qx
