// Name pools: the built-in tables, seeding and tidying the two files, reading a name list, and the
// roster generator with scripted draws.
#include "list_tidy.h"
#include "name_pool.h"
#include "rng.h"
#include "text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Checks the name pools from table to roster: the built-in tables are compared with what
// EnsureNamePool writes under data/, ReadNameList is fed file contents from a table of cases, and
// PopulateRoster draws members from pools set by hand. The pools and their counts are globals that
// outlive a test, so the roster fixture refills them before each of its tests. File paths are
// relative, so a test makes its TempDir before it touches a file. The numbers hang together: 409
// and 428 table entries, less 3 and 7 repeats, give 406 and 421 names in the files.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, which a plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    for (char &c : s) c = (char)tolower((unsigned char)c);
    return s;
}

TEST(NameTables, HoldTheirEntriesWithTheListedRepeats) {
    std::vector<std::string> first(defaultFirstNames, defaultFirstNames + DEFAULT_FIRST_NAME_COUNT);
    std::vector<std::string> last(defaultLastNames, defaultLastNames + DEFAULT_LAST_NAME_COUNT);
    EXPECT_EQ(first.front(), "Aeric");
    EXPECT_EQ(first.back(), "Nerys");
    EXPECT_EQ(last.front(), "Ashford");
    EXPECT_EQ(last.back(), "Wyverncrest");
    std::set<std::string> seen, twice;
    // insert gives false in its second part when the name is already there, so the repeats land in
    // the other set.
    for (const auto &n : first)
        if (!seen.insert(n).second) twice.insert(n);
    EXPECT_EQ(twice, (std::set<std::string>{"Darian", "Kaine", "Stellan"}));
    // Cleared between the tables, so a name that stands in both the first and the last names is
    // not taken for a repeat.
    seen.clear(), twice.clear();
    for (const auto &n : last)
        if (!seen.insert(n).second) twice.insert(n);
    EXPECT_EQ(twice, (std::set<std::string>{"Blackhill", "Everfield", "Redbrook", "Stonefield", "Whitefield",
                                            "Winterbrook", "Winterfield"}));
}

TEST(EnsureNamePool, SeedsMissingFilesThenFindsThemTidiedNextTime) {
    TempDir dir;
    EnsureNamePool();
    EXPECT_EQ(firstNameCount, 409);
    EXPECT_EQ(lastNameCount, 428);
    // The files as the tidy-up leaves them (unique, sorted without regard to case): no later start
    // rewrites them.
    auto first = Lines(ReadFile(PATH_FIRST_NAMES));
    // Three heading lines come before the names. The size is asserted, not just expected, because
    // the lines below index into the vector.
    ASSERT_EQ(first.size(), 3u + 406);
    EXPECT_EQ(first[0], "# Kestovar First Names");
    EXPECT_EQ(first[1], "# One name per line. Lines starting with # are ignored.");
    EXPECT_EQ(first[2], "#");
    // Index 3 is the first name, so the pairs start at 4. A strict less-than on the lowered names
    // proves order and uniqueness at once: two spellings that differ in case alone would compare
    // equal and fail.
    for (size_t i = 4; i < first.size(); i++) ASSERT_LT(Lower(first[i - 1]), Lower(first[i])) << i;
    auto last = Lines(ReadFile(PATH_LAST_NAMES));
    ASSERT_EQ(last.size(), 3u + 421);
    EXPECT_EQ(last[0], "# Kestovar Last Names");
    // The tidy-up finding nothing to do shows that seeding and tidying agree on order and layout,
    // headings included.
    EXPECT_EQ(DedupeSortTextFile(PATH_FIRST_NAMES), TIDY_UNCHANGED);
    EXPECT_EQ(DedupeSortTextFile(PATH_LAST_NAMES), TIDY_UNCHANGED);
    // The pool of the first run is the table as it is, repeats included.
    EXPECT_STREQ(firstNames[0], "Aeric");
    // 408 is the last of the 409 entries. The table's own order in memory shows that the first run
    // did not read back the sorted file it had just written.
    EXPECT_STREQ(firstNames[408], "Nerys");

    // Second start: both files tidied (unique and sorted without regard to case) before reading.
    EnsureNamePool();
    // The drop from 409 to 406 and from 428 to 421 shows that this start read the files and not
    // the tables.
    EXPECT_EQ(firstNameCount, 406);
    EXPECT_EQ(lastNameCount, 421);
    for (int i = 1; i < firstNameCount; i++) ASSERT_LT(Lower(firstNames[i - 1]), Lower(firstNames[i]));
    for (int i = 1; i < lastNameCount; i++) ASSERT_LT(Lower(lastNames[i - 1]), Lower(lastNames[i]));
    EXPECT_EQ(Lines(ReadFile(PATH_FIRST_NAMES))[0], "# Kestovar First Names");
}

TEST(EnsureNamePool, FileOfOnlyCommentsIsReplacedByTheDefaults) {
    TempDir dir;
    // Neither a comment nor a blank line counts as a name, so this file yields none and is seeded
    // like a missing one.
    WriteFile(PATH_FIRST_NAMES, "# mine\n#\n\n");
    WriteFile(PATH_LAST_NAMES, "Stone\n");
    EnsureNamePool();
    EXPECT_EQ(firstNameCount, 409);
    EXPECT_EQ(Lines(ReadFile(PATH_FIRST_NAMES)).size(), 3u + 406);
    // The two lists are judged apart: one real name is enough to keep the last names file as it
    // is, even though the first names were replaced in the same call.
    EXPECT_EQ(lastNameCount, 1);
    EXPECT_STREQ(lastNames[0], "Stone");
    EXPECT_EQ(ReadFile(PATH_LAST_NAMES), "Stone\n");
}

TEST(EnsureNamePool, UnwritableFolderStillGivesTheDefaults) {
    TempDir dir;
    // rmdir takes an empty folder only, so this must come before anything is written to data/.
    // With the folder gone neither file can be created, yet the pools must still be filled and the
    // folder must not be made anew.
    ASSERT_EQ(rmdir("data"), 0);
    EnsureNamePool();
    EXPECT_EQ(firstNameCount, 409);
    EXPECT_EQ(lastNameCount, 428);
    EXPECT_FALSE(FileExists("data"));
}

// A name file the user cannot read may still hold their names: it is not seeded over. Root reads
// every file, so the check runs in a child that gives up root first.
TEST(EnsureNamePool, FileThatCannotBeReadIsNotReplaced) {
    TempDir dir;
    WriteFile(PATH_FIRST_NAMES, "Precious\n");
    int verdict = CheckWithUnreadableFile(PATH_FIRST_NAMES, [] {
        EnsureNamePool();
        // The count is compared inside the callback because the child has its own copy of the
        // globals; the parent would not see the pool the child filled.
        return firstNameCount == 409;
    });
    if (verdict == 2) GTEST_SKIP() << "could not drop to an unprivileged user";
    EXPECT_EQ(verdict, 0) << "the defaults are used for this run";
    // Read back after the child is done: the one name must have survived the run on the defaults.
    EXPECT_EQ(ReadFile(PATH_FIRST_NAMES), "Precious\n");
}

struct ListCase {
    const char *name;
    std::string file;
    std::vector<std::string> names; // the first names read, in order
    // The number ReadNameList returns, which may exceed the names listed: the 1500-name case lists
    // two and expects 1024.
    int count;
};

class ReadNames : public ::testing::TestWithParam<ListCase> {};

TEST_P(ReadNames, ReadsThePool) {
    TempDir dir;
    WriteFile("data/list.txt", GetParam().file);
    // Static keeps the large array off the stack, but its rows also last from one case to the
    // next.
    static char pool[NAME_POOL_CAP][NAME_CAP];
    int n = ReadNameList("data/list.txt", pool);
    EXPECT_EQ(n, GetParam().count);
    // The check against n stops the loop at the rows this call filled, so a name left by an
    // earlier case cannot pass for one just read.
    for (size_t i = 0; i < GetParam().names.size() && (int)i < n; i++) EXPECT_EQ(pool[i], GetParam().names[i]);
}

std::string ManyNames(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "Name" + std::to_string(i) + "\n";
    return s;
}

// Rows worth knowing before a change to the reader: 60 letters are cut to 47, and the rest of a
// 300-letter line is skipped up to its line break, so Bo is name 2 and not name 3 or later. Blanks
// and the carriage return go from the ends of a name, while the blank inside Mary Ann stays.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadNames,
    ::testing::Values(ListCase{"comments_and_blanks_skipped", "# head\n\n   \n\t#x\nAnn\n", {"Ann"}, 1},
                      ListCase{"long_name_cut_to_47", std::string(60, 'a') + "\n", {std::string(47, 'a')}, 1},
                      ListCase{"first_1024_of_1500", ManyNames(1500), {"Name0", "Name1"}, 1024},
                      ListCase{"blanks_around_a_name_removed_inner_kept", " \t  Mary Ann \t \r\n", {"Mary Ann"}, 1},
                      ListCase{"crlf_lines", "Ann\r\nBo\r\n", {"Ann", "Bo"}, 2},
                      ListCase{"last_line_without_break", "Ann\nBo", {"Ann", "Bo"}, 2},
                      ListCase{"tail_of_overlong_line_is_not_a_name",
                               std::string(300, 'z') + "\nBo\n",
                               {std::string(47, 'z'), "Bo"},
                               2},
                      ListCase{"empty_file", "", {}, 0}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST(ReadNames, MissingFileReadsNothing) {
    TempDir dir;
    static char pool[NAME_POOL_CAP][NAME_CAP];
    EXPECT_EQ(ReadNameList("data/none.txt", pool), 0);
}

// Roster generation with pools set up by hand and the draws scripted.
class Roster : public ::testing::Test {
  protected:
    // Three first and two last names make six different full names, few enough to trace by hand.
    // Zeroing the guild starts a test with no members and leader 0.
    void SetUp() override {
        Pools({"Ann", "Bo", "Cy"}, {"Lee", "Ray"});
        memset(&g_, 0, sizeof g_);
    }
    // Takes the script away, so that draws meant for one test cannot reach the next.
    void TearDown() override { RandomScript(nullptr, 0); }
    // Overwrites the global pools from row 0 and sets their counts; rows past the new count keep
    // their old text. The lists are not checked against the pool's capacity, so keep them short.
    static void Pools(std::vector<std::string> first, std::vector<std::string> last) {
        firstNameCount = (int)first.size();
        for (int i = 0; i < firstNameCount; i++) safe_strncpy(firstNames[i], first[i].c_str(), NAME_CAP);
        lastNameCount = (int)last.size();
        for (int i = 0; i < lastNameCount; i++) safe_strncpy(lastNames[i], last[i].c_str(), NAME_CAP);
    }
    Guild g_;
};

TEST_F(Roster, CountsAsAsked) {
    struct {
        int wanted, members;
    } cases[] = {{0, 0}, {3, 3}, {50, 50}, {80, 50}};
    for (auto c : cases) {
        // Eight by eight gives 64 different names, more than the 50 members a guild takes, so the
        // cap and not a lack of names decides the result for 80.
        Pools({"A", "B", "C", "D", "E", "F", "G", "H"}, {"1", "2", "3", "4", "5", "6", "7", "8"});
        PopulateRoster(&g_, c.wanted);
        EXPECT_EQ(g_.memberCount, c.members) << "wanted " << c.wanted;
    }
}

TEST_F(Roster, RandomCountIsEightPlusADrawBelowFortyTwo) {
    struct {
        // A negative number asks for a random count, 8 plus the draw modulo 42: 41 gives 49, and
        // 47 leaves 5 and gives 13. The value -30 behaves as -1 does.
        int wanted, draw, members;
    } cases[] = {{-1, 0, 8}, {-1, 41, 49}, {-1, 47, 13}, {-30, 3, 11}};
    for (auto c : cases) {
        int script[] = {c.draw};
        RandomScript(script, 1);
        PopulateRoster(&g_, c.wanted);
        EXPECT_EQ(g_.memberCount, c.members) << "draw " << c.draw;
    }
}

TEST_F(Roster, DrawsFirstNameThenLastNameAndRejectsRepeats) {
    // Member 1: Bo Ray. Member 2: Bo Ray again (rejected), then Cy Lee.
    int script[] = {1, 1, 1, 1, 2, 0};
    RandomScript(script, 6);
    PopulateRoster(&g_, 2);
    ASSERT_EQ(g_.memberCount, 2);
    EXPECT_STREQ(g_.members[0], "Bo Ray");
    EXPECT_STREQ(g_.members[1], "Cy Lee");
    // Three candidates of two draws each; a number asked for outright costs no draw of its own.
    EXPECT_EQ(RandomDrawsTaken(), 6);
}

TEST_F(Roster, OneNameEachGivesRepeatsAfterTwentyFiveTries) {
    Pools({"Ann"}, {"Lee"});
    // With one name in each pool the values drawn cannot matter, so no script is set; the call
    // also starts the count of draws afresh.
    RandomScript(nullptr, 0);
    PopulateRoster(&g_, 3);
    ASSERT_EQ(g_.memberCount, 3);
    for (int m = 0; m < 3; m++) EXPECT_STREQ(g_.members[m], "Ann Lee");
    // The first member is taken at once; each later one after 25 candidates of two draws.
    EXPECT_EQ(RandomDrawsTaken(), 2 + 2 * 25 * 2);
}

TEST_F(Roster, ReplacesTheOldRosterAndLeavesTheLeader) {
    g_.memberCount = 7;
    g_.leader = 6;
    PopulateRoster(&g_, 2);
    EXPECT_EQ(g_.memberCount, 2);
    // The leader stays 6 although two members are left, so a caller that needs it within the
    // roster must set it after this call.
    EXPECT_EQ(g_.leader, 6);
}

TEST_F(Roster, EmptyPoolMakesNoMembers) {
    // One empty pool is enough to make a full name impossible. The old count of 4 must still fall
    // to 0 and not be left standing.
    Pools({"Ann"}, {});
    g_.memberCount = 4;
    PopulateRoster(&g_, 3);
    EXPECT_EQ(g_.memberCount, 0);
}

TEST_F(Roster, LongNamesAreCutTo47) {
    Pools({std::string(47, 'f')}, {std::string(47, 'l')});
    PopulateRoster(&g_, 1);
    ASSERT_EQ(g_.memberCount, 1);
    // The full name would be 47 + 1 + 47 = 95 characters; the cut at 47 drops the space and the
    // whole last name.
    EXPECT_EQ(std::string(g_.members[0]), std::string(47, 'f'));
}

} // namespace
