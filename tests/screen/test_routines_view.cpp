// The Routines view on screen: R, the header's button and Escape; today's box and a day of the last
// seven marked by a click, with the reward on the character; the grid's shapes; the form; deleting
// asked first; undo under it; the day turning at midnight on the view's clock.
#include "harness.h"

#include "actions.h"
#include "app.h"
#include "clock.h"
#include "common.h"
#include "focus.h"
#include "history_view.h"
#include "remind_actions.h"
#include "routines.h"
#include "routines_view.h"
#include "text.h"

#include <cstring>
#include <ctime>
#include <functional>
#include <string>

namespace {

time_t fakeTime = 0;
time_t FakeTime(void) { return fakeTime; }

// Local noon of a date, or another time of it.
time_t At(int y, int m, int d, int hour = 12, int minute = 0, int second = 0) {
    struct tm t = {};
    t.tm_year = y - 1900, t.tm_mon = m - 1, t.tm_mday = d, t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
    t.tm_isdst = -1;
    return mktime(&t);
}

long Day(const char *date) {
    long d = 0;
    ParseDay(date, &d, nullptr);
    return d;
}

constexpr Vector2 AWAY = {450, 590};
constexpr Vector2 ON_BUTTON = {778, 68}; // the header's Routines button, clear of its label
constexpr Vector2 NEW_ROUTINE = {754, 89};
constexpr Vector2 SAVE = {340, 495};

// A routine marked Mon 7 .. Sat 12 December: done but for Wed 9 (skipped) and Fri 11 (missed).
const char *const FILE_TEXT = "# Kestovar Routines\n\nROUTINE\nname=Run\nnote=\nrule=every day\nxp=40\ncp=5\n"
                              "start=2026-12-07\ndone=2026-12-07..2026-12-08 2026-12-10 2026-12-12\n"
                              "skipped=2026-12-09\n---\n";

class RoutinesViewTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        fakeTime = At(2026, 12, 14); // a Monday
        const ClockSource clock = {nullptr, FakeTime};
        ClockSetTest(&clock);
    }
    void TearDown() override {
        ClockSetTest(nullptr);
        ScreenTest::TearDown();
    }
    void StartWith(const char *file) {
        WriteFile("saves/player_stats.txt", "3 100 20");
        if (file) WriteFile(PATH_ROUTINES, file);
        Start();
        MoveMouse(AWAY);
        Frames(1);
    }
    void OpenView() {
        Tap(KEY_R);
        ASSERT_TRUE(RoutinesViewIsOpen());
    }
    Rectangle CellRect(int i, const char *date) {
        Rectangle c = {};
        EXPECT_TRUE(RoutineCellRect(Day(date), LocalDay(fakeTime), RoutineCardTop(i), &c)) << date;
        return c;
    }
    Vector2 CellOf(int i, const char *date) {
        Rectangle c = CellRect(i, date);
        return Vector2{c.x + c.width / 2, c.y + c.height / 2};
    }
    // The middle of a cell's left edge, where its outline is.
    Color EdgeOf(int i, const char *date) {
        Rectangle c = CellRect(i, date);
        return Pixel((int)c.x, (int)(c.y + c.height / 2));
    }
    // A click and the frame after it, so that the next click is a press of its own.
    void ClickAt(Vector2 p) {
        Click(p);
        Frames(1);
    }
    void ClickAt(float x, float y) { ClickAt(Vector2{x, y}); }
    void CtrlTap(int key) {
        KeyDown(KEY_LEFT_CONTROL);
        Tap(key);
        KeyUp(KEY_LEFT_CONTROL);
        Frames(1);
    }
};

TEST_F(RoutinesViewTest, ROrTheHeaderButtonOpensItAndEscapeOrRClosesIt) {
    StartWith(FILE_TEXT);
    OpenView();
    Tap(KEY_H);
    EXPECT_FALSE(HistoryViewIsOpen()) << "the view holds the keyboard";
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(RoutinesViewIsOpen());
    ClickAt(ON_BUTTON);
    EXPECT_TRUE(RoutinesViewIsOpen());
    Tap(KEY_R);
    EXPECT_FALSE(RoutinesViewIsOpen());
    EXPECT_EQ(ReadFile(PATH_ROUTINES), FILE_TEXT) << "looking writes nothing";
}

TEST_F(RoutinesViewTest, WithoutARoutinesFileNothingIsWritten) {
    StartWith(nullptr);
    OpenView();
    Tap(KEY_ESCAPE);
    Stop();
    EXPECT_FALSE(FileExists(PATH_ROUTINES));
}

TEST_F(RoutinesViewTest, TodaysBoxAndTheLastSevenDaysMarkWithTheReward) {
    StartWith(FILE_TEXT);
    OpenView();
    const int top = RoutineCardTop(0);
    // Today's box goes round as a day of the grid does: done (filled, never a cross, which means
    // missed), skipped (a bar across), open again.
    const Vector2 box = {88, (float)top + 12};
    const Vector2 offDiagonals = {box.x + 11, box.y + 5}, bar = {box.x + 11, box.y + 10};
    const struct {
        DayMark mark;
        int xp;
        Color off, atBar;
    } today[] = {{MARK_DONE, 140, C_GREEN, C_GREEN},
                 {MARK_SKIP, 100, C_FIELD_FILL, C_GOLD},
                 {MARK_NONE, 100, C_FIELD_FILL, C_FIELD_FILL}};
    for (const auto &t : today) {
        ClickAt(box.x + 11, box.y + 11);
        EXPECT_EQ(RoutineMarkOf(&routines[0], Day("2026-12-14")), t.mark);
        EXPECT_EQ(AppSheet()->xp, t.xp);
        EXPECT_COLOR_NEAR(Pixel((int)offDiagonals.x, (int)offDiagonals.y), t.off) << t.mark;
        EXPECT_COLOR_NEAR(Pixel((int)bar.x, (int)bar.y), t.atBar) << t.mark;
    }
    ClickAt(box.x + 11, box.y + 11);
    EXPECT_EQ(AppSheet()->xp, 140);
    EXPECT_EQ(AppSheet()->cp, 25);
    EXPECT_EQ(ReadFile("saves/player_stats.txt"), "3 140 25");
    EXPECT_STREQ(NotifText(), "Done: Run (+40 XP, +5 CP).");

    // Friday, missed: done, then skipped (its reward back), then open again.
    const struct {
        DayMark mark;
        int xp;
    } steps[] = {{MARK_DONE, 180}, {MARK_SKIP, 140}, {MARK_NONE, 140}};
    for (const auto &s : steps) {
        ClickAt(CellOf(0, "2026-12-11"));
        EXPECT_EQ(RoutineMarkOf(&routines[0], Day("2026-12-11")), s.mark);
        EXPECT_EQ(AppSheet()->xp, s.xp);
    }
    // Seven days ago is past the last seven: a click does nothing.
    ClickAt(CellOf(0, "2026-12-07"));
    EXPECT_EQ(RoutineMarkOf(&routines[0], Day("2026-12-07")), MARK_DONE);

    // Ctrl+Z under the view takes back the last mark.
    ClickAt(CellOf(0, "2026-12-11"));
    CtrlTap(KEY_Z);
    EXPECT_EQ(RoutineMarkOf(&routines[0], Day("2026-12-11")), MARK_NONE);
    EXPECT_EQ(std::string(NotifText()).rfind("Undone: marked routine 'Run' done for 2026-12-11", 0), 0u);
}

// Done, skipped, missed, still open and not due are told apart by shape: a fill, a bar across an
// outline, a cross, an outline, a dot.
TEST_F(RoutinesViewTest, EachDaysStateHasItsShape) {
    StartWith(FILE_TEXT);
    OpenView();
    const struct {
        const char *what, *date;
        Color centre, edge;
    } cases[] = {
        {"done: filled", "2026-12-08", C_GREEN, C_GREEN},
        {"skipped: a bar in an outline", "2026-12-09", C_GOLD, C_GOLD},
        {"before its first day: a dot and nothing around it", "2026-12-06", C_BORDER, C_PANEL},
        {"today, still open: an outline", "2026-12-14", C_PANEL, C_GOLD_L},
        {"to come: a faint outline", "2026-12-15", C_PANEL, C_BORDER},
    };
    for (const auto &c : cases) {
        Vector2 mid = CellOf(0, c.date);
        EXPECT_COLOR_NEAR(Pixel((int)mid.x, (int)mid.y), c.centre) << c.what;
        EXPECT_COLOR_NEAR(EdgeOf(0, c.date), c.edge) << c.what;
    }
    Vector2 missed = CellOf(0, "2026-12-11");
    EXPECT_TRUE(AnyPixel((int)missed.x - 1, (int)missed.y - 1, 3, 3, C_RED_L, 40)) << "missed: a cross";
}

TEST_F(RoutinesViewTest, TheFormMakesARoutineOrSaysWhatToMend) {
    StartWith(nullptr);
    OpenView();
    EXPECT_TRUE(AnyPixel(100, 250, 700, 60, C_MUTED)) << "words when there is none";
    ClickAt(NEW_ROUTINE);
    ASSERT_TRUE(RoutinesFormOpen());
    RoutineFormState *f = RoutinesFormState();
    EXPECT_TRUE(f->name.active) << "the name has the keyboard";
    ClickAt(SAVE);
    EXPECT_STREQ(NotifText(), "Give the routine a name.");
    EXPECT_TRUE(RoutinesFormOpen()) << "the form stays";
    CtrlTap(KEY_Z);
    EXPECT_STREQ(NotifText(), "Close this form to undo or redo.");

    safe_strncpy(f->name.text, "Guitar", TEXTBOX_CAP);
    ClickAt(290 + 106 * 3, 279); // "N a week"
    ClickAt(326 + 15, 304 + 13); // + : 4
    safe_strncpy(f->xp.text, "30", TEXTBOX_CAP);
    ClickAt(SAVE);
    EXPECT_FALSE(RoutinesFormOpen());
    ASSERT_EQ(routineCount, 1);
    EXPECT_STREQ(routines[0].name, "Guitar");
    EXPECT_EQ(routines[0].rule, RULE_WEEKLY);
    EXPECT_EQ(routines[0].every, 4);
    EXPECT_EQ(routines[0].xp, 30);
    EXPECT_EQ(routines[0].start, LocalDay(fakeTime));
    EXPECT_NE(ReadFile(PATH_ROUTINES).find("rule=4 times a week\n"), std::string::npos);

    // Escape: the text box first, then the form, then the view.
    ClickAt(696 + 50, RoutineCardTop(0) + 27); // Edit
    ASSERT_TRUE(RoutinesFormOpen());
    ClickAt(450, 159); // into the name
    Tap(KEY_ESCAPE);
    EXPECT_TRUE(RoutinesFormOpen());
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(RoutinesFormOpen());
    EXPECT_TRUE(RoutinesViewIsOpen());
}

TEST_F(RoutinesViewTest, DeletingAsksFirst) {
    StartWith(FILE_TEXT);
    OpenView();
    const int top = RoutineCardTop(0);
    ClickAt(746, top + 63); // Delete
    EXPECT_EQ(routineCount, 1) << "asked, not done";
    ClickAt(736 + 14 + 28 + 4, top + 63); // No
    EXPECT_EQ(routineCount, 1);
    ClickAt(746, top + 63);
    ClickAt(736 + 14, top + 63); // Yes
    EXPECT_EQ(routineCount, 0);
    EXPECT_STREQ(NotifText(), "Routine deleted.");
}

// The day turns at midnight while the view is open: the idle loop is told when, and the next frame
// shows the new day.
TEST_F(RoutinesViewTest, TheDayTurnsAtMidnight) {
    StartWith(FILE_TEXT);
    EXPECT_LT(RoutinesViewNextDayIn(), 0.0) << "closed: no timed change";
    OpenView();
    fakeTime = At(2026, 12, 14, 23, 59, 30);
    Frames(1);
    EXPECT_NEAR(RoutinesViewNextDayIn(), 30.0, 1.0);
    EXPECT_LE(AppNextChange(), ClockNow() + 31.0);
    Vector2 todayCell = CellOf(0, "2026-12-14");
    EXPECT_COLOR_NEAR(EdgeOf(0, "2026-12-14"), C_GOLD_L) << "still open";
    fakeTime = At(2026, 12, 15, 0, 0, 5);
    Frames(1);
    EXPECT_TRUE(AnyPixel((int)todayCell.x - 1, (int)todayCell.y - 1, 3, 3, C_RED_L, 40)) << "Monday, over, missed";
}

// A routine's reminder time is one of the window's timed changes: asleep, it wakes at that time (and
// at midnight, for the new day's reminders), never in between, and not at all without a time.
TEST_F(RoutinesViewTest, TheWindowWakesAtTheReminderTime) {
    const std::string at9 = "# Kestovar Routines\n\nROUTINE\nname=Read\nnote=\nrule=every day\nremind=21:00\nxp=1\n"
                            "cp=0\nstart=2026-12-01\n";
    const struct {
        const char *what;
        std::string file;
        int hour, minute, second;
        double wakeIn; // seconds; -1: never
    } cases[] = {
        {"its time ahead", at9 + "---\n", 20, 59, 30, 30.0},
        {"its time passed: the next day", at9 + "---\n", 21, 0, 30, 3 * 3600 - 30.0},
        {"done today: the next day", at9 + "done=2026-12-14\n---\n", 20, 0, 0, 4 * 3600.0},
        {"no time set", FILE_TEXT, 20, 0, 0, -1.0},
    };
    for (const auto &c : cases) {
        fakeTime = At(2026, 12, 14, c.hour, c.minute, c.second);
        StartWith(c.file.c_str());
        Frames(2);
        double next = AppNextChange() - GetTime();
        if (c.wakeIn < 0) EXPECT_GT(next, 24 * 3600.0) << c.what;
        else EXPECT_NEAR(next, c.wakeIn, 1.0) << c.what;
        Stop();
    }
}

// The header's Routines button counts the routines still open today, and the count goes with them.
TEST_F(RoutinesViewTest, TheHeaderCountsWhatIsStillOpenToday) {
    const Vector2 disc = {880 - 13, 54 + 14};
    StartWith(FILE_TEXT); // Run: every day, today open
    EXPECT_COLOR_NEAR(Pixel((int)disc.x - 5, (int)disc.y), C_GOLD) << "one open";
    OpenView();
    ClickAt(88 + 11, RoutineCardTop(0) + 12 + 11); // today's box: done
    Tap(KEY_ESCAPE);
    Frames(1);
    EXPECT_COLOR_NEAR(Pixel((int)disc.x - 5, (int)disc.y), C_VIOLET) << "none open: no count";
}

// A reminder time set in the form is kept; without a notification service the view says so, once.
TEST_F(RoutinesViewTest, TheFormSetsAReminderTimeAndTheViewSaysWhenNoServiceShowsIt) {
    StartWith(FILE_TEXT);
    OpenView();
    EXPECT_STREQ(NotifText(), "") << "no routine has a time: nothing to say";
    ClickAt(696 + 50, RoutineCardTop(0) + 27); // Edit
    ASSERT_TRUE(RoutinesFormOpen());
    safe_strncpy(RoutinesFormState()->remind.text, "7:45", TEXTBOX_CAP);
    ClickAt(SAVE);
    EXPECT_EQ(routines[0].remind, 7 * 60 + 45);
    EXPECT_NE(ReadFile(PATH_ROUTINES).find("rule=every day\nremind=07:45\n"), std::string::npos);
    Frames(2);
    EXPECT_STREQ(NotifText(), "Reminders need a notification service.");
    HideNotif();
    Tap(KEY_ESCAPE);
    OpenView();
    Frames(2);
    EXPECT_STREQ(NotifText(), "") << "said once";
}

// The grid names its weeks: a month under the week it begins in, and nothing under the others. From
// Mon 28 September: October begins in the first week, November in the fifth, December in the tenth.
TEST_F(RoutinesViewTest, TheGridNamesTheMonthUnderTheWeekItBeginsIn) {
    StartWith(FILE_TEXT);
    OpenView();
    const struct {
        const char *sunday; // the week's last day, on the grid's bottom row
        bool named;
    } weeks[] = {{"2026-10-04", true},  {"2026-10-18", false}, {"2026-11-01", true},
                 {"2026-11-15", false}, {"2026-12-06", true},  {"2026-12-20", false}};
    for (const auto &w : weeks) {
        Rectangle c = CellRect(0, w.sunday);
        bool text = AnyPixel((int)c.x, (int)(c.y + c.height) + 2, (int)c.width, 10, C_MUTED, 40);
        EXPECT_EQ(text, w.named) << w.sunday;
    }
}

// A day's cell is 12 units wide, and a click anywhere across it marks that day.
TEST_F(RoutinesViewTest, ADayIsClickedAnywhereAcrossItsCell) {
    StartWith(FILE_TEXT);
    OpenView();
    const Rectangle c = CellRect(0, "2026-12-11");
    EXPECT_GE(c.width, 12.0f);
    const struct {
        float dx;
        DayMark mark;
    } clicks[] = {{0, MARK_DONE}, {c.width / 2, MARK_SKIP}, {c.width - 1, MARK_NONE}};
    for (const auto &k : clicks) {
        ClickAt(c.x + k.dx, c.y + c.height / 2);
        EXPECT_EQ(RoutineMarkOf(&routines[0], Day("2026-12-11")), k.mark) << k.dx;
    }
}

// A long absence is one run with its count, not a cross a day: its cells joined without gaps or
// crosses, the count written across it; the days not due between its missed days are in it, and one
// begun before the grid counts from its beginning. A few missed days stay crosses.
TEST_F(RoutinesViewTest, ALongAbsenceIsOneRunWithItsCount) {
    StartWith("# Kestovar Routines\n\n"
              "ROUTINE\nname=Away since July\nrule=every day\nstart=2026-06-01\ndone=2026-06-01..2026-06-30\n---\n"
              "ROUTINE\nname=A few days off\nrule=every day\nstart=2026-12-01\ndone=2026-12-01..2026-12-07\n---\n"
              "ROUTINE\nname=Run\nrule=Mon Wed Fri\nstart=2026-10-05\ndone=2026-10-05..2026-10-30\n---\n");
    OpenView();
    const struct {
        int routine;
        const char *day;
        int missed; // 0: in no run
        const char *from;
    } days[] = {
        {0, "2026-10-05", 166, "2026-07-01"},
        {0, "2026-12-13", 166, "2026-07-01"},
        {0, "2026-12-14", 0, ""},
        {1, "2026-12-10", 0, ""},
        {2, "2026-11-03", 18, "2026-11-02"},
        {2, "2026-10-30", 0, ""},
    };
    for (const auto &d : days) {
        int missed = 0;
        long from = 0;
        bool inRun = RoutineAbsenceOf(d.routine, Day(d.day), &missed, &from);
        EXPECT_EQ(inRun, d.missed > 0) << d.routine << " " << d.day;
        if (!inRun) continue;
        EXPECT_EQ(missed, d.missed) << d.routine << " " << d.day;
        EXPECT_EQ(from, Day(d.from)) << d.routine << " " << d.day;
    }

    // Drawn as one: no cross in a cell of it, the gap between two of its cells filled, the count across.
    const Rectangle a = CellRect(0, "2026-10-05"), b = CellRect(0, "2026-10-12");
    const Vector2 mid = CellOf(0, "2026-10-05");
    EXPECT_FALSE(AnyPixel((int)mid.x - 1, (int)mid.y - 1, 3, 3, C_RED_L, 40)) << "no cross";
    const Color gap = Pixel((int)(a.x + a.width), (int)mid.y);
    EXPECT_FALSE(SameColor(gap, C_PANEL, 3)) << "joined: " << ColorText(gap);
    EXPECT_COLOR(gap, Pixel((int)mid.x, (int)mid.y));
    const Rectangle thursday = CellRect(0, "2026-10-29");
    EXPECT_TRUE(AnyPixel((int)b.x, (int)thursday.y - 4, 100, 16, C_TEXT, 40)) << "its count across it";
    // A few missed days: each its own cross, the gap between them the panel's.
    const Vector2 few = CellOf(1, "2026-12-10");
    EXPECT_TRUE(AnyPixel((int)few.x - 1, (int)few.y - 1, 3, 3, C_RED_L, 40)) << "a cross";
    const Rectangle f = CellRect(1, "2026-12-08");
    EXPECT_COLOR_NEAR(Pixel((int)(f.x + f.width), (int)(f.y + f.height / 2)), C_PANEL);
}

// The form's first day: today unless changed, any day back to 40 years, so that a routine made today
// takes last week's marks.
TEST_F(RoutinesViewTest, TheFormsFirstDayLetsANewRoutineTakeLastWeek) {
    StartWith(nullptr);
    OpenView();
    ClickAt(NEW_ROUTINE);
    RoutineFormState *f = RoutinesFormState();
    EXPECT_STREQ(f->start.text, "2026-12-14") << "today";
    safe_strncpy(f->name.text, "Stretch", TEXTBOX_CAP);
    safe_strncpy(f->start.text, "2026-12-20", TEXTBOX_CAP);
    ClickAt(SAVE);
    EXPECT_EQ(std::string(NotifText()).rfind("The first day is a date from 1986-12-14 to today", 0), 0u) << NotifText();
    ASSERT_TRUE(RoutinesFormOpen()) << "the form stays";
    safe_strncpy(f->start.text, "2026-12-07", TEXTBOX_CAP);
    ClickAt(SAVE);
    ASSERT_EQ(routineCount, 1);
    EXPECT_EQ(routines[0].start, Day("2026-12-07"));
    ClickAt(CellOf(0, "2026-12-08"));
    EXPECT_EQ(RoutineMarkOf(&routines[0], Day("2026-12-08")), MARK_DONE);
    EXPECT_NE(ReadFile(PATH_ROUTINES).find("start=2026-12-07\ndone=2026-12-08\n"), std::string::npos);
}

} // namespace

namespace {

// Run as in FILE_TEXT, and Read, begun a week ago with nothing marked.
const std::string TWO_ROUTINES =
    std::string(FILE_TEXT) + "ROUTINE\nname=Read\nnote=\nrule=every day\nxp=1\ncp=0\nstart=2026-12-07\n---\n";

DayMark MarkOf(int i, const char *date) { return RoutineMarkOf(&routines[i], Day(date)); }

} // namespace

// The view by keys alone, step by step: each key and what it leaves.
TEST_F(RoutinesViewTest, TheViewByKeys) {
    constexpr int OUT_OF_FORM = -1;
    StartWith(TWO_ROUTINES.c_str());
    OpenView();
    const struct {
        const char *what;
        int key;
        std::function<bool()> after;
    } steps[] = {
        {"Space with nothing chosen marks nothing", KEY_SPACE, [] { return MarkOf(0, "2026-12-14") == MARK_NONE; }},
        {"Down chooses the first, its today box focused", KEY_DOWN, [] { return FocusRingShown(); }},
        {"Space: done today", KEY_SPACE, [] { return MarkOf(0, "2026-12-14") == MARK_DONE; }},
        {"Space again: skipped", KEY_SPACE, [] { return MarkOf(0, "2026-12-14") == MARK_SKIP; }},
        {"Space again: open", KEY_SPACE, [] { return MarkOf(0, "2026-12-14") == MARK_NONE; }},
        {"Down chooses the second", KEY_DOWN, [] { return true; }},
        {"Down at the last stays", KEY_DOWN, [] { return true; }},
        {"7 is today, of the one chosen", KEY_SEVEN,
         [] { return MarkOf(1, "2026-12-14") == MARK_DONE && MarkOf(0, "2026-12-14") == MARK_NONE; }},
        {"Up chooses the first again", KEY_UP, [] { return true; }},
        {"6 is yesterday", KEY_SIX, [] { return MarkOf(0, "2026-12-13") == MARK_DONE; }},
        {"1 is six days ago: done becomes skipped", KEY_ONE, [] { return MarkOf(0, "2026-12-08") == MARK_SKIP; }},
        {"E edits the chosen one", KEY_E,
         [] {
             return RoutinesFormOpen() && RoutinesFormState()->index == 0 &&
                    strcmp(RoutinesFormState()->name.text, "Run") == 0;
         }},
        {"E in the form is the form's", KEY_E, [] { return RoutinesFormOpen(); }},
        {"Escape closes the form", OUT_OF_FORM, [] { return !RoutinesFormOpen() && RoutinesViewIsOpen(); }},
        {"N: a new one, the letter in none of its boxes", KEY_N,
         [] { return RoutinesFormOpen() && RoutinesFormState()->index == -1 && !RoutinesFormState()->name.text[0]; }},
        {"Escape closes the form", OUT_OF_FORM, [] { return !RoutinesFormOpen() && RoutinesViewIsOpen(); }},
        {"Delete asks", KEY_DELETE, [] { return routineCount == 2; }},
        {"Escape says no, and the view stays", KEY_ESCAPE, [] { return routineCount == 2 && RoutinesViewIsOpen(); }},
        {"Enter after the answer deletes nothing", KEY_ENTER, [] { return routineCount == 2; }},
        {"Delete asks again", KEY_DELETE, [] { return routineCount == 2; }},
        {"Enter says yes", KEY_ENTER, [] { return routineCount == 1 && strcmp(routines[0].name, "Read") == 0; }},
    };
    for (const auto &s : steps) {
        // A letter comes as a key and as a typed character, as a keyboard gives them.
        if (s.key == KEY_N || s.key == KEY_E) TypeChars(s.key == KEY_N ? "n" : "e");
        if (s.key != OUT_OF_FORM) Tap(s.key);
        // A text box with the keyboard lets it go at the first Escape, the form goes at the next.
        for (int i = 0; s.key == OUT_OF_FORM && i < 2 && RoutinesFormOpen(); i++) Tap(KEY_ESCAPE);
        EXPECT_TRUE(s.after()) << s.what;
    }
    EXPECT_NE(ReadFile(PATH_ROUTINES).find("name=Read"), std::string::npos);
    EXPECT_EQ(ReadFile(PATH_ROUTINES).find("name=Run"), std::string::npos) << "saved";
}
