// Two machines on one folder through a sync tool: each writes a log of its own and every reader reads
// them all merged by time; a reload writes nothing into the shared files; the automatic quest names
// follow the journal; and a sync tool's conflict copy of a file is merged into it record by record,
// then put aside, with one history line and one undo step, or left and named when it cannot be read.
#include "actions.h"
#include "chains.h"
#include "char_sheet.h"
#include "classes.h"
#include "copy_merge.h"
#include "device.h"
#include "gen_lists.h"
#include "guild_register.h"
#include "history.h"
#include "history_stats.h"
#include "log_lines.h"
#include "outside.h"
#include "quest_actions.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "record_merge.h"
#include "routines.h"
#include "rewards.h"
#include "settings.h"
#include "storage.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Fixtures: records as their files' writers write them
// ---------------------------------------------------------------------------------------------

std::string IdLine(const char *id) { return id[0] ? std::string("id=") + id + "\n" : ""; }

std::string Quest(const char *id, const char *name, int done = 0, const char *objective = "") {
    std::string objs =
        objective[0] ? std::string("objs=1\no0t=Slay\no0g=Wolf\no0a=3\no0p=") + objective + "\no0c=\n" : "objs=0\n";
    return "QUEST\n" + IdLine(id) + "name=" + name + "\ndesc=\ncp=0\nxp=0\ndone=" + std::to_string(done) +
           "\ntype=1\ngen=0\nlvl=0\ndiff=0\n" + objs + "ritems=0\n---\n";
}
std::string Journal(const std::string &blocks) {
    return "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n" + blocks;
}

// A chain of steps "<name>:<done>", each needing the one before.
std::string Chain(const char *id, const char *name, std::vector<std::string> steps) {
    std::string s = "CHAIN\n" + IdLine(id) + "name=" + name + "\n";
    for (size_t i = 0; i < steps.size(); i++) {
        size_t colon = steps[i].find(':');
        s += "NODE\nname=" + steps[i].substr(0, colon) + "\ndesc=\ncp=0\nxp=0\ndone=" + steps[i].substr(colon + 1) +
             "\nparents=" + (i ? std::to_string(i - 1) : "") + "\n---\n";
    }
    return s + "ENDCHAIN\n";
}
std::string Chains(const std::string &blocks) { return "# Kestovar Chain Quests\n" + blocks; }

std::string Routine(const char *id, const char *name, const char *marks) {
    return "ROUTINE\n" + IdLine(id) + "name=" + name + "\nnote=\nrule=every day\nxp=0\ncp=0\nstart=2026-01-01\n" +
           marks + "---\n";
}
std::string Routines(const std::string &blocks) { return "# Kestovar Routines\n\n" + blocks; }

const char *const SYNCTHING = ".sync-conflict-20260413-091523-ABC1234";

// "<stem><mark>.<ext>" as Syncthing names the copy of saves/<stem>.<ext>.
std::string CopyOf(const std::string &path, const char *mark = SYNCTHING) {
    size_t dot = path.rfind('.');
    return path.substr(0, dot) + mark + path.substr(dot);
}

int LinesWith(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// ---------------------------------------------------------------------------------------------
// The merge, a table per kind of file
// ---------------------------------------------------------------------------------------------

struct MergeCase {
    const char *what;
    std::string mine, copy;    // the file, and the copy a sync tool left beside it
    std::string after;         // the file once merged
    std::string toast;         // what the user is told ("" nothing)
    std::string copyName = ""; // the copy's path; "": CopyOf(path)
};

// Runs each case in a fresh folder: the file read, the copy merged as a look at the folder finds it.
// A merge that changed the file gives one history line and one undo step, which puts the file back;
// one that did not writes and logs nothing. A copy read whole is put aside, never deleted.
void RunMerges(const char *path, const std::vector<MergeCase> &cases) {
    for (const MergeCase &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(path, c.mine);
        static CharacterSheet sheet;
        ActionsLoadFolder(&sheet);
        CopyMergeReset();
        std::string copy = c.copyName.empty() ? CopyOf(path) : c.copyName;
        WriteFile(copy, c.copy);
        ActionOutcome o = ActMergeCopies();
        EXPECT_EQ(o.words, c.toast);
        EXPECT_EQ(ReadFile(path), c.after);
        bool changed = c.after != c.mine;
        std::string log = FileExists(HistoryOwnPath()) ? ReadFile(HistoryOwnPath()) : "";
        EXPECT_EQ(LinesWith(log, "\tmerged\tfile=" + std::string(path) + "\tcopy=" + copy + "\t"), changed ? 1 : 0)
            << log;
        bool whole = c.toast.find("could not be read whole") == std::string::npos;
        EXPECT_EQ(FileExists(copy), !whole) << "a copy read whole is put aside, a damaged one left";
        if (whole) {
            EXPECT_EQ(ReadFile(copy + ".bak"), c.copy) << "the copy kept as it was";
        }
        if (changed) {
            EXPECT_EQ(ActUndo().result, ACTION_DONE);
            EXPECT_EQ(ReadFile(path), c.mine) << "the merge is one undo step";
        }
        EXPECT_EQ(ActMergeCopies().words[0], 0) << "the next look finds nothing to tell";
    }
}

TEST(CopyMerge, QuestsRecordByRecord) {
    const std::string backup = "quest_save.sync-conflict-20260413-091523-ABC1234.txt.bak";
    RunMerges(PATH_QUESTS,
              {
                  {"a quest only in the copy is added", Journal(Quest("a1", "Herbs")),
                   Journal(Quest("b2", "Wolves") + Quest("a1", "Herbs")),
                   Journal(Quest("a1", "Herbs") + Quest("b2", "Wolves")),
                   "Merged 1 quest from another device's copy of saves/quest_save.txt."},
                  {"the same quest in both is kept once, nothing written", Journal(Quest("a1", "Herbs")),
                   Journal(Quest("a1", "Herbs")), Journal(Quest("a1", "Herbs")), ""},
                  {"done there is done here", Journal(Quest("a1", "Herbs", 0, "1")),
                   Journal(Quest("a1", "Herbs", 1, "3")), Journal(Quest("a1", "Herbs", 1, "3")),
                   "Merged 2 completions from another device's copy of saves/quest_save.txt."},
                  {"done here stays done", Journal(Quest("a1", "Herbs", 1)), Journal(Quest("a1", "Herbs", 0)),
                   Journal(Quest("a1", "Herbs", 1)), ""},
                  {"another version of a quest: this one stays, named", Journal(Quest("a1", "Herbs")),
                   Journal(Quest("a1", "Herbs and roots")), Journal(Quest("a1", "Herbs")),
                   "Another device's copy of saves/quest_save.txt holds another version of 'Herbs': it is kept in " +
                       backup + "."},
                  {"without ids: the same content is one quest, other content another",
                   Journal(Quest("", "Old") + Quest("", "Old")), Journal(Quest("", "Old", 1) + Quest("", "Older")),
                   Journal(Quest("", "Old", 1) + Quest("", "Old") + Quest("", "Older")),
                   "Merged 1 quest and 1 completion from another device's copy of saves/quest_save.txt."},
                  {"a copy of a copy", Journal(Quest("a1", "Herbs")), Journal(Quest("b2", "Wolves")),
                   Journal(Quest("a1", "Herbs") + Quest("b2", "Wolves")),
                   "Merged 1 quest from another device's copy of saves/quest_save.txt.",
                   CopyOf(CopyOf(PATH_QUESTS), ".sync-conflict-20260413-091530-DEF5678")},
                  {"Unison's copy", Journal(Quest("a1", "Herbs")), Journal(Quest("b2", "Wolves")),
                   Journal(Quest("a1", "Herbs") + Quest("b2", "Wolves")),
                   "Merged 1 quest from another device's copy of saves/quest_save.txt.",
                   "saves/quest_save (conflict #1_on_2026-12-19).txt"},
                  {"a damaged copy is left and named", Journal(Quest("a1", "Herbs")), "QUEST\nname=Torn off\nstray\n",
                   Journal(Quest("a1", "Herbs")),
                   "saves/quest_save.sync-conflict-20260413-091523-ABC1234.txt could not be read whole: Kestovar "
                   "left it as it is."},
              });
}

TEST(CopyMerge, ChainsStepByStep) {
    RunMerges(
        PATH_CHAINS,
        {
            {"a chain only in the copy is added", Chains(Chain("c1", "Saga", {"Scout:0"})),
             Chains(Chain("c2", "Heir", {"Letter:0"})),
             Chains(Chain("c1", "Saga", {"Scout:0"}) + Chain("c2", "Heir", {"Letter:0"})),
             "Merged 1 chain from another device's copy of saves/chain_quests.txt."},
            {"a step done there is done here", Chains(Chain("c1", "Saga", {"Scout:1", "Fight:0"})),
             Chains(Chain("c1", "Saga", {"Scout:0", "Fight:1"})), Chains(Chain("c1", "Saga", {"Scout:1", "Fight:1"})),
             "Merged 1 completion from another device's copy of saves/chain_quests.txt."},
            {"a step added there: the completion comes, the chain stays, named",
             Chains(Chain("c1", "Saga", {"Scout:0"})), Chains(Chain("c1", "Saga", {"Scout:1", "Return:0"})),
             Chains(Chain("c1", "Saga", {"Scout:1"})),
             "Merged 1 completion from another device's copy of saves/chain_quests.txt. 'Saga' differs there "
             "too: its other version is kept in chain_quests.sync-conflict-20260413-091523-ABC1234.txt.bak."},
        });
}

TEST(CopyMerge, RoutinesMarksAreTheUnion) {
    RunMerges(PATH_ROUTINES,
              {
                  {"done over skipped, a mark over none, done here stays",
                   Routines(Routine("r1", "Run", "done=2026-01-01\nskipped=2026-01-02\n")),
                   Routines(Routine("r1", "Run", "done=2026-01-02 2026-01-03\nskipped=2026-01-01 2026-01-04\n")),
                   Routines(Routine("r1", "Run", "done=2026-01-01..2026-01-03\nskipped=2026-01-04\n")),
                   "Merged 3 marks from another device's copy of saves/routines.txt."},
                  {"a routine only in the copy, with its marks", Routines(Routine("r1", "Run", "")),
                   Routines(Routine("r2", "Read", "done=2026-01-05\n")),
                   Routines(Routine("r1", "Run", "") + Routine("r2", "Read", "done=2026-01-05\n")),
                   "Merged 1 routine from another device's copy of saves/routines.txt."},
              });
}

// Files whose records carry no id: guilds and classes by their names; word lists by their entries.
TEST(CopyMerge, GuildsClassesAndListsByName) {
    const std::string head = "# Kestovar Guild Register\nJOINED 0\n\n";
    const std::string iron = "GUILD\nname=Iron\nleader=-1\nmember=Ada\n---\n",
                      oak = "GUILD\nname=Oak\nleader=-1\n---\n";
    RunMerges(PATH_GUILDS, {
                               {"a guild only in the copy is added, the joined one stays", head + iron,
                                "# Kestovar Guild Register\nJOINED 1\n\n" + oak + iron, head + iron + oak,
                                "Merged 1 guild from another device's copy of saves/guild_save.txt."},
                           });
    RunMerges(PATH_CLASS_SAVE,
              {
                  {"a class given XP there: this one stays, named", "CLASS_COUNT 1\nCLASS Mage|10|5\n",
                   "CLASS_COUNT 1\nCLASS Mage|10|9\n", "CLASS_COUNT 1\nCLASS Mage|10|5\n",
                   "Another device's copy of saves/rpg_save.dat holds another version of 'Mage': it is kept in "
                   "rpg_save.sync-conflict-20260413-091523-ABC1234.dat.bak."},
              });
    RunMerges("quests/mobs.txt",
              {
                  {"entries only in the copy are added, tidied", "# mine\nWolf\n", "# theirs\nbear\nWOLF\nAnt\n",
                   "# mine\nAnt\nbear\nWolf\n", "Merged 2 entries from another device's copy of quests/mobs.txt."},
              });
}

// The character's numbers are never merged: the file's stay, and the toast says what the copy held.
TEST(CopyMerge, TheCharactersNumbersAreNamedNotMerged) {
    RunMerges(PATH_STATS, {
                              {"two values differ", "1 2 3 4 5 6 7 8 9 10 11 12 ", "1 2 12 4 5 6 7 8 9 10 11 0 ",
                               "1 2 3 4 5 6 7 8 9 10 11 12 ",
                               std::string("Another device's copy of saves/stats.txt held other values (") +
                                   stats_names[2] + " 12, " + stats_names[11] +
                                   " 0): this file's stay, and the copy is kept as "
                                   "stats.sync-conflict-20260413-091523-ABC1234.txt.bak."},
                              {"the same values: put aside silently", "1 2 3 4 5 6 7 8 9 10 11 12 ",
                               "1 2 3 4 5 6 7 8 9 10 11 12", "1 2 3 4 5 6 7 8 9 10 11 12 ", ""},
                          });
}

// A reward bought `bought` times in all, the newest purchases on `days`.
std::string RewardOf(const char *id, const char *name, int bought, const char *days = "", int price = 5) {
    return "REWARD\n" + IdLine(id) + "name=" + name + "\nprice=" + std::to_string(price) +
           "\nnote=\nlimit=none\nbought=" + std::to_string(bought) + "\n" +
           (days[0] ? std::string("days=") + days + "\n" : "") + "---\n";
}
std::string Rewards(const std::vector<std::string> &blocks) {
    std::string s = "# Kestovar Rewards\n\n";
    for (size_t i = 0; i < blocks.size(); i++) s += (i ? "\n" : "") + blocks[i];
    return s;
}

TEST(CopyMerge, RewardsPurchasesAreTheUnion) {
    const std::string tea = RewardOf("a1", "Tea", 0);
    RunMerges(
        PATH_REWARDS,
        {
            {"a reward only in the copy is added", Rewards({tea}), Rewards({RewardOf("b2", "Cake", 0), tea}),
             Rewards({tea, RewardOf("b2", "Cake", 0)}),
             "Merged 1 reward from another device's copy of saves/rewards.txt."},
            {"the same in both: nothing written", Rewards({tea}), Rewards({tea}), Rewards({tea}), ""},
            {"purchases on both: each day's counted once",
             Rewards({RewardOf("a1", "Tea", 4, "2026-12-01 2026-12-02 2026-12-02 2026-12-04")}),
             Rewards({RewardOf("a1", "Tea", 5, "2026-12-01 2026-12-02 2026-12-02 2026-12-02 2026-12-03")}),
             Rewards({RewardOf("a1", "Tea", 6, "2026-12-01 2026-12-02 2026-12-02 2026-12-02 2026-12-03 2026-12-04")}),
             "Merged 2 purchases from another device's copy of saves/rewards.txt."},
            {"bought more often than its days show: a day that may be one of those is not counted",
             Rewards({RewardOf("a1", "Tea", 5, "2026-12-03")}),
             Rewards({RewardOf("a1", "Tea", 6, "2026-12-02 2026-12-03 2026-12-07")}),
             Rewards({RewardOf("a1", "Tea", 6, "2026-12-03 2026-12-07")}),
             "Merged 1 purchase from another device's copy of saves/rewards.txt."},
            {"another price there: the purchase comes, this price stays, named", Rewards({tea}),
             Rewards({RewardOf("a1", "Tea", 1, "2026-12-18", 7)}), Rewards({RewardOf("a1", "Tea", 1, "2026-12-18")}),
             "Merged 1 purchase from another device's copy of saves/rewards.txt. 'Tea' differs there too: its other "
             "version is kept in rewards.sync-conflict-20260413-091523-ABC1234.txt.bak."},
            {"without ids: the same by name", Rewards({RewardOf("", "Tea", 1, "2026-12-01")}),
             Rewards({RewardOf("", "Cake", 0), RewardOf("", "Tea", 2, "2026-12-01 2026-12-02")}),
             Rewards({RewardOf("", "Tea", 2, "2026-12-01 2026-12-02"), RewardOf("", "Cake", 0)}),
             "Merged 1 reward and 1 purchase from another device's copy of saves/rewards.txt."},
            {"a copy of a copy", Rewards({tea}), Rewards({RewardOf("a1", "Tea", 1, "2026-12-18")}),
             Rewards({RewardOf("a1", "Tea", 1, "2026-12-18")}),
             "Merged 1 purchase from another device's copy of saves/rewards.txt.",
             CopyOf(CopyOf(PATH_REWARDS), ".sync-conflict-20260413-091530-DEF5678")},
            {"a damaged copy is left and named", Rewards({tea}), "REWARD\nname=Tea\nprice=0\n---\n", Rewards({tea}),
             "saves/rewards.sync-conflict-20260413-091523-ABC1234.txt could not be read whole: Kestovar left it as "
             "it is."},
        });
}

// n days in a row, 28 to a month, 8 to a line as the writer writes them.
std::string DaysFrom(int month, int first, int n) {
    std::string s;
    for (int i = 0; i < n; i++) {
        char d[32];
        snprintf(d, sizeof d, "%s2026-%02d-%02d",
                 !i      ? ""
                 : i % 8 ? " "
                         : "\ndays=",
                 month + (first - 1 + i) / 28, (first - 1 + i) % 28 + 1);
        s += d;
    }
    return s;
}

struct SettleCase {
    const char *what;
    std::string a, b; // one reward's block on each machine
    int bought;       // the count both settle on
};

// Two machines that merge each other's copies, and then the merged file again, settle on one count:
// nothing is counted twice, whichever machine merges first.
TEST(RewardsMerge, BothMachinesSettleOnOneCount) {
    const std::string old99 = DaysFrom(1, 2, 99); // the newest 99 of 100 purchases, the oldest gone
    const SettleCase cases[] = {
        {"one purchase each on one day", RewardOf("a1", "Tea", 2, "2026-12-01 2026-12-05"),
         RewardOf("a1", "Tea", 2, "2026-12-01 2026-12-06"), 3},
        {"a stale copy", RewardOf("a1", "Tea", 1, "2026-12-01"),
         RewardOf("a1", "Tea", 3, "2026-12-01 2026-12-02 2026-12-03"), 3},
        {"every day kept in use: one more on each", RewardOf("a1", "Tea", 101, (old99 + " 2026-06-01").c_str()),
         RewardOf("a1", "Tea", 101, (old99 + " 2026-06-02").c_str()), 102},
        {"counts past the days on both", RewardOf("a1", "Tea", 9, "2026-12-03 2026-12-04"),
         RewardOf("a1", "Tea", 9, "2026-12-03 2026-12-05"), 10},
    };
    static Reward a[MAX_REWARDS], b[MAX_REWARDS], merged[MAX_REWARDS];
    auto read = [](const std::string &block, Reward *into) {
        EXPECT_TRUE(RewardsRead(block.data(), block.size()));
        memcpy(into, rewards, sizeof rewards[0] * (size_t)rewardCount);
    };
    auto merge = [](const Reward *mine, const Reward *theirs) {
        rewards[0] = *mine;
        rewardCount = 1;
        MergeTally t = {};
        RewardsMerge(theirs, 1, &t);
        EXPECT_EQ(rewardCount, 1);
        return t;
    };
    for (const SettleCase &c : cases) {
        SCOPED_TRACE(c.what);
        read(c.a, a);
        read(c.b, b);
        merge(b, a);
        EXPECT_EQ(rewards[0].bought, c.bought) << "b merging a's copy";
        merge(a, b);
        EXPECT_EQ(rewards[0].bought, c.bought) << "a merging b's copy";
        merged[0] = rewards[0];
        for (const Reward *copy : {b, a}) {
            MergeTally again = merge(merged, copy);
            EXPECT_FALSE(MergeChanged(&again)) << "the same copy again";
        }
        merge(b, merged);
        EXPECT_EQ(rewards[0].bought, c.bought) << "b merging the merged file";
        EXPECT_GE(rewards[0].bought, rewards[0].dayCount);
    }
    RewardsClear();
}

// Settings are kept whole: a copy that differs is named and kept.
TEST(CopyMerge, SettingsAreNamedNotMerged) {
    RunMerges(PATH_SETTINGS, {{"another name", "progress=earned\nname=Ada\n", "progress=earned\nname=Grace\n",
                               "progress=earned\nname=Ada\n",
                               "Another device's copy of saves/settings.txt differs from it: this file stays, and the "
                               "copy is kept as settings.sync-conflict-20260413-091523-ABC1234.txt.bak."},
                              {"the same file: put aside silently", "progress=earned\nname=Ada\n",
                               "progress=earned\nname=Ada\n", "progress=earned\nname=Ada\n", ""}});
}

// Copies that arrive while the window runs are merged as they come; a backup name already taken is
// never replaced.
TEST(CopyMerge, ASecondCopyOfTheSameNameKeepsTheFirstBackup) {
    TempDir dir;
    WriteFile(PATH_QUESTS, Journal(Quest("a1", "Herbs")));
    static CharacterSheet sheet;
    ActionsLoadFolder(&sheet);
    CopyMergeReset();
    const std::string copy = CopyOf(PATH_QUESTS);
    WriteFile(copy, Journal(Quest("b2", "Wolves")));
    ActMergeCopies();
    WriteFile(copy, Journal(Quest("c3", "Bears")));
    EXPECT_STREQ(ActMergeCopies().words, "Merged 1 quest from another device's copy of saves/quest_save.txt.");
    EXPECT_EQ(questCount, 3);
    EXPECT_EQ(ReadFile(copy + ".bak"), Journal(Quest("b2", "Wolves")));
    EXPECT_EQ(ReadFile(copy + ".2.bak"), Journal(Quest("c3", "Bears")));
}

// ---------------------------------------------------------------------------------------------
// One log per machine, read merged
// ---------------------------------------------------------------------------------------------

std::string L(const char *time, const char *what) {
    return std::string("2026-04-13T10:00:") + time + "\txp\tfrom=" + what + "\n";
}

std::vector<std::string> MergedLines(std::vector<long long> *at = nullptr) {
    LogLines src;
    LogMergedOpen(&src, HISTORY_FOLDER);
    std::vector<std::string> got;
    LogLine l;
    while (src.next(&src, &l)) {
        got.emplace_back(l.text, l.len);
        if (at) at->push_back(l.at);
    }
    EXPECT_EQ(LogMergedClose(&src), READ_OK);
    return got;
}

// Each machine's log, the old saves/history.txt and a sync tool's copy of a log, read as one log in
// the order of their times; what the copy shares with its log is read once, and the files that are
// no log are passed over.
TEST(MergedLogs, EveryMachinesLinesInTimeOrderWithTheOldLogBeside) {
    TempDir dir;
    WriteFile(PATH_HISTORY, L("00", "old-a") + L("05", "old-c"));
    WriteFile("saves/history-laptop-aaaaaa.txt",
              L("01", "laptop-b") + L("05", "laptop-d") + "not a line\n" + L("09", "laptop-f"));
    WriteFile("saves/history-desk-bbbbbb.txt", L("03", "desk-x") + L("07", "desk-e"));
    WriteFile("saves/history-laptop-aaaaaa.sync-conflict-20260413-100008-ABC1234.txt",
              L("01", "laptop-b") + L("06", "only-in-the-copy"));
    WriteFile("saves/history-desk-bbbbbb.txt.bak", L("02", "a backup"));
    WriteFile("saves/history-desk-bbbbbb.txt.4242.tmp", L("02", "a temporary"));
    std::vector<long long> at;
    std::vector<std::string> got = MergedLines(&at);
    const std::vector<std::string> want = {
        L("00", "old-a"), L("01", "laptop-b"),         L("03", "desk-x"), L("05", "old-c"),    L("05", "laptop-d"),
        "not a line\n",   L("06", "only-in-the-copy"), L("07", "desk-e"), L("09", "laptop-f"),
    };
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i] + "\n", want[i]) << i;

    // A line is found again where it was handed over (the History view's second look).
    LogLines src;
    LogMergedOpen(&src, HISTORY_FOLDER);
    LogLine l;
    while (src.next(&src, &l)) {
    }
    EXPECT_EQ(std::string(src.again(&src, at[4], got[4].size()), got[4].size()), got[4]);
    LogMergedClose(&src);
}

// A change goes to this machine's own log; the old log is read, never written.
TEST(MergedLogs, AChangeIsAppendedToThisMachinesLogOnly) {
    TempDir dir;
    const std::string old = L("00", "old-a");
    WriteFile(PATH_HISTORY, old);
    static CharacterSheet sheet;
    ActionsLoadFolder(&sheet);
    ASSERT_EQ(ActQuestCreate("Herbs", "", "0", "0", QUEST_TYPE_STORY).result, ACTION_DONE);
    EXPECT_EQ(ReadFile(PATH_HISTORY), old) << "byte for byte";
    EXPECT_EQ(std::string(HistoryOwnPath()), std::string("saves/history-") + DeviceId() + ".txt");
    EXPECT_EQ(LinesWith(ReadFile(HistoryOwnPath()), "\tquest_created\t"), 1);
    HistoryStats s;
    HistoryStatsRead(&s, HISTORY_FOLDER, 2026, 4, 13, 1);
    EXPECT_EQ(s.lines, 2);
}

// Reading a file again after a change outside writes nothing into the folder's shared files: its line
// goes to this machine's log.
TEST(Reload, WritesNothingIntoTheSharedFiles) {
    TempDir dir;
    WriteFile(PATH_QUESTS, Journal(Quest("a1", "Herbs")));
    static CharacterSheet sheet;
    ActionsLoadFolder(&sheet);
    auto snapshot = [] {
        std::map<std::string, std::string> files;
        for (const char *folder : {"saves", "levels", "quests", "data"}) {
            DIR *d = opendir(folder);
            while (dirent *e = d ? readdir(d) : nullptr)
                if (e->d_name[0] != '.')
                    files[std::string(folder) + "/" + e->d_name] = ReadFile(std::string(folder) + "/" + e->d_name);
            if (d) closedir(d);
        }
        files.erase(HistoryOwnPath());
        return files;
    };
    const std::string theirs = Journal(Quest("a1", "Herbs") + Quest("b2", "Wolves"));
    WriteFile(PATH_QUESTS, theirs);
    auto before = snapshot();
    EXPECT_EQ(ActionsNoticeOutside().result, ACTION_DONE);
    EXPECT_EQ(questCount, 2);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(LinesWith(ReadFile(HistoryOwnPath()), "\tfile_reloaded\tfile=saves/quest_save.txt\n"), 1);
}

// After the journal is read again, the next automatic name is numbered after the highest in it.
TEST(AutoName, FollowsTheJournalReadAgain) {
    TempDir dir;
    WriteFile(PATH_QUESTS, Journal(Quest("a1", "Quest 1: Herbs")));
    static CharacterSheet sheet;
    ActionsLoadFolder(&sheet);
    genTitles.entryCount = 0;
    WriteFile(PATH_QUESTS, Journal(Quest("a1", "Quest 1: Herbs") + Quest("b2", "Quest 7: Wolves")));
    ActionsNoticeOutside();
    char name[QUEST_NAME_CAP];
    AutoNameQuest(name);
    EXPECT_STREQ(name, "Quest 8: Quest");
}

// ---------------------------------------------------------------------------------------------
// The device id
// ---------------------------------------------------------------------------------------------

struct StateHome {
    std::string was, path;
    explicit StateHome(const std::string &p) : path(p) {
        was = getenv("XDG_STATE_HOME");
        setenv("XDG_STATE_HOME", p.c_str(), 1);
        DeviceIdForget(false);
    }
    ~StateHome() {
        setenv("XDG_STATE_HOME", was.c_str(), 1);
        DeviceIdForget(false);
    }
};

// Made once where per-machine state lives, read the same on every later start.
TEST(DeviceId, MadeOnceAndKeptInTheStateFolder) {
    TempDir dir;
    StateHome home(dir.Path() + "/state");
    const std::string id = DeviceId();
    EXPECT_EQ(ReadFile(dir.Path() + "/state/kestovar/device"), id + "\n");
    DeviceIdForget(false);
    EXPECT_EQ(std::string(DeviceId()), id);
    for (char c : id) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') << id;
    EXPECT_EQ(FileExists("saves/device"), false) << "never in the data folder";

    const struct {
        const char *bytes, *id; // null: none
    } kept[] = {{"laptop-k3x9qa\n", "laptop-k3x9qa"},
                {"  desk-1 \r\n", "desk-1"},
                {"", nullptr},
                {"Laptop", nullptr},
                {"a/b", nullptr},
                {"a b", nullptr},
                {"0123456789012345678901234567890123456789x", nullptr}};
    for (const auto &k : kept) {
        char out[DEVICE_ID_CAP];
        bool read = DeviceIdRead(k.bytes, strlen(k.bytes), out, sizeof out);
        EXPECT_EQ(read, k.id != nullptr) << k.bytes;
        if (read && k.id) {
            EXPECT_STREQ(out, k.id);
        }
    }
}

// A copy of this machine's own log means another machine writes under its id (a copied home folder):
// this one takes a new id, and with it a log of its own again.
TEST(DeviceId, ACopyOfThisMachinesOwnLogGivesItANewOne) {
    TempDir dir;
    StateHome home(dir.Path() + "/state");
    static CharacterSheet sheet;
    ActionsLoadFolder(&sheet);
    const std::string own = HistoryOwnPath();
    WriteFile(own, L("00", "mine"));
    WriteFile(CopyOf(own), L("01", "the other machine's"));
    ActMergeCopies();
    EXPECT_NE(std::string(HistoryOwnPath()), own);
    EXPECT_EQ(ReadFile(dir.Path() + "/state/kestovar/device"), std::string(DeviceId()) + "\n");
    EXPECT_TRUE(FileExists(CopyOf(own))) << "read beside its log, never merged";
    EXPECT_EQ(MergedLines().size(), 2u);
}

} // namespace
