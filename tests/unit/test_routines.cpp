// Routines: which days a rule asks for, the streaks, the local calendar, and saves/routines.txt.
#include "routines.h"
#include "storage.h"
#include "text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Marks from a string, one letter a day from `from`: d done, s skipped, . nothing.
void Mark(Routine *r, const char *from, const char *days) {
    long d = D(from);
    // The letter and the day advance together. A dot is not passed over: its day is set to
    // MARK_NONE.
    for (const char *c = days; *c; c++, d++)
        RoutineSetMark(r, d, *c == 'd' ? MARK_DONE : *c == 's' ? MARK_SKIP : MARK_NONE);
}

// The register as saves/routines.txt holding `text` reads it (in the test's own folder).
void LoadRoutines(const std::string &text) {
    // The file has to be in place before the load, and the clear makes the load start from an
    // empty register, so routines of an earlier case are not counted.
    WriteFile(PATH_ROUTINES, text);
    RoutinesClear();
    RoutinesLoad();
}

// ---------------------------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------------------------

TEST(Routines, EachRuleIsDueOnItsDays) {
    // 2026-12-14 is a Monday.
    const struct {
        // An every-N-days rule counts from its start: 17 December is 3 days after the 14th and
        // due, the 18th is 4 days after and not. A times-a-week rule names no weekday, so Saturday
        // the 19th is due as well. Days before the start are not due under either kind.
        const char *rule, *start, *day;
        bool due;
    } cases[] = {
        {"every day", "2026-12-14", "2026-12-20", true},
        {"every day", "2026-12-14", "2026-12-13", false}, // before its first day
        {"Mon Wed Fri", "2026-12-14", "2026-12-16", true},
        {"Mon Wed Fri", "2026-12-14", "2026-12-19", false},
        {"mon wednesday FRI", "2026-12-01", "2026-12-18", true},
        {"every 3 days", "2026-12-14", "2026-12-17", true},
        {"every 3 days", "2026-12-14", "2026-12-18", false},
        {"every 3 days", "2026-12-14", "2027-01-01", true}, // 18 days on
        {"every 3 days", "2026-12-14", "2027-01-02", false},
        {"every 365 days", "2027-03-01", "2028-02-29", true}, // a leap year's 365th day
        {"3 times a week", "2026-12-14", "2026-12-19", true},
        {"once a week", "2026-12-14", "2026-12-13", false},
    };
    for (const auto &c : cases) {
        Routine r = RoutineOf(c.rule, c.start);
        EXPECT_EQ(RoutineDue(&r, D(c.day)), c.due) << c.rule << " from " << c.start << " on " << c.day;
    }
}

TEST(Routines, RulesReadAndWriteAsTheirWords) {
    const struct {
        // Writing gives one fixed form whatever was typed: days run from Monday, so "sunday
        // monday" comes back as "Mon Sun", and "1 time a week" as "once a week". Counts outside
        // the range are refused, not clamped: 1 and 366 for days, 0 and 8 for times a week.
        const char *typed, *written; // null: not a rule
    } cases[] = {
        {"every day", "every day"},
        {"  Every   Day ", "every day"},
        {"Mon Wed Fri", "Mon Wed Fri"},
        {"sunday monday", "Mon Sun"},
        {"every 3 days", "every 3 days"},
        {"once a week", "once a week"},
        {"twice a week", "twice a week"},
        {"1 time a week", "once a week"},
        {"7 times a week", "7 times a week"},
        // As people type them.
        {"Mon, Wed, Fri", "Mon Wed Fri"},
        {"Mon,Wed,Fri", "Mon Wed Fri"},
        {"mon wed fri", "Mon Wed Fri"},
        {"Monday Wednesday Friday", "Mon Wed Fri"},
        {"Mo We Fr", "Mon Wed Fri"},
        {"Tues & Thurs", "Tue Thu"},
        {"Mon/Sat", "Mon Sat"},
        {"Monday, Tuesday, Wednesday, Thursday, Friday, Saturday and Sunday", "Mon Tue Wed Thu Fri Sat Sun"},
        {"Sat\xc2\xa0Sun", "Sat Sun"}, // a no-break space, pasted
        {"  every\t 3   days  ", "every 3 days"},
        {"daily", "every day"},
        {"every 1 days", nullptr},
        {"every 366 days", nullptr},
        {"8 times a week", nullptr},
        {"0 times a week", nullptr},
        {"M W F", nullptr},
        {"Mon-Fri", nullptr},
        {"and", nullptr},
        {", ,", nullptr},
        {"", nullptr},
        {"every day please", nullptr},
    };
    for (const auto &c : cases) {
        Routine r;
        // The routine is zeroed first, so the parse does not start from leftover stack bytes.
        memset(&r, 0, sizeof r);
        bool ok = RoutineParseRule(c.typed, &r);
        EXPECT_EQ(ok, c.written != nullptr) << "'" << c.typed << "'";
        // A refused rule has nothing to write back. The second condition also keeps a null
        // expected text away from the string comparison when a rule is accepted by mistake.
        if (!ok || !c.written) continue;
        // The longest form in the table, all seven day names, takes 27 characters and the
        // terminator.
        char text[64];
        RoutineRuleText(&r, text, sizeof text);
        EXPECT_STREQ(text, c.written);
    }
}

// ---------------------------------------------------------------------------------------------
// Streaks
// ---------------------------------------------------------------------------------------------

TEST(Routines, StreaksFollowOneRulePerKind) {
    const struct {
        const char *what, *rule, *start, *marks, *today;
        // Daily, weekday and every-N-days rules count due days that were done; times-a-week rules
        // count weeks that met their number.
        int current, best;
    } cases[] = {
        {"daily, all done", "every day", "2026-12-01", "ddddd", "2026-12-05", 5, 5},
        {"daily, today still open", "every day", "2026-12-01", "dddd", "2026-12-05", 4, 4},
        {"daily, a skip freezes it", "every day", "2026-12-01", "ddsdd", "2026-12-05", 4, 4},
        {"daily, a miss breaks it", "every day", "2026-12-01", "dd.dd", "2026-12-05", 2, 2},
        {"daily, yesterday missed", "every day", "2026-12-01", "ddd.", "2026-12-05", 0, 3},
        // Mon 14 .. Sun 20, Mon 21: a weekday routine's weekend never breaks it.
        {"weekdays across a weekend", "Mon Tue Wed Thu Fri", "2026-12-14", "ddddd..d", "2026-12-21", 6, 6},
        {"weekdays, a Friday missed", "Mon Tue Wed Thu Fri", "2026-12-14", "dddd...d", "2026-12-21", 1, 4},
        {"done on a day not due counts for nothing", "Mon Wed Fri", "2026-12-14", "d.d.dd.", "2026-12-20", 3, 3},
        {"every 3 days", "every 3 days", "2026-12-01", "d..d..d..d", "2026-12-10", 4, 4},
        {"every 3 days, one missed", "every 3 days", "2026-12-01", "d..d.....d", "2026-12-10", 1, 2},
        // Weeks from Monday: 7..13 three done, 14..20 three done (the boundary splits 12, 13 | 14).
        {"3 times a week across a week boundary", "3 times a week", "2026-12-07", ".d...dd.d..dd.", "2026-12-20", 2, 2},
        {"3 times a week, a short week breaks it", "3 times a week", "2026-12-07", "ddd....dd.....d", "2026-12-21", 0,
         1},
        {"3 times a week, a short week with a skip freezes it", "3 times a week", "2026-12-07", "ddd....dds....ddd",
         "2026-12-23", 2, 2},
        {"3 times a week, the week not over breaks nothing", "3 times a week", "2026-12-07", "ddd....d", "2026-12-16",
         1, 1},
        {"3 times a week, first week begun on Saturday", "3 times a week", "2026-12-12", "dd", "2026-12-14", 1, 1},
        {"29 February is a day like the others", "every day", "2028-02-27", "dddd", "2028-03-01", 4, 4},
        {"sixty days away", "every day", "2026-09-01", "dddddddddd", "2026-12-15", 0, 10},
    };
    for (const auto &c : cases) {
        // The week with a skip, "ddd....dds....ddd" from Monday 7 December, goes like this: the
        // first week has three done and counts 1, the second has two done and a skip, so it
        // neither adds nor breaks, and the third has three by Wednesday the 23rd and makes 2.
        // Without the skip, a week with two done ends the streak.
        Routine r = RoutineOf(c.rule, c.start);
        Mark(&r, c.start, c.marks);
        // Today, if still open, does not end a streak: four days done before an open 5 December
        // read as 4. A first week begun on Saturday has two days left, and with both done it
        // counts as a full week.
        RoutineStreak s = RoutineStreaks(&r, D(c.today));
        EXPECT_EQ(s.current, c.current) << c.what;
        EXPECT_EQ(s.best, c.best) << c.what;
    }
}

// The grid's states; missed days long past stay missed, and nothing is made for them.
TEST(Routines, EachDayShowsWhatBecameOfIt) {
    Routine daily = RoutineOf("every day", "2026-12-10");
    // The 10th is done, the 11th skipped and the 12th left empty. With today on the 14th, the
    // empty 12th is over and reads as missed, while the 14th itself is still open.
    Mark(&daily, "2026-12-10", "ds.");
    const long today = D("2026-12-14");
    const struct {
        const Routine *r;
        const char *day;
        DayState state;
    } cases[] = {
        {&daily, "2026-12-09", DAY_NOT_DUE}, {&daily, "2026-12-10", DAY_DONE}, {&daily, "2026-12-11", DAY_SKIPPED},
        {&daily, "2026-12-12", DAY_MISSED},  {&daily, "2026-12-14", DAY_OPEN}, {&daily, "2026-12-15", DAY_TO_COME},
    };
    for (const auto &c : cases) EXPECT_EQ(RoutineDayState(c.r, D(c.day), today), c.state) << c.day;

    Routine weekly = RoutineOf("twice a week", "2026-12-07");
    // The marks fall on Monday 7, Monday 14 and Tuesday 15 December. The first week has one of its
    // two, so its unmarked days read as missed; the second has both by Tuesday, so Wednesday is no
    // longer due.
    Mark(&weekly, "2026-12-07", "d......dd.");
    const long wed = D("2026-12-16");
    EXPECT_EQ(RoutineDayState(&weekly, D("2026-12-08"), wed), DAY_MISSED) << "a week that fell short";
    EXPECT_EQ(RoutineDayState(&weekly, D("2026-12-16"), wed), DAY_NOT_DUE) << "this week's two are done";
    // Nothing is marked here, but from Wednesday on there are still enough days for two. The
    // Tuesday already past is therefore not due rather than missed.
    Routine open = RoutineOf("twice a week", "2026-12-14");
    EXPECT_EQ(RoutineDayState(&open, D("2026-12-15"), wed), DAY_NOT_DUE) << "no day of this week is missed yet";
    EXPECT_EQ(RoutineDayState(&open, wed, wed), DAY_OPEN);
    EXPECT_EQ(RoutineDayState(&open, D("2026-12-17"), wed), DAY_TO_COME);
}

// A clock set back shows an earlier today: the marks after it are kept and counted again once the
// clock is right; marking today again does not double anything.
TEST(Routines, AClockSetBackNeitherDoublesNorErasesAMark) {
    Routine r = RoutineOf("every day", "2026-12-01");
    Mark(&r, "2026-12-01", "dddddd");
    // Six days are marked, but with today on the 3rd just the first three count. The three later
    // marks stay in the routine and bring the streak to 6 again once today is the 6th.
    RoutineStreak back = RoutineStreaks(&r, D("2026-12-03"));
    EXPECT_EQ(back.current, 3);
    // Setting a mark the day already has succeeds and leaves one mark, which the streak of 6 below
    // confirms.
    EXPECT_TRUE(RoutineSetMark(&r, D("2026-12-03"), MARK_DONE));
    EXPECT_EQ(RoutineDayState(&r, D("2026-12-05"), D("2026-12-03")), DAY_DONE) << "kept, though ahead of today";
    EXPECT_EQ(RoutineStreaks(&r, D("2026-12-06")).current, 6);
}

// ---------------------------------------------------------------------------------------------
// The calendar
// ---------------------------------------------------------------------------------------------

TEST(Routines, ADayWithAClockChangeIsOneDay) {
    ZoneScope zone("Europe/Berlin");
    // Without zone data the local clock would have no change to test, so the test is skipped
    // rather than failed.
    if (!zone.Ready()) GTEST_SKIP() << "no time zone data (tzdata)";
    struct tm t = {};
    // tm_year counts from 1900 and tm_mon from 0, so 2 is March. A tm_isdst of -1 leaves it to
    // mktime to work out whether summer time applies.
    t.tm_year = 2026 - 1900, t.tm_mon = 2, t.tm_mday = 29, t.tm_hour = 0, t.tm_min = 30, t.tm_isdst = -1;
    time_t early = mktime(&t); // 29 March 2026: the clocks go forward at 02:00
    // mktime normalizes the struct in place and fills in tm_isdst, so the fields are set again,
    // with -1 once more, before the next call.
    t.tm_year = 2026 - 1900, t.tm_mon = 2, t.tm_mday = 29, t.tm_hour = 23, t.tm_min = 30, t.tm_isdst = -1;
    time_t late = mktime(&t);
    EXPECT_EQ(LocalDay(early), D("2026-03-29"));
    EXPECT_EQ(LocalDay(late), D("2026-03-29"));
    // From 00:30 an ordinary day has 23 and a half hours left; the hour lost at 02:00 leaves 22
    // and a half. Adding a fixed 24 hours to the day's start would land at 01:00 on the 30th.
    EXPECT_EQ(NextLocalMidnight(early) - early, 22 * 3600 + 30 * 60) << "a 23-hour day";
    EXPECT_EQ(LocalDay(NextLocalMidnight(early)), D("2026-03-30"));
    t.tm_year = 2026 - 1900, t.tm_mon = 9, t.tm_mday = 25, t.tm_hour = 12, t.tm_min = 0, t.tm_isdst = -1;
    time_t autumn = mktime(&t); // the clocks go back at 03:00 that night
    // The second before the returned midnight still has to belong to the 25th, which fails if the
    // extra hour pushes the result too late.
    EXPECT_EQ(LocalDay(NextLocalMidnight(autumn) - 1), D("2026-10-25")) << "a 25-hour day";
}

TEST(Routines, DatesAreRealDates) {
    const struct {
        const char *text;
        bool ok;
    } cases[] = {{"2028-02-29", true}, {"2027-02-29", false}, {"2026-04-31", false}, {"2026-13-01", false},
                 {"2026-1-01", false}, {"1899-12-31", false}, {"2026-12-15", true},  {"20261215", false}};
    for (const auto &c : cases) {
        long day;
        // Just the verdict is compared, since a refused text has no day to check. Month and day
        // need two digits each and the hyphens are required, so "2026-1-01" and "20261215" fail
        // although a person could read them.
        EXPECT_EQ(ParseDay(c.text, &day, nullptr), c.ok) << c.text;
    }
    char text[16];
    // A day is a plain number, so adding 1 gives the next date, here across the end of a leap
    // February.
    FormatDay(D("2028-02-29") + 1, text, sizeof text);
    EXPECT_STREQ(text, "2028-03-01");
    // Weekdays run from 0 for Monday to 6 for Sunday. The week of Sunday the 20th therefore starts
    // six days earlier, on the 14th, not on the following day.
    EXPECT_EQ(Weekday(D("2026-12-14")), 0) << "a Monday";
    EXPECT_EQ(Weekday(D("2026-12-20")), 6);
    EXPECT_EQ(WeekStart(D("2026-12-20")), D("2026-12-14"));
}

// ---------------------------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------------------------

const char *const WRITTEN = "# Kestovar Routines\n"
                            "\n"
                            "ROUTINE\n"
                            "name=Morning run\n"
                            "note=Around the park \xc3\xa9t\xc3\xa9\n"
                            "rule=Mon Wed Fri\n"
                            "xp=50\n"
                            "cp=10\n"
                            "start=2026-12-01\n"
                            "done=2026-12-01..2026-12-03 2026-12-07\n"
                            "skipped=2026-12-05\n"
                            "---\n"
                            "ROUTINE\n"
                            "name=Read\n"
                            "note=\n"
                            "rule=3 times a week\n"
                            "xp=0\n"
                            "cp=0\n"
                            "start=2026-12-14\n"
                            "---\n";

TEST(RoutinesFile, ReadsAndWritesTheSameBytes) {
    TempDir dir;
    WriteFile(PATH_ROUTINES, WRITTEN);
    RoutinesClear();
    RoutinesLoad();
    ASSERT_EQ(routineCount, 2);
    EXPECT_STREQ(routines[0].name, "Morning run");
    EXPECT_EQ(routines[0].rule, RULE_WEEKDAYS);
    // The 2nd is not named in the file; it lies inside the range 2026-12-01..2026-12-03. The 4th
    // falls between that range and the skip on the 5th and must stay unmarked.
    EXPECT_EQ(RoutineMarkOf(&routines[0], D("2026-12-02")), MARK_DONE);
    EXPECT_EQ(RoutineMarkOf(&routines[0], D("2026-12-05")), MARK_SKIP);
    EXPECT_EQ(RoutineMarkOf(&routines[0], D("2026-12-04")), MARK_NONE);
    ASSERT_TRUE(RoutinesSave());
    // Equal bytes fix the order of the fields, the empty note= line, the folding of runs into
    // ranges, and that a routine without marks gets no done= or skipped= line.
    EXPECT_EQ(ReadFile(PATH_ROUTINES), WRITTEN);
    EXPECT_EQ(TempLeftovers("saves"), "");
    EXPECT_FALSE(FileExists(PATH_ROUTINES ".bak")) << "nothing was dropped";
}

TEST(RoutinesFile, LongRunsOfMarksTakeFewLines) {
    TempDir dir;
    RoutinesClear();
    Routine *r = RoutineAppend(D("2016-12-15"));
    safe_strncpy(r->name, "Ten years", sizeof r->name);
    // A skip on each tenth day number cuts the done days into runs of nine. Ranges then take
    // roughly 12,000 characters, while 3652 separate dates at 11 characters each would take about
    // 40,000, well over the limit checked below.
    for (long d = D("2016-12-15"); d <= D("2026-12-14"); d++) RoutineSetMark(r, d, d % 10 ? MARK_DONE : MARK_SKIP);
    ASSERT_TRUE(RoutinesSave());
    std::string text = ReadFile(PATH_ROUTINES);
    EXPECT_LT(text.size(), 20000u) << "runs, not days";
    // The register is emptied and read again, so the streak below is counted from the marks in the
    // file and not from those set in memory.
    RoutinesClear();
    RoutinesLoad();
    ASSERT_EQ(routineCount, 1);
    // The span has 3652 days and 366 of them are skips, which neither add to the streak nor end
    // it: 3652 - 366 = 3286.
    EXPECT_EQ(RoutineStreaks(&routines[0], D("2026-12-14")).current, 3286) << "ten years less the skips";
}

// What a hand-edited or damaged file holds: the reader keeps what it can and notes the rest, so
// that the first save keeps the original as a backup.
TEST(RoutinesFile, DamagedFilesKeepWhatCanBeReadAndTheOriginal) {
    // The block is left unclosed so that a case can append its own damaged line before the closing
    // dashes.
    std::string block = "ROUTINE\nname=A\nrule=every day\nstart=2026-12-01\n";
    const struct {
        const char *what;
        std::string file;
        int count;
        // True where the reader had to leave something out. A missing start, CRLF line ends,
        // comments and a block without its closing dashes are read without loss, so those cases
        // expect no backup.
        bool dropped;
    } cases[] = {
        {"a date that is no date", block + "done=2026-12-32\n---\n", 1, true},
        {"a range backwards", block + "done=2026-12-05..2026-12-01\n---\n", 1, true},
        {"a rule of no words", "ROUTINE\nname=A\nrule=sometimes\n---\n", 1, true},
        {"a reward out of range", block + "xp=-5\n---\n", 1, true},
        {"a line of no meaning", block + "colour=red\n---\n", 1, true},
        {"a day both done and skipped", block + "done=2026-12-02\nskipped=2026-12-02\n---\n", 1, true},
        {"a name too long", "ROUTINE\nname=" + std::string(80, 'n') + "\n---\n", 1, true},
        {"a sixty-fifth routine",
         [] {
             std::string s;
             // The register holds 64 routines, so R0 to R63 are kept and R64 is noted as dropped.
             for (int i = 0; i < 65; i++) s += "ROUTINE\nname=R" + std::to_string(i) + "\n---\n";
             return s;
         }(),
         64, true},
        {"no first day: its earliest mark", "ROUTINE\nname=A\ndone=2026-12-03 2026-12-01\n---\n", 1, false},
        {"an unclosed block, CRLF lines, comments", "# mine\r\nROUTINE\r\nname=A\r\n# note\r\n", 1, false},
        {"empty", "", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the backup of one case from being found by the next.
        TempDir dir;
        WriteFile(PATH_ROUTINES, c.file);
        RoutinesClear();
        RoutinesLoad();
        EXPECT_EQ(routineCount, c.count);
        ASSERT_TRUE(RoutinesSave());
        EXPECT_EQ(FileExists(PATH_ROUTINES ".bak"), c.dropped);
        if (c.dropped) {
            // The backup has to match the damaged file byte for byte, because the saved file no
            // longer holds what was dropped.
            EXPECT_EQ(ReadFile(PATH_ROUTINES ".bak"), c.file);
        }
        // What was written reads back whole, the same.
        std::string saved = ReadFile(PATH_ROUTINES);
        // Loading the saved file and saving it again must change nothing. A difference here would
        // mean that the writer produces something the reader does not take back as it was.
        RoutinesClear();
        RoutinesLoad();
        ASSERT_TRUE(RoutinesSave());
        EXPECT_EQ(ReadFile(PATH_ROUTINES), saved);
    }
}

// Marks before the first day move it back to the earliest of them (the days an every-N-days
// routine asks for stay the same); nothing is dropped.
TEST(RoutinesFile, MarksBeforeTheFirstDayMoveItBack) {
    const struct {
        // marked lists the days expected to carry a mark, as month and day in 2026.
        const char *what, *block, *start, *marked;
    } cases[] = {
        {"no first day", "rule=every day\ndone=2026-12-03 2026-12-01\n", "2026-12-01", "12-01 12-03"},
        {"a daily mark before it", "rule=every day\nstart=2026-12-10\ndone=2026-12-02 2026-12-10\n", "2026-12-02",
         "12-02 12-10"},
        {"a skip before it", "start=2026-12-10\nskipped=2026-11-30..2026-12-01\nrule=Mon Wed Fri\n", "2026-11-30",
         "11-30 12-01"},
        {"every 3 days keeps its days", "rule=every 3 days\nstart=2026-12-10\ndone=2026-12-06\n", "2026-12-04",
         "12-06"},
        {"marks after it only", "rule=every day\nstart=2026-12-01\ndone=2026-12-02\n", "2026-12-01", "12-02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        LoadRoutines(std::string("ROUTINE\nname=A\n") + c.block + "---\n");
        ASSERT_EQ(routineCount, 1);
        // The every-3-days case starts on the 10th with a mark on the 6th. The start moves back in
        // steps of three, 10, 7, 4, to the first one not after the mark. Starting on the 6th
        // itself would shift each later due day.
        EXPECT_EQ(routines[0].start, D(c.start));
        EXPECT_EQ(StorageFirstDropped(), nullptr);
        for (const char *day : {"11-30", "12-01", "12-02", "12-03", "12-06", "12-10"}) {
            long d = D(("2026-" + std::string(day)).c_str());
            // The six days are looked up in the case's list, and marked must agree with listed in
            // both directions, so a lost mark and an invented one both fail.
            EXPECT_EQ(RoutineMarkOf(&routines[0], d) != MARK_NONE, strstr(c.marked, day) != nullptr) << day;
        }
    }
    // Every 3 days from 2026-12-10 asks for 12-07 and 12-04 before it, as before the move.
    TempDir dir;
    // The start is now the 4th, so the 7th and 13th are due as they were when counted from the
    // 10th. The 6th carries a mark but is still not a due day.
    LoadRoutines("ROUTINE\nname=A\nrule=every 3 days\nstart=2026-12-10\ndone=2026-12-06\n---\n");
    EXPECT_TRUE(RoutineDue(&routines[0], D("2026-12-07")));
    EXPECT_TRUE(RoutineDue(&routines[0], D("2026-12-13")));
    EXPECT_FALSE(RoutineDue(&routines[0], D("2026-12-06")));
}

// A rule of no words keeps its routine and its marks: the original, rule line and all, stays in the
// backup, and the report says which routine and which line.
TEST(RoutinesFile, AnUnreadableRuleKeepsItsRoutineAndMarks) {
    const std::string file = "# Kestovar Routines\n\nROUTINE\nname=Morning run\nrule=Mon-Fri\nxp=50\n"
                             "start=2026-12-01\ndone=2026-12-01..2026-12-03\nskipped=2026-12-04\n---\n";
    TempDir dir;
    LoadRoutines(file);
    ASSERT_EQ(routineCount, 1);
    EXPECT_STREQ(routines[0].name, "Morning run");
    EXPECT_EQ(routines[0].xp, 50);
    EXPECT_EQ(RoutineMarkOf(&routines[0], D("2026-12-02")), MARK_DONE);
    EXPECT_EQ(RoutineMarkOf(&routines[0], D("2026-12-04")), MARK_SKIP);
    // The pointer is checked with ASSERT, which ends the test here if nothing was noted.
    ASSERT_NE(StorageDroppedWhat(PATH_ROUTINES), nullptr);
    EXPECT_STREQ(StorageDroppedWhat(PATH_ROUTINES),
                 "routine 'Morning run', line 5 \"rule=Mon-Fri\", read as every day");
    ASSERT_TRUE(RoutinesSave());
    EXPECT_EQ(ReadFile(PATH_ROUTINES ".bak"), file);
    // The original is in the backup, but the marks must be in the new file too, in the same ranges
    // and with the skipped line directly after the done line.
    EXPECT_NE(ReadFile(PATH_ROUTINES).find("done=2026-12-01..2026-12-03\nskipped=2026-12-04\n"), std::string::npos);
}

// The report names the first line not kept, whatever it was, cut when long.
TEST(RoutinesFile, TheReportNamesTheFirstLineNotKept) {
    const struct {
        const char *what;
        // Just the first loss is told: in the first case "stray" wins over the bad rule two lines
        // further on. A line outside a block has no routine to name. For a bad rule the text ends
        // with the rule finally in force, so a later rule=Mon gives "read as Mon". Long lines are
        // cut after 40 characters: "colour=" is 7 and 33 of the 60 x's follow.
        std::string file, said;
    } cases[] = {
        {"a line outside a routine", "stray\nROUTINE\nname=A\nrule=sometimes\n---\n", "line 1 \"stray\""},
        {"a mark past the span", "ROUTINE\nname=Old\nstart=2026-12-01\ndone=2026-12-01\ndone=2070-01-01\n---\n",
         "routine 'Old', line 5 \"done=2070-01-01\""},
        {"a later rule wins", "ROUTINE\nname=B\nrule=sometimes\nrule=Mon\n---\n",
         "routine 'B', line 3 \"rule=sometimes\", read as Mon"},
        {"a long line", "ROUTINE\nname=C\ncolour=" + std::string(60, 'x') + "\n---\n",
         "routine 'C', line 3 \"colour=" + std::string(33, 'x') + "...\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        LoadRoutines(c.file);
        const char *said = StorageDroppedWhat(PATH_ROUTINES);
        // A null report is replaced by readable text, since building a std::string from a null
        // pointer is undefined.
        EXPECT_EQ(said ? said : "(nothing)", c.said);
    }
}

TEST(RoutinesFile, NoFileLeavesTheRegisterEmptyAndWritesNothing) {
    TempDir dir;
    RoutinesClear();
    // A missing file is an ordinary start: the load leaves no routines and does not create the
    // file, which appears only when something saves.
    RoutinesLoad();
    EXPECT_EQ(routineCount, 0);
    EXPECT_FALSE(FileExists(PATH_ROUTINES));
}

} // namespace
