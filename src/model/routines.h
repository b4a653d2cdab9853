// routines: recurring quests with streaks, kept in saves/routines.txt.
//
// Owns: the Routine record (with its reminder time) and the register `routines` with its count; the
// rules that say which days a routine is due; the marks of each day (done or skipped); the streaks
// and the state of a day as the grid shows it; the calendar of local days; the file's reader (of its
// bytes) and writer. Depends on: history (day numbers and dates), storage (the reading and the safe
// writer), text (the byte stream), clock (the day a routine read without its first day begins on).
// No raylib.
//
// A day is a day number (HistoryDayNumber: 1970-01-01 is 0) of the local calendar. Marks are kept
// per day, so a clock change or a clock set back never doubles or erases one.
#pragma once

#include "record_id.h"

#include <cstddef>
#include <ctime>

#define PATH_ROUTINES "saves/routines.txt"

constexpr int MAX_ROUTINES = 64;
constexpr int ROUTINE_NAME_CAP = 64;   // 63 bytes of UTF-8 and the terminator
constexpr int ROUTINE_NOTE_CAP = 128;  // 127 bytes
constexpr int ROUTINE_SPAN = 14640;    // days a routine keeps marks for from its first day: 40 years
constexpr int ROUTINE_YEARS_BACK = 40; // how far back a first day may be set, today still in the span
constexpr int ROUTINE_EVERY_MIN = 2, ROUTINE_EVERY_MAX = 365;
constexpr int ROUTINE_REWARD_MAX = 1000000; // XP and CP of one done day
constexpr int ROUTINE_LINE_CAP = 512;
constexpr int REMIND_NONE = -1;    // a routine without a reminder time
constexpr int REMIND_TEXT_CAP = 6; // "23:59" and the terminator

enum RoutineRule {
    RULE_DAILY,    // every day
    RULE_WEEKDAYS, // the chosen days of the week
    RULE_EVERY,    // every N days from its first day
    RULE_WEEKLY,   // N times a week (weeks start on the week's first day)
    RULE_COUNT
};

enum DayMark { MARK_NONE, MARK_DONE, MARK_SKIP };

// What the grid shows for one day of a routine.
enum DayState {
    DAY_NOT_DUE, // before its first day, or a day its rule leaves out
    DAY_DONE,
    DAY_SKIPPED,
    DAY_MISSED,  // due and over without a mark (a week that fell short, for N times a week)
    DAY_OPEN,    // due today (or this week) and not marked yet
    DAY_TO_COME, // due after today
};

struct Routine {
    char name[ROUTINE_NAME_CAP];
    char note[ROUTINE_NOTE_CAP];
    RoutineRule rule;
    unsigned weekdays;                     // RULE_WEEKDAYS: bit 0 Monday .. bit 6 Sunday
    int every;                             // RULE_EVERY: N days; RULE_WEEKLY: N times a week
    int xp, cp;                            // the reward of a done day
    int remind;                            // its reminder: minutes after local midnight, or REMIND_NONE
    long start;                            // its first day; nothing before it is due or marked
    unsigned char marks[ROUTINE_SPAN / 4]; // two bits a day from start: a DayMark
    char id[RECORD_ID_CAP];                // its identity (record_id); empty in a routine of an older file
};

extern Routine routines[MAX_ROUTINES];
extern int routineCount;

struct RoutineStreak {
    int current, best;
};

// ---------------------------------------------------------------------------------------------
// The calendar
// ---------------------------------------------------------------------------------------------

// The local day of a time (the system's time zone).
long LocalDay(time_t t);
// When the local day after `t`'s begins (a day with a clock change is still one day).
time_t NextLocalMidnight(time_t t);
// 0 Monday .. 6 Sunday.
int Weekday(long day);
// "Mon" .. "Sun", as the rules and the view write them.
const char *WeekdayName(int weekday);
// The first day of the day's week: its Monday, or its Sunday where weeks start then.
long WeekStart(long day);
// The day's place in its week, 0 for the week's first day: its row in the grids.
int WeekRow(long day);
// The weekday weeks start on (0 Monday, 6 Sunday; Monday until told): the weeks of "N times a week",
// their streaks and the grids follow it.
void RoutinesSetWeekStart(int weekday);
int RoutinesWeekStart(void);
// "2026-12-15" (11 bytes with the terminator).
void FormatDay(long day, char *out, size_t cap);
// A date as the file writes it, at s; its end in *end. False for anything else (a 30 February).
bool ParseDay(const char *s, long *day, const char **end);

// ---------------------------------------------------------------------------------------------
// Rules, marks and streaks
// ---------------------------------------------------------------------------------------------

// Whether the routine asks for the day (any day from its first, for N times a week).
bool RoutineDue(const Routine *r, long day);
DayMark RoutineMarkOf(const Routine *r, long day);
// False, with nothing changed, for a day before its first or past its span.
bool RoutineSetMark(Routine *r, long day, DayMark m);
// The first and the last day that hold a mark; false when none does.
bool RoutineMarkedDays(const Routine *r, long *first, long *last);
// A new first day, every mark staying on its day. False, with nothing changed, when a mark would fall
// before it or past its span.
bool RoutineMoveStart(Routine *r, long start);
// The earliest first day a routine may be given today: the same date ROUTINE_YEARS_BACK years ago.
long RoutineEarliestStart(long today);
// The day as the grid shows it, today being `today`.
DayState RoutineDayState(const Routine *r, long day, long today);
// Days marked done in the week of `day`, and the days skipped in it.
int RoutineWeekDone(const Routine *r, long day, int *skipped = nullptr);
// N times a week: the days the week of weekStart (its first day) asks for; fewer in a first week that began late.
int RoutineWeekQuota(const Routine *r, long weekStart);
// A due day done adds one; a skipped day freezes it; a due day missed breaks it once the day is over;
// a day not due counts for nothing; today still open breaks nothing. N times a week: whole weeks that
// met N add one, a short week with a skip freezes it, a short week without one breaks it, and the
// current week adds once it has met N and breaks nothing until it ends.
RoutineStreak RoutineStreaks(const Routine *r, long today);
// The rule in words: "every day", "Mon Wed Fri", "every 3 days", "3 times a week".
void RoutineRuleText(const Routine *r, char *out, size_t cap);
// A rule from its words (as RoutineRuleText writes them; case and spaces as typed by hand). False
// for words of no rule.
bool RoutineParseRule(const char *text, Routine *r);
// A reminder time as the file and the form write it: "21:05" for minute 1265; "" for REMIND_NONE.
void FormatRemindTime(int minute, char *out, size_t cap);
// "21:05" or "9:05" (blanks around it are fine) into minutes after midnight; a blank text is
// REMIND_NONE. False for anything else (a 24:00, a 9:5).
bool ParseRemindTime(const char *s, int *minute);

// ---------------------------------------------------------------------------------------------
// The register and its file
// ---------------------------------------------------------------------------------------------

// A new routine at the end, empty but for its first day; null when the register is full.
Routine *RoutineAppend(long start);
// Removes routine i; the later ones move forward. False for an index outside the register.
bool RoutineDelete(int i);
void RoutinesClear(void);
// A number that changes with every change of the register (a mark, a routine added, changed or gone,
// the file read again): what is worked out from the routines is worked out again when it moves.
unsigned RoutinesVersion(void);
// A routine's fields were changed in place.
void RoutinesTouched(void);
// Replaces the register with the routines of a routines file's bytes. False when some of them could
// not be taken (a line of no meaning, a mark outside a routine's span, a 65th routine, a cut text):
// the next save would lose them, so the first keeps the original as a backup.
bool RoutinesRead(const char *data, size_t len);
// RoutinesRead of saves/routines.txt; a missing or unreadable file leaves the register as it is.
void RoutinesLoad(void);
struct SafeWriter;
void RoutinesWrite(SafeWriter *w);
bool RoutinesSave(void);
