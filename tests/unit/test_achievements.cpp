// Achievements: each one earned from a synthetic log on the day of the line that reached its goal,
// taken back by the undo of that line and earned again by its redo; the files' part; the words.
#include "achievements.h"
#include "chains.h"
#include "guild_register.h"
#include "history.h"
#include "quest_journal.h"
#include "routines.h"
#include "test_support.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Day 0 of every log here, and the time of day its lines are written at.
constexpr int BASE_Y = 2026, BASE_M = 1, BASE_D = 1;

long Day(int n) { return HistoryDayNumber(BASE_Y, BASE_M, BASE_D) + n; }

time_t At(int day, int second = 0) {
    struct tm t = {};
    t.tm_year = BASE_Y - 1900;
    t.tm_mon = BASE_M - 1;
    t.tm_mday = BASE_D + day;
    t.tm_hour = 12;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return mktime(&t);
}

struct Field {
    const char *key;
    std::string value;
};

// A line on day `day`; `second` keeps the stamps of one day's lines apart.
std::string Line(int day, const char *kind, const std::vector<Field> &fields, int second = 0) {
    static HistoryLine l;
    HistoryBegin(&l, At(day, second), kind);
    for (const Field &f : fields) HistoryText(&l, f.key, f.value.c_str());
    return std::string(l.text, l.len);
}

std::string Move(int day, const char *kind, long long from, long long to, int second = 0) {
    return Line(day, kind, {{"name", "XP"}, {"from", std::to_string(from)}, {"to", std::to_string(to)}}, second);
}

// The undo (redo) line of `line`, made on `day` as the program makes it.
std::string Undo(const std::string &line, int day, bool redo = false) {
    HistoryRecord r;
    EXPECT_TRUE(HistoryParse(line.data(), line.size(), &r));
    return Line(day, redo ? "redo" : "undo", {{"kind", r.kind}, {"name", "label"}, {"at", line.substr(0, 19)}}, 59);
}

struct Files {
    int level = 1;
    long long lifetimeXp = 0;
    int questsDone = 0, guilds = 0;
};

// Every achievement judged from these lines and files, a year after day 0.
const Achievement *Judge(const std::vector<std::string> &lines, const Files &files = {}) {
    static AchievementLog log;
    static Achievement out[ACH_COUNT];
    std::string bytes;
    for (const std::string &l : lines) bytes += l + "\n";
    LogLines src;
    LogBytesOpen(&src, bytes.data(), bytes.size());
    AchievementLogScan(&log, &src);
    questCount = files.questsDone;
    for (int i = 0; i < questCount; i++) quests[i].done = true;
    guildCount = files.guilds;
    AchievementsJudge(&log, files.level, files.lifetimeXp, Day(400), out);
    return out;
}

class Achievements : public ::testing::Test {
  protected:
    void SetUp() override {
        questCount = chainCount = guildCount = 0;
        RoutinesClear();
    }
    void TearDown() override { SetUp(); }
};

// ---------------------------------------------------------------------------------------------
// From the log
// ---------------------------------------------------------------------------------------------

// n quests completed, one a day from day 1.
std::vector<std::string> Quests(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; i++) lines.push_back(Line(i, "quest_completed", {{"index", "0"}, {"name", "Q"}}));
    return lines;
}

// A change on each of n days (two on each, to see a day counted once), from day 1.
std::vector<std::string> Days(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; i++) {
        lines.push_back(Line(i, "quest_created", {{"index", "0"}, {"name", "Q"}, {"record", "R"}}));
        lines.push_back(Move(i, "cp", 0, 1, 1));
    }
    return lines;
}

// Each case's log earns the achievement with the line `earning`, on day `day`. Undoing that line
// takes it back (to the day a later line earns it, or none: -1); doing it again gives it back, on the
// same day.
TEST_F(Achievements, EachIsEarnedOnTheDayOfItsLineAndUndoneWithIt) {
    std::vector<std::string> levels = {Move(2, "level", 4, 5), Move(5, "level", 5, 30), Move(9, "level", 30, 100)};
    std::vector<std::string> xp = {
        Move(1, "xp", 0, 9000), Move(2, "xp", 9000, 10), // a fall takes nothing back
        Line(3, "routine_done", {{"name", "Run"}, {"day", "2026-01-04"}, {"from", "10"}, {"to", "1010"}}),
        Move(4, "xp", 1010, 91000), Move(6, "xp", 91000, 991000)};
    std::vector<std::string> guild = {Line(2, "guild_founded", {{"index", "0"}, {"name", "Iron"}, {"record", "G"}})};
    const struct {
        AchievementId id;
        std::vector<std::string> lines;
        int earning;
        int day, undoneDay;
    } cases[] = {
        {ACH_QUEST_1, Quests(1), 0, 1, -1},
        {ACH_QUESTS_10, Quests(10), 9, 10, -1},
        {ACH_QUESTS_50, Quests(50), 49, 50, -1},
        {ACH_QUESTS_100, Quests(100), 99, 100, -1},
        {ACH_QUESTS_500, Quests(500), 499, 500, -1},
        {ACH_LEVEL_5, levels, 0, 2, 5},
        {ACH_LEVEL_10, levels, 1, 5, 9},
        {ACH_LEVEL_25, levels, 1, 5, 9},
        {ACH_LEVEL_50, levels, 2, 9, -1},
        {ACH_LEVEL_100, levels, 2, 9, -1},
        {ACH_GUILD_1, guild, 0, 2, -1},
        {ACH_XP_10K, xp, 2, 3, 4},
        {ACH_XP_100K, xp, 4, 6, -1},
        {ACH_XP_1M, {Move(1, "xp", 0, 999999), Move(3, "xp", 999999, 1000000)}, 1, 3, -1},
        {ACH_DAYS_100, Days(100), 198, 100, -1},
        {ACH_DAYS_365, Days(365), 728, 365, -1},
    };
    for (const auto &c : cases) {
        const char *title = AchievementRowOf(c.id).title;
        const Achievement *a = Judge(c.lines);
        EXPECT_TRUE(a[c.id].earned) << title;
        EXPECT_EQ(a[c.id].day, Day(c.day)) << title;

        std::vector<std::string> undone = c.lines;
        if (c.id == ACH_DAYS_100 || c.id == ACH_DAYS_365) undone.erase(undone.end() - 1); // the day's other change
        undone.push_back(Undo(c.lines[(size_t)c.earning], c.day + 1));
        a = Judge(undone);
        EXPECT_EQ(a[c.id].earned, c.undoneDay >= 0) << title << ", undone";
        EXPECT_EQ(a[c.id].day, c.undoneDay >= 0 ? Day(c.undoneDay) : ACHIEVEMENT_NO_DAY) << title << ", undone";

        undone.push_back(Undo(c.lines[(size_t)c.earning], c.day + 2, true));
        a = Judge(undone);
        EXPECT_TRUE(a[c.id].earned) << title << ", done again";
        EXPECT_EQ(a[c.id].day, Day(c.day)) << title << ", done again";
    }
}

TEST_F(Achievements, AnUndoneLineIsAsIfNeverWritten) {
    const struct {
        const char *what;
        std::vector<std::string> lines;
        bool earned;
        int day;
    } cases[] = {
        {"the 11th completion earns 10 when one before was undone",
         [] {
             auto l = Quests(11);
             l.push_back(Undo(l[4], 12));
             return l;
         }(),
         true, 11},
        {"a quest reopened takes its completion back",
         [] {
             auto l = Quests(10);
             l.insert(l.begin() + 5, Line(5, "quest_reopened", {{"index", "0"}, {"name", "Q"}}, 30));
             return l;
         }(),
         false, 0},
        {"its reopening undone gives it back",
         [] {
             auto l = Quests(10);
             std::string reopened = Line(5, "quest_reopened", {{"index", "0"}, {"name", "Q"}}, 30);
             l.insert(l.begin() + 5, reopened);
             l.push_back(Undo(reopened, 11));
             return l;
         }(),
         true, 10},
        // 600 changes after the earning line: past an undo's reach, they are tallied for good.
        {"earned long before the log's end",
         [] {
             auto l = Quests(10);
             for (int i = 0; i < 600; i++) l.push_back(Move(20 + i / 50, "cp", i, i + 1, i % 50));
             return l;
         }(),
         true, 10},
    };
    for (const auto &c : cases) {
        const Achievement *a = Judge(c.lines);
        EXPECT_EQ(a[ACH_QUESTS_10].earned, c.earned) << c.what;
        EXPECT_EQ(a[ACH_QUESTS_10].day, c.earned ? Day(c.day) : ACHIEVEMENT_NO_DAY) << c.what;
    }
}

TEST_F(Achievements, OnlyThePlayersChangesCountAsDays) {
    std::vector<std::string> lines = Days(99);
    lines.push_back(Undo(lines[0], 100));    // an undo is no change of its own, and on day 100 ...
    lines.push_back(Undo(lines[0], 101, 1)); // ... its redo on day 101 no more
    lines.push_back(Line(102, "file_reloaded", {{"file", "saves/stats.txt"}}));
    lines.push_back("2026-04-13T12:00:00\tnot a line");
    EXPECT_FALSE(Judge(lines)[ACH_DAYS_100].earned);
    EXPECT_EQ(Judge(lines)[ACH_DAYS_100].progress, 99);
    lines.push_back(Line(103, "skill_renamed", {{"name", "Mining"}})); // a later version's kind
    EXPECT_EQ(Judge(lines)[ACH_DAYS_100].day, Day(103));
}

// The first purchase earns it on its day, and its undo takes it back.
TEST_F(Achievements, TheFirstRewardBoughtIsEarnedAndUndoneWithItsPurchase) {
    std::vector<std::string> lines = {
        Line(1, "reward_bought", {{"name", "Movie night"}, {"price", "500"}, {"from", "900"}, {"to", "400"}})};
    const Achievement *a = Judge(lines);
    EXPECT_TRUE(a[ACH_REWARD_1].earned);
    EXPECT_EQ(a[ACH_REWARD_1].day, Day(1));
    lines.push_back(Undo(lines[0], 2));
    a = Judge(lines);
    EXPECT_FALSE(a[ACH_REWARD_1].earned);
    EXPECT_EQ(a[ACH_REWARD_1].progress, 0);
}

// ---------------------------------------------------------------------------------------------
// From the files
// ---------------------------------------------------------------------------------------------

TEST_F(Achievements, FilesAloneEarnWithoutADay) {
    Files files;
    files.level = 12;
    files.questsDone = 10;
    files.guilds = 1;
    files.lifetimeXp = 10000;
    const Achievement *a = Judge({Move(3, "level", 4, 5)}, files);
    EXPECT_EQ(a[ACH_LEVEL_5].day, Day(3)) << "the log says when";
    for (AchievementId id : {ACH_LEVEL_10, ACH_QUESTS_10, ACH_GUILD_1, ACH_XP_10K}) {
        EXPECT_TRUE(a[id].earned) << AchievementRowOf(id).title;
        EXPECT_EQ(a[id].day, ACHIEVEMENT_NO_DAY) << AchievementRowOf(id).title;
    }
    EXPECT_EQ(a[ACH_QUESTS_50].progress, 10);
}

// Chain `name` of three steps, all completed or not.
void PutChain(const char *name, bool done) {
    ChainQuest *c = &chains[chainCount++];
    memset(c, 0, sizeof *c);
    safe_strncpy(c->name, name, sizeof c->name);
    c->nodeCount = 3;
    for (int i = 0; i < 3; i++) c->nodes[i].done = done;
}

std::string StepDone(int day, const char *chain) {
    return Line(day, "chain_step_completed", {{"chain", "0"}, {"name", chain}, {"step", "2"}});
}

TEST_F(Achievements, AChainIsCompletedOnTheDayOfItsLastStep) {
    std::string record = "CHAIN\nname=Saga\nNODE\nname=A\ndone=1\n---\nNODE\nname=B\ndone=1\n---\nENDCHAIN\n";
    std::string deleted = Line(9, "chain_deleted", {{"index", "0"}, {"name", "Saga"}, {"record", record}});
    const struct {
        const char *what;
        std::vector<std::pair<const char *, bool>> file;
        std::vector<std::string> lines;
        bool earned;
        long day;
    } cases[] = {
        {"complete in the file",
         {{"Open", false}, {"Saga", true}},
         {StepDone(2, "Saga"), StepDone(4, "Saga")},
         true,
         Day(4)},
        {"its last step undone",
         {{"Saga", false}},
         {StepDone(4, "Saga"), Undo(StepDone(4, "Saga"), 5)},
         false,
         ACHIEVEMENT_NO_DAY},
        {"complete by hand", {{"Saga", true}}, {}, true, ACHIEVEMENT_NO_DAY},
        {"deleted once complete", {}, {StepDone(3, "Saga"), deleted}, true, Day(3)},
        {"its deletion undone: in the file again",
         {{"Saga", true}},
         {StepDone(3, "Saga"), deleted, Undo(deleted, 10)},
         true,
         Day(3)},
        {"deleted unfinished",
         {},
         {Line(9, "chain_deleted", {{"name", "Saga"}, {"record", "CHAIN\nNODE\ndone=0\n"}})},
         false,
         ACHIEVEMENT_NO_DAY},
    };
    for (const auto &c : cases) {
        chainCount = 0;
        for (const auto &f : c.file) PutChain(f.first, f.second);
        const Achievement *a = Judge(c.lines);
        EXPECT_EQ(a[ACH_CHAIN_1].earned, c.earned) << c.what;
        EXPECT_EQ(a[ACH_CHAIN_1].day, c.day) << c.what;
    }
}

TEST_F(Achievements, AStreakIsEarnedOnTheDayItReachedItsLength) {
    // Every day from day 10: seven done, one skipped (it holds), three more, one missed, 30 more.
    Routine *daily = RoutineAppend(Day(10));
    RoutineParseRule("every day", daily);
    std::string marks = "ddddddd"
                        "s"
                        "ddd"
                        "." +
                        std::string(30, 'd');
    for (size_t i = 0; i < marks.size(); i++)
        if (marks[i] != '.') RoutineSetMark(daily, Day(10) + (long)i, marks[i] == 'd' ? MARK_DONE : MARK_SKIP);
    // Three times a week from Monday 2026-01-05 (day 4): each week of the first five met.
    Routine *weekly = RoutineAppend(Day(4));
    RoutineParseRule("3 times a week", weekly);
    for (int w = 0; w < 5; w++)
        for (int d : {0, 2, 4}) RoutineSetMark(weekly, Day(4 + 7 * w + d), MARK_DONE);

    const Achievement *a = Judge({});
    EXPECT_EQ(a[ACH_STREAK_7].day, Day(4)) << "a week of three times a week is seven days, from its Monday";
    EXPECT_EQ(a[ACH_STREAK_30].day, Day(4 + 28)) << "the fifth week";
    EXPECT_FALSE(a[ACH_STREAK_100].earned);
    EXPECT_EQ(a[ACH_STREAK_100].progress, 35);

    RoutineDelete(1);
    a = Judge({});
    EXPECT_EQ(a[ACH_STREAK_7].day, Day(16));
    EXPECT_EQ(a[ACH_STREAK_30].day, Day(10 + 12 + 29)) << "the first run broke at 10";
    // Undoing a mark puts the file back as it was: the streak it made is gone with it.
    RoutineSetMark(daily, Day(10 + 12 + 29), MARK_NONE);
    EXPECT_FALSE(Judge({})[ACH_STREAK_30].earned);
}

// ---------------------------------------------------------------------------------------------
// Words
// ---------------------------------------------------------------------------------------------

TEST_F(Achievements, ProgressReadsAsCountOfGoal) {
    Files files;
    files.level = 4;
    std::vector<std::string> lines = Quests(37);
    lines.push_back(Move(40, "xp", 0, 7340));
    const Achievement *a = Judge(lines, files);
    const struct {
        AchievementId id;
        const char *text;
    } cases[] = {
        {ACH_QUESTS_50, "37 / 50 quests"}, {ACH_LEVEL_5, "level 4 / 5"},    {ACH_XP_10K, "7,340 / 10,000 XP"},
        {ACH_CHAIN_1, "0 / 1 chain"},      {ACH_DAYS_100, "38 / 100 days"}, {ACH_STREAK_7, "0 / 7 days in a row"},
        {ACH_QUEST_1, "1 / 1 quest"}, // earned: never more than its goal
    };
    for (const auto &c : cases) {
        char text[64];
        AchievementProgressText(c.id, &a[c.id], text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(Achievements, TheLogIsReadFromItsFile) {
    TempDir dir;
    std::string log;
    for (const std::string &l : Quests(10)) log += l + "\r\n";
    log += "garbage\n";
    WriteFile(PATH_HISTORY, log);
    static AchievementLog a;
    EXPECT_EQ(AchievementLogRead(&a, HISTORY_FOLDER), READ_OK);
    EXPECT_EQ(a.lines, 11);
    EXPECT_EQ(a.skipped, 1);
    static Achievement out[ACH_COUNT];
    AchievementsJudge(&a, 1, 0, Day(400), out);
    EXPECT_EQ(out[ACH_QUESTS_10].day, Day(10));
    EXPECT_EQ(AchievementLogRead(&a, "saves/none.txt"), READ_MISSING);
}

} // namespace
