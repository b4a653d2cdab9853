// The quest generator's model: word-list files (reading, seeding, tidy-up at start), the pools,
// rewards, amounts and level windows against their tables, the exact order of generation draws,
// joined descriptions, automatic names, the builder's rules and the target picker's list file.
#include "list_tidy.h"
#include "quest_builder.h"
#include "rng.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Copies the entries in list order and stops at entryCount, so stale slots behind the count play
// no part. The copy also outlives a later QuestGenInit that reads the list again.
std::vector<std::string> Entries(const GenList &l) {
    std::vector<std::string> v;
    for (int i = 0; i < l.entryCount; i++) v.push_back(l.entries[i]);
    return v;
}

// Every entry ends with a line break, the last one included, because the expected list files end
// that way too.
std::string Lines(const std::vector<std::string> &v) {
    std::string s;
    for (auto &e : v) s += e + "\n";
    return s;
}

// Entries as the tidy-up leaves them: sorted without regard to case, the first of repeats kept.
std::vector<std::string> Tidied(std::vector<std::string> v) {
    // The sort must be stable: entries that differ in case alone compare equal and have to stay in
    // file order, so that the first one is kept below. With "wolf" before "WOLF", "wolf" survives.
    // The program's own comparison is used, so expected order and file order cannot drift apart.
    std::stable_sort(v.begin(), v.end(), [](const std::string &a, const std::string &b) {
        return DedupeSortStrCmpCI(a.c_str(), b.c_str()) < 0;
    });
    // std::unique drops neighbouring repeats alone, so it needs the sorted order from the step
    // above. It keeps the first of each run.
    v.erase(std::unique(v.begin(), v.end(),
                        [](const std::string &a, const std::string &b) {
                            return DedupeSortStrCmpCI(a.c_str(), b.c_str()) == 0;
                        }),
            v.end());
    return v;
}

// The text a seeded file starts with. Its lines all begin with #, so the reader skips them and
// they add no entries.
std::string Header(const char *title) {
    return std::string("# Kestovar Quest Generator - ") + title +
           "\n# One entry per line. Lines starting with # are ignored.\n#\n";
}

// These defaults stand in table order, not sorted. Tests that pick by index depend on it: index 3
// is "Wolf" after the first start, but "Skeleton" is index 2 and "Wolf" still 3 once the list is
// sorted.
const std::vector<std::string> kMobs = {"Zombie", "Skeleton", "Goblin", "Wolf", "Dragon"};
const std::vector<std::string> kLocations = {"Forest", "Cave", "Castle", "Village", "Dungeon"};
const std::vector<std::string> kNpcs = {"Aldric", "Brynn",  "Corwin", "Daria",  "Elric",
                                        "Freya",  "Garron", "Halia",  "Ingrid", "Joran"};
const std::vector<std::string> kMining = {"Iron Ore", "Copper Ore",  "Gold Ore", "Coal",    "Silver Ore",
                                          "Tin Ore",  "Mithril Ore", "Obsidian", "Granite", "Quartz"};

// Indices of the type table.
enum { KILL = 0, COLLECT, VISIT, DELIVER, DEFEND, ESCORT, BOSS, MINE, FISH, FARM, CUSTOM };

// A fresh data folder whose first start seeded every list with its defaults, in table order.
class Gen : public ::testing::Test {
  protected:
    // dir_ is a member, so the temporary folder exists before this runs and QuestGenInit seeds its
    // files there. questCount is cleared first because QuestGenInit takes the starting number for
    // automatic names from it, and the script is dropped so that draws come from the real
    // generator.
    void SetUp() override {
        questCount = 0;
        RandomScript(nullptr, 0);
        QuestGenInit();
    }
    // The random script is global state: one left in place would feed its draws to the next test.
    void TearDown() override { RandomScript(nullptr, 0); }
    TempDir dir_;
};

// ---------------------------------------------------------------------------------------------
// Reading list files
// ---------------------------------------------------------------------------------------------

struct ReadCase {
    // Doubles as the suffix of the test's name, so it may hold nothing but letters, digits and
    // underscores, as GoogleTest demands.
    const char *name;
    // The raw bytes of the file, line breaks included exactly as written.
    std::string file;
    std::vector<std::string> entries;
};

// The plain TEST cases below share this name but form a suite of their own, since the instantiated
// one carries the prefix "Files/".
class ReadList : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadList, Entries) {
    TempDir dir;
    WriteFile("quests/list.txt", GetParam().file);
    GenList l;
    // The returned count and entryCount must agree: the first is checked here, the second through
    // Entries on the next line.
    EXPECT_EQ(ReadGenListFile("quests/list.txt", &l), (int)GetParam().entries.size());
    EXPECT_EQ(Entries(l), GetParam().entries);
}

// Builds lines around the length limit. An entry keeps at most 47 characters, so Long('b', 60)
// must come back as Long('b', 47).
std::string Long(char c, int n) { return std::string((size_t)n, c); }

INSTANTIATE_TEST_SUITE_P(
    Files, ReadList,
    ::testing::Values(
        ReadCase{"comments_and_blank_lines_skipped", "# head\n#\n\nWolf\n\n# note\nBear\n", {"Wolf", "Bear"}},
        ReadCase{"indented_hash_is_a_comment", "  # not me\n\t#nor me\nWolf\n", {"Wolf"}},
        ReadCase{"surrounding_blanks_and_crlf_removed", "  Wolf \t\r\n\tBig Bear  \r\n", {"Wolf", "Big Bear"}},
        ReadCase{"last_line_without_break", "Wolf\nBear", {"Wolf", "Bear"}},
        ReadCase{"cut_to_47_characters", Long('a', 47) + "\n" + Long('b', 60) + "\n", {Long('a', 47), Long('b', 47)}},
        // A line longer than the reader's piece stays one entry: its tail is not a second one.
        ReadCase{"long_line_is_one_entry", Long('c', 200) + "tail\nWolf\n", {Long('c', 47), "Wolf"}},
        ReadCase{"long_line_of_trailing_blanks", "Wolf" + Long(' ', 200) + "\nBear\n", {"Wolf", "Bear"}},
        ReadCase{"empty_file", "", {}}),
    [](const auto &tc) { return std::string(tc.param.name); });

// 300 entries are offered, e0 to e299. The comment line takes no slot, so the last kept entry, at
// index 255, is "e255" and the other 44 are dropped.
TEST(ReadList, StopsAt256Entries) {
    TempDir dir;
    std::string file = "# head\n";
    for (int i = 0; i < 300; i++) file += "e" + std::to_string(i) + "\n";
    WriteFile("quests/list.txt", file);
    GenList l;
    EXPECT_EQ(ReadGenListFile("quests/list.txt", &l), 256);
    EXPECT_STREQ(l.entries[255], "e255");
}

TEST(ReadList, MissingFileGivesNoEntries) {
    TempDir dir;
    GenList l;
    // A count left over from earlier use. Without the reset to 0, a missing file would leave three
    // entries that were never read.
    l.entryCount = 3;
    EXPECT_EQ(ReadGenListFile("quests/none.txt", &l), 0);
    EXPECT_EQ(l.entryCount, 0);
}

// ---------------------------------------------------------------------------------------------
// Seeding and the tidy-up at start
// ---------------------------------------------------------------------------------------------

struct ListFile {
    // Relative to the working folder, which is the test's TempDir.
    const char *path;
    // The part of the header line that differs from file to file.
    const char *title;
    // Points at the program's own list, so it shows what the latest QuestGenInit loaded, not a
    // snapshot.
    const GenList *list;
    // How many entries the first start must supply, counted by hand so that a default lost from
    // the program's table is noticed.
    int defaults;
};

const ListFile kFiles[] = {
    {PATH_GEN_MOBS, "Mobs", &genMobs, 5},
    {PATH_GEN_ITEMS, "Items", &genItems, 5},
    {PATH_GEN_LOCATIONS, "Locations", &genLocations, 5},
    {PATH_GEN_BOSSES, "Bosses", &genBosses, 5},
    {PATH_GEN_TITLES, "Titles", &genTitles, 6},
    {PATH_GEN_FARMING, "Farming Items", &genFarming, 10},
    {PATH_GEN_FISHING, "Fishing Items", &genFishing, 10},
    {PATH_GEN_MINING, "Mining Items", &genMining, 10},
    {PATH_GEN_NPC_NAMES, "NPC Names", &genNpcNames, 10},
};

// The files are written as the tidy-up leaves them, so that no later start, here or on another
// machine sharing the folder, rewrites them; the lists of this first run keep the table's order.
TEST_F(Gen, FirstStartWritesEveryListWithHeaderAndDefaults) {
    // Memory and file differ in order after the first start: the list holds "Zombie" first, the
    // file "Dragon". The expected file is therefore the list put through Tidied. A further tidy-up
    // that reports no change shows that the written form is already its final one.
    for (const ListFile &f : kFiles) {
        EXPECT_EQ(f.list->entryCount, f.defaults) << f.path;
        EXPECT_EQ(ReadFile(f.path), Header(f.title) + Lines(Tidied(Entries(*f.list)))) << f.path;
        EXPECT_EQ(DedupeSortTextFile(f.path), TIDY_UNCHANGED) << f.path;
    }
    EXPECT_EQ(Entries(genMobs), kMobs) << "table order on the first start";
    EXPECT_EQ(Entries(genMining), kMining);
    EXPECT_EQ(TempLeftovers("quests"), "");
}

TEST_F(Gen, NextStartHasTheListsSorted) {
    // SetUp was the first start and wrote the files sorted. This second start reads them back, so
    // the lists now have the file's order instead of the table's.
    QuestGenInit();
    EXPECT_EQ(Entries(genMobs), (std::vector<std::string>{"Dragon", "Goblin", "Skeleton", "Wolf", "Zombie"}));
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), Header("Mobs") + "Dragon\nGoblin\nSkeleton\nWolf\nZombie\n");
}

TEST_F(Gen, StartTidiesHandEditedListsAndKeepsTheirEntries) {
    // One file with each thing the tidy-up handles: the indent of "Bear" and the blank line go,
    // "WOLF" is dropped as a repeat of the earlier "wolf", the rest is sorted and the comment
    // stays on top. The defaults are not mixed in, since the file has entries.
    WriteFile(PATH_GEN_MOBS, "# mine\nwolf\n  Bear\nWOLF\n\nAnt\n");
    QuestGenInit();
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), "# mine\nAnt\nBear\nwolf\n");
    EXPECT_EQ(Entries(genMobs), (std::vector<std::string>{"Ant", "Bear", "wolf"}));
}

TEST_F(Gen, ListWithOnlyCommentsIsSeededAgain) {
    // Seeding depends on the number of entries, not on the file being there. A file of comments
    // has none, so it is written anew and its own comment gives way to the standard header.
    WriteFile(PATH_GEN_BOSSES, "# my bosses\n\n#\n");
    QuestGenInit();
    EXPECT_EQ(ReadFile(PATH_GEN_BOSSES),
              Header("Bosses") + "Ancient Dragon\nDemon Overlord\nKraken\nLich King\nStone Titan\n");
    EXPECT_EQ(genBosses.entryCount, 5);
}

TEST(GenSeeding, WithoutQuestsFolderEveryStartUsesTheDefaults) {
    // The argument false leaves out the quests folder, so seeding has nowhere to write.
    TempDir dir(false);
    questCount = 0;
    QuestGenInit();
    // With nothing saved, the second start has to fall back on the defaults again. That is why the
    // lists still show table order here and not the sorted order a second start otherwise gives.
    QuestGenInit();
    EXPECT_EQ(Entries(genMobs), kMobs);
    EXPECT_EQ(Entries(genNpcNames), kNpcs);
    EXPECT_EQ(genTitles.entryCount, 6);
    // Seeding must not make the folder itself.
    EXPECT_FALSE(FileExists("quests"));
}

TEST(GenSeeding, ReadOnlyFolderKeepsItsFilesAndUsesTheDefaults) {
    TempDir dir;
    // Without entries the file would normally be seeded over, so the folder's mode is all that
    // stands in the way.
    WriteFile(PATH_GEN_MOBS, "# only comments\n");
    std::string why = MakeReadOnly("quests");
    // MakeReadOnly answers with a reason where the folder cannot be made read-only. The case is
    // then skipped, as it would prove nothing.
    if (!why.empty()) GTEST_SKIP() << why;
    questCount = 0;
    QuestGenInit();
    EXPECT_EQ(Entries(genMobs), kMobs);
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), "# only comments\n");
}

// A list file the user cannot read may still hold their entries: it must not be seeded over, even
// where the folder lets the program replace it. Root reads every file, so the check runs in a child
// that gives up root first.
TEST(GenSeeding, FileThatCannotBeReadIsNotReplaced) {
    TempDir dir;
    WriteFile(PATH_GEN_MOBS, "Precious\n");
    // The check reports by its return value because it runs in another process, where a failed
    // EXPECT would not reach this one. The verdict is 0 when the check held and 2 when root could
    // not be given up.
    int verdict = CheckWithUnreadableFile(PATH_GEN_MOBS, [] {
        GenList l;
        // Differs from the file's "Precious", so the entry that comes back tells whether the
        // default or the file was used.
        static const char *const defaults[] = {"Zombie"};
        int n = EnsureGenList(PATH_GEN_MOBS, "Quest Generator - Mobs", &l, defaults, 1);
        return n == 1 && strcmp(l.entries[0], "Zombie") == 0;
    });
    if (verdict == 2) GTEST_SKIP() << "could not drop to an unprivileged user";
    EXPECT_EQ(verdict, 0) << "the defaults are used for this run";
    // Read by the parent, once the child is done, to see what is really left on disk.
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), "Precious\n");
}

// ---------------------------------------------------------------------------------------------
// Pools and names
// ---------------------------------------------------------------------------------------------

TEST_F(Gen, DefendPoolIsLocationsThenNpcNamesUpTo256) {
    // Numbering from 1000 keeps all names the same length, so the sort at start leaves them in
    // number order. The 200 locations fill slots 0 to 199, which leaves 256 - 200 = 56 slots for
    // names: npc1000 to npc1055.
    std::string locations, names;
    for (int i = 0; i < 200; i++) locations += "loc" + std::to_string(1000 + i) + "\n";
    for (int i = 0; i < 100; i++) names += "npc" + std::to_string(1000 + i) + "\n";
    WriteFile(PATH_GEN_LOCATIONS, locations);
    WriteFile(PATH_GEN_NPC_NAMES, names);
    QuestGenInit();
    const GenList *d = PoolList(POOL_DEFEND);
    ASSERT_EQ(d->entryCount, 256);
    EXPECT_STREQ(d->entries[0], "loc1000");
    EXPECT_STREQ(d->entries[199], "loc1199");
    EXPECT_STREQ(d->entries[200], "npc1000");
    EXPECT_STREQ(d->entries[255], "npc1055");

    // Lowering the counts shortens the two lists in memory and leaves the files alone, so a
    // changed result can come from PoolList alone.
    genNpcNames.entryCount = 1;
    genLocations.entryCount = 1;
    EXPECT_EQ(Entries(*PoolList(POOL_DEFEND)), (std::vector<std::string>{"loc1000", "npc1000"}))
        << "rebuilt on every request";
}

TEST_F(Gen, PoolsWithoutAList) {
    // Numbers outside the known pools must give no list, just like POOL_NONE, so callers have to
    // allow for a null pointer.
    for (int pool : {(int)POOL_NONE, -1, 10, INT_MAX}) EXPECT_EQ(PoolList(pool), nullptr) << pool;
    EXPECT_EQ(PoolList(POOL_MOBS), &genMobs);
    EXPECT_EQ(PoolList(POOL_NPC_NAMES), &genNpcNames);
}

TEST(AutoName, CountsOnFromTheJournalSize) {
    TempDir dir;
    // Must be set before QuestGenInit, which starts the counter from it: 12 quests in the journal
    // make the first automatic name number 13.
    questCount = 12;
    QuestGenInit();
    // Each draw is an index into the six default titles, from 0 to 5, in table order.
    static const int draws[] = {1, 0, 5};
    RandomScript(draws, 3);
    char name[QUEST_NAME_CAP];
    AutoNameQuest(name);
    EXPECT_STREQ(name, "Quest 13: Lost Supplies");
    questCount = 0; // deleting quests does not lower the counter
    AutoNameQuest(name);
    EXPECT_STREQ(name, "Quest 14: Goblin Extermination");
    AutoNameQuest(name);
    EXPECT_STREQ(name, "Quest 15: Crystal Recovery");
    // Without titles the word "Quest" stands in for one, and the number still moves on.
    genTitles.entryCount = 0;
    AutoNameQuest(name);
    EXPECT_STREQ(name, "Quest 16: Quest");
    EXPECT_EQ(RandomDrawsTaken(), 3) << "no title to draw: no draw";
    // This test has no Gen fixture to drop the script for it.
    RandomScript(nullptr, 0);
}

// ---------------------------------------------------------------------------------------------
// Rewards, amounts and level windows
// ---------------------------------------------------------------------------------------------

struct RewardCase {
    // The lowest and highest XP and CP, both ends included.
    int level, diff, xpLo, xpHi, cpLo, cpHi;
};

TEST(QuestRewards, RangesForLevelAndDifficulty) {
    const RewardCase cases[] = {
        {1, 0, 18, 28, 14, 23},           {1, 1, 28, 38, 22, 31},         {1, 2, 39, 49, 30, 39},
        {1, 3, 50, 60, 39, 48},           {1, 4, 61, 71, 47, 56},         {4, 1, 67, 80, 41, 52},
        {10, 2, 198, 217, 110, 124},      {50, 3, 1148, 1207, 588, 622},  {100, 0, 810, 919, 410, 469},
        {100, 1, 1296, 1405, 656, 715},   {100, 2, 1782, 1891, 902, 961}, {100, 3, 2268, 2377, 1148, 1207},
        {100, 4, 2754, 2863, 1394, 1453}, {0, 1, 28, 38, 22, 31}, // a level below 1 counts as 1
    };
    for (const RewardCase &c : cases) {
        // The script needs the same lower limit as the rule: for level 0 the largest draws are
        // those of level 1.
        int L = c.level < 1 ? 1 : c.level;
        // XP draws from 0 to L + 9 and CP from 0 to L / 2 + 9, with the half cut down: level 1
        // gives 10 and 9.
        const int lowest[] = {0, 0}, highest[] = {L + 9, L / 2 + 9};
        int xp, cp;
        RandomScript(lowest, 2);
        QuestRewards(c.level, c.diff, &xp, &cp);
        EXPECT_EQ(xp, c.xpLo) << "level " << c.level << " diff " << c.diff;
        EXPECT_EQ(cp, c.cpLo) << "level " << c.level << " diff " << c.diff;
        RandomScript(highest, 2);
        QuestRewards(c.level, c.diff, &xp, &cp);
        EXPECT_EQ(xp, c.xpHi) << "level " << c.level << " diff " << c.diff;
        EXPECT_EQ(cp, c.cpHi) << "level " << c.level << " diff " << c.diff;
        // And from the real generator.
        RandomScript(nullptr, 0);
        // Scripted draws show that both ends are reached; real draws show that nothing falls
        // outside them. The fixed seeds make a failure repeat.
        for (unsigned seed = 1; seed <= 300; seed++) {
            RandomSeed(seed);
            QuestRewards(c.level, c.diff, &xp, &cp);
            ASSERT_TRUE(xp >= c.xpLo && xp <= c.xpHi) << xp << " at level " << c.level << " diff " << c.diff;
            ASSERT_TRUE(cp >= c.cpLo && cp <= c.cpHi) << cp << " at level " << c.level << " diff " << c.diff;
        }
    }
}

TEST(QuestRewards, XpIsDrawnBeforeCp) {
    // Two different draws, so a swapped order would show: it would give 18 + 7 = 25 XP and 14 + 3
    // = 17 CP.
    const int draws[] = {3, 7};
    RandomScript(draws, 2);
    int xp, cp;
    QuestRewards(1, 0, &xp, &cp);
    EXPECT_EQ(xp, 18 + 3);
    EXPECT_EQ(cp, 14 + 7);
    RandomScript(nullptr, 0);
}

// A count is 3 to 10 and hours are 30 to 89, times the difficulty's multiplier and cut to a whole
// number. Normal uses 1.6: 3 gives 4.8, so 4, and 89 gives 142.4, so 142.
TEST(Amounts, CountAndHoursByDifficulty) {
    struct {
        int diff, countLo, countHi, hoursLo, hoursHi;
    } cases[] = {
        {0, 3, 10, 30, 89}, {1, 4, 16, 48, 142}, {2, 6, 22, 66, 195}, {3, 8, 28, 84, 249}, {4, 10, 34, 102, 302},
    };
    for (auto &c : cases) {
        // The largest draws: 3 + 7 = 10 for a count and 30 + 59 = 89 for hours.
        const int low[] = {0}, highCount[] = {7}, highHours[] = {59};
        // One value is enough, because each amount takes a single draw.
        RandomScript(low, 1);
        EXPECT_EQ(CountAmount(c.diff), c.countLo) << c.diff;
        RandomScript(highCount, 1);
        EXPECT_EQ(CountAmount(c.diff), c.countHi) << c.diff;
        RandomScript(low, 1);
        EXPECT_EQ(TimedHours(c.diff), c.hoursLo) << c.diff;
        RandomScript(highHours, 1);
        EXPECT_EQ(TimedHours(c.diff), c.hoursHi) << c.diff;
    }
    RandomScript(nullptr, 0);
}

// Up to 20 the window runs from L - 5 to L + 5, from 25 on from L - 10 to L, and in between it
// stands still at 15 to 25. Both ends are then held within 1 to 100, so 105 gives 95 to 100 and
// 110 gives 100 to 100. INT_MIN and INT_MAX are listed because plain sums such as L - 5 would
// overflow there.
TEST(LevelWindow, ForEveryListedLevel) {
    struct {
        int L, lo, hi;
    } cases[] = {
        {INT_MIN, 1, 1}, {-10, 1, 1},    {-3, 1, 2},      {0, 1, 5},       {1, 1, 6},
        {10, 5, 15},     {19, 14, 24},   {20, 15, 25},    {21, 15, 25},    {22, 15, 25},
        {23, 15, 25},    {24, 15, 25},   {25, 15, 25},    {26, 16, 26},    {50, 40, 50},
        {100, 90, 100},  {105, 95, 100}, {110, 100, 100}, {150, 100, 100}, {INT_MAX, 100, 100},
    };
    for (auto &c : cases) {
        int lo, hi;
        QuestLevelWindow(c.L, &lo, &hi);
        EXPECT_EQ(lo, c.lo) << "L " << c.L;
        EXPECT_EQ(hi, c.hi) << "L " << c.L;
    }
}

// ---------------------------------------------------------------------------------------------
// Descriptions
// ---------------------------------------------------------------------------------------------

void SetObjective(QuestObjective *o, const char *type, const char *target, int amount, const char *custom = "") {
    // Clears progress as well, and leaves no bytes of an earlier objective behind, since the tests
    // use the same objectives again.
    memset(o, 0, sizeof *o);
    snprintf(o->typeName, sizeof o->typeName, "%s", type);
    snprintf(o->target, sizeof o->target, "%s", target);
    snprintf(o->customText, sizeof o->customText, "%s", custom);
    o->amount = amount;
}

TEST_F(Gen, DescriptionJoinsTheObjectiveTexts) {
    Quest q = {};
    // Old text in place shows that a quest without objectives has its description emptied, not
    // just left alone.
    snprintf(q.desc, sizeof q.desc, "old text");
    BuildQuestDesc(&q);
    EXPECT_STREQ(q.desc, "") << "no objectives, no description";

    q.objectiveCount = 3;
    SetObjective(&q.objectives[0], "Kill", "Goblin", 7);
    SetObjective(&q.objectives[1], "Boss", "Kraken", 1);
    SetObjective(&q.objectives[2], "Defend", "Village", 48);
    BuildQuestDesc(&q);
    // The amount appears for "Kill" and "Defend" but not for "Boss", whose text has no place for
    // one.
    EXPECT_STREQ(q.desc, "Kill 7 Goblin  +  Defeat Boss \"Kraken\"  +  Defend Village for 48h");

    q.objectiveCount = 4;
    // Longer than one objective may take in a description. Each text is cut to 95 characters, so
    // three of them and two separators of five make 3 * 95 + 2 * 5 = 295. Four more characters
    // fit, which means the description ends inside the third separator.
    std::string longText(127, 'x');
    for (int i = 0; i < 4; i++) SetObjective(&q.objectives[i], "Custom", "", 1, longText.c_str());
    BuildQuestDesc(&q);
    // Three texts of 95 and two separators make 295; the fourth adds only what fits.
    EXPECT_EQ(strlen(q.desc), 299u);
    // A separator right behind character 95 shows that the first text was cut there.
    EXPECT_EQ(std::string(q.desc).substr(95, 5), "  +  ");
}

// ---------------------------------------------------------------------------------------------
// One-click generation
// ---------------------------------------------------------------------------------------------

TEST_F(Gen, GenerationDrawsInTheStatedOrder) {
    const int draws[] = {
        3,      // level: 5 + 3 in the window 5..15 of level 10
        2,      // difficulty: Hard
        1,      // two objectives
        CUSTOM, // first type: "Custom" is drawn again
        BOSS,   //   "Boss"
        3,      //   target: the fourth boss; a boss needs no amount
        DEFEND, // second type
        7,      //   target: locations then NPC names, so the third name
        10,     //   hours: (30 + 10) * 2.2
        5,      // XP: (8 * 8 + 10) * 2.2 + 5
        3,      // CP: (4 * 8 + 10) * 2.2 + 3
        1,      // title
    };
    // The script holds exactly the twelve draws wanted. The count below then fails if a step draws
    // too often or not at all, for instance if the boss asked for an amount.
    RandomScript(draws, (int)(sizeof draws / sizeof draws[0]));
    Quest *q = GenerateQuest(10);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(RandomDrawsTaken(), 12);
    EXPECT_EQ(q->lvl, 8);
    EXPECT_EQ(q->diff, 2);
    ASSERT_EQ(q->objectiveCount, 2);
    EXPECT_STREQ(q->objectives[0].typeName, "Boss");
    EXPECT_STREQ(q->objectives[0].target, "Kraken");
    EXPECT_EQ(q->objectives[0].amount, 1);
    EXPECT_STREQ(q->objectives[1].typeName, "Defend");
    // Index 7 of the combined pool: the five locations take 0 to 4, so it is the third NPC name.
    EXPECT_STREQ(q->objectives[1].target, "Corwin");
    EXPECT_EQ(q->objectives[1].amount, 88);
    // The product is cut before the draw is added: 74 * 2.2 = 162.8 gives 162, and 5 more make
    // 167. For CP, 42 * 2.2 = 92.4 gives 92, and 3 more make 95.
    EXPECT_EQ(q->xp, 167);
    EXPECT_EQ(q->cp, 95);
    EXPECT_STREQ(q->name, "Quest 1: Lost Supplies");
    EXPECT_STREQ(q->desc, "Defeat Boss \"Kraken\"  +  Defend Corwin for 88h");
    EXPECT_TRUE(q->gen);
    EXPECT_EQ(q->type, QUEST_TYPE_ORDINARY);
    EXPECT_EQ(questCount, 1);
}

TEST_F(Gen, CustomStandsAfterTwentyDrawsAndEmptyListsGiveSomething) {
    // The lowest level, Easy and one objective, followed by twenty draws of "Custom". The repeated
    // drawing has to end somewhere, and the twentieth "Custom" is accepted.
    std::vector<int> draws = {0, 0, 0};
    draws.insert(draws.end(), 20, CUSTOM);
    RandomScript(draws.data(), (int)draws.size());
    Quest *q = GenerateQuest(1);
    // The script runs out after 23 values, but the two reward draws and the title draw behind it
    // are counted too, which makes 26.
    EXPECT_EQ(RandomDrawsTaken(), 3 + 20 + 2 + 1);
    EXPECT_STREQ(q->objectives[0].typeName, "Custom");
    EXPECT_STREQ(q->objectives[0].target, "");
    // A generated "Custom" objective has amount 0, unlike one staged in the builder, which has 1.
    EXPECT_EQ(q->objectives[0].amount, 0);

    genMobs.entryCount = 0;
    const int kill[] = {0, 0, 0, KILL, 7};
    RandomScript(kill, 5);
    q = GenerateQuest(1);
    EXPECT_STREQ(q->objectives[0].target, "Something");
    // On Easy the draw 7 gives 3 + 7 = 10. Had a target been drawn from the empty list, the 7
    // would have gone there.
    EXPECT_EQ(q->objectives[0].amount, 10) << "the draw after the type is the amount: no target was drawn";
}

// The bounds are written out by hand, not taken from the rules under test. For levels -5 and 150 the
// level window holds one level (1 and 100), so XP and CP have exact bounds there.
TEST_F(Gen, EveryGeneratedValueLiesInItsRange) {
    const struct {
        int countLo, countHi; // an amount of a counted target: 3..10 times the difficulty's multiplier
        int hoursLo, hoursHi; // hours at a timed target: 30..89 times it
    } amounts[5] = {{3, 10, 30, 89}, {4, 16, 48, 142}, {6, 22, 66, 195}, {8, 28, 84, 249}, {10, 34, 102, 302}};
    const struct {
        int level, diff, xpLo, xpHi, cpLo, cpHi;
    } rewards[] = {
        {1, 0, 18, 28, 14, 23},           {1, 1, 28, 38, 22, 31},         {1, 2, 39, 49, 30, 39},
        {1, 3, 50, 60, 39, 48},           {1, 4, 61, 71, 47, 56},         {100, 0, 810, 919, 410, 469},
        {100, 1, 1296, 1405, 656, 715},   {100, 2, 1782, 1891, 902, 961}, {100, 3, 2268, 2377, 1148, 1207},
        {100, 4, 2754, 2863, 1394, 1453},
    };
    // A fixed seed, so that a failure comes back on the next run.
    RandomSeed(2024);
    // The levels reach each part of the window rule: -5 and 150 its limits, 1 and 7 the part
    // around the level, 22 the part that stands still and 60 the part below the level.
    for (int L : {-5, 1, 7, 22, 60, 150}) {
        int lo, hi;
        QuestLevelWindow(L, &lo, &hi);
        for (int n = 0; n < 400; n++) {
            // 400 rounds would overfill a journal of 200, after which GenerateQuest returns null.
            questCount = 0;
            Quest *q = GenerateQuest(L);
            ASSERT_NE(q, nullptr);
            EXPECT_TRUE(q->gen && q->type == 0 && !q->done && q->rewardItemCount == 0);
            ASSERT_GE(q->lvl, lo);
            ASSERT_LE(q->lvl, hi);
            ASSERT_GE(q->diff, 0);
            ASSERT_LE(q->diff, 4);
            ASSERT_GE(q->objectiveCount, 1);
            ASSERT_LE(q->objectiveCount, 4);
            const auto &a = amounts[q->diff];
            for (int i = 0; i < q->objectiveCount; i++) {
                const QuestObjective &o = q->objectives[i];
                const QuestTypeDef *t = FindQuestType(o.typeName);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(o.progress, 0);
                EXPECT_STREQ(o.customText, "");
                if (t->form == FORM_CUSTOM) continue; // only after twenty "Custom" draws in a row
                // Has to come before the checks by form: a boss has the amount 1 on every
                // difficulty, whatever its form would ask for.
                if (t->pool == POOL_BOSSES) {
                    EXPECT_EQ(o.amount, 1);
                } else if (t->form == FORM_COUNT) {
                    EXPECT_GE(o.amount, a.countLo);
                    EXPECT_LE(o.amount, a.countHi);
                } else if (t->form == FORM_PLACE) {
                    EXPECT_EQ(o.amount, 1);
                } else if (t->form == FORM_TIMED) {
                    EXPECT_GE(o.amount, a.hoursLo);
                    EXPECT_LE(o.amount, a.hoursHi);
                }
                // The pool is asked for again for each objective, and a type without a list leaves
                // inPool false, so that fails as well.
                bool inPool = false;
                const GenList *l = PoolList(t->pool);
                for (int k = 0; l && k < l->entryCount; k++) inPool = inPool || strcmp(l->entries[k], o.target) == 0;
                EXPECT_TRUE(inPool) << o.typeName << " " << o.target;
            }
            // Any level: at least the Easy base, at most the Legendary base and the largest draw.
            int lv = q->lvl < 1 ? 1 : q->lvl;
            // The upper bounds leave a little slack for rounding. At level 8 the limit is 74 * 34
            // / 10 = 251, plus 1 + 8 + 10, so XP must stay below 270, while the rule reaches at
            // most 251 + 17 = 268.
            EXPECT_GE(q->xp, 8 * lv + 10);
            EXPECT_LT(q->xp, (8 * lv + 10) * 34 / 10 + 1 + lv + 10);
            EXPECT_GE(q->cp, 4 * lv + 10);
            EXPECT_LT(q->cp, (4 * lv + 10) * 34 / 10 + 1 + lv / 2 + 10);
            // Exact bounds are listed for levels 1 and 100 alone; quests of other levels pass
            // through this loop unchecked.
            for (const auto &r : rewards) {
                if (r.level != q->lvl || r.diff != q->diff) continue;
                EXPECT_GE(q->xp, r.xpLo) << "level " << r.level << ", difficulty " << r.diff;
                EXPECT_LE(q->xp, r.xpHi) << "level " << r.level << ", difficulty " << r.diff;
                EXPECT_GE(q->cp, r.cpLo) << "level " << r.level << ", difficulty " << r.diff;
                EXPECT_LE(q->cp, r.cpHi) << "level " << r.level << ", difficulty " << r.diff;
            }
            // Rebuilding in a copy keeps the stored text for comparison and shows that it matches
            // the objectives the quest ended up with.
            Quest copy = *q;
            BuildQuestDesc(&copy);
            EXPECT_STREQ(q->desc, copy.desc);
            // Just the start of the name is compared, because the number keeps rising although
            // questCount is set back each round.
            EXPECT_EQ(strncmp(q->name, "Quest ", 6), 0) << q->name;
        }
    }
}

TEST_F(Gen, FullJournalGeneratesNothing) {
    // Fills all places but one, so the call below takes the last.
    for (int i = 0; i < MAX_QUESTS - 1; i++) QuestAppend();
    EXPECT_NE(GenerateQuest(5), nullptr) << "the 200th quest";
    const int draws[] = {0};
    RandomScript(draws, 1);
    EXPECT_EQ(GenerateQuest(5), nullptr);
    // The journal is checked before the first draw, so a refused quest leaves the random sequence
    // where it was.
    EXPECT_EQ(RandomDrawsTaken(), 0);
    EXPECT_EQ(questCount, MAX_QUESTS);
}

// ---------------------------------------------------------------------------------------------
// Builder rules
// ---------------------------------------------------------------------------------------------

class Builder : public Gen {
  protected:
    // The base SetUp has to come first: resetting the builder takes its target from lists that
    // must already be loaded.
    void SetUp() override {
        Gen::SetUp();
        ResetQuestBuilder(&b, 4);
    }
    // The type and the target belong together. Changing typeIdx alone would leave a target from
    // the old type's list, so the target is chosen anew, starting from the first entry.
    void SetType(int idx) {
        b.typeIdx = idx;
        QBSetTargetForType(&b);
    }
    QuestBuilder b = {};
};

TEST_F(Builder, ResetClampsTheLevelAndStartsFresh) {
    // Pairs of the level asked for and the level wanted, which is held within 1 to 100.
    const int cases[][2] = {{0, 1}, {-7, 1}, {7, 7}, {100, 100}, {250, 100}, {INT_MIN, 1}};
    for (auto &c : cases) {
        // Fields are put out of their starting state on every round, so the checks below see what
        // the reset does and not what SetUp left.
        snprintf(b.name, sizeof b.name, "typed");
        b.diff = 4;
        b.typeIdx = BOSS;
        b.stagedCount = 2;
        b.targetPickerOpen = true;
        b.focus = QB_FOCUS_DESC;
        ResetQuestBuilder(&b, c[0]);
        EXPECT_EQ(b.level, c[1]) << c[0];
        EXPECT_EQ(b.diff, 1);
        EXPECT_EQ(b.typeIdx, KILL);
        EXPECT_STREQ(b.target, "Zombie");
        EXPECT_EQ(b.targetIdx, 0);
        EXPECT_STREQ(b.name, "");
        EXPECT_EQ(b.stagedCount, 0);
        EXPECT_FALSE(b.targetPickerOpen);
        EXPECT_EQ(b.focus, QB_FOCUS_NONE);
    }
    RandomSeed(7);
    for (int n = 0; n < 200; n++) {
        ResetQuestBuilder(&b, 1);
        // Rewards and amount are kept as text, since the user can type over them. A reset fills
        // them with suggestions, here for level 1 on Normal: 28 to 38 XP, 22 to 31 CP and an
        // amount from 4 to 16.
        int xp = atoi(b.xp), cp = atoi(b.cp), amount = atoi(b.amount);
        ASSERT_TRUE(xp >= 28 && xp <= 38 && cp >= 22 && cp <= 31) << b.xp << " " << b.cp;
        ASSERT_TRUE(amount >= 4 && amount <= 16) << b.amount;
    }
}

TEST_F(Builder, SuggestedAmountAndTargetByType) {
    // With the draw 0 on Normal a count is 3 * 1.6, cut to 4, and hours are 30 * 1.6 = 48. Places,
    // bosses and "Custom" have the fixed amount 1 and must not use up a draw.
    struct {
        int type;
        const char *target;
        const char *amount; // with the draw 0 on Normal
        int draws;
    } cases[] = {
        {KILL, "Zombie", "4", 1},         {VISIT, "Forest", "1", 0},  {DEFEND, "Forest", "48", 1},
        {BOSS, "Ancient Dragon", "1", 0}, {MINE, "Iron Ore", "4", 1}, {CUSTOM, "Something", "1", 0},
    };
    for (auto &c : cases) {
        const int zero[] = {0};
        SetType(c.type);
        RandomScript(zero, 1);
        QBSuggestAmount(&b);
        EXPECT_STREQ(b.target, c.target) << c.type;
        EXPECT_STREQ(b.amount, c.amount) << c.type;
        EXPECT_EQ(RandomDrawsTaken(), c.draws) << c.type;
    }
    genMobs.entryCount = 0;
    SetType(KILL);
    EXPECT_STREQ(b.target, "Something") << "an empty list";
}

TEST_F(Builder, SelectingATargetOutsideTheListChangesNothing) {
    QBSelectTarget(&b, 3);
    EXPECT_STREQ(b.target, "Wolf");
    // The five mobs have the indices 0 to 4, so 5 is the first one past the end.
    for (int bad : {-1, 5, INT_MAX}) {
        QBSelectTarget(&b, bad);
        EXPECT_STREQ(b.target, "Wolf");
        EXPECT_EQ(b.targetIdx, 3);
    }
}

TEST_F(Builder, LevelStepsStayInRangeAndRefreshRewards) {
    // 95 + 10 stops at 100 and, further down, 3 - 10 stops at 1. The rewards are compared with the
    // lowest XP of level 100 and the highest of level 1, so old values left standing would fail.
    b.level = 95;
    QBStepLevel(&b, 10);
    EXPECT_EQ(b.level, 100);
    EXPECT_GE(atoi(b.xp), 1296) << "rewards of level 100 on Normal";
    b.level = 3;
    QBStepLevel(&b, -10);
    EXPECT_EQ(b.level, 1);
    EXPECT_LE(atoi(b.xp), 38);
}

TEST_F(Builder, TypeArrowsWrapAndClearTheCustomText) {
    snprintf(b.customText, sizeof b.customText, "typed");
    // "Kill" is the first type and "Custom" the last, so one step back from the start wraps to the
    // end and one step on returns.
    QBStepType(&b, -1);
    EXPECT_EQ(b.typeIdx, CUSTOM);
    EXPECT_STREQ(b.customText, "");
    QBStepType(&b, 1);
    EXPECT_EQ(b.typeIdx, KILL);
    genQuestTypeDefCount = 0;
    QBStepType(&b, 1);
    EXPECT_EQ(b.typeIdx, KILL) << "an empty table: the arrows do nothing";
}

TEST_F(Builder, KillsInARowTakeTheNextMobsWithFreshAmounts) {
    QBSelectTarget(&b, 3);
    // Each add stages the amount shown and then suggests the next one, which takes a draw. On
    // Normal the draws 0, 7 and 1 give 3 * 1.6 = 4.8, so 4, then 10 * 1.6 = 16, then 4 * 1.6 =
    // 6.4, so 6.
    const int draws[] = {0, 7, 1};
    RandomScript(draws, 3);
    snprintf(b.amount, sizeof b.amount, "9");
    for (int i = 0; i < 3; i++) ASSERT_EQ(QBAddObjective(&b), QB_ADDED);
    ASSERT_EQ(b.stagedCount, 3);
    EXPECT_STREQ(b.staged[0].target, "Wolf");
    EXPECT_EQ(b.staged[0].amount, 9) << "as typed";
    EXPECT_STREQ(b.staged[1].target, "Dragon");
    EXPECT_EQ(b.staged[1].amount, 4) << "suggested after the first";
    EXPECT_STREQ(b.staged[2].target, "Zombie") << "wraps to the first mob";
    EXPECT_EQ(b.staged[2].amount, 16);
    // The third add has already moved on: the builder now shows the target and amount that a
    // fourth would stage.
    EXPECT_STREQ(b.target, "Skeleton");
    EXPECT_STREQ(b.amount, "6");
}

TEST_F(Builder, StagedAmountsByType) {
    // A boss is staged with 1 whatever was typed, while a place keeps the typed 3 although its
    // text does not show it. An empty field or 0 becomes 1, so no objective is complete before it
    // starts.
    struct {
        int type;
        const char *typed;
        int staged;
        const char *text;
    } cases[] = {
        {BOSS, "25", 1, "Defeat Boss \"Ancient Dragon\""},
        {VISIT, "3", 3, "Visit Forest"},
        {KILL, "", 1, "Kill 1 Zombie"},
        {KILL, "0", 1, "Kill 1 Zombie"},
        {DEFEND, "72", 72, "Defend Forest for 72h"},
    };
    for (auto &c : cases) {
        // Starting from no objectives puts each case in slot 0 and keeps the limit of four out of
        // the way.
        b.stagedCount = 0;
        SetType(c.type);
        snprintf(b.amount, sizeof b.amount, "%s", c.typed);
        ASSERT_EQ(QBAddObjective(&b), QB_ADDED);
        EXPECT_EQ(b.staged[0].amount, c.staged) << c.type;
        EXPECT_EQ(b.staged[0].progress, 0);
        char text[OBJECTIVE_TEXT_CAP];
        ObjectiveText(&b.staged[0], text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(Builder, CustomObjectivesNeedTheirText) {
    SetType(CUSTOM);
    EXPECT_EQ(QBAddObjective(&b), QB_ADD_NO_TEXT);
    EXPECT_EQ(b.stagedCount, 0);
    snprintf(b.customText, sizeof b.customText, "Call grandma");
    ASSERT_EQ(QBAddObjective(&b), QB_ADDED);
    EXPECT_STREQ(b.staged[0].customText, "Call grandma");
    EXPECT_STREQ(b.staged[0].target, "");
    EXPECT_EQ(b.staged[0].amount, 1);
    EXPECT_STREQ(b.customText, "") << "ready for the next one";
}

TEST_F(Builder, AtMostFourObjectivesAndRemoveMovesTheRestUp) {
    // Each add moves on to the next mob, so the rows are Zombie, Skeleton, Goblin and Wolf.
    // Removing row 1 takes out Skeleton and the later two move up.
    for (int i = 0; i < 4; i++) ASSERT_EQ(QBAddObjective(&b), QB_ADDED);
    EXPECT_EQ(QBAddObjective(&b), QB_ADD_FULL);
    EXPECT_EQ(b.stagedCount, 4);
    QBRemoveObjective(&b, 1);
    ASSERT_EQ(b.stagedCount, 3);
    EXPECT_STREQ(b.staged[0].target, "Zombie");
    EXPECT_STREQ(b.staged[1].target, "Goblin");
    EXPECT_STREQ(b.staged[2].target, "Wolf");
    // Row 3 existed a moment ago but is now just past the end, so the index has to be checked
    // against the current count.
    QBRemoveObjective(&b, 3);
    EXPECT_EQ(b.stagedCount, 3) << "no such row";
}

TEST_F(Builder, CreateNeedsAnObjectiveAndRoomInTheJournal) {
    Quest *q;
    EXPECT_EQ(QBCreateQuest(&b, &q), QB_CREATE_NO_OBJECTIVES);
    QBAddObjective(&b);
    // The builder has an objective by now, so the full journal is the one reason left to refuse.
    for (int i = 0; i < MAX_QUESTS; i++) QuestAppend();
    EXPECT_EQ(QBCreateQuest(&b, &q), QB_CREATE_LOG_FULL);
    // The pointer is set to null on this refusal, so the caller is not left with an uninitialised
    // one.
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(questCount, MAX_QUESTS);
}

TEST_F(Builder, CreatedQuestCarriesTheBuild) {
    // The last number used; the next automatic name gets 13.
    genQuestCounter = 12;
    b.level = 9;
    b.diff = 3;
    snprintf(b.amount, sizeof b.amount, "5");
    QBAddObjective(&b);
    SetType(BOSS);
    QBAddObjective(&b);
    // An empty reward field counts as 0, and "0042" is read as decimal 42, leading zeros and all.
    snprintf(b.cp, sizeof b.cp, "%s", "");
    snprintf(b.xp, sizeof b.xp, "%s", "0042");
    snprintf(b.desc, sizeof b.desc, "By Friday");
    const int title[] = {3};
    // Set after both objectives are added, because suggesting amounts along the way could use up
    // the draw meant for the title.
    RandomScript(title, 1);
    Quest *q;
    ASSERT_EQ(QBCreateQuest(&b, &q), QB_CREATED);
    EXPECT_STREQ(q->name, "Quest 13: Dangerous Hunt");
    EXPECT_TRUE(q->gen);
    EXPECT_EQ(q->type, QUEST_TYPE_ORDINARY);
    EXPECT_EQ(q->lvl, 9);
    EXPECT_EQ(q->diff, 3);
    EXPECT_EQ(q->cp, 0);
    EXPECT_EQ(q->xp, 42);
    EXPECT_STREQ(q->desc, "By Friday") << "the typed description, not the objectives";
    ASSERT_EQ(q->objectiveCount, 2);
    EXPECT_STREQ(q->objectives[0].target, "Zombie");
    EXPECT_EQ(q->objectives[0].amount, 5);
    EXPECT_STREQ(q->objectives[1].typeName, "Boss");

    // The same builder creates a second quest, so creating leaves the staged objectives in place.
    // A typed name uses no number, and the counter stays at 13.
    snprintf(b.name, sizeof b.name, "My own name");
    ASSERT_EQ(QBCreateQuest(&b, &q), QB_CREATED);
    EXPECT_STREQ(q->name, "My own name");
    EXPECT_EQ(genQuestCounter, 13);
}

// ---------------------------------------------------------------------------------------------
// Target picker
// ---------------------------------------------------------------------------------------------

std::vector<std::string> Shown(const GenList *l, const char *search) {
    // Receives list indices, not texts, and has room for a full list, so a search that matches
    // every entry still fits.
    int idx[GEN_LIST_CAP];
    int n = PickerShownEntries(l, search, idx);
    std::vector<std::string> v;
    for (int i = 0; i < n; i++) v.push_back(l->entries[idx[i]]);
    return v;
}

TEST_F(Builder, PickerFilterIgnoresCaseOfLetters) {
    // The ores whose names contain "or" in either case, in list order. "Coal", "Obsidian",
    // "Granite" and "Quartz" are left out.
    const std::vector<std::string> ores = {"Iron Ore",   "Copper Ore", "Gold Ore",
                                           "Silver Ore", "Tin Ore",    "Mithril Ore"};
    EXPECT_EQ(Shown(&genMining, "or"), ores);
    EXPECT_EQ(Shown(&genMining, "OR"), ores);
    EXPECT_EQ(Shown(&genMining, ""), kMining);
    EXPECT_EQ(Shown(&genMining, "xyz"), std::vector<std::string>{});
    // The search runs one character past the end of each ore's name, where a match must fail.
    EXPECT_EQ(Shown(&genMining, "Ore!"), std::vector<std::string>{});
    EXPECT_EQ(Shown(nullptr, ""), std::vector<std::string>{});
    EXPECT_TRUE(PickerMatches("\xc3\x89t\xc3\xa9", "\xc3\x89T"))
        << "letters A..Z fold, other bytes compare as they are";
    // The first letters differ in their second byte, 89 against a9, and bytes outside A to Z are
    // not folded.
    EXPECT_FALSE(PickerMatches("\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9"));
}

TEST_F(Builder, AddingAnEntryThatIsThereAlreadySelectsIt) {
    // Differs from the listed "Goblin" in case alone. The tidy-up counts it as a repeat and keeps
    // the spelling that was there first, so the file gains no line.
    snprintf(b.newTargetName, sizeof b.newTargetName, "goblin");
    b.focus = QB_FOCUS_NEW_TARGET;
    EXPECT_EQ(QBAddListEntry(&b), QB_ENTRY_ADDED);
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), Header("Mobs") + "Dragon\nGoblin\nSkeleton\nWolf\nZombie\n");
    EXPECT_STREQ(b.target, "Goblin");
    // The list is read back from the sorted file, so indices change with an add: "Goblin" goes
    // from 2 in table order to 1.
    EXPECT_EQ(b.targetIdx, 1);
    EXPECT_STREQ(b.newTargetName, "");
    EXPECT_EQ(b.focus, QB_FOCUS_NONE);
    EXPECT_EQ(TempLeftovers("quests"), "");
}

TEST_F(Builder, AddingANewEntrySortsItIn) {
    // The blanks around the name are removed before it is stored. "Bandit" sorts to the front, and
    // the selection follows it to index 0.
    snprintf(b.newTargetName, sizeof b.newTargetName, "  Bandit ");
    EXPECT_EQ(QBAddListEntry(&b), QB_ENTRY_ADDED);
    EXPECT_EQ(Entries(genMobs), (std::vector<std::string>{"Bandit", "Dragon", "Goblin", "Skeleton", "Wolf", "Zombie"}));
    EXPECT_STREQ(b.target, "Bandit");
    EXPECT_EQ(b.targetIdx, 0);
}

TEST_F(Builder, DefendAddsAnNpcNameAndSelectsItInTheCombinedPool) {
    SetType(DEFEND);
    snprintf(b.newTargetName, sizeof b.newTargetName, "Zora");
    EXPECT_EQ(QBAddListEntry(&b), QB_ENTRY_ADDED);
    EXPECT_EQ(ReadFile(PATH_GEN_LOCATIONS), Header("Locations") + Lines(Tidied(kLocations))) << "untouched";
    std::vector<std::string> names = kNpcs;
    // The names file is sorted when the new one goes in. All names start with a capital letter, so
    // a plain sort gives the same order as the tidy-up, and "Zora" belongs at the end.
    std::sort(names.begin(), names.end());
    names.push_back("Zora");
    EXPECT_EQ(Entries(genNpcNames), names);
    EXPECT_STREQ(b.target, "Zora");
    // The index counts in the combined pool: five locations, then the ten older names, so the new
    // name stands at 15.
    EXPECT_EQ(b.targetIdx, 5 + 10);
}

TEST_F(Builder, EntryGoesIntoItsOwnLineOfItsOwnFile) {
    WriteFile(PATH_GEN_MOBS, "# hand made\nDragon\nWolf"); // no line break at the end
    QuestGenInit();
    // Written again after the start, so that adding an entry meets a last line without a break
    // whatever the tidy-up did to it. If the break were not supplied, the new text would be glued
    // to "Wolf".
    WriteFile(PATH_GEN_MOBS, "# hand made\nDragon\nWolf");
    snprintf(b.newTargetName, sizeof b.newTargetName, "../saves/quest_save.txt");
    EXPECT_EQ(QBAddListEntry(&b), QB_ENTRY_ADDED);
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), "# hand made\n../saves/quest_save.txt\nDragon\nWolf\n");
    // Text that looks like a path is stored as an ordinary entry and is never used to open a file.
    EXPECT_FALSE(FileExists("saves/quest_save.txt"));
    EXPECT_STREQ(b.target, "../saves/quest_save.txt");
}

TEST_F(Builder, RefusedEntriesChangeNothing) {
    struct {
        const char *name;
        int type;
        const char *text;
        QBNewEntryResult result;
    } cases[] = {
        {"empty", KILL, "", QB_ENTRY_EMPTY},
        {"only blanks", KILL, "   ", QB_ENTRY_EMPTY},
        {"the custom type has no list", CUSTOM, "Anything", QB_ENTRY_REFUSED},
        {"a comment line would vanish", KILL, "#Orc", QB_ENTRY_REFUSED},
        {"a line break would add two lines", KILL, "Orc\n#x", QB_ENTRY_REFUSED},
    };
    // The file is compared byte for byte after each case, so even a rewrite with the same entries
    // in another order would be noticed.
    const std::string before = ReadFile(PATH_GEN_MOBS);
    for (auto &c : cases) {
        SetType(c.type);
        snprintf(b.newTargetName, sizeof b.newTargetName, "%s", c.text);
        EXPECT_EQ(QBAddListEntry(&b), c.result) << c.name;
        EXPECT_EQ(ReadFile(PATH_GEN_MOBS), before) << c.name;
        EXPECT_STREQ(b.newTargetName, c.text) << c.name << ": kept for another try";
    }
    EXPECT_EQ(genMobs.entryCount, 5);
}

TEST_F(Builder, FullListRefusesMore) {
    std::string file;
    // Four-digit numbers keep the names in sorted order, so the tidy-up leaves the file as written
    // and it can be compared with the same text at the end.
    for (int i = 0; i < GEN_LIST_CAP; i++) file += "m" + std::to_string(1000 + i) + "\n";
    WriteFile(PATH_GEN_MOBS, file);
    QuestGenInit();
    snprintf(b.newTargetName, sizeof b.newTargetName, "Orc");
    EXPECT_EQ(QBAddListEntry(&b), QB_ENTRY_REFUSED);
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), file);
}

TEST_F(Builder, FileThatCannotBeWrittenKeepsTheList) {
    // With the folder gone, neither writing nor reading back can work. The list in memory has to
    // stay as it was, still in table order.
    rename("quests", "moved");
    snprintf(b.newTargetName, sizeof b.newTargetName, "Orc");
    EXPECT_EQ(QBAddListEntry(&b), QB_ENTRY_REFUSED);
    EXPECT_EQ(Entries(genMobs), kMobs) << "not read back empty";
    EXPECT_STREQ(b.target, "Zombie");
    rename("moved", "quests");

    std::string why = MakeReadOnly("quests");
    if (!why.empty()) GTEST_SKIP() << why;
    const std::string before = ReadFile(PATH_GEN_MOBS);
    // The name typed above is still in the field, since a refused add keeps it, so this is a
    // second try with "Orc".
    EXPECT_EQ(QBAddListEntry(&b), QB_ENTRY_REFUSED);
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), before);
    EXPECT_EQ(Entries(genMobs), kMobs);
}

// A list that is there but cannot be read must never be replaced by one holding only the new entry.
TEST_F(Builder, UnreadableListIsNotReplacedByTheNewEntry) {
    // Written after the start, so the list in memory still holds the defaults and knows nothing of
    // this entry.
    WriteFile(PATH_GEN_MOBS, "Precious\n");
    // The add happens in the child, so the parent's builder and lists stay unchanged and the
    // result comes back through the verdict.
    int verdict = CheckWithUnreadableFile(PATH_GEN_MOBS, [this] {
        snprintf(b.newTargetName, sizeof b.newTargetName, "Orc");
        return QBAddListEntry(&b) == QB_ENTRY_REFUSED;
    });
    if (verdict == 2) GTEST_SKIP() << "could not drop to an unprivileged user";
    EXPECT_EQ(verdict, 0) << "refused";
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), "Precious\n");
    EXPECT_EQ(TempLeftovers("quests"), "");
}

TEST_F(Builder, ListDeletedSinceStartIsMadeAgainWithTheEntry) {
    // A missing file is no error here, unlike an unreadable one: there are no entries of the user
    // to lose.
    ASSERT_EQ(remove(PATH_GEN_MOBS), 0);
    snprintf(b.newTargetName, sizeof b.newTargetName, "Orc");
    EXPECT_EQ(QBAddListEntry(&b), QB_ENTRY_ADDED);
    // The new file holds the added entry alone, without a header, and the defaults still in memory
    // are not written back. The list is then read from that file, which leaves "Orc" as its one
    // entry.
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), "Orc\n");
    EXPECT_EQ(Entries(genMobs), (std::vector<std::string>{"Orc"}));
    EXPECT_STREQ(b.target, "Orc");
}

} // namespace
