// The header, sidebar and footer through the real frame, and the keyboard step driven with raylib's
// own key events: the edit modes and their marks, Escape routing, sidebar clicks and the saves.
#include "harness.h"
#include "reference.h"

#include "app.h"
#include "common.h"
#include "tab_classes.h"
#include "tab_guild.h"
#include "tab_quests.h"

#include <string>

namespace {

class Chrome : public ScreenTest {
  protected:
    // Holds a key for `frames` frames (the first is the press), then lets it go after one more frame.
    void Hold(int key, int frames, float dt = 1.0f / 60.0f) {
        KeyDown(key);
        Frames(frames, dt);
        KeyUp(key);
    }
};

// ---------------------------------------------------------------------------------------------
// Footer and marks of the modes
// ---------------------------------------------------------------------------------------------

struct HintCase {
    const char *name;
    int keys[2]; // tapped before the probe (0: none)
    const char *hint;
};

class FooterHint : public Chrome, public ::testing::WithParamInterface<HintCase> {};

TEST_P(FooterHint, ShowsTheHintOfTheMode) {
    Start();
    for (int k : GetParam().keys)
        if (k) Tap(k);
    Frames(1);
    const char *hint = GetParam().hint;
    EXPECT_REGION(0, 574, 900, 26, C_HEADER, [hint] { DrawText(hint, 14, 578, 13, C_MUTED); });
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FooterHint,
    ::testing::Values(
        HintCase{"neither", {0, 0}, "[ P ] TAB EDIT   |   [ O ] PLAYER EDIT   |   [ F11 ] FULLSCREEN"},
        HintCase{"tab_edit", {KEY_P, 0}, "[ P ] EXIT TAB EDIT   |   [ O ] PLAYER EDIT   |   [ F11 ] FULLSCREEN"},
        HintCase{"player_edit_with_lower_case_p",
                 {KEY_O, 0},
                 "[ p ] TAB EDIT   |   [ O ] EXIT PLAYER EDIT   |   [ F11 ] FULLSCREEN"},
        HintCase{"o_after_p_is_player_edit",
                 {KEY_P, KEY_O},
                 "[ p ] TAB EDIT   |   [ O ] EXIT PLAYER EDIT   |   [ F11 ] FULLSCREEN"}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(Chrome, EditBadgeAndSecondBarOnTheActiveRow) {
    Start();
    int badgeX = 26 + MeasureText("Stats", 18);
    int badgeY = 128 - 1;
    Frames(1);
    EXPECT_COLOR(Pixel(badgeX + 4, badgeY + 10), C_VIOLET) << "no badge outside tab-edit";
    EXPECT_COLOR(Pixel(189, SidebarRowTop(0) + 19), C_VIOLET) << "no second bar outside the edit modes";

    Tap(KEY_P);
    Frames(1);
    EXPECT_COLOR(Pixel(189, SidebarRowTop(0) + 19), C_GOLD) << "second gold bar in tab-edit";
    EXPECT_REGION(badgeX, badgeY, MeasureText("EDIT", 12) + 16, 20, C_VIOLET,
                  [=] { Badge(badgeX, badgeY, "EDIT", C_GOLD_D, C_GOLD_L); });

    Tap(KEY_O);
    Frames(1);
    EXPECT_COLOR(Pixel(badgeX + 4, badgeY + 10), C_VIOLET) << "the badge belongs to tab-edit only";
    EXPECT_COLOR(Pixel(189, SidebarRowTop(0) + 19), C_GOLD) << "second gold bar in player-edit";
}

// Tab-edit survives a sidebar click to a tab without values; its marks stay and its arrows do nothing.
TEST_F(Chrome, TabEditKeepsItsMarksOnOtherTabs) {
    Start();
    Tap(KEY_P);
    Click(SidebarRow(9));
    Frames(1);
    EXPECT_EQ(activeTab, 9);
    EXPECT_TRUE(AppKeys()->tabEdit);
    int badgeX = 26 + MeasureText("Register", 18);
    EXPECT_COLOR(Pixel(badgeX + 4, SidebarRowTop(9) + 19), C_GOLD_D);
    Tap(KEY_DOWN);
    EXPECT_EQ(activeTab, 9) << "Down selects rows in tab-edit, not tabs";
    Tap(KEY_P);
    EXPECT_TRUE(AppKeys()->tabEdit) << "P does nothing on the Register tab";
}

// ---------------------------------------------------------------------------------------------
// Header
// ---------------------------------------------------------------------------------------------

TEST_F(Chrome, PlayerEditHighlightsTheSelectedField) {
    Start();
    Frames(1);
    EXPECT_COLOR(Pixel(204, 28), C_VIOLET) << "level badge";
    EXPECT_COLOR(Pixel(584, 28), C_VIOLET) << "CP badge";
    EXPECT_FALSE(AnyPixel(200, 46, 200, 14, C_GOLD_L)) << "XP line";

    Tap(KEY_O);
    Frames(1);
    EXPECT_COLOR(Pixel(204, 28), C_GOLD_D) << "level selected first";
    EXPECT_COLOR(Pixel(584, 28), C_VIOLET);

    Tap(KEY_DOWN);
    Frames(1);
    EXPECT_COLOR(Pixel(204, 28), C_VIOLET);
    EXPECT_TRUE(AnyPixel(200, 46, 200, 14, C_GOLD_L)) << "XP line in gold";
    EXPECT_FALSE(AnyPixel(200, 46, 200, 14, C_TEXT));

    Tap(KEY_DOWN);
    Frames(1);
    EXPECT_COLOR(Pixel(584, 28), C_GOLD_D) << "CP badge";
    EXPECT_REGION(580, 18, MeasureText("CP  1650", 12) + 16, 20, C_HEADER,
                  [] { Badge(580, 18, "CP  1650", C_GOLD_D, C_GOLD_L); });
}

TEST_F(Chrome, XpLineAndBarFollowTheLevelTable) {
    std::string table;
    for (int i = 0; i <= 100; i++) table += i == 4 ? "3346 " : "-5 ";
    WriteFile("levels/levels.txt", table);
    Start();
    Frames(1);
    EXPECT_COLOR(Pixel(300, 72), C_GOLD) << "half of the bar filled";
    EXPECT_COLOR(Pixel(400, 72), C_VIOLET);
    EXPECT_REGION(200, 46, 300, 16, C_HEADER, [] { DrawText("XP  1673 / 3346", 200, 46, 14, C_TEXT); });

    AppSheet()->level = 5; // a negative entry shows as 0 with an empty bar
    Frames(1);
    EXPECT_COLOR(Pixel(210, 72), C_VIOLET);
    EXPECT_REGION(200, 46, 300, 16, C_HEADER, [] { DrawText("XP  1673 / 0", 200, 46, 14, C_TEXT); });
}

TEST_F(Chrome, LevelBeyondTheTableShowsNoRequirement) {
    WriteFile("levels/levels.txt", "500 500 500");
    WriteFile("saves/player_stats.txt", "150 1673 1650");
    Start();
    Frames(1);
    EXPECT_COLOR(Pixel(210, 72), C_VIOLET) << "empty bar";
    EXPECT_REGION(200, 18, 120, 20, C_HEADER, [] { Badge(200, 18, "LEVEL  150", C_VIOLET, C_TEXT); });
    Frames(1);
    EXPECT_REGION(200, 46, 300, 16, C_HEADER, [] { DrawText("XP  1673 / 0", 200, 46, 14, C_TEXT); });

    Tap(KEY_O);
    Tap(KEY_LEFT);
    EXPECT_EQ(AppSheet()->level, 149);
    EXPECT_EQ(ReadFile("saves/player_stats.txt"), "149 1673 1650");
}

// ---------------------------------------------------------------------------------------------
// Keys through the real frame
// ---------------------------------------------------------------------------------------------

TEST_F(Chrome, PlayerEditSavesEveryChange) {
    Start();
    Tap(KEY_O);
    Tap(KEY_DOWN); // XP
    Tap(KEY_RIGHT);
    EXPECT_EQ(ReadFile("saves/player_stats.txt"), "4 1674 1650");

    KeyDown(KEY_LEFT_SHIFT);
    Tap(KEY_LEFT);
    KeyUp(KEY_LEFT_SHIFT);
    EXPECT_EQ(ReadFile("saves/player_stats.txt"), "4 1574 1650");

    KeyDown(KEY_LEFT_CONTROL);
    Tap(KEY_LEFT);
    KeyUp(KEY_LEFT_CONTROL);
    EXPECT_EQ(ReadFile("saves/player_stats.txt"), "4 0 1650") << "XP stops at 0";
}

// Right held on XP: one step on the press, nothing more until 0.6 s, then one per frame.
TEST_F(Chrome, HeldRightRepeatsAfterTheDelay) {
    Start();
    Tap(KEY_O);
    Tap(KEY_DOWN);
    Hold(KEY_RIGHT, 30);
    EXPECT_EQ(AppSheet()->xp, 1674);
    Frames(1); // released: the timer starts again
    Hold(KEY_RIGHT, 60);
    EXPECT_EQ(AppSheet()->xp, 1674 + 1 + 25);
    EXPECT_EQ(ReadFile("saves/player_stats.txt"), "4 1700 1650");
}

TEST_F(Chrome, TabEditOnAttributesStopsAt100) {
    WriteFile("saves/attributes.txt", "95 0 0 0 0 0");
    Start();
    Tap(KEY_DOWN);
    Tap(KEY_P);
    KeyDown(KEY_RIGHT_SHIFT);
    Tap(KEY_RIGHT);
    KeyUp(KEY_RIGHT_SHIFT);
    EXPECT_EQ(ReadFile("saves/attributes.txt"), "100 0 0 0 0 0 ");
    Tap(KEY_DOWN);
    Tap(KEY_LEFT);
    EXPECT_EQ(ReadFile("saves/attributes.txt"), "100 -1 0 0 0 0 ");
    EXPECT_TRUE(FileExists("saves/skills.txt")) << "every save writes all three files";
}

TEST_F(Chrome, ChangesReachTheGearColumnInTheNextFrame) {
    Start();
    Tap(KEY_P);
    KeyDown(KEY_RIGHT);
    Frames(1);
    KeyUp(KEY_RIGHT);
    EXPECT_EQ(AppSheet()->stats[0], 1);
    EXPECT_EQ(AppSheet()->gearStats[0], 0) << "derived at the start of a frame";
    Frames(1);
    EXPECT_EQ(AppSheet()->gearStats[0], 1);
    EXPECT_EQ(AppSheet()->totalStats[0], 2);
}

// ---------------------------------------------------------------------------------------------
// Sidebar
// ---------------------------------------------------------------------------------------------

// The sidebar lights up under the pointer exactly where a click on it would change the tab: in player
// edit, under a dialog or a page that holds the keyboard it does neither.
TEST_F(Chrome, TheSidebarLightsUpOnlyWhereItTakesAClick) {
    const struct {
        const char *what;
        int tab, key; // the tab shown, a key tapped on it (0 none)
        void (*open)(void);
        bool takes;
    } cases[] = {
        {"nothing open", TAB_STATS, 0, [] {}, true},
        {"tab edit", TAB_STATS, KEY_P, [] {}, true},
        {"player edit", TAB_STATS, KEY_O, [] {}, false},
        {"the class dialog", TAB_CLASSES, 0, [] { showModal = true; }, false},
        {"a Guild page", TAB_GUILD, 0, [] { guild_view = GUILD_JOIN; }, false},
        {"a guild's requirements over the menu, which leave the keys", TAB_GUILD, 0, [] { guild_req_modal = 0; }, true},
    };
    Start();
    for (const auto &c : cases) {
        AppResetScreens();
        ShowTab(c.tab);
        if (c.key) Tap(c.key);
        c.open();
        // Under a dialog's veil too: the row's look with the pointer away and over it.
        MoveMouse(5, 595);
        Frames(1);
        const Color away = Pixel(150, SidebarRowTop(2) + 30);
        MoveMouse(SidebarRow(2));
        Frames(1);
        EXPECT_EQ(!SameColor(Pixel(150, SidebarRowTop(2) + 30), away), c.takes) << c.what;
        Click(SidebarRow(2));
        Frames(1);
        EXPECT_EQ(activeTab, c.takes ? 2 : c.tab) << c.what;
    }
}

// The arrows move the tab round the sidebar; each move onto a tab other than Quests closes the quest
// modals, also when Up and Down in one frame end where they started.
TEST_F(Chrome, ArrowsWrapAndEveryMoveAwayFromQuestsClosesItsModals) {
    const struct {
        const char *name;
        int from;
        bool up, down;
        int want;
        bool closed;
    } cases[] = {
        {"down from Register wraps to Stats", 9, false, true, 0, true},
        {"up from Stats wraps to Register", 0, true, false, 9, true},
        {"down from Classes to Quests keeps them", 3, false, true, 4, false},
        {"up then down in one frame", 5, true, true, 5, true},
    };
    Start();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        activeTab = c.from;
        quest_create = true;
        quest_view = 1;
        if (c.up) KeyDown(KEY_UP);
        if (c.down) KeyDown(KEY_DOWN);
        Frames(1);
        KeyUp(KEY_UP);
        KeyUp(KEY_DOWN);
        Frames(1);
        EXPECT_EQ(activeTab, c.want);
        EXPECT_EQ(quest_create, !c.closed);
        EXPECT_EQ(quest_view, c.closed ? -1 : 1);
        CloseQuestModals();
        Frames(1);
    }
}

TEST_F(Chrome, LeavingForAnotherTabClosesQuestModals) {
    Start();
    quest_create = true;
    quest_view = 3;
    Tap(KEY_UP); // 0 -> 9
    EXPECT_EQ(activeTab, 9);
    EXPECT_FALSE(quest_create);
    EXPECT_EQ(quest_view, -1);

    quest_create = true;
    quest_view = 2;
    Click(SidebarRow(1));
    EXPECT_EQ(activeTab, 1);
    EXPECT_FALSE(quest_create);
    EXPECT_EQ(quest_view, -1);
}

// ---------------------------------------------------------------------------------------------
// Escape routing
// ---------------------------------------------------------------------------------------------

// While a tab holds the keyboard, O, P, the arrows and the sidebar do nothing, also in the frame in
// which Escape closes the last thing open.
TEST_F(Chrome, AnOpenClassModalHoldsTheKeyboard) {
    Start();
    Click(SidebarRow(3));
    showModal = true;
    Tap(KEY_O);
    Tap(KEY_DOWN);
    Click(SidebarRow(0));
    EXPECT_FALSE(AppKeys()->playerEdit);
    EXPECT_EQ(activeTab, 3);

    KeyDown(KEY_O);
    Tap(KEY_ESCAPE);
    KeyUp(KEY_O);
    Frames(1);
    EXPECT_FALSE(showModal) << "Escape closed the modal";
    EXPECT_FALSE(AppKeys()->playerEdit) << "the Escape frame still ignores O";

    Tap(KEY_O);
    EXPECT_TRUE(AppKeys()->playerEdit);
}

TEST_F(Chrome, EscapeClosesOneQuestThingPerPress) {
    Start();
    Tap(KEY_DOWN);
    Tap(KEY_DOWN);
    Tap(KEY_DOWN);
    Tap(KEY_DOWN);
    ASSERT_EQ(activeTab, 4);
    quest_create = true;
    quest_view = 0;
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(quest_create);
    EXPECT_EQ(quest_view, 0) << "one thing per press";
    Tap(KEY_ESCAPE);
    EXPECT_EQ(quest_view, -1);
    Tap(KEY_DOWN);
    EXPECT_EQ(activeTab, 5);
}

TEST_F(Chrome, GuildPagesHoldTheKeyboardButTheMenuDoesNot) {
    Start();
    Click(SidebarRow(5));
    guild_view = GUILD_JOIN;
    Tap(KEY_O);
    EXPECT_FALSE(AppKeys()->playerEdit) << "a guild page holds the keyboard";
    Tap(KEY_ESCAPE);
    EXPECT_EQ(guild_view, 0);

    // A requirements modal over the menu: Escape closes it and O still acts in the same frame.
    guild_req_modal = 0;
    KeyDown(KEY_O);
    Tap(KEY_ESCAPE);
    KeyUp(KEY_O);
    EXPECT_EQ(guild_req_modal, -1);
    EXPECT_TRUE(AppKeys()->playerEdit);
}

TEST_F(Chrome, EscapeWithNothingOpenDoesNothing) {
    Start();
    Tap(KEY_O);
    Tap(KEY_ESCAPE);
    EXPECT_TRUE(AppKeys()->playerEdit);
    EXPECT_EQ(activeTab, 0);
}

} // namespace
