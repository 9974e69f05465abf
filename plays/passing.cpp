// The passing plays F-K. Every row is a pass of the quarterback (passPlay 1).
#include "plays/catalogue.h"
#include "plays/table_checks.h"

namespace qx {
namespace {

using enum OutcomeKind;

// clang-format off
// kind               yards  message                                                  column passPlay
constexpr PlayOutcome kScreenPassRows[] = {
    {Completion,        11, "SCREEN PASS GOOD FOR AN 11 YARD GAIN",                    23, 1},
    {Completion,         7, "SCREEN PASS GOOD FOR A 7 YARD GAIN",                      23, 1},
    {Incomplete,         0, "SCREEN PASS IS INCOMPLETE",                               28, 1},
    {Incomplete,         0, "SCREEN PASS IS INCOMPLETE",                               28, 1},
    {Completion,         5, "SCREEN PASS GOOD FOR A 5 YARD GAIN",                      23, 1},
    {Sack,               4, "QUARTERBACK SACKED FOR A 4 YARD LOSS",                    22, 1},
    {Incomplete,         0, "SCREEN PASS IS INCOMPLETE",                               28, 1},
    {Completion,        15, "SCREEN PASS GOOD FOR A 15 YARD GAIN",                     23, 1},
    {Incomplete,         0, "SCREEN PASS IS INCOMPLETE",                               28, 1},
    {Completion,         8, "SCREEN PASS GOOD FOR AN 8 YARD GAIN",                     23, 1},
};

constexpr PlayOutcome kPlayActionRows[] = {
    {Completion,        15, "PLAY ACTION PASS GOOD FOR A 15 YARD GAIN",                21, 1},
    {Completion,         8, "PLAY ACTION PASS GOOD FOR AN 8 YARD GAIN",                21, 1},
    {Incomplete,         0, "PLAY ACTION PASS IS INCOMPLETE",                          25, 1},
    {Incomplete,         0, "PLAY ACTION PASS IS INCOMPLETE",                          25, 1},
    {Incomplete,         0, "PLAY ACTION PASS IS INCOMPLETE",                          25, 1},
    {Completion,         4, "PLAY ACTION PASS GOOD FOR A 4 YARD GAIN",                 21, 1},
    {Completion,        19, "PLAY ACTION PASS GOOD FOR A 19 YARD GAIN",                21, 1},
    {Incomplete,         0, "PLAY ACTION PASS IS INCOMPLETE",                          25, 1},
    {Completion,         6, "PLAY ACTION PASS GOOD FOR A 6 YARD GAIN",                 21, 1},
    {CompletionForLoss,  4, "PLAY ACTION PASS COMPLETE BUT FOR A LOSS OF 4",           19, 1},
};

constexpr PlayOutcome kFlairPassRows[] = {
    {Completion,        23, "FLAIR PASS GOOD FOR A 23 YARD GAIN",                      24, 1},
    {Completion,         9, "FLAIR PASS GOOD FOR A 9 YARD GAIN",                       25, 1},
    {Completion,        12, "FLAIR PASS GOOD FOR A 12 YARD GAIN",                      24, 1},
    {Incomplete,         0, "FLAIR PASS IS INCOMPLETE",                                29, 1},
    {Interception,       0, "FLAIR PASS WAS INTERCEPTED",                              28, 1},
    {Incomplete,         0, "FLAIR PASS IS INCOMPLETE",                                29, 1},
    {Completion,        14, "FLAIR PASS GOOD FOR A 14 YARD GAIN",                      24, 1},
    {Completion,        10, "FLAIR PASS GOOD FOR A 10 YARD GAIN",                      24, 1},
    {Incomplete,         0, "FLAIR PASS IS INCOMPLETE",                                29, 1},
    {Completion,         8, "FLAIR PASS GOOD FOR AN 8 YARD GAIN",                      25, 1},
};

constexpr PlayOutcome kBombRows[] = {
    {Completion,        35, "BOMB COMPLETED - GOOD FOR A 35 YARD GAIN",                21, 1},
    {Completion,        29, "BOMB COMPLETED - GOOD FOR A 29 YARD GAIN",                21, 1},
    {Incomplete,         0, "BOMB IS INCOMPLETE",                                      30, 1},
    {Interception,       0, "BOMB WAS INTERCEPTED",                                    30, 1},
    {Completion,        41, "BOMB COMPLETED - GOOD FOR A 41 YARD GAIN",                21, 1},
    {Sack,               9, "QUARTERBACK SACKED FOR A 9 YARD LOSS",                    22, 1},
    {Completion,        14, "BOMB COMPLETED - GOOD FOR A 14 YARD GAIN",                21, 1},
    {Completion,        38, "BOMB COMPLETED - GOOD FOR A 38 YARD GAIN",                21, 1},
    {Incomplete,         0, "BOMB IS INCOMPLETE",                                      30, 1},
    {Interception,       0, "BOMB WAS INTERCEPTED",                                    30, 1},
};

constexpr PlayOutcome kDownAndOutRows[] = {
    {Completion,        17, "DOWN & OUT PASS GOOD FOR A 17 YARD GAIN",                 21, 1},
    {Completion,         9, "DOWN & OUT PASS GOOD FOR A 9 YARD GAIN",                  21, 1},
    {Incomplete,         0, "DOWN & OUT PASS IS INCOMPLETE",                           26, 1},
    {Incomplete,         0, "DOWN & OUT PASS IS INCOMPLETE",                           26, 1},
    {Incomplete,         0, "DOWN & OUT PASS IS INCOMPLETE",                           26, 1},
    {Completion,        10, "DOWN & OUT PASS GOOD FOR A 10 YARD GAIN",                 21, 1},
    {Completion,        19, "DOWN & OUT PASS GOOD FOR A 19 YARD GAIN",                 21, 1},
    {Incomplete,         0, "DOWN & OUT PASS IS INCOMPLETE",                           26, 1},
    {Completion,        13, "DOWN & OUT PASS GOOD FOR A 13 YARD GAIN",                 21, 1},
    {Incomplete,         0, "DOWN & OUT PASS IS INCOMPLETE",                           26, 1},
};

constexpr PlayOutcome kPostPatternRows[] = {
    {Completion,        24, "POST PATTERN GOOD FOR A 24 YARD GAIN",                    22, 1},
    {Completion,        11, "POST PATTERN GOOD FOR A 11 YARD GAIN",                    22, 1},
    {Incomplete,         0, "POST PATTERN IS INCOMPLETE",                              27, 1},
    {Incomplete,         0, "POST PATTERN IS INCOMPLETE",                              27, 1},
    {Completion,        33, "POST PATTERN GOOD FOR A 33 YARD GAIN",                    22, 1},
    {Sack,              12, "QUARTERBACK SACKED FOR A 12 YARD LOSS",                   21, 1},
    {Completion,        17, "POST PATTERN GOOD FOR A 17 YARD GAIN",                    22, 1},
    {Incomplete,         0, "POST PATTERN IS INCOMPLETE",                              27, 1},
    {Completion,        10, "POST PATTERN GOOD FOR A 10 YARD GAIN",                    22, 1},
    {CompletionFumbled,  0, "POST PATTERN COMPLETED - BUT FUMBLED BY THE RECEIVER",    16, 1},
};
// clang-format on

constexpr bool passingRows(std::span<const PlayOutcome> rows) {
  return rows.size() == 10 && rowsFitTheScreen(rows) && allRowsPassPlay(rows, 1) &&
         yardlessRowsHaveNoYards(rows);
}
static_assert(passingRows(kScreenPassRows));
static_assert(passingRows(kPlayActionRows));
static_assert(passingRows(kFlairPassRows));
static_assert(passingRows(kBombRows));
static_assert(passingRows(kDownAndOutRows));
static_assert(passingRows(kPostPatternRows));

}  // namespace

const PlayTable kScreenPass{'F', "SCREEN PASS", PlayFamily::Passing, kScreenPassRows};
const PlayTable kPlayAction{'G', "PLAY ACTION", PlayFamily::Passing, kPlayActionRows};
const PlayTable kFlairPass{'H', "FLAIR PASS", PlayFamily::Passing, kFlairPassRows};
const PlayTable kBomb{'I', "BOMB !", PlayFamily::Passing, kBombRows};
const PlayTable kDownAndOut{'J', "DOWN & OUT", PlayFamily::Passing, kDownAndOutRows};
const PlayTable kPostPattern{'K', "POST PATTERN", PlayFamily::Passing, kPostPatternRows};

}  // namespace qx
