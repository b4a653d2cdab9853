// The Classes tab and the add-class modal on screen: colours and badges at their canvas points, the
// list and detail scrolling limits, the slider, the buttons and what they write, and the mouse
// staying with the modal while it is open.
#include "harness.h"

#include "app.h"
#include "classes.h"
#include "common.h"
#include "tab_classes.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Drives the Classes tab and its add-class modal on drawn frames, then checks pixels, the shared
// state and the files written. Open writes the player save and starts the app on the tab, Add
// fills the global classes array, and Select and OpenModal set the wanted state without a click; a
// click, wheel turn or key then does the step under test. The classes, clsTab, clsModal and
// showModal are globals, so the loops over class counts and caps call ResetClasses before each
// round. State set by hand reaches the screen with the next frame, which is why a Frames(1) so
// often follows.
constexpr Color REACHED_FILL = {26, 48, 24, 255};

class ClassesTab : public ScreenTest {
  protected:
    // The Classes tab on a character at level 0 whose lifetime XP is `lifetime`.
    void Open(int lifetime = 120) {
        // Written before Start so that the app begins with it. The numbers are level, XP and CP,
        // and only the XP varies in these tests.
        WriteFile("saves/player_stats.txt", "0 " + std::to_string(lifetime) + " 0");
        Start();
        activeTab = 3;
        Frames(1);
    }
    // Appends a class and sets its XP directly, past the limits of the buttons, so it may hold
    // more than the lifetime XP. Nothing is saved. A test that needs the level table calls
    // ReloadClassLevels or fills levelXP afterwards. The pointer names a slot of the array, not a
    // class: after a deletion the slot may hold another one.
    ClassEntry *Add(const char *name, int cap, int xp = 0) {
        AppendClass(name, cap);
        classes[classCount - 1].xp = xp;
        return &classes[classCount - 1];
    }
    // Unlike a click on a row, this leaves the amount box and detailScroll as they are. The index
    // is not checked, which lets a test select past the end of the list.
    void Select(int i) {
        clsTab.selectedCls = i;
        Frames(1);
    }
    // Opens the modal as its button does and lets a frame pass with the mouse button up.
    void OpenModal() {
        showModal = true;
        Frames(1);
    }
    // Top of row i of the class list, and of the requirement cell of level j + 1 (detail unscrolled).
    static int RowTop(int i) { return 315 - (int)clsTab.sideScroll + 62 * i; }
    // Four cells stand side by side, 114 apart, and their rows are 64 apart. For j = 5 that is
    // column 1 of row 1, at 536, 450.
    static int CellX(int j) { return 422 + 114 * (j % 4); }
    static int CellY(int j) { return 386 + 64 * (j / 4); }
};

// ---------------------------------------------------------------------------------------------
// Summary and right area
// ---------------------------------------------------------------------------------------------

TEST_F(ClassesTab, AvailableXPIsRedAtZeroAndGreenAboveIt) {
    // Available XP is the lifetime XP less what the classes hold: 65 - 65 = 0 is still red, 65 -
    // 64 = 1 is green, and 65 - 100 = -35 is red again.
    Open(65);
    Add("Ranger", 5, 65);
    Frames(1);
    EXPECT_TRUE(AnyPixel(212, 148, 40, 26, C_GOLD_L)) << "lifetime XP";
    EXPECT_TRUE(AnyPixel(212, 208, 30, 22, C_RED)) << "0 available";
    EXPECT_FALSE(AnyPixel(212, 208, 30, 22, C_GREEN));
    classes[0].xp = 64;
    Frames(1);
    EXPECT_TRUE(AnyPixel(212, 208, 30, 22, C_GREEN)) << "1 available";
    EXPECT_FALSE(AnyPixel(212, 208, 30, 22, C_RED));
    classes[0].xp = 100;
    Frames(1);
    EXPECT_TRUE(AnyPixel(212, 208, 60, 22, C_RED)) << "-35 available";
}

TEST_F(ClassesTab, RightAreaShowsOnlyTheHintWithoutASelection) {
    Open();
    // The hint is centred between 400 and 900. The probes look at the first 40 units of its text,
    // so the text measured here must match the one drawn.
    int hintX = 400 + (500 - MeasureText("<-- Select a class or add a new one.", 14)) / 2;
    EXPECT_TRUE(AnyPixel(hintX, 339, 40, 14, C_MUTED)) << "no classes";
    Add("Ranger", 5);
    Frames(1);
    EXPECT_TRUE(AnyPixel(hintX, 339, 40, 14, C_MUTED)) << "classes, none selected";
    EXPECT_FALSE(AnyPixel(422, 140, 200, 28, C_GOLD_L)) << "no class name drawn";
    Select(3); // past the list: none
    EXPECT_TRUE(AnyPixel(hintX, 339, 40, 14, C_MUTED));
    Select(0);
    EXPECT_FALSE(AnyPixel(hintX, 339, 40, 14, C_MUTED));
    EXPECT_TRUE(AnyPixel(422, 140, 100, 28, C_GOLD_L));
}

TEST_F(ClassesTab, RowsShowSelectionHoverAndLevelBadges) {
    Open();
    WriteFile("levels/ranger_levels.txt", "Level 1: 0\nLevel 2: 50\nLevel 3: 100\nLevel 4: 120\n");
    Add("Ranger", 4, 120);
    Add("Mage", 5, 0);
    Add("Bard", 5, 0);
    // Reads the file written above. With the thresholds 0, 50, 100 and 120, an XP of 120 is
    // exactly level 4, the cap: a threshold that is just met counts as reached.
    ReloadClassLevels(&classes[0]);
    Select(0);
    MoveMouse(360, RowTop(1) + 45);
    Frames(1);
    // The pointer rests on row 1 while row 0 is selected, so one frame shows all three fills.
    EXPECT_COLOR(Pixel(360, RowTop(0) + 45), C_VIOLET) << "selected row";
    EXPECT_COLOR(Pixel(360, RowTop(1) + 45), C_LIFT) << "hovered row";
    EXPECT_COLOR(Pixel(360, RowTop(2) + 45), C_PANEL) << "other row";
    EXPECT_TRUE(AnyPixel(212, RowTop(0) + 7, 60, 16, C_GOLD_L)) << "selected name";
    EXPECT_TRUE(AnyPixel(212, RowTop(1) + 7, 60, 16, C_TEXT));
    EXPECT_TRUE(AnyPixel(212, RowTop(0) + 30, 60, 22, C_GREEN)) << "max level badge";
    EXPECT_TRUE(AnyPixel(212, RowTop(1) + 30, 60, 22, C_VIOLET)) << "badge below max";
    EXPECT_FALSE(AnyPixel(212, RowTop(1) + 30, 60, 22, C_GREEN));
}

TEST_F(ClassesTab, MaxLevelShowsTheBadgeAndAFullBar) {
    Open();
    WriteFile("levels/ranger_levels.txt", "Level 1: 0\nLevel 2: 50\nLevel 3: 100\nLevel 4: 120\n");
    Add("Ranger", 4, 120);
    ReloadClassLevels(&classes[0]);
    Select(0);
    // Each badge is placed by the measured width of the text before it, so the sizes here, 28 for
    // the name and 13 for the badge, must be those that are drawn.
    int badgeX = 422 + MeasureText("Ranger", 28) + 14;
    int maxX = badgeX + MeasureText("Lv 4 / 4", 13) + 36;
    EXPECT_TRUE(AnyPixel(badgeX, 146, 30, 22, C_GREEN)) << "level badge";
    EXPECT_TRUE(AnyPixel(maxX, 146, 30, 22, C_GREEN)) << "MAX LEVEL badge";
    EXPECT_TRUE(AnyPixel(maxX + 8, 150, 60, 13, C_GREEN_L)) << "MAX LEVEL text";
    EXPECT_COLOR(Pixel(870, 218), C_GOLD) << "bar full";

    // Changing the XP is enough, as the level is worked out from the table again: 100 meets the
    // third threshold but not the fourth.
    classes[0].xp = 100; // level 3 of 4
    Frames(1);
    EXPECT_TRUE(AnyPixel(badgeX, 146, 30, 22, C_VIOLET));
    EXPECT_FALSE(AnyPixel(maxX, 146, 120, 22, C_GREEN)) << "no MAX LEVEL badge";
    EXPECT_COLOR(Pixel(870, 218), C_VIOLET) << "bar track at the right end";
    // The bar is 456 wide from 422. Level 3 of 4 fills 342 and ends at 764, so 756 is just inside
    // the fill, while 870 above is on the bare track.
    EXPECT_COLOR(Pixel(422 + 456 * 3 / 4 - 8, 218), C_GOLD) << "bar three quarters full";
}

TEST_F(ClassesTab, RequirementCellsShowWhetherTheyAreReached) {
    Open();
    ClassEntry *c = Add("Knight", 6, 100);
    // With 100 XP, the requirements 0 and 100 are reached and 150 is not; a negative number, be it
    // -1 or -9, counts as unset. The last 0 is reached even though the two levels before it are
    // unset, so each cell is judged by its own number alone.
    int reqs[6] = {0, 100, 150, -1, -9, 0};
    for (int j = 0; j < 6; j++) c->levelXP[j] = reqs[j];
    Select(0);
    for (int j = 0; j < 6; j++) {
        bool reached = reqs[j] >= 0 && 100 >= reqs[j];
        EXPECT_COLOR(Pixel(CellX(j) + 100, CellY(j) + 50), reached ? REACHED_FILL : C_LIFT) << "cell " << j;
        EXPECT_TRUE(AnyPixel(CellX(j) + 40, CellY(j) - 1, 20, 3, reached ? C_GREEN : C_BORDER, 8)) << "border " << j;
        bool set = reqs[j] >= 0;
        EXPECT_TRUE(AnyPixel(CellX(j) + 8, CellY(j) + 24, 60, 14, set ? C_TEXT : C_MUTED)) << "value " << j;
        EXPECT_FALSE(AnyPixel(CellX(j) + 8, CellY(j) + 24, 60, 14, set ? C_MUTED : C_TEXT)) << "value " << j;
    }
    EXPECT_COLOR(Pixel(CellX(6) + 100, CellY(6) + 50), C_PANEL) << "no seventh cell";
}

// ---------------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------------

TEST_F(ClassesTab, ListScrollStopsAtItsEnds) {
    Open();
    struct {
        int count;
        // The limit is 62 for each row less the 247 of the viewport, or 0 if the list fits: 3 rows
        // take 186, 4 give 248 - 247 = 1, and 10 give 620 - 247 = 373.
        float max;
    } cases[] = {{3, 0}, {4, 1}, {10, 373}};
    for (auto &c : cases) {
        ResetClasses();
        for (int i = 0; i < c.count; i++) Add("C", 5);
        MoveMouse(300, 400);
        // Far more notches than the longest list here needs, so the scroll is stopped by its
        // limit.
        Wheel(-20);
        EXPECT_EQ(clsTab.sideScroll, c.max) << c.count << " classes";
        Wheel(20);
        EXPECT_EQ(clsTab.sideScroll, 0.0f) << c.count << " classes";
    }
    // Outside the list viewport the wheel does nothing.
    MoveMouse(300, 200);
    Wheel(-3);
    EXPECT_EQ(clsTab.sideScroll, 0.0f);
    // Scrolled to the end, the last row sits at the bottom of the viewport.
    MoveMouse(300, 400);
    Wheel(-20);
    // 315 - 373 + 9 * 62 = 500. The row is 56 high and ends at 556, the viewport at 562, which
    // leaves 6 units of plain panel below it.
    ASSERT_EQ(RowTop(9), 500);
    MoveMouse(360, 545);
    Frames(1);
    EXPECT_COLOR(Pixel(360, 545), C_LIFT) << "last row, hovered";
    EXPECT_COLOR(Pixel(360, 560), C_PANEL) << "below it, inside the viewport";
    // A class removed at the end does not leave the list scrolled past it.
    DeleteClassAt(9);
    Frames(1);
    // 9 * 62 - 247 = 311. The next frame alone pulls the old 373 back, with no turn of the wheel.
    EXPECT_EQ(clsTab.sideScroll, 311.0f) << "nine classes";
}

TEST_F(ClassesTab, DetailScrollStopsWhenDeleteClassIsInView) {
    Open();
    struct {
        int cap;
        // The limit is 64 for each row of cells less 102, or 0 if that is negative: cap 20 has 5
        // rows, 320 - 102 = 218; cap 8 has 2, 128 - 102 = 26; cap 4 has one and cap 0 none, so
        // neither scrolls.
        float max;
    } cases[] = {{20, 218}, {8, 26}, {4, 0}, {0, 0}};
    for (auto &c : cases) {
        ResetClasses();
        Add("C", c.cap);
        Select(0);
        MoveMouse(650, 400);
        Wheel(-20);
        EXPECT_EQ(clsTab.detailScroll, c.max) << "cap " << c.cap;
        Wheel(20);
        EXPECT_EQ(clsTab.detailScroll, 0.0f) << "cap " << c.cap;
    }
}

TEST_F(ClassesTab, ClickingARowSelectsItAndResetsTheDetail) {
    Open();
    Add("A", 20);
    Add("B", 20);
    Select(1);
    TBoxTypeChar(&clsTab.tbDistXP, '9');
    // 50 is within the limit of 218 for cap 20. Past the limit, the clamping could lower the value
    // without any help from the click.
    clsTab.detailScroll = 50;
    Click(300, RowTop(0) + 20);
    EXPECT_EQ(clsTab.selectedCls, 0);
    EXPECT_STREQ(clsTab.tbDistXP.text, "");
    EXPECT_EQ(clsTab.detailScroll, 0.0f);
}

// A row scrolled partly out of the list lies under "+ Add New Class"; a click there opens the modal only.
TEST_F(ClassesTab, RowsScrolledOutOfTheListTakeNoClicks) {
    Open();
    for (int i = 0; i < 6; i++) Add("C", 5);
    clsTab.sideScroll = 40;
    Frames(1);
    ASSERT_EQ(RowTop(0), 275); // visible from 315 to 331
    // At y 285 the button overlaps the hidden part of row 0, which reaches from 275 to 331. The
    // list takes clicks only from 315 down, so the row must stay unselected.
    Click(286, 285);
    EXPECT_TRUE(showModal);
    EXPECT_EQ(clsTab.selectedCls, -1);
}

// A row clicked where the list cuts it scrolls into full view, at either end.
TEST_F(ClassesTab, ARowClickedAtTheListsEdgeScrollsIntoView) {
    Open();
    for (int i = 0; i < 6; i++) Add("C", 5);
    clsTab.sideScroll = 40;
    Frames(1);
    Click(286, 320); // row 0, of which 16 units show
    EXPECT_EQ(clsTab.selectedCls, 0);
    EXPECT_EQ(clsTab.sideScroll, 0.0f);
    clsTab.sideScroll = 20;
    Frames(1);
    ASSERT_EQ(RowTop(4), 543); // its top 19 units show
    Click(286, 550);
    EXPECT_EQ(clsTab.selectedCls, 4);
    // This is 57, and 315 - 57 + 248 + 56 = 562 is the lower end of the viewport. The list moves
    // just as far as the row needs.
    EXPECT_EQ(clsTab.sideScroll, 62.0f * 4 + 56 - 247) << "its bottom at the list's";
}

// O and P typed into the amount box are letters, not the edit modes' keys.
TEST_F(ClassesTab, LettersTypedIntoTheAmountAreNoCommands) {
    Open();
    Add("A", 20);
    Select(0);
    // The flag is set directly in place of a click on the box. While it is on, the box holds the
    // keyboard and the letters stop there.
    clsTab.tbDistXP.active = true;
    Frames(1);
    Tap(KEY_O);
    Tap(KEY_P);
    EXPECT_FALSE(AppKeys()->playerEdit);
    EXPECT_FALSE(AppKeys()->tabEdit);
    clsTab.tbDistXP.active = false;
    Frames(1);
    Tap(KEY_O);
    EXPECT_TRUE(AppKeys()->playerEdit) << "with the box left, O is the key again";
}

// Buttons scrolled above or below the detail area lie under the header or the footer.
TEST_F(ClassesTab, DetailControlsOutsideTheAreaTakeNoClicks) {
    Open();
    Add("Tall", 20);
    Select(0);
    TBoxTypeChar(&clsTab.tbDistXP, '5');
    clsTab.detailScroll = 218; // "+ Add" now at y 52..90, in the header
    Frames(1);
    // Unscrolled, the button spans 270 to 308. With 5 in the box and 120 XP free, a click that
    // reached it would give the class 5 XP.
    Click(740, 70);
    EXPECT_EQ(classes[0].xp, 0);
    Click(500, 70); // the amount box's part under the header
    EXPECT_FALSE(clsTab.tbDistXP.active);

    ResetClasses();
    Add("Short", 8); // "Delete Class" at y 538..576, its foot under the footer
    Select(0);
    clsTab.detailScroll = 0;
    Frames(1);
    // 574 is still within the button, which ends at 576, but it is also where the footer begins.
    // The click at 560 then shows that the same button works on its visible part.
    Click(790, 574);
    EXPECT_EQ(classCount, 1);
    Click(790, 560);
    EXPECT_EQ(classCount, 0);
}

// ---------------------------------------------------------------------------------------------
// Distribute XP, Reload, Delete
// ---------------------------------------------------------------------------------------------

struct DistributeCase {
    const char *name;
    // Typed into the box as it stands. The leading number counts and the rest is ignored, so 30xp
    // means 30, while abc gives no amount.
    const char *amount;
    // XP the class holds before the click. It counts as spent, so 120 less this is what can still
    // be added.
    int startXp;
    bool add; // "+ Add" or "- Sub"
    int wantXp;
    const char *wantToast; // nullptr: nothing happens, nothing is saved
};

class Distribute : public ClassesTab, public ::testing::WithParamInterface<DistributeCase> {};

// An addition is cut to the free XP: with 120 free, 500 becomes 120, and with 70 free, 30 goes in
// whole. A removal stops at 0. The toast names the XP really added, but for a removal the amount
// typed, so taking 500 from a class with 120 still says 500.
TEST_P(Distribute, ChangesTheClassXPAndSaves) {
    const DistributeCase &c = GetParam();
    Open(120); // lifetime 120
    Add("Ranger", 5, c.startXp);
    Select(0);
    for (const char *p = c.amount; *p; p++) TBoxTypeChar(&clsTab.tbDistXP, *p);
    // A known toast goes up first, so an unchanged text afterwards shows that the click raised
    // none.
    ShowNotif("marker");
    Click(c.add ? 738 : 828, 289);
    EXPECT_EQ(classes[0].xp, c.wantXp);
    EXPECT_STREQ(clsTab.tbDistXP.text, c.amount) << "the box keeps its text";
    if (c.wantToast) {
        EXPECT_STREQ(NotifText(), c.wantToast);
        // A class is saved as name, cap and XP with bars between them. The whole file is compared,
        // so a stray line would fail as well.
        EXPECT_EQ(ReadFile(PATH_CLASS_SAVE), "CLASS_COUNT 1\nCLASS Ranger|5|" + std::to_string(c.wantXp) + "\n");
    } else {
        EXPECT_STREQ(NotifText(), "marker");
        // Add does not save, so a file found here would have come from the click.
        EXPECT_FALSE(FileExists(PATH_CLASS_SAVE));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Distribute,
    ::testing::Values(
        DistributeCase{"add_capped_by_available", "500", 0, true, 120, "Added 120 XP to Ranger."},
        DistributeCase{"add_part", "30xp", 50, true, 80, "Added 30 XP to Ranger."},
        DistributeCase{"add_with_nothing_free_still_saves", "500", 120, true, 120, "Added 0 XP to Ranger."},
        DistributeCase{"sub_stops_at_zero_and_names_the_amount", "500", 120, false, 0, "Removed 500 XP from Ranger."},
        DistributeCase{"sub_part", "20", 120, false, 100, "Removed 20 XP from Ranger."},
        DistributeCase{"letters_do_nothing", "abc", 10, true, 10, nullptr},
        DistributeCase{"zero_does_nothing", "0", 10, false, 10, nullptr},
        DistributeCase{"negative_does_nothing", "-5", 10, true, 10, nullptr},
        DistributeCase{"empty_does_nothing", "", 10, false, 10, nullptr}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(ClassesTab, ReloadReadsTheLevelFileAgainWithoutSaving) {
    Open();
    Add("Ranger", 5, 60);
    Select(0);
    EXPECT_TRUE(AnyPixel(CellX(1) + 8, CellY(1) + 24, 60, 14, C_MUTED)) << "unset before";
    // Writing the file changes nothing in the running app until the button is clicked. The 60 XP
    // of the class then meets the 50 of level 2, and that cell takes the reached fill.
    WriteFile("levels/ranger_levels.txt", "Level 1: 0\nLevel 2: 50\n");
    Click(800, 363);
    Frames(1);
    EXPECT_EQ(classes[0].levelXP[1], 50);
    EXPECT_STREQ(NotifText(), "Reloaded requirements for Ranger.");
    EXPECT_FALSE(FileExists(PATH_CLASS_SAVE));
    EXPECT_COLOR(Pixel(CellX(1) + 100, CellY(1) + 50), REACHED_FILL);
}

TEST_F(ClassesTab, DeletingTheOnlyClassShowsTheHintAndSaves) {
    Open();
    WriteFile("levels/ranger_levels.txt", "Level 1: 0\n");
    Add("Ranger", 5);
    Select(0);
    Click(790, 550); // cap 5: two rows of cells, "Delete Class" at y 538
    Frames(1);
    EXPECT_EQ(classCount, 0);
    EXPECT_EQ(clsTab.selectedCls, -1);
    EXPECT_EQ(ReadFile(PATH_CLASS_SAVE), "CLASS_COUNT 0\n");
    EXPECT_STREQ(NotifText(), "Class deleted.");
    EXPECT_TRUE(FileExists("levels/ranger_levels.txt")) << "the level file stays";
    int hintX = 400 + (500 - MeasureText("<-- Select a class or add a new one.", 14)) / 2;
    EXPECT_TRUE(AnyPixel(hintX, 339, 40, 14, C_MUTED));
}

// With the folder gone, the click still changes the XP in memory, but its save fails and the error
// takes the place of the usual toast.
TEST_F(ClassesTab, FailedSaveIsReportedInsteadOfSuccess) {
    ASSERT_EQ(system("rm -rf saves"), 0);
    Open();
    Add("Ranger", 5);
    Select(0);
    TBoxTypeChar(&clsTab.tbDistXP, '7');
    Click(738, 289);
    EXPECT_EQ(classes[0].xp, 7) << "kept for the exit save";
    EXPECT_STREQ(NotifText(), "ERROR: Could not save classes!");
}

// ---------------------------------------------------------------------------------------------
// The add-class modal
// ---------------------------------------------------------------------------------------------

TEST_F(ClassesTab, SliderFollowsThePointerAndClampsAtBothEnds) {
    Open();
    OpenModal();
    // The track runs from 232 to 668 for caps 5 to 20, about 29 units for each step, and the
    // nearest step wins: 377 gives 145 / 436 * 15 = 4.99, so 5 steps and cap 10, where cutting off
    // would give 9. The order of the rows matters, because a point outside the zone must keep the
    // cap of the row before it.
    struct {
        int x, y, cap;
    } steps[] = {
        {221, 250, 5},  // left of the track
        {680, 250, 20}, // right of the track
        {377, 250, 10}, // a third of the way
        {700, 250, 10}, // outside the slider zone: unchanged
        {220, 234, 5},  // the zone's corner counts
        {668, 233, 5},  // just above the zone
        {668, 274, 20}, // its bottom edge counts
    };
    // One press is held through all the steps, so they form a single drag that leaves the zone and
    // comes back into it.
    MouseDown();
    for (auto &s : steps) {
        MoveMouse(s.x, s.y);
        Frames(1);
        EXPECT_EQ(clsModal.newCap, s.cap) << s.x << "," << s.y;
    }
    MouseUp();
    Frames(1);
    EXPECT_COLOR(Pixel(668, 251), C_GOLD_L) << "knob at the right end";
    EXPECT_COLOR(Pixel(600, 250), C_GOLD) << "fill";
    // Set by hand while the pointer still rests at the right end: the knob and the fill are drawn
    // from newCap, not from the pointer.
    clsModal.newCap = 5;
    Frames(1);
    EXPECT_COLOR(Pixel(232, 251), C_GOLD_L) << "knob at the left end";
    EXPECT_COLOR(Pixel(600, 250), C_BORDER) << "track without fill";
}

// The centre of "+ Add New Class" lies in the slider's zone: the press that opens the modal must
// not move the slider.
TEST_F(ClassesTab, OpeningClickDoesNotMoveTheSlider) {
    Open();
    // If the press reached the slider, this point would give (286 - 232) / 436 * 15 = 1.86, so 2
    // steps and a cap of 7. The 10 expected below is the untouched default.
    MoveMouse(286, 274);
    MouseDown();
    // The button stays down for several frames, as the modal is already open while the press that
    // opened it still lasts.
    Frames(3);
    MouseUp();
    Frames(1);
    EXPECT_TRUE(showModal);
    EXPECT_EQ(clsModal.newCap, 10);
}

TEST_F(ClassesTab, AddingAClassWritesItsFilesAndClosesTheModal) {
    Open();
    OpenModal();
    for (char ch : std::string("Dark Knight")) TBoxTypeChar(&clsModal.tbNewName, ch);
    clsModal.newCap = 7;
    Click(568, 381);
    Frames(1);
    ASSERT_EQ(classCount, 1);
    EXPECT_STREQ(classes[0].name, "Dark Knight");
    EXPECT_EQ(classes[0].cap, 7);
    EXPECT_EQ(classes[0].xp, 0);
    EXPECT_EQ(classes[0].levelXP[6], 2100) << "the starter table, read at once";
    EXPECT_EQ(ReadFile(PATH_CLASS_SAVE), "CLASS_COUNT 1\nCLASS Dark Knight|7|0\n");
    // The file name is the class name in lower case with an underscore for the space; the heading
    // inside keeps the spelling. The table ends at the cap, so with cap 7 there is no line for
    // level 8.
    std::string levels = ReadFile("levels/dark_knight_levels.txt");
    EXPECT_NE(levels.find("# Dark Knight  -  Level XP Requirements\n"), std::string::npos);
    EXPECT_NE(levels.find("Level 7: 2100\n"), std::string::npos);
    EXPECT_EQ(levels.find("Level 8"), std::string::npos);
    EXPECT_STREQ(NotifText(), "'Dark Knight' added! Edit levels/dark_knight_levels.txt and click Reload.");
    EXPECT_FALSE(showModal);
    EXPECT_STREQ(clsModal.tbNewName.text, "");
    // A successful add puts the cap back to 10, whereas Cancel and Escape keep it.
    EXPECT_EQ(clsModal.newCap, 10);
    EXPECT_EQ(clsTab.selectedCls, -1) << "the new class is not selected";
}

// Only the levels folder is missing, so the class is added and saved as usual with the default cap
// of 10. The toast names the file that could not be made, and the folder is not created anew.
TEST_F(ClassesTab, ClassIsStillAddedWhenItsLevelFileCannotBeCreated) {
    ASSERT_EQ(system("rm -rf levels"), 0);
    Open();
    OpenModal();
    TBoxTypeChar(&clsModal.tbNewName, 'M');
    Click(568, 381);
    EXPECT_EQ(classCount, 1);
    EXPECT_EQ(ReadFile(PATH_CLASS_SAVE), "CLASS_COUNT 1\nCLASS M|10|0\n");
    EXPECT_STREQ(NotifText(), "'M' added, but levels/m_levels.txt could not be created.");
    EXPECT_FALSE(FileExists("levels"));
}

struct RefusalCase {
    const char *name;
    const char *typed;
    // Classes in the list beforehand. They are added without a save, so the check that no save
    // file exists still holds.
    int existing;
    const char *toast;
};

class ModalRefusal : public ClassesTab, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ModalRefusal, AddsNothingAndSaysWhy) {
    const RefusalCase &c = GetParam();
    Open();
    for (int i = 0; i < c.existing; i++) Add("C", 5);
    OpenModal();
    for (const char *p = c.typed; *p; p++) TBoxTypeChar(&clsModal.tbNewName, *p);
    Click(568, 381);
    EXPECT_EQ(classCount, c.existing);
    EXPECT_STREQ(NotifText(), c.toast);
    EXPECT_TRUE(showModal) << "the modal stays open";
    EXPECT_STREQ(clsModal.tbNewName.text, c.typed);
    EXPECT_FALSE(FileExists(PATH_CLASS_SAVE));
    // A file that does not exist reads as an empty string, so this shows that a refused name
    // leaves no level file behind.
    EXPECT_EQ(ReadFile("levels/" + std::string(c.typed) + "_levels.txt"), "");
}

// The bar is refused because it separates the fields of a saved class: a|b with cap 5 would give
// the line a|b|5|0, with one field too many. The full list is tried with a valid name, so that its
// size is the only reason left to refuse.
INSTANTIATE_TEST_SUITE_P(Cases, ModalRefusal,
                         ::testing::Values(RefusalCase{"empty_name", "", 0, "Please enter a class name first."},
                                           RefusalCase{"full_list", "x", MAX_CLASSES, "Class list is full."},
                                           RefusalCase{"bar_in_the_name", "a|b", 0,
                                                       "A class name cannot contain '|'."}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(ClassesTab, CancelAndEscapeCloseTheModalAndKeepTheCap) {
    Open();
    OpenModal();
    TBoxTypeChar(&clsModal.tbNewName, 'x');
    // Differs from the default of 10, so a cap that is kept can be told from one that is reset.
    clsModal.newCap = 15;
    Click(332, 381);
    EXPECT_FALSE(showModal);
    EXPECT_STREQ(clsModal.tbNewName.text, "");
    EXPECT_EQ(clsModal.newCap, 15);

    OpenModal();
    TBoxTypeChar(&clsModal.tbNewName, 'y');
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(showModal);
    EXPECT_STREQ(clsModal.tbNewName.text, "");
    EXPECT_EQ(activeTab, 3);
    EXPECT_EQ(classCount, 0);
}

TEST_F(ClassesTab, TabBeneathTheModalIgnoresTheMouse) {
    Open();
    for (int i = 0; i < 6; i++) Add("C", 5);
    Select(0);
    // The 5 in the box and the six classes give the steps below something to change: without the
    // modal, the button would add 5 XP, the click at y 540 would select row 3, which spans 501 to
    // 557, and the list could scroll by up to 6 * 62 - 247 = 125.
    TBoxTypeChar(&clsTab.tbDistXP, '5');
    OpenModal();
    Click(740, 289); // "+ Add", right of the modal panel
    EXPECT_EQ(classes[0].xp, 0);
    Click(300, 540); // a row below the panel
    EXPECT_EQ(clsTab.selectedCls, 0);
    MoveMouse(300, 540);
    Wheel(-3);
    EXPECT_EQ(clsTab.sideScroll, 0.0f);
    Click(436 + 20, 270 + 19); // the amount box: the name box's keys must not go there
    EXPECT_FALSE(clsTab.tbDistXP.active);
}

} // namespace
