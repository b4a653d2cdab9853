// A routine's page on screen: opened by its card's name in the Routines view, in the view's place
// until Escape or its close box; the year's grid across the new year with its shapes, the years
// stepped by Page Up / Page Down, the buttons and the years' bars; a mark undone under it, and its
// routine gone from a file read again.
#include "harness.h"

#include "app.h"
#include "clock.h"
#include "common.h"
#include "routine_page.h"
#include "routines.h"
#include "routines_view.h"
#include "text.h"

#include <ctime>
#include <string>

namespace {

time_t fakeTime = 0;
time_t FakeTime(void) { return fakeTime; }

time_t At(int y, int m, int d) {
    struct tm t = {};
    t.tm_year = y - 1900, t.tm_mon = m - 1, t.tm_mday = d, t.tm_hour = 12;
    t.tm_isdst = -1;
    return mktime(&t);
}

constexpr Vector2 AWAY = {450, 590};
constexpr Vector2 NAME = {76 + 46 + 10, 112 + 20}; // the first card's name
constexpr Vector2 CLOSE = {815, 46};

// Today is Friday 2 January 2026. The routine began on Monday 30 December 2024; of the last days of
// 2025 it has Saturday the 27th missed, Sunday the 28th skipped, Monday 29th to Wednesday 31st done,
// and of 2026 the 1st done.
const char *const FILE_TEXT = "# Kestovar Routines\n\nROUTINE\nname=Run\nnote=\nrule=every day\nxp=10\ncp=0\n"
                              "start=2024-12-30\ndone=2025-12-29..2026-01-01\nskipped=2025-12-28\n---\n";

class RoutinePageTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        fakeTime = At(2026, 1, 2);
        const ClockSource clock = {nullptr, FakeTime};
        ClockSetTest(&clock);
        WriteFile(PATH_ROUTINES, FILE_TEXT);
        Start();
        MoveMouse(AWAY);
        Frames(1);
    }
    void TearDown() override {
        ClockSetTest(nullptr);
        RoutinesSetWeekStart(0);
        ScreenTest::TearDown();
    }
    // The Routines view, then the page by the first card's name.
    void OpenPage() {
        Tap(KEY_R);
        Click(NAME);
        MoveMouse(AWAY);
        Frames(1);
        ASSERT_TRUE(RoutinePageIsOpen());
    }
    int Year() { return RoutinePageStateOf()->page.grid.year; }
    Color Centre(int w, int wd) {
        Rectangle c = RoutinePageCell(w, wd);
        return Pixel((int)(c.x + c.width / 2), (int)(c.y + c.height / 2));
    }
    Color Corner(int w, int wd) {
        Rectangle c = RoutinePageCell(w, wd);
        return Pixel((int)c.x, (int)c.y);
    }
};

TEST_F(RoutinePageTest, TheCardsNameOpensItAndEscapeOrItsCloseBoxGoesBack) {
    Tap(KEY_R);
    EXPECT_COLOR(Pixel(NAME.x, NAME.y), C_PANEL) << "the card, before";
    MoveMouse(NAME);
    Frames(1);
    EXPECT_TRUE(AnyPixel(76 + 46, 112 + 10, 40, 18, C_GOLD_L)) << "the name lights up";
    Click(NAME);
    MoveMouse(AWAY);
    Frames(1);
    EXPECT_TRUE(RoutinePageIsOpen());
    EXPECT_FALSE(RoutinesViewIsOpen()) << "in the view's place";
    EXPECT_EQ(Year(), 2026);
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(RoutinePageIsOpen());
    EXPECT_TRUE(RoutinesViewIsOpen()) << "back to the view";
    Click(NAME);
    Frames(1);
    Click(CLOSE);
    Frames(1);
    EXPECT_FALSE(RoutinePageIsOpen());
    EXPECT_TRUE(RoutinesViewIsOpen()) << "the close box too";
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(RoutinesViewIsOpen());
}

// The week of the new year is the first column of 2026 and the last of 2025: each grid shows only its
// own year's days of it, each in its state's shape.
TEST_F(RoutinePageTest, TheNewYearsWeekIsSharedAndEachDayHasItsShape) {
    OpenPage();
    EXPECT_EQ(RoutinePageStateOf()->page.grid.weeks, 53);
    EXPECT_COLOR(Centre(0, 0), C_MODAL_FILL) << "Monday 29 December: no cell in 2026";
    EXPECT_COLOR(Corner(0, 2), C_MODAL_FILL) << "nor Wednesday the 31st";
    EXPECT_COLOR_NEAR(Centre(0, 3), C_GREEN) << "Thursday the 1st, done: filled";
    EXPECT_COLOR_NEAR(Centre(0, 4), C_MODAL_FILL) << "today, still open: an outline";
    EXPECT_COLOR_NEAR(Corner(0, 4), C_GOLD_L);
    EXPECT_COLOR_NEAR(Corner(0, 5), C_BORDER) << "tomorrow, to come: a faint outline";

    Tap(KEY_PAGE_UP);
    EXPECT_EQ(Year(), 2025);
    EXPECT_EQ(RoutinePageStateOf()->page.grid.weeks, 53);
    const int last = 52; // the week of Monday 29 December 2025
    EXPECT_COLOR_NEAR(Centre(last, 0), C_GREEN) << "the 29th, done";
    EXPECT_COLOR_NEAR(Centre(last, 2), C_GREEN) << "the 31st, done";
    EXPECT_COLOR(Centre(last, 3), C_MODAL_FILL) << "1 January: no cell in 2025";
    EXPECT_TRUE(AnyPixel((int)RoutinePageCell(last - 1, 5).x, (int)RoutinePageCell(last - 1, 5).y, 9, 9, C_RED_L, 40))
        << "Saturday the 27th, missed: a cross";
    EXPECT_COLOR_NEAR(Corner(last - 1, 6), C_GOLD) << "Sunday the 28th, skipped: an outline";
    EXPECT_COLOR_NEAR(Centre(last - 1, 6), C_GOLD) << "with a bar across";
    EXPECT_COLOR(Centre(0, 0), C_MODAL_FILL) << "30 December 2024, its first day, belongs to 2024's grid";
}

// Weeks from Sunday, as Settings may have them: the rows and their names move with the days.
TEST_F(RoutinePageTest, WeeksFromSundayNameTheirRowsSo) {
    RoutinesSetWeekStart(6);
    OpenPage();
    const int last = 52; // 2025's last week, from Sunday the 28th
    Tap(KEY_PAGE_UP);
    EXPECT_COLOR_NEAR(Centre(last, 0), C_GOLD) << "Sunday the 28th, skipped, on top";
    EXPECT_COLOR_NEAR(Centre(last, 1), C_GREEN) << "Monday the 29th, done";
    Rectangle c = RoutinePageCell(last, 0);
    MoveMouse(c.x + 2, c.y + 2);
    Frames(1);
    EXPECT_STREQ(RoutinePageStateOf()->hint, "Run Sun, 2025-12-28: skipped.");
}

// Page Up and Page Down, or the buttons beside the year, step within the routine's years (2024, its
// first day's, to today's); a click on a year's bar shows that year.
TEST_F(RoutinePageTest, TheYearsStepWithinTheRoutinesOwn) {
    OpenPage();
    const struct {
        const char *how;
        int key;
        Rectangle button;
        int year;
    } steps[] = {
        {"Page Down past today's year", KEY_PAGE_DOWN, {}, 2026},
        {"Page Up", KEY_PAGE_UP, {}, 2025},
        {"the earlier button", 0, ROUTINE_PAGE_EARLIER, 2024},
        {"Page Up before its first year", KEY_PAGE_UP, {}, 2024},
        {"the earlier button there", 0, ROUTINE_PAGE_EARLIER, 2024},
        {"the later button", 0, ROUTINE_PAGE_LATER, 2025},
    };
    for (const auto &s : steps) {
        if (s.key) {
            Tap(s.key);
        } else {
            Click((int)(s.button.x + s.button.width / 2), (int)(s.button.y + s.button.height / 2));
            Frames(1);
        }
        EXPECT_EQ(Year(), s.year) << s.how;
    }
    EXPECT_EQ(RoutinePageStateOf()->page.yearDone, 3) << "the 29th to the 31st";
    // The years' bars: 2024, 2025, 2026 along the bottom, each 40 wide from the page's left.
    Click(80 + 40 * 2 + 20, 520);
    Frames(1);
    EXPECT_EQ(Year(), 2026);
    EXPECT_EQ(RoutinePageStateOf()->page.yearDone, 1);
}

// Under the page an undo takes a mark back and the page shows it; a file read again without the
// routine takes the page back to the Routines view.
TEST_F(RoutinePageTest, FollowsItsRoutineThroughAnUndoAndAFileReadAgain) {
    Tap(KEY_R);
    Click(76 + 12 + 11, 112 + 12 + 11); // today's box: done
    Frames(1);
    Click(NAME);
    MoveMouse(AWAY);
    Frames(1);
    ASSERT_TRUE(RoutinePageIsOpen());
    EXPECT_COLOR_NEAR(Centre(0, 4), C_GREEN) << "today, done";
    KeyDown(KEY_LEFT_CONTROL);
    Tap(KEY_Z);
    KeyUp(KEY_LEFT_CONTROL);
    Frames(1);
    EXPECT_COLOR_NEAR(Centre(0, 4), C_MODAL_FILL) << "today, open again";
    EXPECT_TRUE(RoutinePageIsOpen());

    std::string other = FILE_TEXT;
    other.replace(other.find("name=Run"), 8, "name=Walk");
    WriteFile(PATH_ROUTINES, other);
    for (int i = 0; i < 120 && RoutinePageIsOpen(); i++) Frames(1);
    EXPECT_FALSE(RoutinePageIsOpen()) << "Run is gone";
    EXPECT_TRUE(RoutinesViewIsOpen());
}

} // namespace
