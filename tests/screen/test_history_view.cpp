// The History view on screen: the header's button, H and Escape, the XP bars of a fixture log at
// their pixels, the hovered day, the list of changes newest first, and the page beneath it held.
#include "harness.h"

#include "app.h"
#include "common.h"
#include "history.h"
#include "history_view.h"
#include "quest_actions.h"
#include "tab_classes.h"
#include "tab_guild.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

// The layout the tests probe: a day's column, its bar's baseline and the tallest bar; the range
// buttons and the steps in the title band.
constexpr int COL_X = 130, COL_PITCH = 23, BASELINE = 224, XP_H = 120;
constexpr int LIST_TOP = 364, ROW_H = 22;
constexpr Vector2 AWAY = {450, 590}; // over the veil's bottom edge: nothing there reacts
constexpr Rectangle BUTTON = {770, 18, 110, 28};
constexpr Vector2 ON_BUTTON = {778, 32}; // the header's button, clear of its label

int ColumnMid(int daysAgo) { return COL_X + COL_PITCH * (29 - daysAgo) + COL_PITCH / 2; }
Vector2 Mid(Rectangle r) { return Vector2{r.x + r.width / 2, r.y + r.height / 2}; }

// Local noon daysAgo days before today, so that a line falls on the day meant whatever the hour.
time_t DaysAgo(int daysAgo) {
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    t.tm_mday -= daysAgo;
    t.tm_hour = 12;
    t.tm_min = t.tm_sec = 0;
    t.tm_isdst = -1;
    return mktime(&t);
}

std::string Line(time_t when, const char *kind, const std::vector<std::pair<const char *, std::string>> &fields) {
    static HistoryLine l;
    HistoryBegin(&l, when, kind);
    for (const auto &f : fields) HistoryText(&l, f.first, f.second.c_str());
    return std::string(l.text, l.len) + "\n";
}

std::string Xp(int daysAgo, int from, int to) {
    return Line(DaysAgo(daysAgo), "xp", {{"from", std::to_string(from)}, {"to", std::to_string(to)}});
}

class HistoryViewTest : public ScreenTest {
  protected:
    void StartWith(const std::string &log) {
        if (!log.empty()) WriteFile(PATH_HISTORY, log);
        Start();
        MoveMouse(AWAY);
        Frames(1);
    }
    bool Open() { return HistoryViewIsOpen(); }
    // Whether anything in the box lights up with the pointer at `over`, against the pointer away
    // (under a veil a lit fill may come out the same shade: the label or outline still differs).
    bool LightsUp(Vector2 over, Rectangle box) {
        MoveMouse(AWAY);
        Frames(1);
        std::vector<Color> away = Pixels();
        MoveMouse(over);
        Frames(1);
        std::vector<Color> hover = Pixels();
        MoveMouse(AWAY);
        return DiffersOutside(away, hover,
                              {Rect(0, 0, 900, (int)box.y), Rect(0, 0, (int)box.x, 600),
                               Rect((int)(box.x + box.width), 0, 900, 600),
                               Rect(0, (int)(box.y + box.height), 900, 600)}) > 0;
    }
};

// ---------------------------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------------------------

TEST_F(HistoryViewTest, HOpensItAndEscapeClosesIt) {
    StartWith(Xp(0, 0, 10));
    Tap(KEY_H);
    ASSERT_TRUE(Open());
    EXPECT_COLOR(Pixel(500, 30), C_MODAL_BAND) << "the title band over the header";
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(Open());
    EXPECT_COLOR(Pixel(500, 30), C_HEADER);
}

TEST_F(HistoryViewTest, TheCloseBoxClosesIt) {
    StartWith("");
    Tap(KEY_H);
    Click(815, 46);
    EXPECT_FALSE(Open());
}

TEST_F(HistoryViewTest, HeaderButtonLightsUpAndOpensIt) {
    StartWith("");
    EXPECT_COLOR(Pixel(778, 32), C_VIOLET);
    MoveMouse(ON_BUTTON);
    Frames(1);
    EXPECT_COLOR(Pixel(778, 32), C_CARD_HOT) << "hovered";
    Click(ON_BUTTON);
    EXPECT_TRUE(Open());
    EXPECT_FALSE(LightsUp(ON_BUTTON, BUTTON)) << "under its own modal";
}

// A text field that has the keys takes H as a letter, and a modal that is open keeps it closed.
TEST_F(HistoryViewTest, HIsALetterInATextFieldAndNothingUnderAModal) {
    StartWith("");
    activeTab = TAB_GUILD;
    guild_view = GUILD_CREATE;
    GuildScreenState()->tbGuildName.active = true;
    Frames(1);
    Tap(KEY_H);
    EXPECT_FALSE(Open()) << "typed into the guild's name";
    GuildScreenState()->tbGuildName.active = false;
    Frames(1);
    Tap(KEY_H);
    EXPECT_TRUE(Open()) << "over a page with no field in use";
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(Open());
    EXPECT_EQ(guild_view, GUILD_CREATE) << "that Escape was the view's alone";

    activeTab = TAB_CLASSES;
    showModal = true;
    Frames(1);
    Tap(KEY_H);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(LightsUp(ON_BUTTON, BUTTON)) << "the button under the class modal";
    Click(ON_BUTTON);
    EXPECT_FALSE(Open());
}

// Under the view the sidebar and the page neither light up nor act, and the keys are the view's.
TEST_F(HistoryViewTest, ThePageBeneathIsHeld) {
    StartWith("");
    const Rectangle ROW = Rect(0, SidebarRowTop(2), 192, 38);
    ASSERT_TRUE(LightsUp(SidebarRow(2), ROW)) << "the probe sees a hover";
    Tap(KEY_H);
    EXPECT_FALSE(LightsUp(SidebarRow(2), ROW)) << "no hover under the view";
    Click(SidebarRow(2));
    Tap(KEY_DOWN);
    Tap(KEY_O);
    EXPECT_EQ(activeTab, 0);
    EXPECT_FALSE(AppKeys()->playerEdit);
    Tap(KEY_ESCAPE);
    Tap(KEY_DOWN);
    EXPECT_EQ(activeTab, 1) << "the keys are back";
}

// ---------------------------------------------------------------------------------------------
// The charts
// ---------------------------------------------------------------------------------------------

// Today 300 XP, 3 days ago 150 (two lines), 10 days ago 75: bars of 120, 60 and 30 units; every other
// day an empty track.
TEST_F(HistoryViewTest, BarsStandAtTheirHeights) {
    StartWith(Xp(10, 0, 75) + Xp(3, 75, 105) + Xp(3, 105, 225) + Xp(0, 225, 525));
    Tap(KEY_H);
    const struct { int daysAgo, height; } bars[] = {{0, 120}, {3, 60}, {10, 30}, {1, 0}, {29, 0}};
    for (const auto &b : bars) {
        // The row just above the baseline comes out a shade off: the bottom is probed one higher.
        int x = ColumnMid(b.daysAgo);
        if (b.height == 0) {
            EXPECT_COLOR(Pixel(x, BASELINE - 2), C_LIFT) << b.daysAgo << " days ago: an empty track";
            continue;
        }
        EXPECT_COLOR(Pixel(x, BASELINE - 2), Q_XP) << b.daysAgo << " days ago";
        EXPECT_COLOR(Pixel(x, BASELINE - b.height), Q_XP) << b.daysAgo << " days ago: its top";
        if (b.height < XP_H) {
            EXPECT_COLOR(Pixel(x, BASELINE - b.height - 1), C_LIFT) << b.daysAgo << " days ago: above";
        }
    }
}

// A day that lost XP stands below a zero line, in red, on the same scale as the days that gained.
TEST_F(HistoryViewTest, ALossHangsBelowTheZeroLine) {
    StartWith(Xp(5, 0, 300) + Xp(2, 300, 150));
    Tap(KEY_H);
    XpChart c;
    HistoryXpChart(&HistoryViewState()->stats, &c);
    ASSERT_GT(c.zeroY, BASELINE - XP_H);
    ASSERT_LT(c.zeroY, BASELINE);
    EXPECT_NEAR(c.zeroY, BASELINE - 40, 1) << "300 up and 150 down share the 120 units two to one";
    EXPECT_COLOR(Pixel(ColumnMid(5), c.zeroY - 4), Q_XP) << "the gain, above the line";
    EXPECT_COLOR(Pixel(ColumnMid(2), c.zeroY + 4), C_RED) << "the loss, below it";
    EXPECT_COLOR(Pixel(ColumnMid(2), c.zeroY - 4), C_LIFT) << "nothing above it that day";
    EXPECT_STREQ(c.labels[2], "-150");
}

// The chart's geometry at its edges: every bar inside the plot and every label inside the panel,
// before the columns; a day far beyond the others is drawn with a break and leaves them their height.
TEST_F(HistoryViewTest, TheChartStaysInsideItsPanelWhateverTheFigures) {
    const struct {
        const char *what;
        std::string log;
        bool empty;
        const char *top, *bottom;
    } cases[] = {
        {"no history", "", true, "", ""},
        {"only losses", Xp(3, 5000, 100) + Xp(1, 100, -500), false, "", "-4,900"},
        {"ordinary days", Xp(4, 0, 1200) + Xp(2, 1200, 1650), false, "1,200", ""},
        {"one huge day", Xp(6, 0, 400) + Xp(5, 400, 700) + Xp(1, 700, 2000000700), false, "500", ""},
        {"huge both ways", Xp(6, 0, 2000000000) + Xp(4, 2000000000, 0) + Xp(2, 0, 300), false, "2B", "-2B"},
    };
    StartWith("");
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        WriteFile(PATH_HISTORY, k.log);
        HistoryViewOpen(1);
        XpChart c;
        HistoryXpChart(&HistoryViewState()->stats, &c);
        EXPECT_EQ(c.empty, k.empty);
        EXPECT_STREQ(c.labels[0], k.top);
        EXPECT_STREQ(c.labels[2], k.bottom);
        EXPECT_EQ(c.labels[1][0] != 0, !k.empty) << "a zero only with a scale";
        for (int i = 0; i < HISTORY_DAYS; i++) {
            Rectangle b = c.bars[i];
            EXPECT_GE(b.y, HISTORY_XP_PLOT.y) << i;
            EXPECT_LE(b.y + b.height, HISTORY_XP_PLOT.y + HISTORY_XP_PLOT.height) << i;
            EXPECT_GE(b.x, HISTORY_XP_PLOT.x) << i;
            EXPECT_LE(b.x + b.width, HISTORY_XP_PLOT.x + HISTORY_XP_PLOT.width) << i;
            EXPECT_EQ(b.height > 0, HistoryViewState()->stats.xp[i] != 0) << i;
        }
        for (int l = 0; l < 3; l++) {
            if (!c.labels[l][0]) continue;
            Rectangle r = c.labelAt[l];
            EXPECT_GE(r.x, HISTORY_PANEL.x + 4) << c.labels[l];
            EXPECT_LE(r.x + r.width, HISTORY_XP_PLOT.x) << c.labels[l];
            EXPECT_EQ(r.width, MeasureUiText(c.labels[l], 12)) << c.labels[l];
        }
    }
    // The huge day is capped with a break; the others keep their share of the plot.
    WriteFile(PATH_HISTORY, cases[3].log);
    HistoryViewOpen(1);
    XpChart c;
    HistoryXpChart(&HistoryViewState()->stats, &c);
    EXPECT_TRUE(c.capped[HISTORY_DAYS - 2]);
    EXPECT_FALSE(c.capped[HISTORY_DAYS - 7]);
    EXPECT_EQ((int)c.bars[HISTORY_DAYS - 7].height, 96) << "400 of a 500 scale";
    Frames(1);
    int x = ColumnMid(1);
    EXPECT_COLOR(Pixel(x, BASELINE - XP_H + 1), Q_XP) << "to the top";
    EXPECT_COLOR(Pixel(x, BASELINE - XP_H + 7), C_LIFT) << "with a break";

    // With nothing to show, words instead of an axis of zeros.
    WriteFile(PATH_HISTORY, "");
    HistoryViewOpen(1);
    Frames(1);
    EXPECT_TRUE(AnyPixel(300, BASELINE - XP_H / 2 - 8, 300, 16, C_MUTED)) << "the words";
    EXPECT_FALSE(AnyPixel(70, BASELINE - 12, 56, 14, C_MUTED)) << "no 0 at the axis";
}

// The hovered day lights up and its figures show above the chart, over no bar.
TEST_F(HistoryViewTest, TheHoveredDayLightsUpAndShowsItsValue) {
    StartWith(Xp(3, 0, 150) + Xp(0, 150, 450));
    Tap(KEY_H);
    std::vector<Color> before = Pixels();
    MoveMouse(ColumnMid(3), 200);
    Frames(1);
    EXPECT_COLOR(Pixel(ColumnMid(3), BASELINE - 2), C_GOLD_L) << "the hovered bar";
    EXPECT_COLOR(Pixel(ColumnMid(3), BASELINE - 62), C_CARD_HOT) << "its track";
    EXPECT_COLOR(Pixel(ColumnMid(0), BASELINE - 2), Q_XP) << "another bar";
    EXPECT_TRUE(AnyPixel(560, 78, 270, 20, C_PICKER_BAND)) << "the figures' box, above the plot";
    EXPECT_TRUE(AnyPixel(560, 78, 270, 20, C_TEXT)) << "the figures";
    for (int daysAgo = 0; daysAgo < HISTORY_DAYS; daysAgo++) {
        if (daysAgo == 3) continue;
        int x = ColumnMid(daysAgo);
        for (int y = BASELINE - XP_H; y < BASELINE; y += 7)
            EXPECT_COLOR(Pixel(x, y), before[(size_t)(y * 900 + x)]) << daysAgo << " days ago, y " << y;
    }

    MoveMouse(ColumnMid(25), 300); // an early day, over its part of the level chart
    Frames(1);
    EXPECT_COLOR(Pixel(ColumnMid(25), BASELINE - 2), C_CARD_HOT) << "an empty day's track lights up";
    EXPECT_TRUE(AnyPixel(ColumnMid(25), 78, 40, 20, C_PICKER_BAND) || AnyPixel(300, 78, 200, 20, C_PICKER_BAND))
        << "the box near its column, after the heading";
}

TEST_F(HistoryViewTest, TheLevelIsAStepLine) {
    StartWith(Line(DaysAgo(10), "level", {{"from", "4"}, {"to", "6"}}));
    Tap(KEY_H);
    // Level 4 along the bottom of the band before the change, 6 along its top after it.
    EXPECT_TRUE(AnyPixel(ColumnMid(20), 324, 1, 8, C_GOLD_L, 10)) << "low before";
    EXPECT_FALSE(AnyPixel(ColumnMid(20), 268, 1, 8, C_GOLD_L, 10));
    EXPECT_TRUE(AnyPixel(ColumnMid(5), 268, 1, 8, C_GOLD_L, 10)) << "high after";
    EXPECT_TRUE(AnyPixel(ColumnMid(10) - COL_PITCH / 2 - 1, 290, 3, 1, C_GOLD_L, 10)) << "the riser";
}

// ---------------------------------------------------------------------------------------------
// The list
// ---------------------------------------------------------------------------------------------

// The newest change has a short sentence and the one before it a long one: the first row's text
// stops early, the second's runs on.
TEST_F(HistoryViewTest, TheListShowsTheNewestFirst) {
    std::string longName(40, 'W');
    StartWith(Line(DaysAgo(2), "quest_deleted", {{"name", longName}}) +
              Line(DaysAgo(1), "quest_deleted", {{"name", "A"}}));
    Tap(KEY_H);
    EXPECT_TRUE(AnyPixel(220, LIST_TOP + 2, 60, ROW_H - 4, C_TEXT)) << "row 0 has text";
    EXPECT_FALSE(AnyPixel(400, LIST_TOP + 2, 300, ROW_H - 4, C_TEXT)) << "row 0 is the short one";
    EXPECT_TRUE(AnyPixel(400, LIST_TOP + ROW_H + 2, 300, ROW_H - 4, C_TEXT)) << "row 1 is the long one";
}

TEST_F(HistoryViewTest, TheListScrollsWithinItsEnds) {
    std::string log;
    for (int i = 0; i < 30; i++) log += Line(DaysAgo(5), "quest_created", {{"name", "Q" + std::to_string(i)}});
    StartWith(log);
    Tap(KEY_H);
    MoveMouse(450, 450);
    Wheel(-1);
    EXPECT_FLOAT_EQ(HistoryViewState()->scroll, 2.0f * ROW_H);
    for (int i = 0; i < 20; i++) Wheel(-1);
    EXPECT_FLOAT_EQ(HistoryViewState()->scroll, 30.0f * ROW_H - 176.0f) << "stops at the last row";
    Tap(KEY_ESCAPE);
    Tap(KEY_H);
    EXPECT_FLOAT_EQ(HistoryViewState()->scroll, 0.0f) << "opens at the top";
}

// ---------------------------------------------------------------------------------------------
// The ranges
// ---------------------------------------------------------------------------------------------

// Each range's button shows it from its latest bar: this week's 1,000 XP in the last of 53 bars, this
// month's in the last of the months since the log's first (13 months back here).
TEST_F(HistoryViewTest, EachRangeButtonShowsItsBars) {
    StartWith(Xp(400, 0, 500) + Xp(0, 500, 1500));
    Tap(KEY_H);
    const struct {
        HistoryRange range;
        int columns;
        const char *heading;
    } cases[] = {
        {HISTORY_RANGE_WEEKS, HISTORY_WEEKS, "weeks"},
        {HISTORY_RANGE_MONTHS, 0, "months"},
        {HISTORY_RANGE_DAYS, HISTORY_DAYS, "days"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading);
        Click(Mid(HISTORY_RANGE_BUTTONS[c.range]));
        MoveMouse(AWAY);
        Frames(1);
        const HistoryStats *s = &HistoryViewState()->stats;
        ASSERT_EQ(s->range, c.range);
        if (c.columns) {
            EXPECT_EQ(s->columns, c.columns);
        } else {
            EXPECT_TRUE(s->columns == 14 || s->columns == 15) << s->columns; // 400 days back, by the month
        }
        EXPECT_COLOR(Pixel(HISTORY_RANGE_BUTTONS[c.range].x + 6, HISTORY_RANGE_BUTTONS[c.range].y + 13), C_GOLD_D)
            << "its button is the chosen one";
        XpChart chart;
        HistoryXpChart(s, &chart);
        const Rectangle last = chart.bars[s->columns - 1], first = chart.bars[0];
        EXPECT_EQ((int)last.height, XP_H) << "the latest bar, the tallest";
        EXPECT_LE(last.x + last.width, HISTORY_XP_PLOT.x + HISTORY_XP_PLOT.width);
        EXPECT_COLOR(Pixel((int)(last.x + last.width / 2), BASELINE - 2), Q_XP);
        if (c.range == HISTORY_RANGE_MONTHS) {
            EXPECT_EQ((int)first.height, XP_H / 2) << "the log's first month";
        }
        for (int i = 1; i + 1 < s->columns; i++) EXPECT_EQ(chart.bars[i].height, 0) << i;
    }
}

// Left and Right (or the buttons) step a range back and forth, the list following; nothing steps
// past the log's first change or past today, and an undo keeps the range where it is.
TEST_F(HistoryViewTest, StepsGoARangeAtATimeWithinTheLog) {
    StartWith(Line(DaysAgo(40), "quest_deleted", {{"name", "Old"}}) +
              Line(DaysAgo(0), "quest_deleted", {{"name", "New"}}));
    ASSERT_EQ(ActQuestCreate("Herbs", "", "1", "1", 0).result, ACTION_DONE);
    Tap(KEY_H);
    const HistoryStats *s = &HistoryViewState()->stats;
    const long today = s->lastDay;
    ASSERT_EQ(s->changeCount, 2) << "today's two";
    Tap(KEY_RIGHT);
    EXPECT_EQ(s->lastDay, today) << "nothing after today";
    Tap(KEY_LEFT);
    EXPECT_EQ(s->lastDay, today - HISTORY_DAYS);
    ASSERT_EQ(s->changeCount, 1);
    EXPECT_STREQ(HistoryStatsChange(s, 0)->text, "Deleted quest 'Old'");
    Tap(KEY_LEFT);
    EXPECT_EQ(s->lastDay, today - HISTORY_DAYS) << "nothing before the log's first change";
    Click(Mid(HISTORY_EARLIER));
    EXPECT_EQ(s->lastDay, today - HISTORY_DAYS) << "nor by its button";

    KeyDown(KEY_LEFT_CONTROL);
    Tap(KEY_Z);
    KeyUp(KEY_LEFT_CONTROL);
    EXPECT_EQ(s->lastDay, today - HISTORY_DAYS) << "an undo keeps the range";
    Click(Mid(HISTORY_LATER));
    EXPECT_EQ(s->lastDay, today);
    ASSERT_GE(s->changeCount, 1);
    EXPECT_STREQ(HistoryStatsChange(s, 0)->text, "Undid: created quest 'Herbs'");
    Tap(KEY_ESCAPE);
    Tap(KEY_H);
    EXPECT_EQ(s->range, HISTORY_RANGE_DAYS);
    EXPECT_EQ(s->lastDay, today) << "it opens on the latest 30 days";
}

// The page keys, with the pointer anywhere: a page down and up, then the ends.
TEST_F(HistoryViewTest, ThePageKeysScrollTheList) {
    std::string log;
    for (int i = 0; i < 30; i++) log += Line(DaysAgo(5), "quest_created", {{"name", "Q" + std::to_string(i)}});
    StartWith(log);
    Tap(KEY_H);
    const float last = 30.0f * ROW_H - 176.0f;
    const struct {
        int key;
        float scroll;
    } steps[] = {
        {KEY_PAGE_DOWN, 176.0f}, {KEY_PAGE_UP, 0.0f}, {KEY_END, last}, {KEY_PAGE_DOWN, last}, {KEY_HOME, 0.0f}};
    for (const auto &s : steps) {
        Tap(s.key);
        EXPECT_FLOAT_EQ(HistoryViewState()->scroll, s.scroll) << s.key;
    }
}

} // namespace
