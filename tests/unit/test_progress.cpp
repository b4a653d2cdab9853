// The one payment rule: XP and CP saturate and never go below 0, and where levels follow XP the level
// rises and falls with it, exactly as far as the level table says.
#include "key_modes.h"
#include "progress.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr int MAX_INT = INT_MAX;

// A table of 1000 XP a level, but for the entries a case sets.
CharacterSheet Sheet(int level, int xp, int cp, std::initializer_list<std::pair<int, int>> entries = {}) {
    CharacterSheet cs;
    memset(&cs, 0, sizeof cs);
    for (int &e : cs.levelTable) e = 1000;
    for (auto [at, need] : entries) cs.levelTable[at] = need;
    cs.level = level, cs.xp = xp, cs.cp = cp;
    return cs;
}

struct PayCase {
    const char *name;
    CharacterSheet before;
    long long xp, cp;
    bool levels;
    int level, wantXp, wantCp;
    long long gained;
    bool reverses; // paying the same back restores level and XP
};

const PayCase PAY_CASES[] = {
    {"below the entry", Sheet(4, 100, 0), 500, 0, true, 4, 600, 0, 500, true},
    {"XP exactly the entry", Sheet(4, 100, 0), 900, 0, true, 5, 0, 0, 900, true},
    {"two levels at once", Sheet(4, 100, 0, {{5, 700}}), 1700, 0, true, 6, 100, 0, 1700, true},
    {"a zero entry never raises the level", Sheet(4, 100, 0, {{5, 0}}), 5000, 0, true, 5, 4100, 0, 5000, true},
    {"a negative entry never raises it either", Sheet(4, 100, 0, {{4, -50}}), 5000, 0, true, 4, 5100, 0, 5000, true},
    {"level 100 keeps its XP", Sheet(100, 5, 0), 5000, 0, true, 100, 5005, 0, 5000, true},
    {"taken back below 0: one level down", Sheet(5, 0, 0), -300, 0, true, 4, 700, 0, -300, true},
    {"taken back two levels", Sheet(6, 100, 0, {{5, 700}}), -1700, 0, true, 4, 100, 0, -1700, true},
    {"level 0 stops at XP 0", Sheet(0, 10, 0), -100, 0, true, 0, 0, 0, -10, false},
    {"a zero entry below stops the fall", Sheet(4, 10, 0, {{3, 0}}), -100, 0, true, 4, 0, 0, -10, false},
    {"by hand the level stays", Sheet(4, 100, 0), 5000, 0, false, 4, 5100, 0, 5000, true},
    {"by hand XP stops at 0", Sheet(4, 100, 0), -5000, 0, false, 4, 0, 0, -100, false},
    {"XP saturates near the 32-bit limit", Sheet(100, MAX_INT - 5, 0), 100, 0, true, 100, MAX_INT, 0, 5, false},
    {"CP saturates and never goes below 0", Sheet(4, 0, MAX_INT - 1), 0, 10, true, 4, 0, MAX_INT, 0, false},
    {"CP taken back stops at 0", Sheet(4, 0, 30), 0, -50, true, 4, 0, 0, 0, false},
    {"a level past the table moves nowhere", Sheet(2000000000, 5, 0), 5000, 0, true, 2000000000, 5005, 0, 5000, true},
};

class Pay : public ::testing::TestWithParam<PayCase> {};

TEST_P(Pay, MovesLevelXpAndCpByTheRule) {
    const PayCase &c = GetParam();
    CharacterSheet cs = c.before;
    Payment p = PayProgress(&cs, c.xp, c.cp, c.levels);
    EXPECT_EQ(cs.level, c.level);
    EXPECT_EQ(cs.xp, c.wantXp);
    EXPECT_EQ(cs.cp, c.wantCp);
    EXPECT_EQ(p.levelFrom, c.before.level);
    EXPECT_EQ(p.levelTo, c.level);
    EXPECT_EQ(p.gained, c.gained) << "the XP gained in all, the entries passed included";
    if (!c.reverses) return;
    PayProgress(&cs, -c.xp, -c.cp, c.levels);
    EXPECT_EQ(cs.level, c.before.level) << "the reversal";
    EXPECT_EQ(cs.xp, c.before.xp) << "the reversal";
}

INSTANTIATE_TEST_SUITE_P(Progress, Pay, ::testing::ValuesIn(PAY_CASES),
                         [](const auto &tc) { return TestName(tc.param.name); });

// The player edit mode's XP steps follow the rule where levels follow XP; its level field still sets
// the level alone, and by hand XP moves as it always did.
TEST(Progress, PlayerEditXpFollowsTheRuleAndTheLevelFieldStaysByHand) {
    KeyModes km;
    KeyInput right;
    right.rightDown = right.rightPressed = true, right.ctrl = true; // 10000 a step

    CharacterSheet cs = Sheet(4, 900, 0, {{7, 0}});
    KeyModesReset(&km);
    km.playerEdit = true, km.playerField = FIELD_XP;
    KeyModesStep(&km, &cs, &right, 0.016f, PART_NONE, true);
    EXPECT_EQ(cs.level, 7) << "three levels, stopped by the zero entry";
    EXPECT_EQ(cs.xp, 7900);
    KeyInput left = right;
    left.rightDown = left.rightPressed = false, left.leftDown = left.leftPressed = true;
    KeyModesStep(&km, &cs, &left, 0.016f, PART_NONE, true);
    EXPECT_EQ(cs.level, 4);
    EXPECT_EQ(cs.xp, 900) << "the step back undoes the rise exactly";

    km.playerField = FIELD_LEVEL;
    KeyModesStep(&km, &cs, &right, 0.016f, PART_NONE, true);
    EXPECT_EQ(cs.level, 5) << "the level field moves the level by one";
    EXPECT_EQ(cs.xp, 900) << "and leaves XP alone";

    cs = Sheet(4, 900, 0);
    km.playerField = FIELD_XP;
    KeyModesStep(&km, &cs, &right, 0.016f, PART_NONE, false);
    EXPECT_EQ(cs.level, 4) << "by hand";
    EXPECT_EQ(cs.xp, 10900);
}

} // namespace
