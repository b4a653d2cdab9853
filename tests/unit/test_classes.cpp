// Player classes: the save-file and level-file readers on hand-edited files, the level rule, lifetime
// and available XP, the level-file path (hostile names included), the template and the writer.
#include "actions.h"
#include "char_sheet.h"
#include "class_actions.h"
#include "classes.h"
#include "text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Every test starts from the empty list, as the program does.
class Classes : public ::testing::Test {
  protected:
    // The class list is global and outlives a test, so it is emptied here. The folder is a member
    // and therefore exists before this runs and until the test has ended.
    void SetUp() override { ResetClasses(); }
    TempDir dir_;
};

// ---------------------------------------------------------------------------------------------
// Save-file reader
// ---------------------------------------------------------------------------------------------

struct Loaded {
    // What a class line should give: the name, cap and XP as they stand in the list after cutting
    // and clamping, not as they were written.
    std::string name;
    int cap, xp;
};

// The wanted list is complete: a case with no entries says that no line of its content counts as a
// class.
struct SaveCase {
    const char *name;
    std::string content;
    std::vector<Loaded> want;
};

// Value-parameterised tests need a fixture of their own kind, so the reset and the folder of
// Classes are repeated here.
class ClassSaveRead : public ::testing::TestWithParam<SaveCase> {
  protected:
    void SetUp() override { ResetClasses(); }
    TempDir dir_;
};

TEST_P(ClassSaveRead, LoadsTheClassLines) {
    const SaveCase &c = GetParam();
    WriteFile(PATH_CLASS_SAVE, c.content);
    LoadClassState();
    // The count is asserted before the loop, because want is indexed by it.
    ASSERT_EQ(classCount, (int)c.want.size());
    for (int i = 0; i < classCount; i++) {
        EXPECT_EQ(classes[i].name, c.want[i].name) << "class " << i;
        EXPECT_EQ(classes[i].cap, c.want[i].cap) << "class " << i;
        EXPECT_EQ(classes[i].xp, c.want[i].xp) << "class " << i;
        // No case writes a level file, so each requirement must be -1, the mark for "unset".
        for (int l = 0; l < CLASS_MAX_LEVELS; l++) EXPECT_EQ(classes[i].levelXP[l], -1);
    }
}

static std::string Repeat(const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

// The list that NumberedLines(n) should load as: names C0, C1 and so on, cap 5, and the index as
// XP. The two have to be changed together.
static std::vector<Loaded> Numbered(int n) {
    std::vector<Loaded> v;
    for (int i = 0; i < n; i++) v.push_back({"C" + std::to_string(i), 5, i});
    return v;
}

// The count line tells the truth about the lines that follow, but the reader does not rely on it:
// forty lines still load as the first 32.
static std::string NumberedLines(int n) {
    std::string s = "CLASS_COUNT " + std::to_string(n) + "\n";
    for (int i = 0; i < n; i++) s += "CLASS C" + std::to_string(i) + "|5|" + std::to_string(i) + "\n";
    return s;
}

// A line that starts with the word but has fewer than two bars still takes a place in the list, as
// an empty entry with cap 0. Caps are clamped from above only: 99 becomes 20, -3 stays. In the
// long-line case "# " and 253 x make 255 bytes, so a reader working in pieces of that size would
// start the next one at "CLASS B" and invent a class. The binary text passes its length, 13,
// because it holds a zero byte; the XP there reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Files, ClassSaveRead,
    ::testing::Values(
        SaveCase{"name_cap_and_xp", "CLASS_COUNT 1\nCLASS Ranger|10|350\n", {{"Ranger", 10, 350}}},
        SaveCase{"no_bar_gives_an_empty_entry", "CLASS Ranger\n", {{"", 0, 0}}},
        SaveCase{"one_bar_gives_an_empty_entry", "CLASS Ranger|10\n", {{"", 0, 0}}},
        SaveCase{"empty_name_between_bars", "CLASS |7|9", {{"", 7, 9}}},
        SaveCase{"count_and_total_xp_lines_ignored", "CLASS_COUNT 9\nTOTAL_XP 5000\nCLASS A|5|1\n", {{"A", 5, 1}}},
        SaveCase{"only_exact_prefix_counts", "class A|5|1\nCLASSA|5|1\n CLASS A|5|1\n", {}},
        // An editor's tabs, or more than one blank, after the word separate it all the same.
        SaveCase{"any_run_of_blanks_after_the_word",
                 "CLASS_COUNT\t2\nCLASS\tA|5|1\nCLASS \t B c|6|2\n",
                 {{"A", 5, 1}, {"B c", 6, 2}}},
        SaveCase{"seventy_character_name_cut_to_63",
                 "CLASS " + std::string(70, 'n') + "|5|1\n",
                 {{std::string(63, 'n'), 5, 1}}},
        SaveCase{
            "numbers_read_as_leading_integers", "CLASS A| 12abc|-40x\nCLASS B|x|y\n", {{"A", 12, -40}, {"B", 0, 0}}},
        SaveCase{"huge_numbers_saturate",
                 "CLASS A|5|99999999999999999\nCLASS B|5|-99999999999999999\n",
                 {{"A", 5, INT_MAX}, {"B", 5, INT_MIN}}},
        SaveCase{"cap_above_twenty_clamped", "CLASS A|99|0\nCLASS B|-3|0\n", {{"A", 20, 0}, {"B", -3, 0}}},
        SaveCase{"crlf_line_ends", "CLASS_COUNT 1\r\nCLASS A|5|7\r\n", {{"A", 5, 7}}},
        SaveCase{"extra_fields_ignored", "CLASS A|5|7|99\n", {{"A", 5, 7}}},
        SaveCase{"forty_lines_keep_the_first_32", NumberedLines(40), Numbered(32)},
        // A line longer than 255 bytes is one line: its tail is not read as a class of its own.
        SaveCase{"tail_of_a_long_line_is_not_a_class",
                 "# " + Repeat("x", 253) + "CLASS B|5|5\nCLASS C|6|6\n",
                 {{"C", 6, 6}}},
        SaveCase{"empty_file_empties_the_list", "", {}},
        SaveCase{"binary_bytes", std::string("CLASS \xff\x01|5|\x00\n", 13), {{"\xff\x01", 5, 0}}}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(Classes, MissingSaveFileLeavesTheListAsItIs) {
    // One class is put in first, so that a load that cleared the list would show.
    AppendClass("Kept", 5);
    LoadClassState();
    ASSERT_EQ(classCount, 1);
    EXPECT_STREQ(classes[0].name, "Kept");
}

TEST_F(Classes, LoadReadsEachClassLevelFile) {
    WriteFile(PATH_CLASS_SAVE, "CLASS_COUNT 2\nCLASS Dark Knight|10|150\nCLASS Mage|5|0\n");
    WriteFile("levels/dark_knight_levels.txt", "Level 1: 0\nLevel 2: 100\nLevel 3: 250\n");
    LoadClassState();
    ASSERT_EQ(classCount, 2);
    EXPECT_EQ(classes[0].levelXP[0], 0);
    EXPECT_EQ(classes[0].levelXP[1], 100);
    EXPECT_EQ(classes[0].levelXP[2], 250);
    EXPECT_EQ(classes[0].levelXP[3], -1);
    // With 150 XP the requirements 0 and 100 are met and 250 is not, so the class stands at level
    // 2.
    EXPECT_EQ(ClassLevelOf(&classes[0]), 2);
    // Mage has no level file: every requirement unset, level 0.
    for (int l = 0; l < CLASS_MAX_LEVELS; l++) EXPECT_EQ(classes[1].levelXP[l], -1);
    EXPECT_EQ(ClassLevelOf(&classes[1]), 0);
}

TEST_F(Classes, EntryWithoutBarsIsLevelZeroAndAtMax) {
    WriteFile(PATH_CLASS_SAVE, "CLASS Ranger\n");
    // An empty name leads to this file, so it is found and opened; with a cap of 0 its one line is
    // still ignored.
    WriteFile("levels/_levels.txt", "Level 1: 0\n");
    LoadClassState();
    ASSERT_EQ(classCount, 1);
    EXPECT_EQ(ClassLevelOf(&classes[0]), 0);
    // Level 0 equals cap 0, so such an entry counts as finished.
    EXPECT_TRUE(ClassAtMaxLevel(&classes[0]));
}

// ---------------------------------------------------------------------------------------------
// Level-file reader
// ---------------------------------------------------------------------------------------------

struct LevelCase {
    // The file text is read for a class with the given cap, which decides which levels are
    // accepted.
    const char *name;
    std::string content;
    int cap;
    std::map<int, int> want; // level -> requirement; every other level stays unset
};

// These tests fill an entry of their own and leave the global list alone, so no reset is needed.
class LevelRead : public ::testing::TestWithParam<LevelCase> {
  protected:
    TempDir dir_;
};

TEST_P(LevelRead, SetsTheRequirements) {
    const LevelCase &c = GetParam();
    WriteFile("levels/knight_levels.txt", c.content);
    ClassEntry e;
    ClassEntryInit(&e);
    // The name has to be set before the load, as the path of the level file is made from it:
    // "Knight" leads to knight_levels.txt.
    safe_strncpy(e.name, "Knight", sizeof e.name);
    e.cap = c.cap;
    LoadClassLevels(&e);
    for (int l = 1; l <= CLASS_MAX_LEVELS; l++) {
        auto it = c.want.find(l);
        // Levels count from 1 and the table from 0, so level l sits at l - 1. Levels the case does
        // not list must still hold -1, which catches a value stored in the wrong place.
        EXPECT_EQ(e.levelXP[l - 1], it == c.want.end() ? -1 : it->second) << "level " << l;
    }
}

// The word must start the line with a capital L and the colon must follow the number directly;
// blanks are free only before the numbers. A line is kept if its level lies between 1 and the cap,
// and also within the table of twenty, so with a cap of 25 level 20 is stored and 21 is not. A
// level number too large for an int saturates, lies above the cap and is dropped. "Level 8: 8" has
// no line end and still counts.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelRead,
    ::testing::Values(
        LevelCase{"plain_lines", "Level 1: 0\nLevel 2: 100\n", 10, {{1, 0}, {2, 100}}},
        LevelCase{
            "comment_even_when_a_level_follows_the_hash", "#Level 1: 5\n# Level 2: 6\nLevel 3: 7\n", 10, {{3, 7}}},
        LevelCase{"level_zero_ignored", "Level 0: 5\n", 10, {}},
        LevelCase{"level_beyond_cap_ignored", "Level 12: 900\nLevel 10: 90\n", 10, {{10, 90}}},
        LevelCase{"no_space_after_colon", "Level 3:100\n", 10, {{3, 100}}},
        LevelCase{"free_white_space_before_numbers", "Level6:\t 60\nLevel   7:  70\n", 10, {{6, 60}, {7, 70}}},
        LevelCase{"later_line_wins", "Level 2: 5\nLevel 2: 7\n", 10, {{2, 7}}},
        LevelCase{"negative_stored_as_read", "Level 4: -9\n", 10, {{4, -9}}},
        LevelCase{"lines_that_do_not_match_skipped",
                  "  Level 1: 1\nlevel 2: 2\nLevel 3 : 3\nLevel 4: x\nLevels 5: 5\nLevel: 6\n\nLevel 8: 8",
                  10,
                  {{8, 8}}},
        LevelCase{"crlf_and_trailing_text", "Level 1: 10\r\nLevel 2: 20 XP\r\n", 10, {{1, 10}, {2, 20}}},
        LevelCase{"huge_values_saturate", "Level 1: 99999999999999\nLevel 99999999999999: 1\n", 10, {{1, INT_MAX}}},
        // A cap beyond the table (only a record made by hand) never writes past it.
        LevelCase{"cap_above_table_stops_at_twenty", "Level 20: 20\nLevel 21: 21\n", 25, {{20, 20}}},
        LevelCase{"cap_zero_reads_nothing", "Level 1: 0\n", 0, {}}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(Classes, MissingLevelFileChangesNothing) {
    ClassEntry e;
    ClassEntryInit(&e);
    safe_strncpy(e.name, "Nobody", sizeof e.name);
    e.cap = 5;
    // The value 42 is a marker: LoadClassLevels does not clear the table itself, so without a file
    // the entry stays as it was.
    e.levelXP[0] = 42;
    LoadClassLevels(&e);
    EXPECT_EQ(e.levelXP[0], 42);
}

TEST_F(Classes, ReloadForgetsRequirementsMissingFromTheFile) {
    AppendClass("Knight", 5);
    ClassEntry *e = &classes[0];
    // Both numbers are missing from the file written below. ReloadClassLevels sets the whole table
    // to unset before reading, which is how it differs from LoadClassLevels.
    e->levelXP[0] = 1;
    e->levelXP[4] = 5;
    WriteFile("levels/knight_levels.txt", "Level 2: 20\n");
    ReloadClassLevels(e);
    EXPECT_EQ(e->levelXP[0], -1);
    EXPECT_EQ(e->levelXP[1], 20);
    EXPECT_EQ(e->levelXP[4], -1);
}

// ---------------------------------------------------------------------------------------------
// Level rule, lifetime XP, available XP
// ---------------------------------------------------------------------------------------------

struct LevelRuleCase {
    // The requirements fill the table from level 1 up; a list shorter than the table leaves the
    // rest unset, and it must not hold more than CLASS_MAX_LEVELS entries.
    const char *name;
    std::vector<int> reqs;
    int cap, xp, level;
};

class LevelRule : public ::testing::TestWithParam<LevelRuleCase> {};

TEST_P(LevelRule, GivesTheLastLevelWhoseRequirementIsMet) {
    const LevelRuleCase &c = GetParam();
    ClassEntry e;
    ClassEntryInit(&e);
    for (size_t i = 0; i < c.reqs.size(); i++) e.levelXP[i] = c.reqs[i];
    e.cap = c.cap;
    e.xp = c.xp;
    EXPECT_EQ(ClassLevelOf(&e), c.level);
    // Being at the maximum means that level and cap are equal: true for level 0 with cap 0, false
    // for level 0 with cap -3.
    EXPECT_EQ(ClassAtMaxLevel(&e), c.level == c.cap);
}

// The highest level whose requirement is met wins, even past one that is not: with 0, 500, 100 and
// 200 XP level 2 fails but level 3 is met, so the answer is 3. Unset entries are skipped and not
// compared: -1 XP would otherwise meet a requirement of -1, and an empty table would give level 10
// for 5000 XP.
INSTANTIATE_TEST_SUITE_P(Cases, LevelRule,
                         ::testing::Values(LevelRuleCase{"reaches_level_two", {0, 100, 250}, 10, 100, 2},
                                           LevelRuleCase{"one_short_of_level_two", {0, 100, 250}, 10, 99, 1},
                                           LevelRuleCase{"unordered_requirements_count", {0, 500, 100}, 3, 200, 3},
                                           LevelRuleCase{"unset_lower_level_skipped", {-1, -1, 50}, 3, 50, 3},
                                           LevelRuleCase{"nothing_set_is_level_zero", {}, 10, 5000, 0},
                                           LevelRuleCase{"requirements_beyond_cap_ignored", {0, 0, 0, 0}, 2, 10, 2},
                                           LevelRuleCase{"cap_zero", {0}, 0, 10, 0},
                                           LevelRuleCase{"negative_cap", {0}, -3, 10, 0},
                                           LevelRuleCase{"negative_xp_meets_nothing", {0}, 5, -1, 0},
                                           LevelRuleCase{"all_twenty_met", std::vector<int>(20, 0), 20, 0, 20}),
                         [](const auto &tc) { return std::string(tc.param.name); });

// The table is given by its first entries and a fill value, so a case can cover all 101 entries
// without listing them.
struct TotalCase {
    const char *name;
    int level, xp;
    std::vector<int> table; // the first entries; the rest of the 101 are `fill`
    int fill;
    int want;
};

class TotalXP : public ::testing::TestWithParam<TotalCase> {};

TEST_P(TotalXP, AddsTheTableEntriesBelowTheLevel) {
    const TotalCase &c = GetParam();
    // Exactly the table's size on the heap, so a read past its end is caught by the sanitizers.
    std::vector<int> table(LEVEL_TABLE_SIZE, c.fill);
    for (size_t i = 0; i < c.table.size(); i++) table[i] = c.table[i];
    // The result goes into the global cls_totalXP. It is set anew and not added to, so the cases
    // do not depend on their order.
    UpdateTotalXP(c.level, c.xp, table.data());
    EXPECT_EQ(cls_totalXP, c.want);
}

// Lifetime XP is the current XP plus the table entries with an index below the level: at level 3
// that is 5 + 10 + 20 + 30 = 65, and entry 3, the 1000, is left out. Level 100 adds entries 0 to
// 99; level 5000 stops at the end of the table, which makes 101. Sums too large or too small for
// an int stop at its limits.
INSTANTIATE_TEST_SUITE_P(Cases, TotalXP,
                         ::testing::Values(TotalCase{"level_zero_is_current_xp", 0, 40, {10, 20, 30}, 0, 40},
                                           TotalCase{"level_three", 3, 5, {10, 20, 30, 1000}, 0, 65},
                                           TotalCase{"negative_level_is_current_xp", -4, 7, {10}, 0, 7},
                                           TotalCase{"level_100_sums_100_entries", 100, 0, {}, 1, 100},
                                           TotalCase{"level_past_the_table_sums_all_of_it", 5000, 0, {}, 1, 101},
                                           TotalCase{"sum_saturates_high", 100, INT_MAX, {}, INT_MAX, INT_MAX},
                                           TotalCase{"sum_saturates_low", 100, INT_MIN, {}, INT_MIN, INT_MIN}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(Classes, AvailableIsLifetimeLessEveryClassXP) {
    // The total is set by hand here, which keeps the test independent of UpdateTotalXP: 1000 - 300
    // - 200 leaves 500.
    cls_totalXP = 1000;
    AppendClass("A", 5);
    AppendClass("B", 5);
    classes[0].xp = 300;
    classes[1].xp = 200;
    EXPECT_EQ(AvailableClassXP(), 500);
    // Two classes at the largest int bring 1000 down to about -4.3 billion, well below the lowest
    // int.
    classes[1].xp = INT_MAX;
    classes[0].xp = INT_MAX;
    EXPECT_EQ(AvailableClassXP(), INT_MIN) << "saturates instead of wrapping";
}

// Total, startXp and otherXp together decide what is free: total - startXp - otherXp. The amount
// is what the button asks for; wantAdded has a meaning only when XP is given.
struct GiveCase {
    const char *name;
    int total, startXp, otherXp, amount;
    bool give; // "+ Add" or "- Sub"
    int wantXp, wantAdded;
};

// These cases touch no files, so there is no temporary folder; the list still has to be emptied,
// as each case adds its own two classes.
class GiveTake : public ::testing::TestWithParam<GiveCase> {
  protected:
    void SetUp() override { ResetClasses(); }
};

TEST_P(GiveTake, MovesXPWithinItsBounds) {
    const GiveCase &c = GetParam();
    AppendClass("A", 5);
    AppendClass("B", 5);
    classes[0].xp = c.startXp;
    classes[1].xp = c.otherXp;
    cls_totalXP = c.total;
    // Giving returns what was really added, which can be less than the amount asked for.
    if (c.give) EXPECT_EQ(ClassGiveXP(&classes[0], c.amount), c.wantAdded);
    else ClassTakeXP(&classes[0], c.amount);
    EXPECT_EQ(classes[0].xp, c.wantXp);
}

// Capped: 120 are free, so of 500 asked 120 are added. Overspent: 100 - 60 - 90 is -50, which
// counts as nothing free and takes nothing away. Saturating: the other class's -100 makes 105
// free, but the class is only 5 below the largest int, so 5 are added and 5 reported. Taking stops
// at zero, and a class already below zero, even at the lowest int, comes up to zero.
INSTANTIATE_TEST_SUITE_P(Cases, GiveTake,
                         ::testing::Values(GiveCase{"add_capped_by_available", 120, 0, 0, 500, true, 120, 120},
                                           GiveCase{"add_all_when_enough", 1000, 10, 0, 500, true, 510, 500},
                                           GiveCase{"add_nothing_when_none_free", 100, 60, 40, 500, true, 60, 0},
                                           GiveCase{"add_nothing_when_overspent", 100, 60, 90, 500, true, 60, 0},
                                           GiveCase{"add_saturates_and_reports_what_was_added", INT_MAX, INT_MAX - 5,
                                                    -100, 200, true, INT_MAX, 5},
                                           GiveCase{"sub_stops_at_zero", 1000, 120, 0, 500, false, 0, 0},
                                           GiveCase{"sub_part", 1000, 120, 0, 20, false, 100, 0},
                                           GiveCase{"sub_from_the_lowest_xp", 0, INT_MIN, 0, 5, false, 0, 0}),
                         [](const auto &tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------------------------------------
// Level-file path
// ---------------------------------------------------------------------------------------------

struct PathCase {
    // The path is the whole expected text, folder and ending included.
    const char *name;
    std::string className;
    std::string path;
};

class LevelPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(LevelPath, StaysInsideLevels) {
    const PathCase &c = GetParam();
    char out[CLASS_PATH_CAP];
    ClassLevelPath(c.className.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), c.path);
    // Seven is the length of "levels/". With no slash or backslash after it, the name cannot lead
    // into another folder, whatever dots it holds.
    std::string rest = std::string(out).substr(7);
    EXPECT_EQ(std::string(out).substr(0, 7), "levels/");
    EXPECT_EQ(rest.find('/'), std::string::npos);
    EXPECT_EQ(rest.find('\\'), std::string::npos);
}

// Capital ASCII letters become small, and blanks, slashes and backslashes each become one
// underscore; dots stay, since without a separator they are plain characters. Different names can
// therefore share a path, as "Dark Knight" and "dark_knight" do. Bytes above 127 are left alone,
// or a UTF-8 letter could be broken. The longest name, 63 characters, makes a path of 81, so
// CLASS_PATH_CAP has to hold at least 82 with the ending zero.
INSTANTIATE_TEST_SUITE_P(
    Names, LevelPath,
    ::testing::Values(PathCase{"lower_case_and_underscores", "Dark Knight", "levels/dark_knight_levels.txt"},
                      PathCase{"underscore_name_shares_the_file", "dark_knight", "levels/dark_knight_levels.txt"},
                      PathCase{"empty_name", "", "levels/_levels.txt"},
                      PathCase{"parent_folder", "../Evil", "levels/.._evil_levels.txt"},
                      PathCase{"deep_escape", "../../../../etc/passwd", "levels/.._.._.._.._etc_passwd_levels.txt"},
                      PathCase{"absolute_path", "/tmp/x", "levels/_tmp_x_levels.txt"},
                      PathCase{"backslashes", "..\\..\\Win", "levels/.._.._win_levels.txt"},
                      PathCase{"dots_alone", "..", "levels/.._levels.txt"},
                      PathCase{"bytes_above_127_unchanged", "\xc3\x84rger", "levels/\xc3\x84rger_levels.txt"},
                      PathCase{"longest_name_fits", std::string(63, 'Z'),
                               "levels/" + std::string(63, 'z') + "_levels.txt"}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(Classes, HostileNameWritesOnlyInsideLevels) {
    for (const char *name : {"../escaped", "../../escaped2", "sub/../../escaped3", "/escaped4"}) {
        ClassEntry e;
        ClassEntryInit(&e);
        safe_strncpy(e.name, name, sizeof e.name);
        e.cap = 5;
        // The call must succeed: such a name is not refused, its file just gets another name
        // inside the folder.
        EXPECT_TRUE(CreateClassLevelFile(&e)) << name;
    }
    // The first three are places the names would lead to if they were joined to the folder as
    // written: "levels/../escaped" is "escaped" beside it, and "levels/sub/../../escaped3" ends
    // there too. The last is the absolute path.
    EXPECT_FALSE(FileExists("escaped_levels.txt"));
    EXPECT_FALSE(FileExists("../escaped2_levels.txt"));
    EXPECT_FALSE(FileExists("escaped3_levels.txt"));
    EXPECT_FALSE(FileExists("/escaped4_levels.txt"));
    EXPECT_TRUE(FileExists("levels/.._escaped_levels.txt"));
    EXPECT_TRUE(FileExists("levels/.._.._escaped2_levels.txt"));
    EXPECT_TRUE(FileExists("levels/sub_.._.._escaped3_levels.txt"));
    EXPECT_TRUE(FileExists("levels/_escaped4_levels.txt"));
}

// ---------------------------------------------------------------------------------------------
// Level-file template
// ---------------------------------------------------------------------------------------------

TEST_F(Classes, TemplateHoldsTheCommentsAndOneLinePerLevel) {
    AppendClass("Dark Knight", 5);
    // The starter numbers grow by 100 more with each level: 0, 100, 300, 600, 1000. There is one
    // line for each level up to the cap of 5, and the heading keeps the name as typed although the
    // path has it in small letters.
    ASSERT_TRUE(CreateClassLevelFile(&classes[0]));
    EXPECT_EQ(ReadFile("levels/dark_knight_levels.txt"),
              "# Dark Knight  -  Level XP Requirements\n"
              "# Edit the numbers after each colon.\n"
              "# Level 1 is usually 0 XP (starting level).\n"
              "# After saving this file, click [Reload] in the app.\n"
              "#\n"
              "Level 1: 0\nLevel 2: 100\nLevel 3: 300\nLevel 4: 600\nLevel 5: 1000\n");
    EXPECT_EQ(TempLeftovers("levels"), "");
}

// What the Classes tab shows right after the add is what the next start reads from the file: the
// starter table (never a class at its cap), or the numbers of a level file that was there already.
struct AddCase {
    const char *name;
    const char *existing; // the level file before the add, or nullptr
    // The level expected with 0 XP, which a class has right after it is added.
    int level;
    // The requirements of levels 1 to 5, with -1 where the file has no line.
    std::vector<int> want;
};

class ClassAddRestart : public ::testing::TestWithParam<AddCase> {};

TEST_P(ClassAddRestart, KeepsItsLevelAndRequirements) {
    const AddCase &c = GetParam();
    TempDir dir;
    CharacterSheet sheet;
    ActionsLoadFolder(&sheet);
    // The file must be there before the class is added, as the add decides then whether to write
    // the starter table or keep the numbers it finds.
    if (c.existing) WriteFile("levels/ranger_levels.txt", c.existing);
    ASSERT_EQ(ActClassAdd("Ranger", 5).result, ACTION_DONE);
    // Reads the list anew on each call, so the same check works after the reload has replaced the
    // entries. Five is the cap used for the add.
    auto seen = [] { return std::vector<int>(classes[0].levelXP, classes[0].levelXP + 5); };
    EXPECT_EQ(seen(), c.want) << "right after the add";
    EXPECT_EQ(ClassLevelOf(&classes[0]), c.level);
    // Loading the folder again stands for a restart: what is compared below has come from the
    // saved files.
    ActionsLoadFolder(&sheet);
    ASSERT_EQ(classCount, 1);
    EXPECT_EQ(seen(), c.want) << "after a restart";
    EXPECT_EQ(ClassLevelOf(&classes[0]), c.level);
}

// The starter table asks 0 for level 1 and 100 for level 2, so a new class is at 1 of 5. The file
// already there asks 0 for both, which gives level 2 at once, and its missing levels 3 and 5 stay
// unset and are not filled from the starter table.
INSTANTIATE_TEST_SUITE_P(
    Classes, ClassAddRestart,
    ::testing::Values(AddCase{"starter_table", nullptr, 1, {0, 100, 300, 600, 1000}},
                      AddCase{"file_already_there", "Level 1: 0\nLevel 2: 0\nLevel 4: 70\n", 2, {0, 0, -1, 70, -1}}),
    [](const ::testing::TestParamInfo<AddCase> &i) { return std::string(i.param.name); });

// Re-adding a deleted class, or a name that differs only in case, must not wipe numbers the user
// typed into the file.
TEST_F(Classes, TemplateNeverOverwritesAnExistingLevelFile) {
    WriteFile("levels/warrior_levels.txt", "Level 1: 0\nLevel 2: 750\n");
    AppendClass("WARRIOR", 20);
    // The capital letters lead to the same path. Finding a file there counts as success, although
    // nothing is written and the cap of 20 exceeds the two levels it lists.
    EXPECT_TRUE(CreateClassLevelFile(&classes[0]));
    EXPECT_EQ(ReadFile("levels/warrior_levels.txt"), "Level 1: 0\nLevel 2: 750\n");
}

TEST_F(Classes, TemplateWithoutALevelsFolderFails) {
    // The path is relative, so this relies on the test's own folder being the current one.
    ASSERT_EQ(system("rm -rf levels"), 0);
    AppendClass("Mage", 5);
    // The failure is reported and the folder is not made again, just as with a save without its
    // folder.
    EXPECT_FALSE(CreateClassLevelFile(&classes[0]));
    EXPECT_FALSE(FileExists("levels"));
}

// ---------------------------------------------------------------------------------------------
// Save-file writer
// ---------------------------------------------------------------------------------------------

TEST_F(Classes, SaveWritesTheExactLines) {
    AppendClass("Dark Knight", 10);
    AppendClass("Mage", 20);
    classes[0].xp = 350;
    ASSERT_TRUE(SaveClassState());
    EXPECT_EQ(ReadFile(PATH_CLASS_SAVE), "CLASS_COUNT 2\nCLASS Dark Knight|10|350\nCLASS Mage|20|0\n");
    DeleteClassAt(0);
    // The second class has moved to index 0, so the same call removes it too. An empty list still
    // writes its count line, and a load of that file gives no classes.
    DeleteClassAt(0);
    ASSERT_TRUE(SaveClassState());
    EXPECT_EQ(ReadFile(PATH_CLASS_SAVE), "CLASS_COUNT 0\n");
}

TEST_F(Classes, SaveThenLoadGivesBackEveryClass) {
    for (int i = 0; i < MAX_CLASSES; i++) {
        // Two names are awkward on purpose: one of the full 63 characters, and one with a double
        // blank inside and a blank at its end, which reading must not trim.
        std::string name = i == 0 ? std::string(63, 'L') : i == 1 ? "spaced  name " : "Class " + std::to_string(i);
        // The caps run from 5 to 20, inside the limit, so the reader's clamping does not change
        // them.
        ASSERT_TRUE(AppendClass(name.c_str(), 5 + i % 16));
        classes[i].xp = i == 2 ? -7 : i * 1000;
    }
    // The list is full now, and the refused class must leave it as it is, which the count after
    // the reload confirms.
    EXPECT_FALSE(AppendClass("one too many", 5));
    std::vector<ClassEntry> before(classes, classes + MAX_CLASSES);
    ASSERT_TRUE(SaveClassState());
    // Without this the old entries would still be in memory and could hide a load that read
    // nothing.
    ResetClasses();
    LoadClassState();
    ASSERT_EQ(classCount, MAX_CLASSES);
    for (int i = 0; i < MAX_CLASSES; i++) {
        EXPECT_STREQ(classes[i].name, before[i].name);
        EXPECT_EQ(classes[i].cap, before[i].cap);
        EXPECT_EQ(classes[i].xp, before[i].xp);
    }
}

TEST_F(Classes, DeleteMovesTheLaterClassesForward) {
    for (const char *n : {"A", "B", "C"}) AppendClass(n, 5);
    // The marker sits in the level table, which shows that a whole entry moves forward and not
    // just its name.
    classes[2].levelXP[0] = 33;
    DeleteClassAt(1);
    ASSERT_EQ(classCount, 2);
    EXPECT_STREQ(classes[0].name, "A");
    EXPECT_STREQ(classes[1].name, "C");
    EXPECT_EQ(classes[1].levelXP[0], 33);
    DeleteClassAt(5); // past the list: nothing
    EXPECT_EQ(classCount, 2);
}

TEST_F(Classes, SaveWithoutASavesFolderFailsAndCreatesNothing) {
    // Removes the folder the save needs; the path counts from the test's own folder.
    ASSERT_EQ(system("rm -rf saves"), 0);
    AppendClass("A", 5);
    EXPECT_FALSE(SaveClassState());
    EXPECT_FALSE(FileExists("saves"));
}

TEST_F(Classes, SaveToAReadOnlyFolderFailsAndKeepsTheOldFile) {
    WriteFile(PATH_CLASS_SAVE, "CLASS_COUNT 1\nCLASS Old|5|5\n");
    std::string why = MakeReadOnly("saves");
    if (!why.empty()) GTEST_SKIP() << why;
    // Added after the folder was closed to writing, so the old file and the list differ, and a
    // save that got through would show in the text.
    AppendClass("New", 5);
    EXPECT_FALSE(SaveClassState());
    EXPECT_EQ(ReadFile(PATH_CLASS_SAVE), "CLASS_COUNT 1\nCLASS Old|5|5\n");
    // The failed attempt must not leave a half-written temporary file behind either.
    EXPECT_EQ(TempLeftovers("saves"), "");
}

} // namespace
