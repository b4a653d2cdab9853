// routine_stats: strength, the year's grid and the counts of a routine's page.
#include "routine_stats.h"

#include "history.h"

#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static int YearOf(long day) {
    int y, m, d;
    HistoryDate(day, &y, &m, &d);
    return y;
}

// The rule's share of days due.
static double DueShare(const Routine *r) {
    switch (r->rule) {
    case RULE_DAILY: return 1.0;
    // The mask keeps the seven weekday bits, so Monday, Wednesday and Friday give 3/7.
    case RULE_WEEKDAYS: return __builtin_popcount(r->weekdays & 0x7fu) / 7.0;
    case RULE_EVERY: return r->every > 0 ? 1.0 / r->every : 0.0;
    case RULE_WEEKLY: return r->every / 7.0;
    case RULE_COUNT: break;
    }
    return 0.0;
}

// The last day a routine can hold a mark for.
static long SpanEnd(const Routine *r) { return r->start + ROUTINE_SPAN - 1; }

// ---------------------------------------------------------------------------------------------
// Strength
// ---------------------------------------------------------------------------------------------

double RoutineStrength(const Routine *r, long day) {
    // For a daily rule m is about 0.948, so 13 missed days in a row halve the score. A smaller
    // share brings m nearer 1 and each due day weighs less; a share of 0 gives m = 1 and the score
    // stays 0.
    const double f = DueShare(r), m = pow(0.5, sqrt(f) / 13.0);
    // Days past the span hold no marks and would count as missed, pulling the score down, so the
    // walk stops at its end.
    const long last = day < SpanEnd(r) ? day : SpanEnd(r);
    double score = 0.0;
    int weekDone = 0, quota = 1;
    for (long d = r->start; d <= last; d++) {
        DayMark mark = RoutineMarkOf(r, d);
        // A routine can begin in mid-week, so its first day also opens a week, with a quota cut to
        // the days left in it.
        if (r->rule == RULE_WEEKLY && (d == r->start || WeekRow(d) == 0)) {
            weekDone = 0;
            quota = RoutineWeekQuota(r, WeekStart(d));
        }
        // Counted before v is worked out, so a day's own mark is part of its share.
        weekDone += mark == MARK_DONE;
        if (!RoutineDue(r, d) || mark == MARK_SKIP || (mark == MARK_NONE && d == day)) continue;
        // With a quota of 3, one done day gives 1/3 on that day and on each unmarked day after it,
        // until the next done day gives 2/3. From the third on, v stays 1 for the week. The quota
        // test comes first to keep the division from zero.
        double v = r->rule != RULE_WEEKLY ? (mark == MARK_DONE ? 1.0 : 0.0)
                   : quota <= 0           ? 1.0
                                          : (weekDone < quota ? (double)weekDone / quota : 1.0);
        score = score * m + v * (1.0 - m);
    }
    return score;
}

// ---------------------------------------------------------------------------------------------
// The year
// ---------------------------------------------------------------------------------------------

void RoutineYearGrid(const Routine *r, int year, long today, RoutineYear *out) {
    out->year = year;
    out->yearFirst = HistoryDayNumber(year, 1, 1);
    out->yearLast = HistoryDayNumber(year, 12, 31);
    out->firstDay = WeekStart(out->yearFirst);
    // For 2012 with weeks from Monday, the grid starts 6 days before 1 January and 31 December is
    // 371 days on: 371 / 7 + 1 = 54.
    out->weeks = (int)((out->yearLast - out->firstDay) / 7 + 1);
    // Columns past `weeks` are filled too, as the caller's struct may hold old states.
    for (int w = 0; w < YEAR_WEEKS_MAX; w++)
        for (int row = 0; row < 7; row++) {
            long day;
            out->state[w][row] = RoutineYearDay(out, w, row, &day) ? RoutineDayState(r, day, today) : DAY_NOT_DUE;
        }
}

bool RoutineYearDay(const RoutineYear *y, int week, int row, long *day) {
    if (week < 0 || week >= y->weeks || row < 0 || row > 6) return false;
    *day = y->firstDay + 7L * week + row;
    // A cell inside the grid but outside the year still gets its day written; one outside the grid
    // leaves it untouched.
    return *day >= y->yearFirst && *day <= y->yearLast;
}

// ---------------------------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------------------------

void RoutinePageBuild(const Routine *r, int year, long today, RoutinePage *out) {
    // The counters below are only added to, so they must start at zero.
    memset(out, 0, sizeof *out);
    RoutineYearGrid(r, year, today, &out->grid);
    out->strength = RoutineStrength(r, today);
    out->streak = RoutineStreaks(r, today);
    for (int w = 0; w < out->grid.weeks; w++)
        for (int row = 0; row < 7; row++) {
            long day;
            if (!RoutineYearDay(&out->grid, w, row, &day)) continue;
            DayState st = out->grid.state[w][row];
            bool doneWhenDue =
                st == DAY_DONE && day <= today && RoutineDue(r, day); // a mark on a day off counts for nothing
            out->weekdayDone[Weekday(day)] += doneWhenDue;
            // For N times a week, an unmarked day is DAY_MISSED only in a past week that fell
            // short without a skip, so a week that met its quota adds just its done days.
            out->weekdayDue[Weekday(day)] += doneWhenDue || st == DAY_MISSED;
            if (st != DAY_DONE) continue;
            int y, m, d;
            HistoryDate(day, &y, &m, &d);
            out->monthDone[m - 1]++;
            out->yearDone++;
        }
    out->firstYear = YearOf(r->start);
    int last = YearOf(today < SpanEnd(r) ? today : SpanEnd(r));
    // A routine starting next year would otherwise end before its first year.
    out->lastYear = last > out->firstYear ? last : out->firstYear;
    // This covers the whole span, whichever year the grid shows.
    for (long d = r->start; d <= SpanEnd(r); d++)
        if (RoutineMarkOf(r, d) == MARK_DONE) {
            int i = YearOf(d) - out->firstYear;
            if (i < ROUTINE_YEARS_MAX) out->doneByYear[i]++;
        }
}
