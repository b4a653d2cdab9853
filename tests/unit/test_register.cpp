// The register level: the mean of the six registered skills, truncated toward zero.
#include "char_sheet.h"
#include "tab_register.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Fills the skill array slot by slot and compares RegisterLevel with a worked mean, then checks
// that the register's own names agree with the main skill table through register_indices. Both
// tests rest on the same choice of slots: 0, 1, 10, 15, 20 and 21.
TEST(RegisterLevel, MeanOfTheSixRegisteredSkills) {
    struct {
        const char *name;
        int mining, combat, casting, exploration, dungeoneering, questing;
        int trading; // not registered
        // 17 / 6 is 2.83 and gives 2; -17 / 6 gives -2, where rounding down would give -3. Six
        // times INT_MAX does not fit an int, so the sum needs a wider type.
        int want;
    } cases[] = {
        {"all zero", 0, 0, 0, 0, 0, 0, 0, 0},
        {"trading does not count", 30, 30, 0, 0, 0, 0, 500, 10},
        {"sum 5 rounds to 0", 1, 1, 1, 1, 1, 0, 0, 0},
        {"sum 17 rounds down to 2", 17, 0, 0, 0, 0, 0, 0, 2},
        {"sum -17 rounds toward zero to -2", -17, 0, 0, 0, 0, 0, 0, -2},
        {"all at the cap", 1000, 1000, 1000, 1000, 1000, 1000, 0, 1000},
        {"largest values do not overflow", INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, INT_MAX},
        {"smallest values do not overflow", INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, 0, INT_MIN},
    };
    for (auto &c : cases) {
        int skills[SKILL_COUNT] = {};
        skills[0] = c.mining;
        skills[1] = c.combat;
        skills[2] = c.trading;
        skills[10] = c.casting;
        skills[15] = c.exploration;
        skills[20] = c.dungeoneering;
        skills[21] = c.questing;
        EXPECT_EQ(RegisterLevel(skills), c.want) << c.name;
    }
}

TEST(RegisterLevel, NamesMatchTheSkillTable) {
    for (int k = 0; k < REGISTER_SKILL_COUNT; k++)
        EXPECT_STREQ(register_skill_names[k], skill_names[register_indices[k]]) << k;
}

} // namespace
