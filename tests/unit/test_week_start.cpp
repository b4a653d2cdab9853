// Weeks from Sunday: the routines' weeks, "N times a week" and its streaks, and the year's grid all
// begin on the week's first day; a weekday stays the weekday it is (the rules and the weekday counts).
#include "routine_stats.h"
#include "routines.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class WeeksFromSunday : public ::testing::Test {
  protected:
    void TearDown() override { RoutinesSetWeekStart(0); }
};

struct WeekCase {
    int first;
    const char *day, *weekStart;
    int row;
};

TEST_F(WeeksFromSunday, EachDaysWeekAndRow) {
    const WeekCase cases[] = {
        {0, "2026-12-14", "2026-12-14", 0}, // a Monday, weeks from Monday
        {0, "2026-12-20", "2026-12-14", 6}, // its Sunday
        {6, "2026-12-20", "2026-12-20", 0}, // the same Sunday begins a week from Sunday
        {6, "2026-12-19", "2026-12-13", 6}, // and the Saturday before ends the one before
        {6, "2026-12-14", "2026-12-13", 1},
    };
    for (const WeekCase &c : cases) {
        RoutinesSetWeekStart(c.first);
        EXPECT_EQ(WeekStart(D(c.day)), D(c.weekStart)) << c.first << " " << c.day;
        EXPECT_EQ(WeekRow(D(c.day)), c.row) << c.first << " " << c.day;
    }
    EXPECT_EQ(Weekday(D("2026-12-20")), 6) << "a Sunday is a Sunday whatever the week";
}

TEST_F(WeeksFromSunday, NTimesAWeekCountsTheWeeksFromTheirFirstDay) {
    Routine r;
    memset(&r, 0, sizeof r);
    ASSERT_TRUE(RoutineParseRule("2 times a week", &r));
    r.start = D("2026-12-07");
    RoutineSetMark(&r, D("2026-12-19"), MARK_DONE); // a Saturday
    RoutineSetMark(&r, D("2026-12-20"), MARK_DONE); // and the Sunday after
    const unsigned before = RoutinesVersion();

    EXPECT_EQ(RoutineWeekDone(&r, D("2026-12-20")), 2) << "one week from Monday holds both";
    EXPECT_EQ(RoutineStreaks(&r, D("2026-12-21")).best, 1);

    RoutinesSetWeekStart(6);
    EXPECT_NE(RoutinesVersion(), before) << "what is worked out from the weeks is worked out again";
    EXPECT_EQ(RoutineWeekDone(&r, D("2026-12-19")), 1) << "from Sunday they fall in two weeks";
    EXPECT_EQ(RoutineWeekDone(&r, D("2026-12-20")), 1);
    EXPECT_EQ(RoutineStreaks(&r, D("2026-12-27")).best, 0);
}

TEST_F(WeeksFromSunday, TheYearsGridBeginsOnTheWeeksFirstDayAndCountsWeekdaysAsThemselves) {
    Routine r;
    memset(&r, 0, sizeof r);
    ASSERT_TRUE(RoutineParseRule("every day", &r));
    r.start = D("2026-01-01");
    RoutineSetMark(&r, D("2026-01-04"), MARK_DONE); // a Sunday
    RoutinesSetWeekStart(6);
    static RoutinePage page;
    RoutinePageBuild(&r, 2026, D("2026-12-31"), &page);
    EXPECT_EQ(page.grid.firstDay, D("2025-12-28")) << "the Sunday on or before 1 January";
    EXPECT_EQ(page.grid.weeks, 53);
    long day;
    ASSERT_TRUE(RoutineYearDay(&page.grid, 1, 0, &day));
    EXPECT_EQ(day, D("2026-01-04")) << "row 0 is Sunday";
    EXPECT_EQ(page.grid.state[1][0], DAY_DONE);
    EXPECT_EQ(page.weekdayDone[6], 1) << "counted on Sunday, Monday being 0";

    RoutinesSetWeekStart(6);
    RoutineYearGrid(&r, 2000, D("2026-12-31"), &page.grid); // a leap year from a Saturday
    EXPECT_EQ(page.grid.weeks, YEAR_WEEKS_MAX) << "ends on the Sunday of a 54th week";
}

} // namespace
