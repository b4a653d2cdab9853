// The quest builder on screen: opening from the Quests tab, difficulty buttons, the type arrows and
// the target row of each form, the staged objectives above the bottom buttons, the target picker's
// grid, filter, scrolling and deaf builder underneath, every refusal toast, and "Generate Quest".
#include "harness.h"

#include "app.h"
#include "common.h"
#include "quest_builder.h"
#include "quest_journal.h"
#include "quest_widgets.h"
#include "tab_quests.h"
#include "tab_quests_builder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Opaque fills, so a pixel clear of text and borders can be compared exactly.
constexpr Color BOX_FILL = {15, 11, 32, 255};
constexpr Color HEADER_FILL = {25, 18, 50, 255};
constexpr Color FIELD_FILL = {7, 5, 14, 255};
constexpr Color PICKER_FILL = {14, 11, 30, 255};
constexpr Color CELL_SELECTED = {60, 45, 10, 255};
constexpr Color GREEN_FILL = {20, 45, 20, 255};

// Canvas points the layout fixes.
constexpr int NEW_QUEST_X = 360, NEW_QUEST_Y = 560; // over the builder's "Create Quest"
constexpr int GENERATE_X = 697, GENERATE_Y = 547;
constexpr int PREV_TYPE_X = 182, NEXT_TYPE_X = 718, TYPE_Y = 327;
constexpr int ADD_OBJECTIVE_X = 450, ADD_OBJECTIVE_Y = 431;
// "Create Quest" and "Cancel" share one height, close under the last row of staged objectives.
constexpr int CREATE_X = 306, CANCEL_X = 594, BOTTOM_Y = 575;
constexpr int PICKER_ADD_X = 736, PICKER_ADD_Y = 181;

// Left edge of difficulty button i. The buttons are 106 wide and 114 apart, which leaves gaps of
// 8: "Hard", index 2, starts at 396.
int DiffX(int i) { return 168 + 114 * i; }
// A point of a grid cell's fill, clear of its text.
int CellX(int k) { return 126 + 216 * (k % 3) + 200; }
// Rows are 28 apart with three cells each, and the scroll moves them up. Cell 39 is in row 13;
// scrolled by 100 its point is 226 + 364 - 100 + 18 = 508.
int CellY(int k, int scroll = 0) { return 226 + 28 * (k / 3) - scroll + 18; }

class Builder : public ScreenTest {
  protected:
    // Starts on the "Quests" sub-tab and opens the builder with its button, as a user does.
    void OpenBuilder(int level = 4) {
        Start();
        activeTab = TAB_QUESTS;
        // Set before the click, because the builder takes the character's level when it opens.
        AppSheet()->level = level;
        Frames(1);
        Click(NEW_QUEST_X, NEW_QUEST_Y);
        // Moves off the button, so no hover colour from the opening click disturbs the pixel
        // checks.
        MoveMouse(880, 590);
        Frames(1);
    }
    QuestBuilder *qb() { return QuestBuilderState(); }
    // Opens the target picker through the "Choose" button at x 354. Only types that have the
    // button there can use it, such as Kill, with which the builder opens.
    void ClickChoose() {
        Click(399, 378);
        Frames(1);
    }
};

// "+ New Quest" lies where the open builder has "Create Quest". If one click reached both, the
// empty build would be refused with a toast, so an empty toast proves that the click was used
// once.
TEST_F(Builder, OpensForTheCharactersLevelWithoutPressingWhatLiesUnderThePointer) {
    OpenBuilder(7);
    EXPECT_TRUE(quest_create);
    EXPECT_STREQ(NotifText(), "") << "the opening click did not reach \"Create Quest\"";
    EXPECT_COLOR(Pixel(400, 30), HEADER_FILL);
    EXPECT_TRUE(AnyPixel(248, 146, 60, 16, C_GOLD_L)) << "Lv 7";
    EXPECT_EQ(qb()->level, 7);
    EXPECT_TRUE(AnyPixel(DiffX(1), 196, 106, 28, C_BLUE_L)) << "Normal selected";
    EXPECT_TRUE(AnyPixel(410, 319, 80, 16, C_GOLD_L)) << "the type name";
    EXPECT_STREQ(qb()->target, "Zombie");
    // The rewards are drawn at random within a range for the level and difficulty, so the test
    // checks bounds, not one value.
    int xp = atoi(qb()->xp), cp = atoi(qb()->cp);
    EXPECT_TRUE(xp >= 105 && xp <= 121 && cp >= 60 && cp <= 72) << xp << " " << cp;
}

TEST_F(Builder, DifficultyButtons) {
    OpenBuilder();
    // y 220 is near the bottom of the buttons, which span 196 to 224, so the probe hits fill and
    // not the label.
    MoveMouse(DiffX(3) + 10, 220);
    Frames(1);
    EXPECT_COLOR(Pixel(DiffX(0) + 10, 220), C_LIFT);
    EXPECT_COLOR(Pixel(DiffX(3) + 10, 220), C_VIOLET) << "hovered";
    // The label is muted until the button is selected. Checking this before the click makes the
    // colour check after it meaningful.
    EXPECT_FALSE(AnyPixel(DiffX(2), 196, 106, 28, Q_CP));
    EXPECT_TRUE(AnyPixel(DiffX(2), 196, 106, 28, C_MUTED));

    Click(DiffX(2) + 50, 210);
    Frames(1);
    EXPECT_EQ(qb()->diff, 2);
    EXPECT_TRUE(AnyPixel(DiffX(2), 196, 106, 28, Q_CP)) << "Hard selected: its colour";
    EXPECT_FALSE(AnyPixel(DiffX(1), 196, 106, 28, C_BLUE_L));
    // Choosing a difficulty draws a new amount, so only the range can be checked: 6 to 22 for
    // Hard.
    int amount = atoi(qb()->amount);
    EXPECT_TRUE(amount >= 6 && amount <= 22) << "a fresh amount for Hard: " << amount;
}

// Goes 95, 96, then with Shift to 100, where a full step would give 106, and with Shift down to
// 90. Both Shift keys are used, one for each direction.
TEST_F(Builder, LevelButtonsStepByOneOrTenWithShift) {
    OpenBuilder(95);
    Click(222, 154);
    EXPECT_EQ(qb()->level, 96);
    KeyDown(KEY_LEFT_SHIFT);
    Click(222, 154);
    KeyUp(KEY_LEFT_SHIFT);
    EXPECT_EQ(qb()->level, 100);
    KeyDown(KEY_RIGHT_SHIFT);
    Click(184, 154);
    KeyUp(KEY_RIGHT_SHIFT);
    EXPECT_EQ(qb()->level, 90);
}

// The cases run in order on one builder, and each starts from the type the last one left. The
// arrow goes from Kill back to Custom, forward to Kill, then two steps at a time to Visit, Defend
// and Boss.
TEST_F(Builder, TypeArrowsAndTheTargetRowOfEachForm) {
    OpenBuilder();
    // Just past the end of the word "Hours". "Amount" is longer and reaches into this strip, so
    // dim pixels there tell the two labels apart.
    const int hoursEnd = 456 + MeasureText("Hours", 12) + 2;
    struct {
        const char *type;
        int arrowX, clicks;
        bool amountBox, chooseAt354, chooseAt642, customBox, amountLabel;
    } cases[] = {
        {"Kill", NEXT_TYPE_X, 0, true, true, false, false, true},
        {"Custom", PREV_TYPE_X, 1, false, false, false, true, false}, // wraps backwards
        {"Kill", NEXT_TYPE_X, 1, true, true, false, false, true},     // and forwards
        {"Visit", NEXT_TYPE_X, 2, true, true, false, false, true},
        {"Defend", NEXT_TYPE_X, 2, true, true, false, false, false}, // "Hours", shorter than "Amount"
        {"Boss", NEXT_TYPE_X, 2, false, false, true, false, false},
    };
    for (auto &c : cases) {
        for (int i = 0; i < c.clicks; i++) Click(c.arrowX, TYPE_Y);
        MoveMouse(880, 590);
        Frames(1);
        // The pixel checks below depend on the type, so a wrong one ends the test.
        ASSERT_STREQ(genQuestTypeDefs[qb()->typeIdx].name, c.type);
        // The point (600, 400) lies in the amount field and also in the wider custom text field;
        // (300, 400) lies in the custom one only. Together they tell the two forms apart.
        EXPECT_EQ(SameColor(Pixel(600, 400), FIELD_FILL), c.amountBox || c.customBox) << c.type;
        EXPECT_EQ(SameColor(Pixel(380, 378), C_VIOLET), c.chooseAt354) << c.type;
        EXPECT_EQ(SameColor(Pixel(668, 378), C_VIOLET), c.chooseAt642) << c.type;
        EXPECT_EQ(SameColor(Pixel(300, 400), FIELD_FILL), c.customBox) << c.type;
        EXPECT_EQ(AnyPixel(hoursEnd, 358, 20, 12, Q_TDIM), c.amountLabel) << c.type;
    }
    EXPECT_COLOR(Pixel(600, 400), BOX_FILL) << "a boss has no amount field";
}

// Fills the list to its four objectives, removes the last and then the first, and creates the
// quest from the two that remain. That covers the layout at its fullest, the closing of the gap
// and what is saved.
TEST_F(Builder, FourObjectivesStayAboveTheButtonsAndTheDescriptionStaysPut) {
    OpenBuilder();
    EXPECT_COLOR(Pixel(600, 160), FIELD_FILL) << "the description, with no objective";
    for (int i = 0; i < 4; i++) Click(ADD_OBJECTIVE_X, ADD_OBJECTIVE_Y);
    MoveMouse(880, 590);
    Frames(1);
    ASSERT_EQ(qb()->stagedCount, 4);
    EXPECT_COLOR(Pixel(600, 160), FIELD_FILL) << "the description, with four";
    // Rows are 22 apart from y 470, so the fourth starts at 536 and this point is at 553, near its
    // lower edge.
    EXPECT_COLOR(Pixel(300, 470 + 3 * 22 + 17), (Color{18, 18, 34, 255})) << "the fourth row, whole";
    EXPECT_COLOR(Pixel(300, 589), GREEN_FILL) << "\"Create Quest\", uncovered";

    // The fourth row's "Remove" lies clear of "Cancel".
    Click(699, 470 + 3 * 22 + 10);
    EXPECT_EQ(qb()->stagedCount, 3);
    EXPECT_TRUE(quest_create);
    Click(699, 470 + 0 * 22 + 10);
    EXPECT_EQ(qb()->stagedCount, 2);
    // Adding moves the builder on to another target, so the four rows differ. With the first gone,
    // the second, Skeleton, is at index 0, and the third, Goblin, is saved as o1g.
    EXPECT_STREQ(qb()->staged[0].target, "Skeleton") << "the later ones moved up";

    Click(CREATE_X, BOTTOM_Y);
    EXPECT_FALSE(quest_create);
    ASSERT_EQ(questCount, 1);
    EXPECT_EQ(quests[0].objectiveCount, 2);
    EXPECT_EQ(std::string(NotifText()), std::string("Quest created: ") + quests[0].name);
    EXPECT_NE(ReadFile(PATH_QUESTS).find("o1g=Goblin\n"), std::string::npos);
}

// The cases share one builder and build on each other, so their order matters. The four objectives
// staged for the third case let the fourth get past the empty check to the full journal. The
// picker cases come last because an open picker blocks the buttons underneath.
TEST_F(Builder, EveryRefusalHasItsToast) {
    OpenBuilder();
    struct {
        const char *why;
        std::function<void()> setUp;
        int x, y;
        const char *toast;
    } cases[] = {
        {"nothing staged", [] {}, CREATE_X, BOTTOM_Y, "Add at least one objective."},
        {"custom without text", [] { QBStepType(QuestBuilderState(), -1); }, ADD_OBJECTIVE_X, ADD_OBJECTIVE_Y,
         "Write the objective text first."},
        {"a fifth objective",
         [] {
             // The case before left the type on Custom, which has no text and cannot be staged.
             // One step forward wraps to Kill, and four adds fill the list.
             QuestBuilder *b = QuestBuilderState();
             QBStepType(b, 1);
             for (int i = 0; i < 4; i++) QBAddObjective(b);
         },
         ADD_OBJECTIVE_X, ADD_OBJECTIVE_Y, "Max 4 objectives."},
        {"a full journal",
         [] {
             // QuestAppend returns null once the journal is full, which ends the loop.
             while (QuestAppend()) {
             }
         },
         CREATE_X, BOTTOM_Y, "Quest log is full."},
        {"no new entry typed", [] { QuestBuilderState()->targetPickerOpen = true; }, PICKER_ADD_X, PICKER_ADD_Y,
         "Enter a name first."},
        {"the custom type has no list",
         [] {
             QuestBuilder *b = QuestBuilderState();
             // Sets the custom type by its index, without the arrows. It has no target list, so
             // even a proper name has nowhere to go.
             b->typeIdx = 10;
             b->targetPickerOpen = true;
             snprintf(b->newTargetName, sizeof b->newTargetName, "Orc");
         },
         PICKER_ADD_X, PICKER_ADD_Y, "Could not add that entry."},
    };
    for (auto &c : cases) {
        c.setUp();
        // Clears the toast, so the message of the case before cannot pass for this one's.
        ShowNotif("");
        Frames(1);
        Click(c.x, c.y);
        EXPECT_STREQ(NotifText(), c.toast) << c.why;
        EXPECT_TRUE(quest_create) << c.why << ": the builder stays open";
    }
}

// Checks the four looks of a cell (selected, hovered, plain, absent), then the filter, then a pick
// from the filtered grid.
TEST_F(Builder, PickerGridSelectsAndFilters) {
    OpenBuilder();
    ClickChoose();
    ASSERT_TRUE(qb()->targetPickerOpen);
    MoveMouse(CellX(1), CellY(1));
    Frames(1);
    EXPECT_COLOR(Pixel(450, 400), PICKER_FILL);
    EXPECT_COLOR(Pixel(CellX(0), CellY(0)), CELL_SELECTED) << "Zombie, the target";
    EXPECT_COLOR(Pixel(CellX(1), CellY(1)), C_VIOLET) << "hovered";
    EXPECT_COLOR(Pixel(CellX(2), CellY(2)), C_LIFT);
    // The five mobs take cells 0 to 4. Cell 5 would be the third in the second row, and there the
    // picker's own fill shows.
    EXPECT_COLOR(Pixel(CellX(5), CellY(5)), PICKER_FILL) << "five mobs: no sixth cell";

    snprintf(qb()->targetSearch, sizeof qb()->targetSearch, "ON");
    MoveMouse(880, 590);
    Frames(1);
    // Skeleton and Dragon hold an "on", in any case.
    EXPECT_COLOR(Pixel(CellX(1), CellY(1)), C_LIFT);
    // Only two names match, so the grid closes up to cells 0 and 1 and cell 2 is empty.
    EXPECT_COLOR(Pixel(CellX(2), CellY(2)), PICKER_FILL);

    snprintf(qb()->targetSearch, sizeof qb()->targetSearch, "xyz");
    Frames(1);
    EXPECT_TRUE(AnyPixel(126, 236, 100, 14, C_MUTED)) << "No matches.";

    snprintf(qb()->targetSearch, sizeof qb()->targetSearch, "on");
    Click(CellX(1), CellY(1));
    EXPECT_STREQ(qb()->target, "Dragon");
    // Dragon is cell 1 of the filtered grid but entry 4 of the whole list; targetIdx must be the
    // place in the whole list.
    EXPECT_EQ(qb()->targetIdx, 4);
    EXPECT_FALSE(qb()->targetPickerOpen);
}

// The points lie over builder controls that the picker leaves uncovered. If the builder still
// listened, each click would change one of the values checked below.
TEST_F(Builder, ClicksUnderThePickerChangeNothing) {
    OpenBuilder();
    ClickChoose();
    // The level "+", a difficulty, the type arrow and "+ Add Objective", where the picker has nothing.
    const int points[][2] = {{222, 160}, {DiffX(3) + 50, 214}, {NEXT_TYPE_X, TYPE_Y}, {ADD_OBJECTIVE_X, 440}};
    for (auto &p : points) {
        Click(p[0], p[1]);
        Frames(1);
    }
    EXPECT_EQ(qb()->level, 4);
    EXPECT_EQ(qb()->diff, 1);
    EXPECT_EQ(qb()->typeIdx, 0);
    EXPECT_EQ(qb()->stagedCount, 0);
    EXPECT_TRUE(qb()->targetPickerOpen);
    Click(767, 91); // the picker's close button
    EXPECT_FALSE(qb()->targetPickerOpen);
    EXPECT_TRUE(quest_create);
}

// Forty names make 14 rows, more than the grid shows. The test checks that a cell is drawn and
// clicked at its scrolled place, and that a row moved out of the grid can no longer be clicked.
TEST_F(Builder, PickerScrollsAndCellsOutOfSightTakeNoClicks) {
    std::string mobs;
    // Counting from 10 gives each name two digits, so sorting by text keeps the same order as the
    // numbers.
    for (int i = 0; i < 40; i++) mobs += "Mob " + std::to_string(10 + i) + "\n";
    // Written before the builder opens, because the program reads its target lists from the file.
    WriteFile("quests/mobs.txt", mobs);
    OpenBuilder();
    ClickChoose();
    MoveMouse(450, 400);
    Wheel(-1);
    Frames(1);
    EXPECT_FLOAT_EQ(qb()->targetPickerScroll, 28.0f);
    // Cell 3 is the first of the second row. One notch moves the grid by 28, a whole row, so it
    // now stands where cell 0 was.
    EXPECT_COLOR(Pixel(CellX(3), CellY(3, 28)), C_LIFT) << "the second row moved to the top";
    EXPECT_COLOR(Pixel(CellX(1), 212), PICKER_FILL) << "the first row is clipped at the grid's top edge";
    // The first row now stands at 198..220, above the grid's clip: out of sight, out of reach.
    Click(CellX(1), 210);
    EXPECT_TRUE(qb()->targetPickerOpen);
    // The target is still the first name, so the click on the hidden row picked nothing.
    EXPECT_STREQ(qb()->target, "Mob 10");

    for (int i = 0; i < 10; i++) {
        MoveMouse(450, 400);
        Wheel(-1);
    }
    // 14 rows of 28 are 392 high in a grid of 292, so the scroll stops at 100 although eleven
    // notches would go to 308.
    EXPECT_FLOAT_EQ(qb()->targetPickerScroll, (float)(14 * 28 - 292)) << "stops at the last row";
    Click(CellX(39), CellY(39, 100));
    EXPECT_STREQ(qb()->target, "Mob 49");
}

// The name is typed in lower case and becomes the target as "Goblin". The added entry is also
// selected in the grid at its sorted place.
TEST_F(Builder, AddingAnEntryInThePicker) {
    OpenBuilder();
    ClickChoose();
    snprintf(qb()->newTargetName, sizeof qb()->newTargetName, "goblin");
    Click(PICKER_ADD_X, PICKER_ADD_Y);
    EXPECT_STREQ(NotifText(), "Added to the list.");
    EXPECT_STREQ(qb()->target, "Goblin");
    EXPECT_TRUE(qb()->targetPickerOpen) << "the picker stays open";
    MoveMouse(880, 590);
    Frames(1);
    EXPECT_COLOR(Pixel(CellX(1), CellY(1)), CELL_SELECTED) << "Goblin, second once the file is sorted";
}

TEST_F(Builder, GenerateQuestAppendsSavesAndAnnounces) {
    OpenBuilder();
    // Closes the builder directly, so that the button on the page takes the click.
    quest_create = false;
    Frames(1);
    Click(GENERATE_X, GENERATE_Y);
    ASSERT_EQ(questCount, 1);
    const Quest &q = quests[0];
    char toast[NOTIF_CAP];
    // The quest is random, so the expected toast is built from the quest itself, in a buffer of
    // the toast's own size so that a long text would be cut at the same place.
    snprintf(toast, sizeof toast, "Generated: %s (Lv %d, %s)", q.name, q.lvl, difficultyNames[q.diff]);
    EXPECT_STREQ(NotifText(), toast);
    // Nine characters cover the fixed start with the quest's number; the rest of the name is
    // random.
    EXPECT_EQ(strncmp(q.name, "Quest 1: ", 9), 0);
    EXPECT_NE(ReadFile(PATH_QUESTS).find(std::string("name=") + q.name + "\n"), std::string::npos);

    // Fills what is left of the journal, so the next click has to be refused and the count stays
    // at MAX_QUESTS.
    while (QuestAppend()) {
    }
    Click(GENERATE_X, GENERATE_Y);
    EXPECT_STREQ(NotifText(), "Quest log is full.");
    EXPECT_EQ(questCount, MAX_QUESTS);
}

TEST_F(Builder, GeneratedQuestThatCannotBeSavedIsNotAnnouncedAsSaved) {
    OpenBuilder();
    quest_create = false;
    // Returns a reason when the folder cannot be made read-only here, and the test is skipped
    // because the save would then succeed.
    std::string why = MakeReadOnly("saves");
    if (!why.empty()) GTEST_SKIP() << why;
    Frames(1);
    Click(GENERATE_X, GENERATE_Y);
    EXPECT_EQ(questCount, 1) << "kept in memory";
    EXPECT_STREQ(NotifText(), "ERROR: Could not save quests!");
}

} // namespace
