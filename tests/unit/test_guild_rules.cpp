// Guild rules: requirements against the character sheet, the requirement editor, member-count steps,
// founding and the scroll limits of the Guild pages.
#include "guild_rules.h"
#include "name_pool.h"
#include "rng.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// ---------------------------------------------------------------------------------------------
// Requirements
// ---------------------------------------------------------------------------------------------

struct ReqCase {
    // One requirement as {category, index, minimum}, with the value it should look up, whether
    // that value is enough and the label shown for it.
    const char *name;
    GuildRequirement req;
    int value; // the character's value it is tested against
    bool met;
    const char *label;
};

class Requirement : public ::testing::TestWithParam<ReqCase> {};

TEST_P(Requirement, TestsTheRightEntry) {
    // The filled entries hold different numbers and the rest are zero, so a lookup in the wrong
    // table or row gives a value that does not match. Index 21 is the last skill.
    int attributes[ATTRIBUTE_COUNT] = {31, 0, 0, 0, 0, 7};
    int skills[SKILL_COUNT] = {150};
    skills[21] = 900;
    int total[STAT_COUNT] = {0, 0, 0, 44};
    total[11] = -5;
    const ReqCase &c = GetParam();
    EXPECT_EQ(GuildReqPlayerValue(&c.req, attributes, skills, total), c.value);
    EXPECT_EQ(GuildReqMet(&c.req, attributes, skills, total), c.met);
    EXPECT_STREQ(GuildReqName(&c.req), c.label);
}

// Category 0 reads the attributes, 1 the skills, and any other number, such as 7 or -1, the stats.
// A requirement is met when the value is at least the minimum, so 7 against 7 passes. An index
// outside its own table counts as value 0 with the label "?": a minimum of 1 then fails, while 0
// or -3 is met. Index 6 would do for a skill but is past the six attributes.
INSTANTIATE_TEST_SUITE_P(Cases, Requirement,
                         ::testing::Values(ReqCase{"attribute_reached", {0, 0, 30}, 31, true, "STRENGTH"},
                                           ReqCase{"attribute_exactly_reached", {0, 5, 7}, 7, true, "KARMA"},
                                           ReqCase{"skill_short", {1, 0, 200}, 150, false, "Mining"},
                                           ReqCase{"last_skill", {1, 21, 900}, 900, true, "Questing"},
                                           ReqCase{"stat", {2, 3, 45}, 44, false, "ATTACK SPEED"},
                                           ReqCase{"unknown_category_is_a_stat", {7, 3, 44}, 44, true, "ATTACK SPEED"},
                                           ReqCase{
                                               "negative_category_is_a_stat", {-1, 11, -5}, -5, true, "LABOR SPEED"},
                                           ReqCase{"index_beyond_table_is_zero", {1, 40, 1}, 0, false, "?"},
                                           ReqCase{"index_beyond_table_met_by_zero", {1, 40, 0}, 0, true, "?"},
                                           ReqCase{"negative_index_is_zero", {0, -1, -3}, 0, true, "?"},
                                           ReqCase{"attribute_index_of_a_skill_is_outside", {0, 6, 1}, 0, false, "?"}),
                         [](const auto &tc) { return std::string(tc.param.name); });

// The same guild gains requirements one by one. Strength 31 meets 30, but one failing entry, skill
// 150 against 200, is enough to refuse until the skill is raised.
TEST(Eligibility, EveryRequirementMustBeMet) {
    int attributes[ATTRIBUTE_COUNT] = {31};
    int skills[SKILL_COUNT] = {150};
    int total[STAT_COUNT] = {};
    Guild g = {};
    EXPECT_TRUE(GuildEligible(&g, attributes, skills, total)) << "open charter";
    g.reqs[g.reqCount++] = {0, 0, 30};
    EXPECT_TRUE(GuildEligible(&g, attributes, skills, total));
    g.reqs[g.reqCount++] = {1, 0, 200};
    EXPECT_FALSE(GuildEligible(&g, attributes, skills, total));
    skills[0] = 200;
    EXPECT_TRUE(GuildEligible(&g, attributes, skills, total));
}

// ---------------------------------------------------------------------------------------------
// Requirement editor
// ---------------------------------------------------------------------------------------------

struct StepCase {
    // One press of a plus or minus button: the value before it, the direction as 1 or -1, whether
    // shift is held, and the value after.
    const char *name;
    ReqCategory cat;
    int start, dir;
    bool shift;
    int after;
};

class EditorStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(EditorStep, StepsAndCaps) {
    ReqEditor ed;
    ReqEditorClear(&ed);
    const StepCase &c = GetParam();
    // ReqEditorValues hands back the editor's own array for the category, so writing through it
    // sets the row. Row 1 is used rather than 0, so that a step ignoring its row would show.
    ReqEditorValues(&ed, c.cat)[1] = c.start;
    ReqEditorStep(&ed, c.cat, 1, c.dir, c.shift);
    EXPECT_EQ(ReqEditorValues(&ed, c.cat)[1], c.after);
}

// Attributes step by 1, or 10 with shift, up to 100; skills by 10 or 100 up to 1000; stats by 1 or
// 10 up to 1000. A step past a limit stops on it instead of being refused: 95 + 10 gives 100, 950
// + 100 gives 1000, and 4 - 10 gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, EditorStep,
                         ::testing::Values(StepCase{"attribute_plus", REQ_ATTRIBUTE, 0, 1, false, 1},
                                           StepCase{"attribute_shift_plus_capped", REQ_ATTRIBUTE, 95, 1, true, 100},
                                           StepCase{"attribute_minus_floor", REQ_ATTRIBUTE, 0, -1, false, 0},
                                           StepCase{"attribute_shift_minus_floor", REQ_ATTRIBUTE, 4, -1, true, 0},
                                           StepCase{"skill_plus", REQ_SKILL, 0, 1, false, 10},
                                           StepCase{"skill_shift_plus_capped", REQ_SKILL, 950, 1, true, 1000},
                                           StepCase{"skill_shift_minus", REQ_SKILL, 950, -1, true, 850},
                                           StepCase{"stat_plus", REQ_STAT, 999, 1, false, 1000},
                                           StepCase{"stat_shift_plus", REQ_STAT, 5, 1, true, 15},
                                           StepCase{"stat_cap", REQ_STAT, 1000, 1, true, 1000}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST(Editor, ShiftStepsShownInTheHint) {
    EXPECT_EQ(ReqCategoryStep(REQ_ATTRIBUTE, true), 10);
    EXPECT_EQ(ReqCategoryStep(REQ_SKILL, true), 100);
    EXPECT_EQ(ReqCategoryStep(REQ_STAT, true), 10);
}

TEST(Editor, CountsAndBuildsEveryCategoryInOrder) {
    ReqEditor ed;
    ReqEditorClear(&ed);
    // The minimums are set in reverse, so the order checked below can only come from the build
    // itself: attributes, skills, then stats, each by rising index. Rows left at 0 make no
    // requirement.
    ed.newReqStat[11] = 3;
    ed.newReqSkill[0] = 200;
    ed.newReqAttr[5] = 1;
    ed.newReqAttr[0] = 30;
    ed.createCat = REQ_STAT; // the category shown does not matter
    EXPECT_EQ(ReqEditorSetCount(&ed), 4);
    Guild g = {};
    ReqEditorBuild(&ed, &g);
    ASSERT_EQ(g.reqCount, 4);
    const GuildRequirement want[] = {{0, 0, 30}, {0, 5, 1}, {1, 0, 200}, {2, 11, 3}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(g.reqs[i].category, want[i].category) << i;
        EXPECT_EQ(g.reqs[i].index, want[i].index) << i;
        EXPECT_EQ(g.reqs[i].minimum, want[i].minimum) << i;
    }
}

// Sets every row of all three categories, the largest charter the editor can build. If the tables
// grow beyond MAX_GUILD_REQS this fails, and that limit has to be raised with them.
TEST(Editor, EveryRequirementFitsInAGuild) {
    ReqEditor ed;
    ReqEditorClear(&ed);
    for (ReqCategory cat : {REQ_ATTRIBUTE, REQ_SKILL, REQ_STAT})
        for (int row = 0; row < ReqCategoryRows(cat); row++) ReqEditorValues(&ed, cat)[row] = 1;
    Guild g = {};
    ReqEditorBuild(&ed, &g);
    EXPECT_EQ(g.reqCount, ATTRIBUTE_COUNT + SKILL_COUNT + STAT_COUNT);
    EXPECT_LE(g.reqCount, MAX_GUILD_REQS);
}

// ---------------------------------------------------------------------------------------------
// Member counts
// ---------------------------------------------------------------------------------------------

TEST(MemberCount, CreatePageSteps) {
    // NEW_MEMBERS_RANDOM is a marker, not a count, and steps as if it were 0: plus gives 1, shift
    // plus 10, and minus 0. The upper limit on this page is 50, so 45 + 10 stops there.
    struct {
        int current, dir;
        bool shift;
        int after;
    } cases[] = {
        {NEW_MEMBERS_RANDOM, 1, false, 1},
        {NEW_MEMBERS_RANDOM, 1, true, 10},
        {NEW_MEMBERS_RANDOM, -1, false, 0},
        {45, 1, true, 50},
        {50, 1, false, 50},
        {5, -1, true, 0},
        {12, -1, false, 11},
    };
    for (auto c : cases)
        EXPECT_EQ(NewMemberCountStep(c.current, c.dir, c.shift), c.after)
            << c.current << " " << c.dir << " " << c.shift;
}

// A roster grows only to 49 here, one fewer than on the create page, since the player takes a
// place too. Shift steps stop at the limits: 45 + 10 gives 49 and 6 - 10 gives 0.
TEST(MemberCount, YourGuildButtonsAndTargets) {
    Guild g = {};
    EXPECT_FALSE(RosterCanShrink(&g));
    EXPECT_TRUE(RosterCanGrow(&g));
    g.memberCount = 48;
    EXPECT_TRUE(RosterCanGrow(&g));
    g.memberCount = 49;
    EXPECT_FALSE(RosterCanGrow(&g));
    EXPECT_TRUE(RosterCanShrink(&g));
    g.memberCount = 45;
    EXPECT_EQ(RosterTarget(&g, 1, true), 49);
    EXPECT_EQ(RosterTarget(&g, 1, false), 46);
    g.memberCount = 6;
    EXPECT_EQ(RosterTarget(&g, -1, true), 0);
    EXPECT_EQ(RosterTarget(&g, -1, false), 5);
}

// Fills the global name pools with four first and four last names for the tests that generate
// members, and gives each test an empty register and a cleared editor.
class WithPools : public ::testing::Test {
  protected:
    void SetUp() override {
        firstNameCount = lastNameCount = 4;
        const char *f[] = {"Ann", "Bo", "Cy", "Di"}, *l[] = {"Lee", "Ray", "Orr", "Fay"};
        for (int i = 0; i < 4; i++) {
            safe_strncpy(firstNames[i], f[i], NAME_CAP);
            safe_strncpy(lastNames[i], l[i], NAME_CAP);
        }
        GuildRegisterClear();
        ReqEditorClear(&ed_);
    }
    // One test sets guildCount to the maximum by hand; clearing here keeps that from reaching
    // whichever test runs next.
    void TearDown() override { GuildRegisterClear(); }
    ReqEditor ed_;
};

TEST_F(WithPools, ShrinkingPastTheLeaderHandsLeadershipBack) {
    Guild g = {};
    g.memberCount = 6;
    g.leader = 5;
    // From 6 members, a shift step of ten down stops at 0. With nobody left the leader cannot be a
    // member, so it becomes -1, the player.
    RosterResize(&g, RosterTarget(&g, -1, true));
    EXPECT_EQ(g.memberCount, 0);
    EXPECT_EQ(g.leader, -1);
    g.leader = -1;
    // Growing from 0 to 3 must not hand the guild to a new member: a leader of -1 is valid for a
    // roster of any size.
    RosterResize(&g, 3);
    EXPECT_EQ(g.leader, -1) << "the player stays leader";
    g.leader = 2;
    // Two members leave only the indices 0 and 1, so leader 2 is gone and the first member takes
    // over.
    RosterResize(&g, 2);
    EXPECT_EQ(g.leader, 0);
}

// ---------------------------------------------------------------------------------------------
// Founding
// ---------------------------------------------------------------------------------------------

TEST_F(WithPools, FoundsWithRequirementsRosterAndLeader) {
    ed_.newReqAttr[0] = 30;
    ed_.newReqSkill[0] = 200;
    // Two minimums above 0 become two requirements, and with generated members the first of them
    // leads.
    ASSERT_EQ(GuildFound("Emberguard", &ed_, 5), FOUND_OK);
    ASSERT_EQ(guildCount, 1);
    EXPECT_STREQ(guilds[0].name, "Emberguard");
    EXPECT_EQ(guilds[0].reqCount, 2);
    EXPECT_EQ(guilds[0].memberCount, 5);
    EXPECT_EQ(guilds[0].leader, 0);
    EXPECT_EQ(joinedGuild, -1) << "founding does not join";
}

TEST_F(WithPools, NoMembersAndNoMinimumsGiveAnOpenCharterLedByThePlayer) {
    // Zero members is a valid choice and differs from the random marker: nobody is generated and
    // leadership falls to the player.
    ASSERT_EQ(GuildFound("Solo", &ed_, 0), FOUND_OK);
    EXPECT_EQ(guilds[0].memberCount, 0);
    EXPECT_EQ(guilds[0].leader, -1);
    EXPECT_EQ(guilds[0].reqCount, 0);
}

TEST_F(WithPools, RandomCountMakesEightToFortyNine) {
    // Scripts the draw that sets the count. The random range starts at 8, so 41 gives 8 + 41 = 49,
    // its upper end.
    int script[] = {41};
    RandomScript(script, 1);
    ASSERT_EQ(GuildFound("Many", &ed_, NEW_MEMBERS_RANDOM), FOUND_OK);
    // Takes the script away again, since it is shared by every user of the random numbers and
    // would otherwise stay set for later tests.
    RandomScript(nullptr, 0);
    EXPECT_EQ(guilds[0].memberCount, 49);
}

TEST_F(WithPools, RefusesAndLeavesTheRegisterAlone) {
    // The lower-case name comes first, so that "Ember" below is accepted once as different and
    // refused the second time as an exact match.
    ASSERT_EQ(GuildFound("ember", &ed_, 1), FOUND_OK);
    EXPECT_EQ(GuildFound("", &ed_, 1), FOUND_NO_NAME);
    EXPECT_EQ(GuildFound("Ember", &ed_, 1), FOUND_OK) << "names compare case-sensitively";
    EXPECT_EQ(GuildFound("Ember", &ed_, 1), FOUND_DUPLICATE);
    EXPECT_EQ(guildCount, 2);
    // Pretends that the register is full instead of founding that many guilds. "Another" is a new
    // name, so only the lack of room can refuse it.
    guildCount = MAX_GUILDS;
    EXPECT_EQ(GuildFound("Another", &ed_, 1), FOUND_FULL);
    EXPECT_EQ(guildCount, MAX_GUILDS);
}

// The name must be cut before it is compared with the stored ones. Compared as typed, 60 letters
// would never equal the 47 stored, and the duplicate would get in. The added "x" falls in the part
// cut off, so that name counts as taken too.
TEST_F(WithPools, LongNamesAreStoredCutAndStillCountAsTaken) {
    std::string typed(60, 'L');
    ASSERT_EQ(GuildFound(typed.c_str(), &ed_, 0), FOUND_OK);
    EXPECT_EQ(std::string(guilds[0].name), std::string(47, 'L'));
    // The same long name again would store a second guild of the same name.
    EXPECT_EQ(GuildFound(typed.c_str(), &ed_, 0), FOUND_DUPLICATE);
    EXPECT_EQ(GuildFound((typed + "x").c_str(), &ed_, 0), FOUND_DUPLICATE);
    EXPECT_EQ(guildCount, 1);
}

TEST_F(WithPools, NewRecordStartsClean) {
    // Leftovers of a disbanded guild in the slot must not leak into the new one.
    guilds[0].reqCount = 9;
    guilds[0].memberCount = 9;
    safe_strncpy(guilds[0].members[5], "Old Name", NAME_CAP);
    ASSERT_EQ(GuildFound("Fresh", &ed_, 2), FOUND_OK);
    EXPECT_EQ(guilds[0].reqCount, 0);
    EXPECT_EQ(guilds[0].memberCount, 2);
    // Member 5 lies beyond the new count of 2, so this checks that the whole record is wiped and
    // not just its counts.
    EXPECT_STREQ(guilds[0].members[5], "");
}

} // namespace
