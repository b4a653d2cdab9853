// The keyboard step frame by frame with exact frame times: the two edit modes, tab navigation, the
// steps and their modifiers, held-key repeats, wrap-around selections, caps and the saves that follow.
#include "key_modes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Kept in single precision because the rounding in the timers decides which frame crosses a
// threshold, and the hold tests below name exact frames.
constexpr float DT = 1.0f / 60.0f;

// One frame's keys.
KeyInput NoKeys() { return KeyInput{}; }
KeyInput O() { return KeyInput{.oPressed = true}; }
KeyInput P() { return KeyInput{.pPressed = true}; }
KeyInput Up() { return KeyInput{.upPressed = true}; }
KeyInput Down() { return KeyInput{.downPressed = true}; }
// A press frame carries both the pressed and the down flag, since a key that has just gone down is
// also held. The pressed flag is what tells the first frame of a hold from the later ones.
KeyInput PressRight(bool shift = false, bool ctrl = false) {
    return KeyInput{.rightPressed = true, .rightDown = true, .shift = shift, .ctrl = ctrl};
}
KeyInput PressLeft(bool shift = false, bool ctrl = false) {
    return KeyInput{.leftPressed = true, .leftDown = true, .shift = shift, .ctrl = ctrl};
}
KeyInput HoldRight(bool shift = false, bool ctrl = false) {
    return KeyInput{.rightDown = true, .shift = shift, .ctrl = ctrl};
}
KeyInput HoldLeft(bool shift = false, bool ctrl = false) {
    return KeyInput{.leftDown = true, .shift = shift, .ctrl = ctrl};
}

// The shell's state at start-up (the Stats tab shown), stepped one frame at a time.
struct Rig {
    KeyModes km;
    CharacterSheet cs;
    SheetPart shown = PART_STATS; // what the tab shown lets tab-edit mode change
    Rig() {
        KeyModesReset(&km);
        CharacterSheetDefaults(&cs);
    }
    // Takes the keys by value so that a test can pass a temporary, whose address KeyModesStep then
    // gets. The tab shown is read afresh at each call, so a test may switch tabs between frames by
    // assigning shown.
    KeyStepResult Step(KeyInput in, float dt = DT) { return KeyModesStep(&km, &cs, &in, dt, shown); }
};

bool Moves(const KeyStepResult &r) { return r.tabUp || r.tabDown; }

// ---------------------------------------------------------------------------------------------
// Modes
// ---------------------------------------------------------------------------------------------

struct ModeCase {
    // Also the test's suffix in gtest, which accepts just letters, digits and underscores there
    // and needs each name to be unique within the suite.
    const char *name;
    SheetPart shown;
    bool playerEdit, tabEdit; // before
    KeyInput keys;
    bool wantPlayerEdit, wantTabEdit;
};

class Modes : public ::testing::TestWithParam<ModeCase> {};

// The result follows the state after the toggles: with O from browsing, playerEdit goes from false
// to true and clicksAllowed is already false in that same frame.
TEST_P(Modes, OAndPToggle) {
    const ModeCase &c = GetParam();
    Rig rig;
    rig.shown = c.shown;
    rig.km.playerEdit = c.playerEdit;
    rig.km.tabEdit = c.tabEdit;
    KeyStepResult r = rig.Step(c.keys);
    EXPECT_EQ(rig.km.playerEdit, c.wantPlayerEdit);
    EXPECT_EQ(rig.km.tabEdit, c.wantTabEdit);
    EXPECT_FALSE(Moves(r)) << "toggling a mode never changes the tab";
    EXPECT_EQ(r.clicksAllowed, !c.wantPlayerEdit) << "the sidebar is locked only in player-edit mode";
}

// When both keys come in one frame, the result equals O handled first, then P. On the attributes
// tab O turns player edit on, then P turns tab edit on and player edit off. With PART_NONE shown P
// has no effect, so the player edit from O remains. In none of these cases are both modes on after
// the step.
INSTANTIATE_TEST_SUITE_P(
    Keys, Modes,
    ::testing::Values(ModeCase{"o_turns_player_edit_on", PART_STATS, false, false, O(), true, false},
                      ModeCase{"o_turns_player_edit_off", PART_NONE, true, false, O(), false, false},
                      ModeCase{"o_leaves_tab_edit", PART_ATTRIBUTES, false, true, O(), true, false},
                      ModeCase{"p_turns_tab_edit_on", PART_SKILLS, false, false, P(), false, true},
                      ModeCase{"p_turns_tab_edit_off", PART_STATS, false, true, P(), false, false},
                      ModeCase{"p_leaves_player_edit", PART_STATS, true, false, P(), false, true},
                      ModeCase{"p_does_nothing_on_classes", PART_NONE, false, false, P(), false, false},
                      ModeCase{"p_does_not_end_tab_edit_on_register", PART_NONE, false, true, P(), false, true},
                      ModeCase{"o_and_p_together_end_in_tab_edit", PART_ATTRIBUTES, false, false,
                               KeyInput{.oPressed = true, .pPressed = true}, false, true},
                      ModeCase{"o_and_p_together_on_guild_end_in_player_edit", PART_NONE, false, false,
                               KeyInput{.oPressed = true, .pPressed = true}, true, false}),
    [](const auto &tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------------------------------------
// Navigation
// ---------------------------------------------------------------------------------------------

// Browsing, the arrows move the tab: the shell wraps it round the sidebar and closes what must not
// stay open behind another tab.
struct NavCase {
    const char *name;
    KeyInput keys;
    bool wantUp, wantDown;
};

class Navigation : public ::testing::TestWithParam<NavCase> {};

TEST_P(Navigation, ArrowsMoveTheTab) {
    const NavCase &c = GetParam();
    Rig rig;
    rig.shown = PART_NONE;
    KeyStepResult r = rig.Step(c.keys);
    EXPECT_EQ(r.tabUp, c.wantUp);
    EXPECT_EQ(r.tabDown, c.wantDown);
    EXPECT_TRUE(r.clicksAllowed);
    EXPECT_FALSE(r.savePlayer || r.saveData);
}

INSTANTIATE_TEST_SUITE_P(Keys, Navigation,
                         ::testing::Values(NavCase{"down", Down(), false, true}, NavCase{"up", Up(), true, false},
                                           NavCase{"up_then_down_in_one_frame",
                                                   KeyInput{.upPressed = true, .downPressed = true}, true, true},
                                           NavCase{"right_does_nothing", PressRight(), false, false},
                                           NavCase{"left_does_nothing", PressLeft(), false, false}),
                         [](const auto &tc) { return std::string(tc.param.name); });

// A plain TEST may share its name with the parameterised fixture because the instantiated cases
// register under Keys/Navigation, so gtest does not see two fixture classes in one suite.
TEST(Navigation, EditModesKeepTheTab) {
    Rig rig;
    rig.shown = PART_SKILLS;
    rig.km.playerEdit = true;
    EXPECT_FALSE(Moves(rig.Step(Down())));
    rig.km.playerEdit = false;
    rig.km.tabEdit = true;
    EXPECT_FALSE(Moves(rig.Step(Down())));
}

// ---------------------------------------------------------------------------------------------
// Player-edit mode
// ---------------------------------------------------------------------------------------------

TEST(PlayerEdit, UpAndDownWrapOverTheThreeFields) {
    Rig rig;
    rig.km.playerEdit = true;
    rig.Step(Up());
    EXPECT_EQ(rig.km.playerField, FIELD_CP) << "Up from the level goes to CP";
    rig.Step(Down());
    EXPECT_EQ(rig.km.playerField, FIELD_LEVEL) << "Down from CP goes to the level";
    rig.Step(Down());
    EXPECT_EQ(rig.km.playerField, FIELD_XP);
    // Both keys in one frame are applied in turn and cancel out: from XP, Up reaches the level and
    // Down comes back to XP.
    KeyStepResult r = rig.Step(KeyInput{.upPressed = true, .downPressed = true});
    EXPECT_EQ(rig.km.playerField, FIELD_XP);
    EXPECT_FALSE(r.savePlayer) << "choosing a field saves nothing";
}

struct PressCase {
    const char *name;
    PlayerField field;
    int level, xp, cp; // before
    KeyInput keys;
    int wantLevel, wantXp, wantCp;
};

class PlayerEditPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(PlayerEditPress, ChangesTheFieldAndSaves) {
    const PressCase &c = GetParam();
    Rig rig;
    rig.km.playerEdit = true;
    rig.km.playerField = c.field;
    rig.cs.level = c.level;
    rig.cs.xp = c.xp;
    rig.cs.cp = c.cp;
    KeyStepResult r = rig.Step(c.keys);
    EXPECT_EQ(rig.cs.level, c.wantLevel);
    EXPECT_EQ(rig.cs.xp, c.wantXp);
    EXPECT_EQ(rig.cs.cp, c.wantCp);
    EXPECT_TRUE(r.savePlayer) << "every press saves, even when the value stays";
    EXPECT_FALSE(r.saveData);
    EXPECT_FALSE(r.clicksAllowed);
}

// Level moves by 1 whatever the modifiers, and its cap of 100 blocks a rise without pulling down a
// higher value: 150 stays on Right and becomes 149 on Left. XP and CP step by 1, by 100 with Shift
// and by 10000 with Control, and the result is held between 0 and INT_MAX, so 5 - 10000 gives 0.
// In the last case Right is the key pressed, yet the held Left sets the direction and 50 becomes
// 49.
INSTANTIATE_TEST_SUITE_P(
    Keys, PlayerEditPress,
    ::testing::Values(
        PressCase{"level_up", FIELD_LEVEL, 4, 0, 0, PressRight(), 5, 0, 0},
        PressCase{"level_100_stays", FIELD_LEVEL, 100, 0, 0, PressRight(), 100, 0, 0},
        PressCase{"level_0_stays", FIELD_LEVEL, 0, 0, 0, PressLeft(), 0, 0, 0},
        PressCase{"level_modifiers_do_not_apply", FIELD_LEVEL, 4, 0, 0, PressRight(true, true), 5, 0, 0},
        PressCase{"level_150_from_file_cannot_go_up", FIELD_LEVEL, 150, 0, 0, PressRight(), 150, 0, 0},
        PressCase{"level_150_from_file_comes_down_by_one", FIELD_LEVEL, 150, 0, 0, PressLeft(), 149, 0, 0},
        PressCase{"negative_level_from_file_becomes_0", FIELD_LEVEL, -5, 0, 0, PressLeft(), 0, 0, 0},
        PressCase{"lowest_level_from_file_becomes_0", FIELD_LEVEL, INT_MIN, 0, 0, PressLeft(), 0, 0, 0},
        PressCase{"xp_plus_1", FIELD_XP, 4, 10, 0, PressRight(), 4, 11, 0},
        PressCase{"xp_shift_plus_100", FIELD_XP, 4, 10, 0, PressRight(true), 4, 110, 0},
        PressCase{"xp_control_wins_over_shift", FIELD_XP, 4, 10, 0, PressRight(true, true), 4, 10010, 0},
        PressCase{"xp_5_control_left_floors_at_0", FIELD_XP, 4, 5, 7, PressLeft(false, true), 4, 0, 7},
        PressCase{"cp_minus_100", FIELD_CP, 4, 5, 1650, PressLeft(true), 4, 5, 1550},
        PressCase{"xp_stops_at_the_largest_int", FIELD_XP, 4, INT_MAX - 3, 0, PressRight(false, true), 4, INT_MAX, 0},
        PressCase{"cp_stops_at_the_largest_int", FIELD_CP, 4, 0, INT_MAX, PressRight(), 4, 0, INT_MAX},
        PressCase{"lowest_cp_from_file_floors_at_0", FIELD_CP, 4, 0, INT_MIN, PressLeft(false, true), 4, 0, 0},
        PressCase{"left_wins_when_both_are_held", FIELD_XP, 4, 50, 0,
                  KeyInput{.rightPressed = true, .leftDown = true, .rightDown = true}, 4, 49, 0}),
    [](const auto &tc) { return std::string(tc.param.name); });

// Holds Right on a field for `frames` frames (the first is the press) and returns each frame's change.
std::vector<int> HoldRightDeltas(Rig &rig, int frames, bool shift, bool ctrl, std::vector<bool> *saves = nullptr) {
    std::vector<int> deltas;
    // Tracks XP for field 1 and CP for any other, the level included, so a test that holds Right
    // on the level has to read cs.level instead of the returned changes.
    int *field = rig.km.playerField == 1 ? &rig.cs.xp : &rig.cs.cp;
    for (int k = 1; k <= frames; k++) {
        int before = *field;
        KeyStepResult r = rig.Step(k == 1 ? PressRight(shift, ctrl) : HoldRight(shift, ctrl));
        deltas.push_back(*field - before);
        if (saves) saves->push_back(r.savePlayer);
    }
    return deltas;
}

// Right held on XP for 4 s at 60 fps: +1 on the press, +1 per frame from 0.6 s to 3.0 s, then +10.
// The timer adds up 1/60 in single precision: it passes 0.6 at frame 36 and 3.0 only at frame 181.
TEST(PlayerEditHold, FourSecondsOfRightOnXp) {
    Rig rig;
    rig.km.playerEdit = true;
    rig.km.playerField = FIELD_XP;
    rig.cs.xp = 0;
    std::vector<bool> saves;
    std::vector<int> d = HoldRightDeltas(rig, 240, false, false, &saves);
    struct {
        int from, to, delta;
        bool save;
    } spans[] = {{1, 1, 1, true}, {2, 35, 0, false}, {36, 180, 1, true}, {181, 240, 10, true}};
    for (auto &s : spans)
        for (int k = s.from; k <= s.to; k++) {
            EXPECT_EQ(d[k - 1], s.delta) << "frame " << k;
            EXPECT_EQ(saves[k - 1], s.save) << "frame " << k;
        }
    // Frame 1 gives 1, frames 36 to 180 are 145 steps of 1, and frames 181 to 240 are 60 steps of
    // 10: 746 in total.
    EXPECT_EQ(rig.cs.xp, 1 + 145 + 600);

    KeyStepResult r = rig.Step(NoKeys());
    EXPECT_FALSE(r.savePlayer) << "releasing saves nothing";
    EXPECT_EQ(rig.km.hold_timer, 0.0f);
    d = HoldRightDeltas(rig, 2, false, false);
    EXPECT_EQ(d, (std::vector<int>{1, 0})) << "a new press starts the timer again";
}

TEST(PlayerEditHold, BeyondFiveSecondsStepsAHundredfold) {
    Rig rig;
    rig.km.playerEdit = true;
    rig.km.playerField = FIELD_CP;
    rig.cs.cp = 0;
    // Shift makes the base step 100, which the hold multiplies by 10 after 3 s and by 100 after 5
    // s. CP ends at 163600, far below INT_MAX, so the upper limit cuts no change short.
    std::vector<int> d = HoldRightDeltas(rig, 302, true, false);
    EXPECT_EQ(d[298], 1000) << "frame 299, under 5 s: 100 x 10";
    EXPECT_EQ(d[299], 10000) << "frame 300, just past 5 s in single precision: 100 x 100";
    EXPECT_EQ(d[301], 10000);
}

TEST(PlayerEditHold, LevelDoesNotRepeat) {
    Rig rig;
    rig.km.playerEdit = true;
    rig.cs.level = 4;
    std::vector<bool> saves;
    // The returned changes are dropped because the helper follows CP here. 120 frames are 2 s,
    // well past the 0.6 s at which XP and CP begin to repeat, so a repeat would show in both the
    // level and the saves.
    HoldRightDeltas(rig, 120, false, false, &saves);
    EXPECT_EQ(rig.cs.level, 5);
    for (int k = 2; k <= 120; k++) EXPECT_FALSE(saves[k - 1]) << "frame " << k;
}

// Control held for a minute reaches the int limit long before the end: XP stops there, never wraps.
TEST(PlayerEditHold, ControlHeldForAMinuteStopsAtTheLargestInt) {
    Rig rig;
    rig.km.playerEdit = true;
    rig.km.playerField = FIELD_XP;
    rig.cs.xp = 0;
    // 3600 frames are 60 s. From frame 300 the step is 10000 x 100, a million per frame, so XP
    // climbs from about 13 million to the limit near frame 2434 and must then stay there. A
    // wrapped sum would turn negative, and ASSERT stops at the first such frame.
    for (int k = 1; k <= 3600; k++) {
        rig.Step(k == 1 ? PressRight(false, true) : HoldRight(false, true));
        ASSERT_GE(rig.cs.xp, 0) << "frame " << k;
    }
    EXPECT_EQ(rig.cs.xp, INT_MAX);
}

// A press while the other arrow is already held meets a timer past 0.6: the press step and the
// held step come in the same frame, in the held arrow's direction.
TEST(PlayerEditHold, PressWhileTheOtherArrowIsHeld) {
    Rig rig;
    rig.km.playerEdit = true;
    rig.km.playerField = FIELD_XP;
    rig.cs.xp = 1000;
    rig.Step(PressLeft());
    // With the press this makes 60 frames, or 1 s, so XP has fallen by 1 + 25 to 974 and the
    // repeat is active but still at step 1. The next frame takes 1 for the press and 1 for the
    // hold, leaving 972.
    for (int k = 0; k < 59; k++) rig.Step(HoldLeft());
    int before = rig.cs.xp;
    rig.Step(KeyInput{.rightPressed = true, .leftDown = true, .rightDown = true});
    EXPECT_EQ(rig.cs.xp, before - 2);
}

TEST(PlayerEdit, NegativeXpAndCpBecome0WithoutASave) {
    Rig rig;
    rig.km.playerEdit = true;
    // The level is the chosen field and no key is down, so raising XP and CP to 0 depends neither
    // on the selection nor on a press.
    rig.km.playerField = FIELD_LEVEL;
    rig.cs.xp = -40;
    rig.cs.cp = -1;
    KeyStepResult r = rig.Step(NoKeys());
    EXPECT_EQ(rig.cs.xp, 0);
    EXPECT_EQ(rig.cs.cp, 0);
    EXPECT_FALSE(r.savePlayer);
}

TEST(PlayerEdit, OutsideTheModeNegativeXpIsKept) {
    Rig rig;
    rig.cs.xp = -40;
    rig.Step(PressLeft());
    EXPECT_EQ(rig.cs.xp, -40);
}

// ---------------------------------------------------------------------------------------------
// Tab-edit mode
// ---------------------------------------------------------------------------------------------

struct SelCase {
    const char *name;
    SheetPart part;
    int sel; // the part's selection before
    KeyInput keys;
    int want;
};

class TabEditSelection : public ::testing::TestWithParam<SelCase> {};

// Points into km, so the caller can both set and read the selection. Any part other than stats or
// attributes yields skillSel, PART_NONE included, so pass one of the three editable parts.
int *Selection(KeyModes *km, SheetPart part) {
    return part == PART_STATS ? &km->statSel : part == PART_ATTRIBUTES ? &km->attrSel : &km->skillSel;
}

TEST_P(TabEditSelection, UpAndDownWrap) {
    const SelCase &c = GetParam();
    Rig rig;
    rig.km.tabEdit = true;
    rig.shown = c.part;
    *Selection(&rig.km, c.part) = c.sel;
    KeyStepResult r = rig.Step(c.keys);
    EXPECT_EQ(*Selection(&rig.km, c.part), c.want);
    EXPECT_FALSE(Moves(r));
    EXPECT_FALSE(r.saveData) << "moving the selection saves nothing";
}

INSTANTIATE_TEST_SUITE_P(Keys, TabEditSelection,
                         ::testing::Values(SelCase{"stats_up_from_0_to_11", PART_STATS, 0, Up(), 11},
                                           SelCase{"stats_down_from_11_to_0", PART_STATS, 11, Down(), 0},
                                           SelCase{"attributes_up_from_0_to_5", PART_ATTRIBUTES, 0, Up(), 5},
                                           SelCase{"attributes_down_from_5_to_0", PART_ATTRIBUTES, 5, Down(), 0},
                                           SelCase{"skills_up_from_0_to_21", PART_SKILLS, 0, Up(), 21},
                                           SelCase{"skills_down", PART_SKILLS, 10, Down(), 11},
                                           SelCase{"skills_down_from_21_to_0", PART_SKILLS, 21, Down(), 0}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST(TabEditSelection, SelectionsAreKeptPerTab) {
    Rig rig;
    rig.km.tabEdit = true;
    rig.Step(Down()); // stat 1
    rig.shown = PART_SKILLS;
    rig.Step(Up()); // skill 21
    rig.shown = PART_NONE;
    KeyStepResult r = rig.Step(Down());
    EXPECT_EQ(rig.km.statSel, 1);
    EXPECT_EQ(rig.km.attrSel, 0);
    EXPECT_EQ(rig.km.skillSel, 21);
    EXPECT_FALSE(Moves(r)) << "arrows on other tabs in tab-edit do nothing";
}

struct ValueCase {
    const char *name;
    SheetPart part;
    int before;
    KeyInput keys;
    int want;
};

class TabEditStep : public ::testing::TestWithParam<ValueCase> {};

int *SelectedValue(Rig &rig, SheetPart part) {
    return part == PART_STATS ? &rig.cs.stats[3] : part == PART_ATTRIBUTES ? &rig.cs.attributes[3] : &rig.cs.skills[3];
}

TEST_P(TabEditStep, ChangesTheSelectedValueAndSaves) {
    const ValueCase &c = GetParam();
    Rig rig;
    rig.km.tabEdit = true;
    rig.shown = c.part;
    // All three selections get the same index, so the tab shown alone decides which array changes.
    // The index must agree with the 3 in SelectedValue, and being other than 0 it also exposes a
    // step that ignores the selection and changes the first entry.
    rig.km.statSel = rig.km.attrSel = rig.km.skillSel = 3;
    *SelectedValue(rig, c.part) = c.before;
    KeyStepResult r = rig.Step(c.keys);
    EXPECT_EQ(*SelectedValue(rig, c.part), c.want);
    EXPECT_TRUE(r.saveData);
    EXPECT_FALSE(r.savePlayer);
    EXPECT_TRUE(r.clicksAllowed);
    // A second sheet with defaults and the wanted value put in gives the whole expected state.
    // Comparing all bytes catches a change to any other field, level and XP included, without
    // naming each one.
    Rig expected;
    *SelectedValue(expected, c.part) = c.want;
    EXPECT_EQ(memcmp(&rig.cs, &expected.cs, sizeof rig.cs), 0) << "only the selected value moves";
}

// Shift steps by 10, while Control steps by 100 on skills and is ignored on the other two tabs.
// The caps are applied after the step, for attributes even on the way down: 150 - 1 is 149, which
// becomes 100. There is no floor at 0, so 3 - 10 gives -7, and sums stop at the int limits. With
// both arrows held Right wins here, whereas Left wins in player-edit mode.
INSTANTIATE_TEST_SUITE_P(
    Keys, TabEditStep,
    ::testing::Values(ValueCase{"stat_plus_1", PART_STATS, 5, PressRight(), 6},
                      ValueCase{"stat_shift_minus_10_below_0", PART_STATS, 3, PressLeft(true), -7},
                      ValueCase{"stat_control_does_not_count", PART_STATS, 0, PressRight(false, true), 1},
                      ValueCase{"stat_stops_at_the_largest_int", PART_STATS, INT_MAX - 2, PressRight(true), INT_MAX},
                      ValueCase{"stat_stops_at_the_smallest_int", PART_STATS, INT_MIN + 2, PressLeft(true), INT_MIN},
                      ValueCase{"attribute_95_shift_right_caps_at_100", PART_ATTRIBUTES, 95, PressRight(true), 100},
                      ValueCase{"attribute_0_left_goes_below_0", PART_ATTRIBUTES, 0, PressLeft(), -1},
                      ValueCase{"attribute_150_from_file_capped_by_right", PART_ATTRIBUTES, 150, PressRight(), 100},
                      ValueCase{"attribute_150_from_file_capped_by_left_too", PART_ATTRIBUTES, 150, PressLeft(), 100},
                      ValueCase{"attribute_control_does_not_count", PART_ATTRIBUTES, 10, PressLeft(false, true), 9},
                      ValueCase{"skill_990_control_right_caps_at_1000", PART_SKILLS, 990, PressRight(false, true),
                                1000},
                      ValueCase{"skill_shift_plus_10", PART_SKILLS, 0, PressRight(true), 10},
                      ValueCase{"skill_control_wins_over_shift", PART_SKILLS, 500, PressLeft(true, true), 400},
                      ValueCase{"skill_lowest_from_file_stops", PART_SKILLS, INT_MIN, PressLeft(), INT_MIN},
                      ValueCase{"right_wins_when_both_are_held", PART_SKILLS, 5,
                                KeyInput{.leftPressed = true, .leftDown = true, .rightDown = true}, 6}),
    [](const auto &tc) { return std::string(tc.param.name); });

// A held arrow repeats first 0.45 s after the press, then every 0.05 s: at 60 fps the press frame,
// then frames 28, 31, 34 and so on.
TEST(TabEditHold, RepeatsAfterTheDelayEveryThreeFrames) {
    Rig rig;
    rig.km.tabEdit = true;
    rig.shown = PART_SKILLS;
    std::vector<int> stepFrames;
    for (int k = 1; k <= 60; k++) {
        KeyStepResult r = rig.Step(k == 1 ? PressRight() : HoldRight());
        if (r.saveData) stepFrames.push_back(k);
    }
    // The press frame leaves the timer at 0, so frame 28 comes 27 frames later: 27 / 60 = 0.45 s.
    // The following steps are 3 frames apart, the last at frame 58, which makes 12 steps and
    // leaves skill 0 at 12. The timer of player-edit mode, by contrast, already counts its press
    // frame.
    std::vector<int> want = {1};
    for (int k = 28; k <= 60; k += 3) want.push_back(k);
    EXPECT_EQ(stepFrames, want);
    EXPECT_EQ(rig.cs.skills[0], (int)want.size());

    rig.Step(NoKeys());
    EXPECT_EQ(rig.km.valHoldTimer, 0.0f);
}

TEST(TabEditHold, AtMostOneStepPerFrame) {
    Rig rig;
    rig.km.tabEdit = true;
    rig.Step(PressRight());
    // The four frames add up to 2 s, room for more than thirty repeats at 0.05 s. Each still gives
    // one step, so the total is 1 for the press plus 4.
    for (int k = 0; k < 4; k++) rig.Step(HoldRight(), 0.5f);
    EXPECT_EQ(rig.cs.stats[0], 5) << "slow frames each carry one step, not a backlog";
}

TEST(TabEditHold, APressRestartsTheDelay) {
    Rig rig;
    rig.km.tabEdit = true;
    rig.shown = PART_ATTRIBUTES;
    rig.Step(PressRight());
    for (int k = 0; k < 20; k++) rig.Step(HoldRight());
    // Left is the new press, but Right is held too and wins, so this adds 1 and brings the
    // attribute to 2. Without the restart, the 20 frames before and the 20 after would together
    // pass 0.45 s and a repeat would follow.
    rig.Step(KeyInput{.leftPressed = true, .leftDown = true, .rightDown = true});
    EXPECT_EQ(rig.km.valHoldTimer, 0.0f);
    for (int k = 0; k < 20; k++) rig.Step(HoldRight());
    EXPECT_EQ(rig.cs.attributes[0], 2) << "no repeat yet: 20 frames after the second press";
}

TEST(TabEdit, ATabWithNothingToEditChangesNothing) {
    Rig rig;
    rig.km.tabEdit = true;
    rig.shown = PART_NONE;
    Rig fresh;
    bool moved = Moves(rig.Step(PressRight(true, true)));
    // The step stands before the || so that it runs in all 60 frames; with moved first, a true
    // value would skip the remaining steps. The loop lasts 1 s, past the repeat delay, so held
    // arrows are covered as well as presses.
    for (int k = 0; k < 60; k++) moved = Moves(rig.Step(HoldRight(true, true))) || moved;
    moved = Moves(rig.Step(PressLeft())) || moved;
    EXPECT_EQ(memcmp(&rig.cs, &fresh.cs, sizeof rig.cs), 0);
    EXPECT_FALSE(moved);
}

} // namespace
