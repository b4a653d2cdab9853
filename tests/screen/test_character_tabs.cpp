// The Stats, Attributes, Skills, Register and placeholder tabs through the real frame: the marks of
// the selected row only while editing, values coloured by sign, bars, alignment and the register card.
#include "harness.h"
#include "reference.h"

#include "app.h"
#include "char_sheet.h"
#include "common.h"

#include <string>

namespace {

// Draws the character tabs through the real frame and checks the outcome by pixel. A test writes
// the save files it needs, calls Start, sets a selection through AppKeys if it wants one, and lets
// ShowTab choose the tab and draw a frame; pixels are read after that. Single probes check fills,
// stripes and marks, while whole regions are compared with the same text or badge drawn again at
// the expected place. StatTop, AttrTop and SkillTop turn a row number into a canvas y, so a change
// of the layout has to be matched in them.
constexpr Color GEAR_STRIPE = {20, 24, 48, 255};

class CharacterTabs : public ScreenTest {
  protected:
    // Sets the tab and the edit flag directly instead of sending keys, so a test doesn't depend on
    // the key handling. The single frame draws the new state; a selection has to be set before the
    // call to show in it.
    void ShowTab(int tab, bool editing) {
        activeTab = tab;
        AppKeys()->tabEdit = editing;
        Frames(1);
    }
};

// ---------------------------------------------------------------------------------------------
// Stats
// ---------------------------------------------------------------------------------------------

int StatTop(int i) { return 122 + 43 + 30 * i - 5; } // top of row i's cells

// Unmarked rows differ in colour: row 10 is even and striped C_LIFT, row 11 is odd and plain
// C_PANEL.
TEST_F(CharacterTabs, StatsMarkTheSelectedRowOnlyWhileEditing) {
    Start();
    AppKeys()->statSel = 11;
    ShowTab(0, true);
    EXPECT_COLOR(Pixel(201, StatTop(11) + 13), C_GOLD) << "gold bar on LABOR SPEED";
    // Cells are 26 high but 30 apart, so y 489 falls in the gap between row 10, which ends at 486,
    // and row 11, which starts at 490. Without the outline that gap shows C_PANEL.
    EXPECT_COLOR_NEAR(Pixel(400, StatTop(11) - 1), C_GOLD) << "outline, drawn just outside the cell";
    EXPECT_TRUE(AnyPixel(210, StatTop(11) + 5, 120, 14, C_GOLD_L)) << "name in gold";
    EXPECT_COLOR(Pixel(201, StatTop(10) + 13), C_LIFT) << "other rows unmarked";
    EXPECT_FALSE(AnyPixel(210, StatTop(10) + 5, 120, 14, C_GOLD_L));

    ShowTab(0, false);
    // statSel is still 11 here, so the selection alone must not mark the row.
    EXPECT_COLOR(Pixel(201, StatTop(11) + 13), C_PANEL) << "editing off: no row is marked";
    EXPECT_COLOR(Pixel(400, StatTop(11) - 1), C_PANEL);
    EXPECT_FALSE(AnyPixel(210, StatTop(11) + 5, 120, 14, C_GOLD_L));
}

TEST_F(CharacterTabs, StatValuesColouredBySignAndGearInBlue) {
    WriteFile("saves/stats.txt", "120 -7 0");
    Start();
    ShowTab(0, false);
    struct {
        int row;
        Color colour;
    } rows[] = {{0, C_GREEN_L}, {1, C_RED_L}, {2, C_MUTED}};
    // The stat value takes its colour from its sign, while the gear value stays blue for -7 and 0
    // too.
    for (auto &r : rows) {
        EXPECT_TRUE(AnyPixel(400, StatTop(r.row) + 5, 130, 14, r.colour)) << "row " << r.row;
        EXPECT_TRUE(AnyPixel(570, StatTop(r.row) + 5, 100, 14, C_BLUE_L)) << "gear row " << r.row;
    }
    // At x 845 an even row has a stripe colour of its own, different from the C_LIFT further left;
    // an odd row is C_PANEL there as well.
    EXPECT_COLOR(Pixel(845, StatTop(0) + 13), GEAR_STRIPE);
    EXPECT_COLOR(Pixel(845, StatTop(1) + 13), C_PANEL);
    EXPECT_COLOR(Pixel(335, StatTop(0) + 13), C_LIFT);
    // Both values read -7 DEF but are aligned differently: the stat value ends at 530, the gear
    // value begins at 570.
    EXPECT_REGION(200, StatTop(1), 650, 26, C_PANEL, [] {
        DrawText("DEFENSE", 210, StatTop(1) + 5, 14, C_TEXT);
        DrawText("-7 DEF", 530 - MeasureText("-7 DEF", 14), StatTop(1) + 5, 14, C_RED_L);
        DrawText("-7 DEF", 570, StatTop(1) + 5, 14, C_BLUE_L);
    });
}

TEST_F(CharacterTabs, LongStatValueStaysRightAligned) {
    // The eighth value is the largest 32-bit int. Its text has to grow to the left from the fixed
    // right edge at 530.
    WriteFile("saves/stats.txt", "0 0 0 0 0 0 0 2147483647");
    Start();
    ShowTab(0, false);
    const char *text = "2147483647 HP/min";
    EXPECT_REGION(330, StatTop(7), 200, 26, C_PANEL,
                  [=] { DrawText(text, 530 - MeasureText(text, 14), StatTop(7) + 5, 14, C_GREEN_L); });
}

// ---------------------------------------------------------------------------------------------
// Attributes
// ---------------------------------------------------------------------------------------------

int AttrTop(int i) { return 122 + 40 + 48 * i; }

TEST_F(CharacterTabs, AttributesMarkTheSelectedPanelOnlyWhileEditing) {
    Start();
    AppKeys()->attrSel = 3;
    ShowTab(1, true);
    EXPECT_COLOR(Pixel(400, AttrTop(3) + 20), C_VIOLET) << "INTELLECT panel fill";
    EXPECT_COLOR(Pixel(201, AttrTop(3) + 20), C_GOLD) << "bar";
    EXPECT_COLOR_NEAR(Pixel(400, AttrTop(3) - 1), C_GOLD) << "border";
    EXPECT_COLOR(Pixel(400, AttrTop(2) + 20), C_LIFT);
    EXPECT_COLOR_NEAR(Pixel(400, AttrTop(2) - 1), C_BORDER);

    ShowTab(1, false);
    for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
        EXPECT_COLOR(Pixel(400, AttrTop(i) + 20), C_LIFT) << "panel " << i;
        EXPECT_COLOR(Pixel(201, AttrTop(i) + 20), C_LIFT) << "panel " << i;
    }
}

// The bar covers 0 to 100 and is cut at both ends, so 150 looks like 100 and -20 like 0, while the
// number keeps its real value and the colour of its sign. Editing is off so that no panel takes
// the violet fill, which is also the colour of the empty track.
TEST_F(CharacterTabs, AttributeBarsAndColours) {
    WriteFile("saves/attributes.txt", "150 -20 50 0 100 1");
    Start();
    ShowTab(1, false);
    // Row 0 starts at 162, which makes this 178. Each further 48 is one panel down, so barY + 96
    // is the bar of the third value, 50.
    int barY = 122 + 40 + 12 + 4; // middle of the bar in row 0
    EXPECT_COLOR(Pixel(680 + 135, barY), C_GOLD) << "150 fills the bar";
    EXPECT_COLOR(Pixel(680 + 5, barY + 48), C_VIOLET) << "-20: empty track";
    EXPECT_COLOR(Pixel(680 + 60, barY + 96), C_GOLD) << "50: half";
    EXPECT_COLOR(Pixel(680 + 80, barY + 96), C_VIOLET);
    EXPECT_COLOR(Pixel(680 + 5, barY + 144), C_VIOLET) << "0: empty track";
    EXPECT_COLOR(Pixel(680 + 135, barY + 192), C_GOLD) << "100: full";
    EXPECT_TRUE(AnyPixel(580, AttrTop(1) + 10, 62, 20, C_RED_L));
    EXPECT_TRUE(AnyPixel(580, AttrTop(3) + 10, 62, 20, C_MUTED));
    EXPECT_REGION(205, AttrTop(0) + 5, 450, 30, C_LIFT, [] {
        DrawText("STRENGTH", 216, AttrTop(0) + 11, 17, C_TEXT);
        DrawText("150", 660 - MeasureText("150", 20) - 18, AttrTop(0) + 10, 20, C_GREEN_L);
    });
}

// ---------------------------------------------------------------------------------------------
// Skills
// ---------------------------------------------------------------------------------------------

int SkillTop(int r) { return 122 + 38 + 28 * r; }

// Indexes run down the left column first, 0 to 10, then down the right one, 11 to 21. The left row
// at the same height is probed too, as it would light up if only the row number were compared.
TEST_F(CharacterTabs, SkillSelectionElevenIsTheTopOfTheRightColumn) {
    Start();
    AppKeys()->skillSel = 11;
    ShowTab(2, true);
    EXPECT_COLOR(Pixel(531, SkillTop(0) + 12), C_GOLD) << "bar";
    EXPECT_COLOR_NEAR(Pixel(700, SkillTop(0) - 1), C_GOLD) << "outline";
    EXPECT_COLOR(Pixel(201, SkillTop(0) + 12), C_LIFT) << "left column unmarked";
    EXPECT_TRUE(AnyPixel(538, SkillTop(0) + 4, 80, 14, C_GOLD_L));

    ShowTab(2, false);
    EXPECT_COLOR(Pixel(531, SkillTop(0) + 12), C_LIFT);
}

TEST_F(CharacterTabs, SkillsFillTwoColumnsOfElevenWithTheSameStripes) {
    std::string skills;
    // Only the two bottom rows get a value: index 10 ends the left column with -5, index 21 the
    // right one with 1000.
    for (int i = 0; i < SKILL_COUNT; i++) skills += std::to_string(i == 10 ? -5 : i == 21 ? 1000 : 0) + " ";
    WriteFile("saves/skills.txt", skills);
    Start();
    ShowTab(2, false);
    for (int r = 0; r < 11; r++) {
        // The stripe follows the row within the column, not the skill's index: skill 11 is odd but
        // stands in row 0 and is C_LIFT.
        Color stripe = r % 2 == 0 ? C_LIFT : C_PANEL;
        EXPECT_COLOR(Pixel(450, SkillTop(r) + 12), stripe) << "left row " << r;
        EXPECT_COLOR(Pixel(780, SkillTop(r) + 12), stripe) << "right row " << r;
    }
    EXPECT_REGION(200, SkillTop(10), 640, 24, C_LIFT, [] {
        DrawRectangle(200, SkillTop(10), 310, 24, C_LIFT);
        // The gap between the columns, 510 to 530, has no stripe, so it is painted back over the
        // C_LIFT ground.
        DrawRectangle(510, SkillTop(10), 20, 24, C_PANEL);
        DrawText(skill_names[10], 208, SkillTop(10) + 4, 14, C_TEXT);
        DrawText("-5", 502 - MeasureText("-5", 14), SkillTop(10) + 4, 14, C_RED_L);
        DrawText(skill_names[21], 538, SkillTop(10) + 4, 14, C_TEXT);
        DrawText("1000", 832 - MeasureText("1000", 14), SkillTop(10) + 4, 14, C_GREEN_L);
    });
}

// ---------------------------------------------------------------------------------------------
// Register and placeholder
// ---------------------------------------------------------------------------------------------

struct RegisterCase {
    const char *name;
    // Text of the skills file. Skills without a number count as 0, so an empty string means all
    // zero.
    std::string skills;
    const char *level;
    // Follows the sign of the first skill, not that of the level.
    Color miningColour;
};

class RegisterCard : public CharacterTabs, public ::testing::WithParamInterface<RegisterCase> {};

// The level is the sum of six skills divided by six in whole numbers. 30 + 30 gives 60 / 6 = 10,
// although the third skill holds 500; -17 / 6 is -2.83 and becomes -2.
TEST_P(RegisterCard, ShowsTheLevelAndTheRegisteredSkills) {
    WriteFile("saves/skills.txt", GetParam().skills);
    Start();
    ShowTab(9, false);
    EXPECT_TRUE(AnyPixel(600, 308 + 8, 50, 16, GetParam().miningColour)) << "Mining value";
    const char *level = GetParam().level;
    EXPECT_REGION(330, 206, MeasureText(level, 12) + 16, 20, C_LIFT,
                  [=] { Badge(330, 206, level, C_VIOLET, C_BLUE_L); });
}

// The last case gives 1000 to indexes 0, 1, 10, 15, 20 and 21, so 6000 / 6 = 1000. If one of them
// stopped counting, the level would drop below the cap.
INSTANTIATE_TEST_SUITE_P(Skills, RegisterCard,
                         ::testing::Values(RegisterCase{"all_zero", "", "Level 0", C_MUTED},
                                           RegisterCase{"trading_does_not_count", "30 30 500", "Level 10", C_GREEN_L},
                                           RegisterCase{"negative_rounds_toward_zero", "-17", "Level -2", C_RED_L},
                                           RegisterCase{"all_registered_at_the_cap",
                                                        "1000 1000 0 0 0 0 0 0 0 0 1000 0 0 0 0 1000 0 0 0 0 1000 1000",
                                                        "Level 1000", C_GREEN_L}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(CharacterTabs, RegisterCardAndRows) {
    // The last of the 22 numbers belongs to index 21, which the card lists as Questing.
    WriteFile("saves/skills.txt", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -22");
    Start();
    ShowTab(9, false);
    EXPECT_COLOR(Pixel(450, 200), C_LIFT) << "card";
    EXPECT_TRUE(AnyPixel(216, 174, 100, 24, C_GOLD_L)) << "handle";
    EXPECT_REGION(205, 508 + 4, 450, 24, C_LIFT, [] {
        DrawText("Questing", 214, 508 + 8, 16, C_TEXT);
        DrawText("-22", 660 - MeasureText("-22", 16) - 14, 508 + 8, 16, C_RED_L);
    });
}

TEST_F(CharacterTabs, PlaceholderCentresItsMessage) {
    Start();
    ShowTab(7, false);
    EXPECT_COLOR(Pixel(800, 300), C_LIFT) << "empty panel";
    EXPECT_REGION(200, 118, 640, 30, C_PANEL, [] { DrawText("Gear", 200, 122, 22, C_GOLD_L); });
    // The comparison above is given drawing calls of its own, so a fresh frame is put up before
    // the next one reads the screen.
    Frames(1);
    int w = MeasureText("Coming soon...", 22);
    // Centred in the 640 units from 200; w has to be measured at the size that is drawn, 22.
    EXPECT_REGION(210, 330, 620, 40, C_LIFT,
                  [=] { DrawText("Coming soon...", 200 + (640 - w) / 2, 342, 22, C_MUTED); });
}

} // namespace
