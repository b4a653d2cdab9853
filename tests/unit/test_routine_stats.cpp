// A routine's page: its strength against worked values, the year's grid across a year boundary and
// 29 February, and the counts by weekday, month and year.
#include "routine_stats.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Marks from a string, one letter a day from `from`: d done, s skipped, . nothing.
void Mark(Routine *r, const char *from, const std::string &days) {
    long d = D(from);
    for (char c : days) RoutineSetMark(r, d++, c == 'd' ? MARK_DONE : c == 's' ? MARK_SKIP : MARK_NONE);
}

// ---------------------------------------------------------------------------------------------
// Strength
// ---------------------------------------------------------------------------------------------

// The worked values follow score = score * m + v * (1 - m), m = 0.5 ^ (sqrt(f) / 13), from 0.
// 2026-12-14 is a Monday; each case is read `after` days from its first day.
TEST(RoutineStrength, MatchesWorkedValues) {
    const struct {
        const char *what, *rule, *marks;
        int after;
        double want;
    } cases[] = {
        {"30 days done every day reads 79.8%", "every day", "dddddddddddddddddddddddddddddd", 30, 0.798017},
        {"done, done, skipped, missed, done", "every day", "dds.d", 5, 0.142840},
        {"a skip holds", "every day", "dddds", 5, 0.192067},
        {"today open holds", "every day", "ddd", 3, 0.147820},
        {"yesterday missed lowers", "every day", "ddd", 4, 0.140144},
        {"a day not due holds, done or not", "Mon Wed Fri", "d.d", 3, 0.067430},
        {"a day not due done counts for nothing", "Mon Wed Fri", "ddd", 3, 0.067430},
        {"every 3 days, each one done", "every 3 days", "d..d..d", 7, 0.088215},
        {"every 3 days, a day between done", "every 3 days", "d.d", 3, 0.030315},
        // v each day: 1/3 1/3 2/3 2/3 1 1 1.
        {"3 times a week: the share of the week's 3 so far", "3 times a week", "d.d.d..", 7, 0.158781},
        // Monday skipped holds; then 0 1/3 1/3 2/3 2/3 2/3.
        {"3 times a week with a skip", "3 times a week", "s.d.d..", 7, 0.086522},
        {"nothing before the first day", "every day", "", 0, 0.0},
    };
    for (const auto &c : cases) {
        Routine r = RoutineOf(c.rule, "2026-12-14");
        Mark(&r, "2026-12-14", c.marks);
        EXPECT_NEAR(RoutineStrength(&r, r.start + c.after), c.want, 5e-7) << c.what;
    }
}

TEST(RoutineStrength, DaysOffNeverLowerIt) {
    Routine r = RoutineOf("every day", "2026-01-01");
    Mark(&r, "2026-01-01", std::string(20, 'd') + std::string(200, 's'));
    EXPECT_GT(RoutineStrength(&r, D("2026-01-21")), 0.6);
    EXPECT_EQ(RoutineStrength(&r, D("2026-01-21")), RoutineStrength(&r, D("2026-08-09")));
}

// ---------------------------------------------------------------------------------------------
// The year's grid
// ---------------------------------------------------------------------------------------------

// The cell of a date in a year's grid: its week (column) and weekday (row).
void CellOf(const RoutineYear *y, long day, int *week, int *weekday) {
    *week = (int)((day - y->firstDay) / 7);
    *weekday = (int)((day - y->firstDay) % 7);
}

TEST(RoutineYear, HasAColumnForEveryWeekTheYearTouches) {
    const struct {
        int year, weeks;
        const char *firstMonday;
    } cases[] = {
        {2026, 53, "2025-12-29"}, // begins on a Thursday
        {2024, 53, "2024-01-01"}, // begins on a Monday
        {2012, 54, "2011-12-26"}, // a leap year begun on a Sunday ends on a Monday
        {2040, 54, "2039-12-26"},
    };
    Routine r = RoutineOf("every day", "2000-01-01");
    for (const auto &c : cases) {
        RoutineYear y;
        RoutineYearGrid(&r, c.year, D("2100-01-01"), &y);
        EXPECT_EQ(y.weeks, c.weeks) << c.year;
        EXPECT_EQ(y.firstDay, D(c.firstMonday)) << c.year;
        long day;
        int w, wd;
        CellOf(&y, y.yearLast, &w, &wd);
        EXPECT_TRUE(RoutineYearDay(&y, w, wd, &day)) << "31 December has its cell: " << c.year;
        EXPECT_EQ(day, y.yearLast);
        EXPECT_FALSE(RoutineYearDay(&y, c.weeks, 0, &day)) << "no column past the last";
    }
}

TEST(RoutineYear, AWeekAcrossTheNewYearBelongsToBothGridsAndCountsOnce) {
    // Three times a week, the week from Monday 2026-12-28 to Sunday 2027-01-03 done on its Monday,
    // Wednesday and Saturday: its quota is met with a day of the new year.
    Routine r = RoutineOf("3 times a week", "2026-12-14");
    Mark(&r, "2026-12-14", "ddd....");
    Mark(&r, "2026-12-28", "d.d..d.");
    long today = D("2027-01-12");
    RoutineYear y26, y27;
    RoutineYearGrid(&r, 2026, today, &y26);
    RoutineYearGrid(&r, 2027, today, &y27);
    int w, wd;
    CellOf(&y26, D("2026-12-29"), &w, &wd);
    EXPECT_EQ(y26.state[w][wd], DAY_NOT_DUE) << "the week met its 3, counting 2 January";
    EXPECT_EQ(w, y26.weeks - 1);
    long day;
    EXPECT_FALSE(RoutineYearDay(&y26, w, 4, &day)) << "1 January is not 2026's";
    CellOf(&y27, D("2027-01-02"), &w, &wd);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(y27.state[w][wd], DAY_DONE);
    EXPECT_FALSE(RoutineYearDay(&y27, 0, 0, &day)) << "28 December is not 2027's";
    // The next week fell short with nothing skipped: every unmarked day of it was missed.
    CellOf(&y27, D("2027-01-05"), &w, &wd);
    EXPECT_EQ(y27.state[w][wd], DAY_MISSED);

    RoutinePage p26, p27;
    RoutinePageBuild(&r, 2026, today, &p26);
    RoutinePageBuild(&r, 2027, today, &p27);
    EXPECT_EQ(p26.monthDone[11], 5);
    EXPECT_EQ(p26.yearDone, 5);
    EXPECT_EQ(p27.monthDone[0], 1);
    EXPECT_EQ(p27.yearDone, 1);
    EXPECT_EQ(p27.firstYear, 2026);
    EXPECT_EQ(p27.lastYear, 2027);
    EXPECT_EQ(p27.doneByYear[0], 5);
    EXPECT_EQ(p27.doneByYear[1], 1);
}

TEST(RoutineYear, TwentyNinthFebruaryIsADayOfItsOwn) {
    Routine r = RoutineOf("every day", "2028-02-27");
    Mark(&r, "2028-02-27", "d.ds"); // 27 done, 28 missed, 29 done, 1 March skipped
    RoutinePage p;
    RoutinePageBuild(&r, 2028, D("2028-03-03"), &p);
    const struct {
        const char *day;
        DayState state;
    } cells[] = {
        {"2028-02-26", DAY_NOT_DUE}, {"2028-02-27", DAY_DONE},    {"2028-02-28", DAY_MISSED},
        {"2028-02-29", DAY_DONE},    {"2028-03-01", DAY_SKIPPED}, {"2028-03-02", DAY_MISSED},
        {"2028-03-03", DAY_OPEN},    {"2028-03-04", DAY_TO_COME},
    };
    for (const auto &c : cells) {
        int w, wd;
        CellOf(&p.grid, D(c.day), &w, &wd);
        EXPECT_EQ(p.grid.state[w][wd], c.state) << c.day;
    }
    EXPECT_EQ(p.monthDone[1], 2);
    EXPECT_EQ(p.monthDone[2], 0);
    // Tuesday 29 February done; Monday 28 and Thursday 2 March missed; Wednesday skipped counts for nothing.
    const int done[7] = {0, 1, 0, 0, 0, 0, 1}, due[7] = {1, 1, 0, 1, 0, 0, 1};
    for (int wd = 0; wd < 7; wd++) {
        EXPECT_EQ(p.weekdayDone[wd], done[wd]) << wd;
        EXPECT_EQ(p.weekdayDue[wd], due[wd]) << wd;
    }
}

TEST(RoutinePage, WeekdayRatesCountDueDaysOverOnly) {
    // Mon Wed Fri over two weeks from Monday 2026-11-30: the first week all done, the second Monday
    // done and Wednesday missed; Friday is today, open; marks on days not due count for nothing.
    Routine r = RoutineOf("Mon Wed Fri", "2026-11-30");
    Mark(&r, "2026-11-30", "ddd.d..d");
    RoutinePage p;
    RoutinePageBuild(&r, 2026, D("2026-12-11"), &p);
    EXPECT_EQ(p.weekdayDone[0], 2);
    EXPECT_EQ(p.weekdayDue[0], 2);
    EXPECT_EQ(p.weekdayDone[2], 1);
    EXPECT_EQ(p.weekdayDue[2], 2);
    EXPECT_EQ(p.weekdayDone[4], 1);
    EXPECT_EQ(p.weekdayDue[4], 1) << "today's Friday is not over";
    EXPECT_EQ(p.weekdayDue[1], 0);
    EXPECT_EQ(p.yearDone, 5) << "the grid shows a done mark on a Tuesday as done";
}

} // namespace
