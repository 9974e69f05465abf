// The passing plays F-K. Every row is a pass of the quarterback (passPlay true).
#include "plays/catalogue.h"
#include "plays/table_checks.h"

namespace qx {
namespace {

using enum OutcomeKind;

// clang-format off
// kind               yards  message                                                  column passPlay
constexpr PlayOutcome kScreenPassRows[] = {
    {Completion,        11, "SCREEN PASS GOOD FOR AN 11 YARD GAIN",                    23, true},
    {Completion,         7, "SCREEN PASS GOOD FOR A 7 YARD GAIN",                      23, true},
    {Incomplete,         0, "SCREEN PASS IS INCOMPLETE",                               28, true},
    {Incomplete,         0, "SCREEN PASS IS INCOMPLETE",                               28, true},
    {Completion,         5, "SCREEN PASS GOOD FOR A 5 YARD GAIN",                      23, true},
    {Sack,               4, "QUARTERBACK SACKED FOR A 4 YARD LOSS",                    22, true},
    {Incomplete,         0, "SCREEN PASS IS INCOMPLETE",                               28, true},
    {Completion,        15, "SCREEN PASS GOOD FOR A 15 YARD GAIN",                     23, true},
    {Incomplete,         0, "SCREEN PASS IS INCOMPLETE",                               28, true},
    {Completion,         8, "SCREEN PASS GOOD FOR AN 8 YARD GAIN",                     23, true},
};

// Yards are stored without a sign and the kind gives the direction, so the last row holds 4 with
// CompletionForLoss, not -4. The repeated incomplete rows are deliberate weight: they fill four of
// the ten places drawOutcome can pick.
constexpr PlayOutcome kPlayActionRows[] = {
    {Completion,        15, "PLAY ACTION PASS GOOD FOR A 15 YARD GAIN",                21, true},
    {Completion,         8, "PLAY ACTION PASS GOOD FOR AN 8 YARD GAIN",                21, true},
    {Incomplete,         0, "PLAY ACTION PASS IS INCOMPLETE",                          25, true},
    {Incomplete,         0, "PLAY ACTION PASS IS INCOMPLETE",                          25, true},
    {Incomplete,         0, "PLAY ACTION PASS IS INCOMPLETE",                          25, true},
    {Completion,         4, "PLAY ACTION PASS GOOD FOR A 4 YARD GAIN",                 21, true},
    {Completion,        19, "PLAY ACTION PASS GOOD FOR A 19 YARD GAIN",                21, true},
    {Incomplete,         0, "PLAY ACTION PASS IS INCOMPLETE",                          25, true},
    {Completion,         6, "PLAY ACTION PASS GOOD FOR A 6 YARD GAIN",                 21, true},
    {CompletionForLoss,  4, "PLAY ACTION PASS COMPLETE BUT FOR A LOSS OF 4",           19, true},
};

// The column depends on the message length. The 23 yard text has 34 characters and starts at 24,
// the 9 yard text has 33 and starts at 25, so both end in column 57. Changing a yard value from
// one digit to two therefore calls for a look at the column too.
constexpr PlayOutcome kFlairPassRows[] = {
    {Completion,        23, "FLAIR PASS GOOD FOR A 23 YARD GAIN",                      24, true},
    {Completion,         9, "FLAIR PASS GOOD FOR A 9 YARD GAIN",                       25, true},
    {Completion,        12, "FLAIR PASS GOOD FOR A 12 YARD GAIN",                      24, true},
    {Incomplete,         0, "FLAIR PASS IS INCOMPLETE",                                29, true},
    {Interception,       0, "FLAIR PASS WAS INTERCEPTED",                              28, true},
    {Incomplete,         0, "FLAIR PASS IS INCOMPLETE",                                29, true},
    {Completion,        14, "FLAIR PASS GOOD FOR A 14 YARD GAIN",                      24, true},
    {Completion,        10, "FLAIR PASS GOOD FOR A 10 YARD GAIN",                      24, true},
    {Incomplete,         0, "FLAIR PASS IS INCOMPLETE",                                29, true},
    {Completion,         8, "FLAIR PASS GOOD FOR AN 8 YARD GAIN",                      25, true},
};

// The 41 yard row sits exactly on the upper limit that rowsFitTheScreen accepts, so a longer gain
// needs that limit raised as well. The sack is stored as a positive 9 and still has passPlay true,
// as allRowsPassPlay demands of this table.
constexpr PlayOutcome kBombRows[] = {
    {Completion,        35, "BOMB COMPLETED - GOOD FOR A 35 YARD GAIN",                21, true},
    {Completion,        29, "BOMB COMPLETED - GOOD FOR A 29 YARD GAIN",                21, true},
    {Incomplete,         0, "BOMB IS INCOMPLETE",                                      30, true},
    {Interception,       0, "BOMB WAS INTERCEPTED",                                    30, true},
    {Completion,        41, "BOMB COMPLETED - GOOD FOR A 41 YARD GAIN",                21, true},
    {Sack,               9, "QUARTERBACK SACKED FOR A 9 YARD LOSS",                    22, true},
    {Completion,        14, "BOMB COMPLETED - GOOD FOR A 14 YARD GAIN",                21, true},
    {Completion,        38, "BOMB COMPLETED - GOOD FOR A 38 YARD GAIN",                21, true},
    {Incomplete,         0, "BOMB IS INCOMPLETE",                                      30, true},
    {Interception,       0, "BOMB WAS INTERCEPTED",                                    30, true},
};

// Five completions, worth 68 yards together, stand against five identical incomplete rows. Merging
// the duplicates would change the share of incomplete passes from five in ten to one in six.
constexpr PlayOutcome kDownAndOutRows[] = {
    {Completion,        17, "DOWN & OUT PASS GOOD FOR A 17 YARD GAIN",                 21, true},
    {Completion,         9, "DOWN & OUT PASS GOOD FOR A 9 YARD GAIN",                  21, true},
    {Incomplete,         0, "DOWN & OUT PASS IS INCOMPLETE",                           26, true},
    {Incomplete,         0, "DOWN & OUT PASS IS INCOMPLETE",                           26, true},
    {Incomplete,         0, "DOWN & OUT PASS IS INCOMPLETE",                           26, true},
    {Completion,        10, "DOWN & OUT PASS GOOD FOR A 10 YARD GAIN",                 21, true},
    {Completion,        19, "DOWN & OUT PASS GOOD FOR A 19 YARD GAIN",                 21, true},
    {Incomplete,         0, "DOWN & OUT PASS IS INCOMPLETE",                           26, true},
    {Completion,        13, "DOWN & OUT PASS GOOD FOR A 13 YARD GAIN",                 21, true},
    {Incomplete,         0, "DOWN & OUT PASS IS INCOMPLETE",                           26, true},
};

// The fumble message is 52 characters long, the most rowsFitTheScreen allows; from column 16 it
// ends in column 67. The 12 yard sack starts one column further left than the one-digit sacks in
// the other tables, so that it ends in column 57 like them.
constexpr PlayOutcome kPostPatternRows[] = {
    {Completion,        24, "POST PATTERN GOOD FOR A 24 YARD GAIN",                    22, true},
    {Completion,        11, "POST PATTERN GOOD FOR A 11 YARD GAIN",                    22, true},
    {Incomplete,         0, "POST PATTERN IS INCOMPLETE",                              27, true},
    {Incomplete,         0, "POST PATTERN IS INCOMPLETE",                              27, true},
    {Completion,        33, "POST PATTERN GOOD FOR A 33 YARD GAIN",                    22, true},
    {Sack,              12, "QUARTERBACK SACKED FOR A 12 YARD LOSS",                   21, true},
    {Completion,        17, "POST PATTERN GOOD FOR A 17 YARD GAIN",                    22, true},
    {Incomplete,         0, "POST PATTERN IS INCOMPLETE",                              27, true},
    {Completion,        10, "POST PATTERN GOOD FOR A 10 YARD GAIN",                    22, true},
    {CompletionFumbled,  0, "POST PATTERN COMPLETED - BUT FUMBLED BY THE RECEIVER",    16, true},
};
// clang-format on

constexpr bool passingRows(std::span<const PlayOutcome> rows) {
  // drawOutcome takes the row count from the table and would work with any count above zero, so
  // the fixed ten is there to catch a row lost or added by mistake, which would shift the odds of
  // all the others.
  return rows.size() == 10 && rowsFitTheScreen(rows) && allRowsPassPlay(rows, true) &&
         yardlessRowsHaveNoYards(rows);
}
// These checks run while compiling, which is why the row arrays are constexpr; a bad row stops the
// build and costs nothing at run time.
static_assert(passingRows(kScreenPassRows));
static_assert(passingRows(kPlayActionRows));
static_assert(passingRows(kFlairPassRows));
static_assert(passingRows(kBombRows));
static_assert(passingRows(kDownAndOutRows));
static_assert(passingRows(kPostPatternRows));
// For "GOOD FOR AN 11 YARD GAIN" yardsNamedIn reads 1, then 1 * 10 + 1 = 11, and stops at the
// space. Only the first number counts, so a message must not name another one before its yards.
static_assert(messagesNameTheirYards(kScreenPassRows));
// The number may also end the message: "FOR A LOSS OF 4" gives 4, equal to the unsigned yards of
// that row.
static_assert(messagesNameTheirYards(kPlayActionRows));
static_assert(messagesNameTheirYards(kFlairPassRows));
static_assert(messagesNameTheirYards(kBombRows));
static_assert(messagesNameTheirYards(kDownAndOutRows));
static_assert(messagesNameTheirYards(kPostPatternRows));
// Kinds are compared by group, so Sack and Loss look alike here, as do Incomplete and
// Interception. Which kind of a group a row carries must be checked by eye.
static_assert(kindsMatchTheirMessages(kScreenPassRows));
static_assert(kindsMatchTheirMessages(kPlayActionRows));
static_assert(kindsMatchTheirMessages(kFlairPassRows));
static_assert(kindsMatchTheirMessages(kBombRows));
static_assert(kindsMatchTheirMessages(kDownAndOutRows));
// The fumbled completion says neither LOSS nor GAIN, so it passes only because CompletionFumbled
// counts as neither losing nor gaining; plain Completion would fail.
static_assert(kindsMatchTheirMessages(kPostPatternRows));

}  // namespace

// findPlay selects by position and does not read the key stored here, so the two must be kept in
// step: 'F' - 'A' is 5, the place of kScreenPass in its array. The table holds only a view of the
// rows, which is valid throughout because the array has static storage.
const PlayTable kScreenPass{'F', "SCREEN PASS", PlayFamily::Passing, kScreenPassRows};
const PlayTable kPlayAction{'G', "PLAY ACTION", PlayFamily::Passing, kPlayActionRows};
const PlayTable kFlairPass{'H', "FLAIR PASS", PlayFamily::Passing, kFlairPassRows};
// The extern declarations in catalogue.h give these constants external linkage; a const at
// namespace scope would otherwise be private to this file, and findPlay could not link to it.
const PlayTable kBomb{'I', "BOMB !", PlayFamily::Passing, kBombRows};
const PlayTable kDownAndOut{'J', "DOWN & OUT", PlayFamily::Passing, kDownAndOutRows};
const PlayTable kPostPattern{'K', "POST PATTERN", PlayFamily::Passing, kPostPatternRows};

}  // namespace qx
