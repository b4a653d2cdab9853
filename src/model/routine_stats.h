// routine_stats: what a routine's page shows of it, worked out from its rule and marks.
//
// Owns: the strength rule (a score from 0 to 1, updated day by day from the routine's first day, that
// days off never lower), a year of its days as a grid of weeks (the week's first day on top, the
// states the Routines view's grid shows), the share of due days done on each weekday, and the days done in each
// month and each year. Nothing here is stored: the page works it out whenever it opens or a mark
// changes. Depends on: routines (rules, marks, day states, streaks), history (dates). No raylib.
#pragma once

#include "routines.h"

// A leap year that begins on the week's last day ends on the first day of a 54th week (2012 and 2040
// for weeks from Monday, 2000 and 2028 for weeks from Sunday).
constexpr int YEAR_WEEKS_MAX = 54;
// The calendar years a routine's span of days can touch.
constexpr int ROUTINE_YEARS_MAX = ROUTINE_SPAN / 365 + 2;

// The strength on `day`: from the routine's first day, each due day moves the score, score = score *
// m + v * (1 - m) with m = 0.5 ^ (sqrt(f) / 13), f the rule's share of days due (1 every day, 3/7 for
// three weekdays or three times a week, 1/N every N days), v 1 for a due day done and 0 for one
// missed (N times a week: every day is due, v the share of the week's N done so far). A skipped day
// and a day not due leave it as it is, and so does `day` itself while it has no mark.
double RoutineStrength(const Routine *r, long day);

struct RoutineYear {
    int year;
    long firstDay;            // the first day of column 0's week, on or before 1 January
    long yearFirst, yearLast; // 1 January and 31 December
    int weeks;                // the columns: 53, or 54
    // [week][row], row 0 the week's first day, as the Routines view's grid shows the day; DAY_NOT_DUE
    // for the days of the years before and after that share the first and last week.
    DayState state[YEAR_WEEKS_MAX][7];
};

// The year's grid, today being `today`.
void RoutineYearGrid(const Routine *r, int year, long today, RoutineYear *out);
// The day in a cell of the grid; false for a cell outside the year (or the grid).
bool RoutineYearDay(const RoutineYear *y, int week, int row, long *day);

struct RoutinePage {
    RoutineYear grid;
    double strength;      // today's
    RoutineStreak streak; // today's current and best
    // In the year, on each weekday (Monday 0): the due days over that were done, and all due days
    // over (done or missed; skipped days are days off, open and future days not over yet).
    int weekdayDone[7], weekdayDue[7];
    int monthDone[12]; // days done in each month of the year
    int yearDone;      // ... and in the whole year
    // The years with the routine's days, from its first day's to today's (to its span's last, for a
    // routine older than its span; its first day's, for one that starts later): the page steps
    // between them. doneByYear[i] is the days done in firstYear + i.
    int firstYear, lastYear;
    int doneByYear[ROUTINE_YEARS_MAX];
};

// Everything the page shows of routine r for the year, today being `today`.
void RoutinePageBuild(const Routine *r, int year, long today, RoutinePage *out);
