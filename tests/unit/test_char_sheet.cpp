// The character sheet files: what the readers take from hand-edited or damaged files, and the exact
// bytes the writers leave.
#include "char_sheet.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// One case writes one file; what that file does not set must keep the defaults, which are level 4,
// 1673 XP, 1650 CP and zeros.
struct ReadCase {
    const char *name;
    const char *file;    // which file to write
    std::string content; // its content
    // expectations: a field and what it should hold after loading
    int level, xp, cp;
    std::vector<int> stats; // first entries of stats (the rest 0)
};

// It has nothing to set up and exists to carry the parameter; the temporary folder is made inside
// the test.
class CharSheetRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CharSheetRead, LoadsWhatTheFileHolds) {
    TempDir dir;
    const ReadCase &c = GetParam();
    WriteFile(c.file, c.content);
    CharacterSheet cs;
    // Defaults come first because the loader replaces just the values it finds; without them the
    // fields a short file leaves out would be unset.
    CharacterSheetDefaults(&cs);
    LoadCharacterSheet(&cs);
    EXPECT_EQ(cs.level, c.level);
    EXPECT_EQ(cs.xp, c.xp);
    EXPECT_EQ(cs.cp, c.cp);
    for (int i = 0; i < STAT_COUNT; i++) {
        int want = i < (int)c.stats.size() ? c.stats[i] : 0;
        EXPECT_EQ(cs.stats[i], want) << "stat " << i;
    }
}

// Reading stops at the first token that is no number, and the rest keeps its defaults: "12abc 99
// 99" sets the level to 12 and never gets to the 99s, and the bare sign in "5 - 3" ends it after
// 5. A sign also starts a new number, so "+5-3+2" gives 5, -3 and 2. The lowest int is written as
// -2147483647 - 1 because 2147483648 does not fit an int, and the binary case passes its length
// because its first byte is zero.
INSTANTIATE_TEST_SUITE_P(
    Files, CharSheetRead,
    ::testing::Values(
        ReadCase{"single_number_sets_level_only", PATH_PLAYER, "7", 7, 1673, 1650, {}},
        ReadCase{"all_three_player_values", PATH_PLAYER, "12 345 6789", 12, 345, 6789, {}},
        ReadCase{"lines_and_tabs_between_values", PATH_PLAYER, "\r\n 3\t\n\n 40\r\n50 \n", 3, 40, 50, {}},
        ReadCase{"digits_then_letters_stop_after_the_digits", PATH_PLAYER, "12abc 99 99", 12, 1673, 1650, {}},
        ReadCase{"leading_garbage_keeps_defaults", PATH_PLAYER, "x1 2 3", 4, 1673, 1650, {}},
        ReadCase{"lone_sign_stops", PATH_PLAYER, "5 - 3", 5, 1673, 1650, {}},
        ReadCase{"signs_and_adjacent_numbers", PATH_PLAYER, "+5-3+2", 5, -3, 2, {}},
        ReadCase{"extra_values_ignored", PATH_PLAYER, "1 2 3 4 5", 1, 2, 3, {}},
        ReadCase{"huge_numbers_saturate",
                 PATH_PLAYER,
                 "99999999999999999999999999999999999999 -99999999999 7",
                 2147483647,
                 -2147483647 - 1,
                 7,
                 {}},
        ReadCase{"stats_on_one_line_with_break", PATH_STATS, "5 -3\n", 4, 1673, 1650, {5, -3}},
        ReadCase{"stats_stop_at_a_bad_token", PATH_STATS, "1 2 oops 4", 4, 1673, 1650, {1, 2}},
        ReadCase{"empty_file_keeps_defaults", PATH_STATS, "", 4, 1673, 1650, {}},
        ReadCase{"binary_bytes_keep_defaults", PATH_STATS, std::string("\x00\xff\x01", 3), 4, 1673, 1650, {}}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST(CharSheet, NoFilesGiveTheDefaults) {
    // With false the folder has no "saves" in it, so not one of the files can be found.
    TempDir dir(false);
    CharacterSheet cs;
    CharacterSheetDefaults(&cs);
    LoadCharacterSheet(&cs);
    EXPECT_EQ(cs.level, 4);
    EXPECT_EQ(cs.xp, 1673);
    EXPECT_EQ(cs.cp, 1650);
    for (int v : cs.stats) EXPECT_EQ(v, 0);
    for (int v : cs.attributes) EXPECT_EQ(v, 0);
    for (int v : cs.skills) EXPECT_EQ(v, 0);
    for (int v : cs.levelTable) EXPECT_EQ(v, 0);
}

TEST(CharSheet, LevelTableTakesTheFirst101Numbers) {
    TempDir dir;
    std::string text;
    // The values run from 1000 to 1119, so entry 100, the last one in the table, must hold 1100
    // and the nineteen numbers after it are dropped.
    for (int i = 0; i < 120; i++) text += std::to_string(1000 + i) + "\n";
    WriteFile(PATH_LEVELS, text);
    CharacterSheet cs;
    CharacterSheetDefaults(&cs);
    LoadCharacterSheet(&cs);
    EXPECT_EQ(cs.levelTable[0], 1000);
    EXPECT_EQ(cs.levelTable[100], 1100);
    EXPECT_EQ(LevelRequirement(&cs, 100), 1100);
    // LevelRequirement answers 0 for a level outside 0 to 100 and does not read past the table.
    EXPECT_EQ(LevelRequirement(&cs, 101), 0);
    EXPECT_EQ(LevelRequirement(&cs, -1), 0);
    EXPECT_EQ(LevelRequirement(&cs, 150), 0);
}

TEST(CharSheet, AttributesAndSkillsReadIntoTheirArrays) {
    TempDir dir;
    // There are six attributes, so the seventh number, 77, has nowhere to go and must not spill
    // into the fields beside them.
    WriteFile(PATH_ATTRIBUTES, "10 20 30 0 0 5 77");
    WriteFile(PATH_SKILLS, "1 2 3");
    CharacterSheet cs;
    CharacterSheetDefaults(&cs);
    LoadCharacterSheet(&cs);
    EXPECT_EQ(cs.attributes[0], 10);
    EXPECT_EQ(cs.attributes[5], 5);
    EXPECT_EQ(cs.skills[2], 3);
    EXPECT_EQ(cs.skills[3], 0);
}

TEST(CharSheet, WritersUseTheExactFormats) {
    TempDir dir;
    int attributes[ATTRIBUTE_COUNT] = {10, 20, 30, 0, 0, 5};
    int skills[SKILL_COUNT] = {};
    int stats[STAT_COUNT] = {5, -3};
    skills[21] = 1000;
    // The three list files put a blank after each number, the last included, and have no line end;
    // the player file has blanks only between its values. The arrays here name just a few entries,
    // and the language sets the rest to zero.
    EXPECT_TRUE(SaveData(attributes, skills, stats));
    EXPECT_TRUE(SavePlayerStats(4, 1673, 1650));
    EXPECT_EQ(ReadFile(PATH_ATTRIBUTES), "10 20 30 0 0 5 ");
    EXPECT_EQ(ReadFile(PATH_STATS), "5 -3 0 0 0 0 0 0 0 0 0 0 ");
    EXPECT_EQ(ReadFile(PATH_SKILLS), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1000 ");
    EXPECT_EQ(ReadFile(PATH_PLAYER), "4 1673 1650");
    // Nothing temporary may stay in the folder once the saves are done.
    EXPECT_EQ(TempLeftovers("saves"), "");
}

TEST(CharSheet, ShortStatsFileIsRewrittenWhole) {
    TempDir dir;
    WriteFile(PATH_STATS, "5 -3\n");
    CharacterSheet cs;
    CharacterSheetDefaults(&cs);
    LoadCharacterSheet(&cs);
    // The ten stats missing from the file come from the defaults, so the save writes all twelve.
    SaveData(cs.attributes, cs.skills, cs.stats);
    EXPECT_EQ(ReadFile(PATH_STATS), "5 -3 0 0 0 0 0 0 0 0 0 0 ");
}

TEST(CharSheet, SaveIntoMissingFolderFailsAndWritesNothing) {
    TempDir dir(false);
    int a[ATTRIBUTE_COUNT] = {}, s[SKILL_COUNT] = {}, st[STAT_COUNT] = {};
    // A save does not make the folder it needs; it reports failure and leaves the disk as it was.
    EXPECT_FALSE(SaveData(a, s, st));
    EXPECT_FALSE(SavePlayerStats(1, 2, 3));
    EXPECT_FALSE(FileExists("saves"));
}

TEST(CharSheet, OneUnwritableFileDoesNotStopTheOthers) {
    TempDir dir;
    // A folder where the skills file should be: its save cannot replace it.
    ASSERT_EQ(mkdir(PATH_SKILLS, 0755), 0);
    int a[ATTRIBUTE_COUNT] = {1, 2, 3, 4, 5, 6}, s[SKILL_COUNT] = {}, st[STAT_COUNT] = {9};
    // One failure makes the whole result false, yet the other two files are still written with the
    // new values, and the failed one leaves no temporary file.
    EXPECT_FALSE(SaveData(a, s, st));
    EXPECT_EQ(ReadFile(PATH_ATTRIBUTES), "1 2 3 4 5 6 ");
    EXPECT_EQ(ReadFile(PATH_STATS), "9 0 0 0 0 0 0 0 0 0 0 0 ");
    EXPECT_EQ(TempLeftovers("saves"), "");
}

TEST(CharSheet, RoundTripKeepsEveryValue) {
    TempDir dir;
    CharacterSheet a;
    CharacterSheetDefaults(&a);
    // The formulas mix negative and positive values: stats start at -40, the last attribute is -55
    // and the first skill is -3.
    for (int i = 0; i < STAT_COUNT; i++) a.stats[i] = i * 7 - 40;
    for (int i = 0; i < ATTRIBUTE_COUNT; i++) a.attributes[i] = 100 - i * 31;
    for (int i = 0; i < SKILL_COUNT; i++) a.skills[i] = i * 45 - 3;
    // Zero must come back as zero and not be taken for a missing value, which would give the
    // default level 4.
    a.level = 0;
    a.xp = 2147483647;
    a.cp = 0;
    SaveData(a.attributes, a.skills, a.stats);
    SavePlayerStats(a.level, a.xp, a.cp);
    CharacterSheet b;
    // The second sheet starts from the defaults, so whatever matches the first one has come
    // through the files.
    CharacterSheetDefaults(&b);
    LoadCharacterSheet(&b);
    EXPECT_EQ(0, memcmp(a.stats, b.stats, sizeof a.stats));
    EXPECT_EQ(0, memcmp(a.attributes, b.attributes, sizeof a.attributes));
    EXPECT_EQ(0, memcmp(a.skills, b.skills, sizeof a.skills));
    EXPECT_EQ(b.level, 0);
    EXPECT_EQ(b.xp, 2147483647);
}

TEST(CharSheet, GearCopiesStatsAndTotalDoublesThem) {
    CharacterSheet cs;
    CharacterSheetDefaults(&cs);
    cs.stats[0] = 120;
    cs.stats[1] = -7;
    cs.stats[2] = 2000000000; // doubling would overflow: the total stops at the largest value
    // The total is twice the stat: 120 gives 240 and -7 gives -14. Twice 2000000000 is 4000000000,
    // above the largest int, so it is held at 2147483647.
    RecomputeStats(&cs);
    EXPECT_EQ(cs.gearStats[0], 120);
    EXPECT_EQ(cs.totalStats[0], 240);
    EXPECT_EQ(cs.gearStats[1], -7);
    EXPECT_EQ(cs.totalStats[1], -14);
    EXPECT_EQ(cs.totalStats[2], 2147483647);
}

} // namespace
