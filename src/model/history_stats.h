// history_stats: what the History view shows, read from the change logs of saves/.
//
// Owns: the reading of the whole log in one streaming pass for one range of days (lines that are no
// history line, or lack the fields their kind needs, are skipped one by one): the last 30 days a bar
// a day, 53 weeks a bar a week, or every month of the log a bar a month; the net XP of each bar, the
// character's level at the end of each, and the range's newest changes as sentences a person reads.
// Depends on: history (the line format), log_lines (where the lines come from), change_trail (what
// an undo takes back). No raylib.
#pragma once

#include "history.h"
#include "log_lines.h"
#include "storage.h"

// The ranges the view steps through, each a row of bars ending on its last day.
enum HistoryRange {
    HISTORY_RANGE_DAYS,   // 30 days, a bar a day
    HISTORY_RANGE_WEEKS,  // 53 weeks (Monday to Sunday), a bar a week: the whole 12 months before the last day
    HISTORY_RANGE_MONTHS, // every month from the log's first (at most 40 years back), a bar a month
    HISTORY_RANGE_COUNT
};

constexpr int HISTORY_DAYS = 30;
constexpr int HISTORY_WEEKS = 53;
constexpr int HISTORY_MONTHS = 480;
constexpr int HISTORY_COLUMNS_MAX = HISTORY_MONTHS;
constexpr int HISTORY_CHANGES_MAX = 200; // the newest changes kept for the list
constexpr int HISTORY_WHEN_CAP = 32;     // "2026-12-15 14:03 +01:00"
constexpr int HISTORY_SENTENCE_CAP = 192;

struct HistoryChange {
    char when[HISTORY_WHEN_CAP];
    char text[HISTORY_SENTENCE_CAP];
};

struct HistoryStats {
    ReadState state; // of the log: missing and unreadable logs leave everything empty
    HistoryRange range;
    int columns;   // the bars: 30, 53, or the months from the log's first in the range to the last day's
    long firstDay; // the first day of column 0 (HistoryDayNumber)
    long lastDay;  // the range's last day, in the last column
    // The net XP of each column, oldest first: what the character's XP rose less what it fell, by the
    // `xp` lines, the routines' marks and the payments of quests and chain steps (the entries of the
    // levels a payment passed counted as XP gained), the undone ones left out. 0 in a column without any; negative
    // in one that lost more than it gained. Past `columns`: 0.
    long long xp[HISTORY_COLUMNS_MAX];
    int level[HISTORY_COLUMNS_MAX]; // the level at the end of each column; past `columns`, the last one's
    // The newest changes dated in the range (or after it, when it lists later lines), a ring in the
    // order the log holds them; read them with HistoryStatsChange.
    HistoryChange changes[HISTORY_CHANGES_MAX];
    int changeCount; // at most HISTORY_CHANGES_MAX
    int changeNext;  // the slot the next change takes
    long lines;      // lines read, blank ones aside
    long skipped;    // of those, the ones that could not be read
    // The days of the log's earliest and latest readable changes, in any range (LONG_MAX and LONG_MIN
    // for none): how far there is something to step to.
    long logFirstDay, logLastDay;
};

// Reads the logs of folder (every machine's, merged by time: LogMergedOpen) for the 30 days ending on
// the given local date, today (so the list also holds the lines dated later). currentLevel is the
// level shown where the log says nothing about the level in or after the range.
void HistoryStatsRead(HistoryStats *s, const char *folder, int year, int month, int day, int currentLevel);
// Reads the logs of folder for the range ending on lastDay. The range that ends today lists the lines
// dated after it too (listLater): a clock set back, or a line from a machine a few hours ahead, is
// still a change to see; no bar counts them, and an earlier range leaves them to the one after it.
void HistoryStatsReadRange(HistoryStats *s, const char *folder, HistoryRange range, long lastDay, int currentLevel,
                           bool listLater = false);
// The same from any source of the log's lines, read to its end (its state is the figures' state).
void HistoryStatsScan(HistoryStats *s, LogLines *log, HistoryRange range, long lastDay, int currentLevel,
                      bool listLater = false);
// The i-th newest change (0: the newest), or null past the last.
const HistoryChange *HistoryStatsChange(const HistoryStats *s, int i);
// The first day of column i (i == columns: the day after the range).
long HistoryColumnDay(const HistoryStats *s, int i);
// The last day of the range one step later than the one ending on lastDay (one step earlier ends on
// the day before firstDay).
long HistoryRangeLater(HistoryRange range, long lastDay);

// Whether a line is one the History view reads (a history line of a real date, with every field its
// sentence needs): the one test for what counts as a change. When it is, r holds it parsed, *kind
// the row of its kind (null for a kind of no row: a later version's, a hand-made one) and, when its
// sentence needs `from` and `to` as whole numbers, *fromTo (may be null) has them as read.
struct ChangeKindRow;
struct HistoryFromTo {
    bool known;
    long long from, to;
};
bool HistoryLineReadable(const char *line, size_t len, HistoryRecord *r, const ChangeKindRow **kind,
                         HistoryFromTo *fromTo);
