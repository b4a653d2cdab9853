// Undo and redo of every kind of change: the files go back byte for byte and forward again, the
// model with them, and a run of steps on one value is one step and one history line.
#include "chains.h"
#include "char_sheet.h"
#include "classes.h"
#include "gen_lists.h"
#include "guild_register.h"
#include "guild_rules.h"
#include "history.h"
#include "history_stats.h"
#include "name_pool.h"
#include "quest_builder.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "rng.h"
#include "chain_actions.h"
#include "class_actions.h"
#include "guild_actions.h"
#include "quest_actions.h"
#include "test_support.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

CharacterSheet sheet;

const char *const TRACKED[] = {PATH_PLAYER, PATH_STATS,  PATH_ATTRIBUTES, PATH_SKILLS,  PATH_CLASS_SAVE,
                               PATH_QUESTS, PATH_CHAINS, PATH_GUILDS,     PATH_GEN_MOBS};

std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> m;
    for (const char *p : TRACKED) m[p] = FileExists(p) ? ReadFile(p) : "<none>";
    return m;
}

// Every model written again from memory leaves its file as it is: memory and files agree.
void ExpectMemoryMatchesFiles(const char *when) {
    std::map<std::string, std::string> files = Files();
    ASSERT_TRUE(SaveData(sheet.attributes, sheet.skills, sheet.stats));
    ASSERT_TRUE(SavePlayerStats(sheet.level, sheet.xp, sheet.cp));
    ASSERT_TRUE(SaveClassState() && QuestSave() && ChainSave() && GuildSave());
    EXPECT_EQ(Files(), files) << when;
}

double fakeNow = 0;
double FakeClock() { return fakeNow; }

class Undoing : public ::testing::Test {
  protected:
    void SetUp() override {
        RandomSeed(7);
        UndoSetClock(FakeClock);
        fakeNow = 100;
        WriteFile(PATH_PLAYER, "12 340 50");
        WriteFile(PATH_STATS, "1 2 3 4 5 6 7 8 9 10 11 12 ");
        WriteFile(PATH_ATTRIBUTES, "0 0 0 0 0 0 ");
        WriteFile(PATH_SKILLS, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
        WriteFile(PATH_CLASS_SAVE, "CLASS_COUNT 2\nCLASS Knight|10|100\nCLASS Mage|5|0\n");
        WriteFile(PATH_CHAINS, "# Kestovar Chain Quests\nCHAIN\nname=Road\nNODE\nname=A\ndesc=\ncp=1\nxp=2\ndone=0\n"
                               "parents=\n---\nNODE\nname=B\ndesc=\ncp=0\nxp=0\ndone=0\nparents=0\n---\nNODE\nname=C\n"
                               "desc=\ncp=0\nxp=0\ndone=0\nparents=1\n---\nENDCHAIN\n");
        WriteFile(PATH_GUILDS, "# Kestovar Guild Register\nJOINED 0\n\nGUILD\nname=Ravens\nleader=0\nmember=Ada Black\n"
                               "member=Bo Grey\n---\nGUILD\nname=Owls\nleader=-1\n---\n");
        WriteFile("data/first_names.txt", "Ann\n");
        WriteFile("data/last_names.txt", "Lee\n");
        CharacterSheetDefaults(&sheet);
        LoadCharacterSheet(&sheet);
        questCount = 0;
        QuestLoad();
        QuestGenInit();
        for (int i = 0; i < 3; i++) ActQuestGenerate(10); // a journal to change
        ChainLoad();
        ResetClasses();
        LoadClassState();
        EnsureNamePool();
        GuildRegisterClear();
        GuildLoad();
        UndoStart(&sheet);
    }
    void TearDown() override { UndoSetClock(nullptr); }
    TempDir dir_;
};

struct KindCase {
    const char *kind;
    std::function<void()> change; // as the program makes it: the change, its save, its record
};

void PrintTo(const KindCase &c, std::ostream *os) { *os << c.kind; }

void Value(ChangeKind kind, int index, const char *name, int *field, int to) {
    int from = *field;
    *field = to;
    SaveData(sheet.attributes, sheet.skills, sheet.stats);
    SavePlayerStats(sheet.level, sheet.xp, sheet.cp);
    UndoRecordValue(kind, index, name, from, to);
}

const KindCase KIND_CASES[] = {
    {"level", [] { Value(CK_LEVEL, -1, nullptr, &sheet.level, 13); }},
    {"xp", [] { Value(CK_XP, -1, nullptr, &sheet.xp, 999); }},
    {"stat", [] { Value(CK_STAT, 2, stats_names[2], &sheet.stats[2], -40); }},
    {"skill", [] { Value(CK_SKILL, 21, skill_names[21], &sheet.skills[21], 1000); }},
    {"quest_created", [] { ActQuestCreate("Herbs", "Pick them", "5", "7", QUEST_TYPE_STORY); }},
    {"quest_generated", [] { ActQuestGenerate(30); }},
    {"quest_deleted", [] { ActQuestDelete(1); }},
    {"quest_completed", [] { ActQuestToggleDone(0, QUEST_FROM_LIST); }},
    {"objective_completed", [] { ActQuestCompleteObjective(2, 0); }},
    {"class_added", [] { ActClassAdd("Ranger", 7); }},
    {"class_deleted", [] { ActClassDelete(0); }},
    {"class_xp_given",
     [] {
         UpdateTotalXP(sheet.level, sheet.xp, sheet.levelTable); // lifetime XP to hand out
         ActClassGiveXP(1, "50");
     }},
    {"class_xp_taken", [] { ActClassTakeXP(0, "30"); }},
    {"chain_created",
     [] {
         StagedStep st = {};
         snprintf(st.name, sizeof st.name, "First");
         ActChainCreate("New road", &st, 1);
     }},
    {"chain_step_added",
     [] {
         int parent = 2;
         ActChainAddStep(0, &parent, 1, "D", "", "3", "4");
     }},
    {"chain_step_completed", [] { ActChainToggleStep(0, 0); }},
    {"chain_step_deleted", [] { ActChainDeleteStep(0, 1, false); }},                 // renumbers the step after it
    {"chain_branch_deleted_with_its_chain", [] { ActChainDeleteStep(0, 0, true); }}, // every step: the chain too
    {"guild_founded",
     [] {
         ReqEditor ed;
         ReqEditorClear(&ed);
         ActGuildFound("Larks", &ed, 3);
     }},
    {"guild_switched", [] { ActGuildJoin(1); }},
    {"guild_left", [] { ActGuildLeave(); }},
    {"guild_disbanded", [] { ActGuildDisband(0); }},             // the joined one: the player is in no guild after
    {"guild_roster", [] { ActGuildResizeRoster(0, 1, false); }}, // a new roster is drawn
    {"guild_leader", [] { ActGuildSetLeader(0, 1); }},
    {"list_entry_added",
     [] {
         static QuestBuilder qb;
         ResetQuestBuilder(&qb, 5); // "Kill": mobs
         safe_strncpy(qb.newTargetName, "Basilisk", sizeof qb.newTargetName);
         ActListAddEntry(&qb);
     }},
};

class EveryKind : public Undoing, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, UndoGivesTheFilesBackAndRedoTheChange) {
    const auto before = Files();
    const int steps = UndoSteps();
    GetParam().change();
    const auto after = Files();
    ASSERT_NE(after, before) << "the change changed a file";
    ASSERT_EQ(UndoSteps(), steps + 1);

    UndoOutcome undone = Undo();
    EXPECT_EQ(undone.result, UNDO_DONE);
    EXPECT_EQ(Files(), before) << "byte for byte as before the change";
    ExpectMemoryMatchesFiles("after the undo");

    UndoOutcome redone = Redo();
    EXPECT_EQ(redone.result, UNDO_DONE);
    EXPECT_EQ(Files(), after) << "byte for byte as after the change";
    ExpectMemoryMatchesFiles("after the redo");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::ValuesIn(KIND_CASES),
                         [](const auto &tc) { return std::string(tc.param.kind); });

std::vector<std::string> HistoryLines() {
    std::vector<std::string> lines;
    std::string text = ReadFile(PATH_HISTORY), cur;
    for (char c : text) {
        if (c == '\n') lines.push_back(cur), cur.clear();
        else cur += c;
    }
    return lines;
}

std::string FieldOf(const std::string &line, const char *key) {
    HistoryRecord r;
    char out[256] = "";
    if (HistoryParse(line.c_str(), line.size(), &r)) HistoryGet(&r, key, out, sizeof out);
    return out;
}

TEST_F(Undoing, AHeldKeyIsOneStepAndOneLineFromItsFirstValueToItsLast) {
    const size_t lines = HistoryLines().size();
    const std::string before = ReadFile(PATH_PLAYER);
    for (int i = 0; i < 120; i++) { // two seconds of a held key at 60 frames a second
        fakeNow += 1.0 / 60.0;
        Value(CK_XP, -1, nullptr, &sheet.xp, sheet.xp + 7);
    }
    EXPECT_EQ(UndoSteps(), 1);
    fakeNow += 2.5;
    UndoTick();
    std::vector<std::string> now = HistoryLines();
    ASSERT_EQ(now.size(), lines + 1);
    EXPECT_EQ(FieldOf(now.back(), "from"), "340");
    EXPECT_EQ(FieldOf(now.back(), "to"), std::to_string(340 + 7 * 120));

    // A step more than two seconds later is a run of its own.
    Value(CK_XP, -1, nullptr, &sheet.xp, 1);
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_EQ(Undo().result, UNDO_DONE);
    EXPECT_EQ(Undo().result, UNDO_DONE);
    EXPECT_EQ(ReadFile(PATH_PLAYER), before);
    EXPECT_EQ(sheet.xp, 340);
    // The undo lines follow the flushed run's line.
    now = HistoryLines();
    ASSERT_EQ(now.size(), lines + 4);
    EXPECT_EQ(now.back().substr(20, 4), "undo");
}

// The log's undo and redo lines name their change by its time: read back, an undone rise of XP or
// level is no longer counted, and one done again is.
TEST_F(Undoing, TheLogReadsUndoneXpAndLevelAsNotGained) {
    static HistoryStats stats;
    time_t now = time(nullptr);
    struct tm t = {};
    ASSERT_TRUE(localtime_r(&now, &t));
    auto read = [&] {
        UndoFlush();
        HistoryStatsRead(&stats, PATH_HISTORY, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, sheet.level);
        return std::make_pair(stats.xp[HISTORY_DAYS - 1], stats.level[HISTORY_DAYS - 1]);
    };
    Value(CK_XP, -1, nullptr, &sheet.xp, sheet.xp + 500);
    fakeNow += 3;
    Value(CK_LEVEL, -1, nullptr, &sheet.level, sheet.level + 1);
    EXPECT_EQ(read(), std::make_pair(500LL, 13));
    EXPECT_EQ(Undo().result, UNDO_DONE);
    EXPECT_EQ(read(), std::make_pair(500LL, 12));
    EXPECT_EQ(Undo().result, UNDO_DONE);
    EXPECT_EQ(read(), std::make_pair(0LL, 12));
    EXPECT_EQ(Redo().result, UNDO_DONE);
    EXPECT_EQ(read(), std::make_pair(500LL, 12));
    EXPECT_EQ(stats.skipped, 0);
}

TEST_F(Undoing, ANewChangeClearsWhatCouldBeDoneAgainAndTheOldestStepsGoLast) {
    for (int i = 0; i < 300; i++) {
        fakeNow += 3;
        Value(CK_CP, -1, nullptr, &sheet.cp, sheet.cp + 1);
    }
    EXPECT_EQ(UndoSteps(), 300) << "at least 256 steps back";
    EXPECT_EQ(Undo().result, UNDO_DONE);
    EXPECT_EQ(RedoSteps(), 1);
    fakeNow += 3;
    Value(CK_CP, -1, nullptr, &sheet.cp, 5);
    EXPECT_EQ(RedoSteps(), 0);
    EXPECT_EQ(Redo().result, UNDO_NOTHING);
    while (Undo().result == UNDO_DONE) {
    }
    EXPECT_EQ(sheet.cp, 50) << "back to the start of the run";
    EXPECT_EQ(ReadFile(PATH_PLAYER), "12 340 50");
}

TEST_F(Undoing, AFileChangedBehindItsBackIsNotUndoneOver) {
    ActQuestGenerate(5);
    // Something outside the recorded changes: the journal no longer holds what the step left.
    quests[0].cp += 1000;
    QuestSave();
    const std::string journal = ReadFile(PATH_QUESTS);
    EXPECT_EQ(Undo().result, UNDO_CHANGED_SINCE);
    EXPECT_EQ(ReadFile(PATH_QUESTS), journal);
}

TEST_F(Undoing, AFailedSaveStillPutsMemoryBack) {
    ActQuestGenerate(5);
    const int count = questCount;
    std::string why = MakeReadOnly("saves");
    if (!why.empty()) GTEST_SKIP() << why;
    UndoOutcome o = Undo();
    EXPECT_EQ(o.result, UNDO_SAVE_FAILED);
    EXPECT_EQ(o.failedFile, TF_QUESTS);
    EXPECT_EQ(questCount, count - 1);
}

} // namespace
