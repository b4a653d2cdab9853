// The Routines view on screen: R, the header's button and Escape; today's box and a day of the last
// seven marked by a click, with the reward on the character; the grid's shapes; the form; deleting
// asked first; undo under it; the day turning at midnight on the view's clock.
#include "harness.h"

#include "actions.h"
#include "app.h"
#include "clock.h"
#include "common.h"
#include "history_view.h"
#include "remind_actions.h"
#include "routines.h"
#include "routines_view.h"
#include "text.h"

#include <ctime>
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
    Vector2 CellOf(int i, const char *date) {
        Rectangle c;
        EXPECT_TRUE(RoutineCellRect(Day(date), LocalDay(fakeTime), RoutineCardTop(i), &c)) << date;
        return Vector2{c.x + c.width / 2, c.y + c.height / 2};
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
    ClickAt(88 + 11, top + 12 + 11); // today's box
    EXPECT_EQ(RoutineMarkOf(&routines[0], Day("2026-12-14")), MARK_DONE);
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
    auto centre = [&](const char *date) {
        Vector2 c = CellOf(0, date);
        return Pixel((int)c.x, (int)c.y);
    };
    auto corner = [&](const char *date) {
        Vector2 c = CellOf(0, date);
        return Pixel((int)c.x - 4, (int)c.y - 4);
    };
    EXPECT_COLOR_NEAR(centre("2026-12-08"), C_GREEN) << "done: filled";
    EXPECT_COLOR_NEAR(corner("2026-12-08"), C_GREEN);
    EXPECT_COLOR_NEAR(centre("2026-12-09"), C_GOLD) << "skipped: a bar";
    EXPECT_COLOR_NEAR(corner("2026-12-09"), C_GOLD) << "in an outline";
    Vector2 missed = CellOf(0, "2026-12-11");
    EXPECT_TRUE(AnyPixel((int)missed.x - 1, (int)missed.y - 1, 3, 3, C_RED_L, 40)) << "missed: a cross";
    EXPECT_COLOR_NEAR(centre("2026-12-06"), C_BORDER) << "before its first day: a dot";
    EXPECT_COLOR_NEAR(corner("2026-12-06"), C_PANEL) << "and nothing around it";
    EXPECT_COLOR_NEAR(corner("2026-12-14"), C_GOLD_L) << "today, still open: an outline";
    EXPECT_COLOR_NEAR(centre("2026-12-14"), C_PANEL);
    EXPECT_COLOR_NEAR(corner("2026-12-15"), C_BORDER) << "to come: a faint outline";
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
    EXPECT_COLOR_NEAR(Pixel((int)todayCell.x - 4, (int)todayCell.y - 4), C_GOLD_L) << "still open";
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

} // namespace
