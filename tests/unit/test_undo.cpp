// Undo and redo of every kind of change: the files go back byte for byte and forward again, the
// model with them, and a run of steps on one value is one step and one history line.
#include "chains.h"
#include "char_sheet.h"
#include "classes.h"
#include "clock.h"
#include "gen_lists.h"
#include "guild_register.h"
#include "guild_rules.h"
#include "history.h"
#include "history_stats.h"
#include "import_actions.h"
#include "name_pool.h"
#include "quest_builder.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "rng.h"
#include "sheet_actions.h"
#include "chain_actions.h"
#include "class_actions.h"
#include "guild_actions.h"
#include "key_modes.h"
#include "quest_actions.h"
#include "routine_actions.h"
#include "routines.h"
#include "test_support.h"
#include "undo.h"
#include "text.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

CharacterSheet sheet;

const char *const TRACKED[] = {PATH_PLAYER, PATH_STATS,  PATH_ATTRIBUTES, PATH_SKILLS,   PATH_CLASS_SAVE,
                               PATH_QUESTS, PATH_CHAINS, PATH_GUILDS,     PATH_ROUTINES, PATH_GEN_MOBS};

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
    ASSERT_TRUE(SaveClassState() && QuestSave() && ChainSave() && GuildSave() && RoutinesSave());
    EXPECT_EQ(Files(), files) << when;
}

long Today() { return LocalDay(time(nullptr)); }

RoutineForm Form(const char *name, RoutineRule rule) {
    RoutineForm f;
    RoutineFormFrom(-1, &f);
    safe_strncpy(f.name, name, sizeof f.name);
    f.rule = rule;
    safe_strncpy(f.xp, "25", sizeof f.xp);
    return f;
}

double fakeNow = 0;
double FakeClock() { return fakeNow; }

class Undoing : public ::testing::Test {
  protected:
    void SetUp() override {
        RandomSeed(7);
        const ClockSource clock = {FakeClock, nullptr};
        ClockSetTest(&clock);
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
        // A routine begun ten days ago: done yesterday, skipped the day before.
        char start[16], yesterday[16], before[16];
        FormatDay(Today() - 10, start, sizeof start);
        FormatDay(Today() - 1, yesterday, sizeof yesterday);
        FormatDay(Today() - 2, before, sizeof before);
        WriteFile(PATH_ROUTINES, std::string("# Kestovar Routines\n\nROUTINE\nname=Run\nnote=\nrule=every day\nxp=40\n"
                                             "cp=5\nstart=") +
                                     start + "\ndone=" + yesterday + "\nskipped=" + before + "\n---\n");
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
        RoutinesClear();
        RoutinesLoad();
        ActionsStart(&sheet);
    }
    void TearDown() override {
        ActionsFlushHistory(); // into this test's folder, whatever became of the test
        ClockSetTest(nullptr);
    }
    TempDir dir_;
};

struct KindCase {
    const char *kind;
    std::function<void()> change; // the action the program calls
    const char *undone;           // how the undo toast begins
    const char *redone = nullptr; // how the redo toast begins, when it does not name the change as the undo did
};

void PrintTo(const KindCase &c, std::ostream *os) { *os << c.kind; }

KeyModes keys;

void PlayerEdit(PlayerField f) {
    KeyModesReset(&keys);
    keys.playerEdit = true;
    keys.playerField = f;
}

// What the tab-edit mode of the tab shown changes.
SheetPart shown = PART_NONE;

void TabEdit(SheetPart part, int row) {
    KeyModesReset(&keys);
    keys.tabEdit = true;
    shown = part;
    keys.statSel = keys.attrSel = keys.skillSel = row;
}

// One frame of Right (dir > 0) or Left going down, or of neither, on what the edit mode has selected.
void Frame(int dir, bool shift = false, bool ctrl = false, bool pressed = true) {
    KeyInput in;
    in.rightDown = dir > 0, in.leftDown = dir < 0;
    in.rightPressed = pressed && dir > 0, in.leftPressed = pressed && dir < 0;
    in.shift = shift, in.ctrl = ctrl;
    ActSheetKeys(&keys, &in, 1.0f / 60.0f, shown);
}

// A tap: down for a frame, then up.
void Press(int dir, bool shift = false, bool ctrl = false) {
    Frame(dir, shift, ctrl);
    Frame(0, shift, ctrl);
}

const KindCase KIND_CASES[] = {
    // A value goes back the other way: the undo names where it came back from.
    {"level", [] { PlayerEdit(FIELD_LEVEL), Press(1); }, "Undone: level back from 13 to 12",
     "Redone: level from 12 to 13"},
    {"xp", [] { PlayerEdit(FIELD_XP), Press(1, false, true); }, "Undone: XP back from 10340 to 340",
     "Redone: XP from 340 to 10340"},
    {"cp", [] { PlayerEdit(FIELD_CP), Press(-1, true); }, "Undone: CP back from 0 to 50", "Redone: CP from 50 to 0"},
    {"stat", [] { TabEdit(PART_STATS, 2), Press(-1, true); }, "Undone: STRENGTH back from -7 to 3",
     "Redone: STRENGTH from 3 to -7"},
    {"attribute", [] { TabEdit(PART_ATTRIBUTES, 4), Press(1); }, "Undone: RESOLVE back from 1 to 0",
     "Redone: RESOLVE from 0 to 1"},
    {"skill", [] { TabEdit(PART_SKILLS, 21), Press(1, false, true); }, "Undone: Questing back from 100 to 0",
     "Redone: Questing from 0 to 100"},
    {"quest_created", [] { ActQuestCreate("Herbs", "Pick them", "5", "7", QUEST_TYPE_STORY); },
     "Undone: created quest 'Herbs'"},
    {"quest_generated", [] { ActQuestGenerate(30); }, "Undone: generated quest 'Quest 4: "},
    {"quest_deleted", [] { ActQuestDelete(1); }, "Undone: deleted quest 'Quest 2: "},
    {"quest_completed", [] { ActQuestToggleDone(0, QUEST_FROM_LIST); }, "Undone: completed quest 'Quest 1: "},
    {"objective_completed", [] { ActQuestCompleteObjective(2, 0); },
     "Undone: completed an objective of quest 'Quest 3: "},
    {"class_added", [] { ActClassAdd("Ranger", 7); }, "Undone: added class 'Ranger'"},
    {"class_deleted", [] { ActClassDelete(0); }, "Undone: deleted class 'Knight'"},
    {"class_xp_given",
     [] {
         UpdateTotalXP(sheet.level, sheet.xp, sheet.levelTable); // lifetime XP to hand out
         ActClassGiveXP(1, "50");
     },
     "Undone: gave XP to class 'Mage'"},
    {"class_xp_taken", [] { ActClassTakeXP(0, "30"); }, "Undone: took XP from class 'Knight'"},
    {"chain_created",
     [] {
         StagedStep st = {};
         snprintf(st.name, sizeof st.name, "First");
         ActChainCreate("New road", &st, 1);
     },
     "Undone: created chain 'New road'"},
    {"chain_step_added",
     [] {
         int parent = 2;
         ActChainAddStep(0, &parent, 1, "D", "", "3", "4");
     },
     "Undone: added step 'D' to chain 'Road'"},
    {"chain_step_completed", [] { ActChainToggleStep(0, 0); }, "Undone: completed step 'A' of chain 'Road'"},
    // Deleting renumbers the steps after the one that goes; the last one going takes the chain.
    {"chain_step_deleted", [] { ActChainDeleteStep(0, 1, false); }, "Undone: deleted step 'B' of chain 'Road'"},
    {"chain_branch_deleted_with_its_chain", [] { ActChainDeleteStep(0, 0, true); },
     "Undone: deleted step 'A' and its branch of chain 'Road'"},
    {"guild_founded",
     [] {
         ReqEditor ed;
         ReqEditorClear(&ed);
         ActGuildFound("Larks", &ed, 3);
     },
     "Undone: founded guild 'Larks'"},
    {"guild_switched", [] { ActGuildJoin(1); }, "Undone: switched to guild 'Owls'"},
    {"guild_left", [] { ActGuildLeave(); }, "Undone: left guild 'Ravens'"},
    // The joined one: the player is in no guild after.
    {"guild_disbanded", [] { ActGuildDisband(0); }, "Undone: disbanded guild 'Ravens'"},
    {"guild_roster", [] { ActGuildResizeRoster(0, 1, false); }, "Undone: changed the roster of guild 'Ravens'"},
    {"guild_leader", [] { ActGuildSetLeader(0, 1); }, "Undone: changed the leader of guild 'Ravens'"},
    {"list_entry_added",
     [] {
         static QuestBuilder qb;
         ResetQuestBuilder(&qb, 5); // "Kill": mobs
         safe_strncpy(qb.newTargetName, "Basilisk", sizeof qb.newTargetName);
         ActListAddEntry(&qb);
     },
     "Undone: added 'Basilisk' to quests/mobs.txt"},
    {"routine_created",
     [] {
         RoutineForm f = Form("Read", RULE_WEEKLY);
         ActRoutineCreate(&f, Today());
     },
     "Undone: created routine 'Read'"},
    {"routine_changed",
     [] {
         RoutineForm f = Form("Run far", RULE_EVERY);
         ActRoutineChange(0, &f);
     },
     "Undone: changed routine 'Run far'"},
    {"routine_deleted", [] { ActRoutineDelete(0); }, "Undone: deleted routine 'Run'"},
    // Done hands the reward to the character; skipping a done day and taking a mark back, not.
    {"routine_done", [] { ActRoutineMark(0, Today(), MARK_DONE, Today()); }, "Undone: marked routine 'Run' done for "},
    {"routine_skipped_a_done_day", [] { ActRoutineMark(0, Today() - 1, MARK_SKIP, Today()); },
     "Undone: skipped routine 'Run' for "},
    {"routine_unmarked", [] { ActRoutineMark(0, Today() - 2, MARK_NONE, Today()); },
     "Undone: took back the mark of routine 'Run' for "},
};

class EveryKind : public Undoing, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, UndoGivesTheFilesBackAndRedoTheChange) {
    const auto before = Files();
    const int steps = UndoSteps();
    GetParam().change();
    const auto after = Files();
    ASSERT_NE(after, before) << "the change changed a file";
    ASSERT_EQ(UndoSteps(), steps + 1);

    ActionOutcome undone = ActUndo();
    EXPECT_EQ(undone.result, ACTION_DONE);
    EXPECT_EQ(std::string(undone.words).substr(0, strlen(GetParam().undone)), GetParam().undone);
    EXPECT_EQ(Files(), before) << "byte for byte as before the change";
    ExpectMemoryMatchesFiles("after the undo");

    ActionOutcome redone = ActRedo();
    EXPECT_EQ(redone.result, ACTION_DONE);
    if (GetParam().redone) EXPECT_EQ(std::string(redone.words).substr(0, strlen(GetParam().redone)), GetParam().redone);
    else EXPECT_EQ(std::string(redone.words).substr(7), std::string(undone.words).substr(7)) << "Redone: the same";
    EXPECT_EQ(Files(), after) << "byte for byte as after the change";
    ExpectMemoryMatchesFiles("after the redo");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::ValuesIn(KIND_CASES),
                         [](const auto &tc) { return std::string(tc.param.kind); });

std::vector<std::string> HistoryLines() {
    std::vector<std::string> lines;
    std::string text = ReadFile(HistoryOwnPath()), cur;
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
    PlayerEdit(FIELD_XP);
    for (int i = 0; i < 120; i++) { // two seconds of a held key at 60 frames a second
        fakeNow += 1.0 / 60.0;
        Frame(1, false, false, i == 0);
    }
    Frame(0);
    const int held = sheet.xp;
    ASSERT_GT(held, 341) << "the key repeated";
    EXPECT_EQ(UndoSteps(), 1);
    // The line is due two seconds after the last repeat: the idle loop wakes for it then.
    EXPECT_NEAR(ActionsLineDueIn(), 2.0, 1e-9);
    fakeNow += 1.9;
    ActionsTick();
    EXPECT_EQ(HistoryLines().size(), lines) << "not before its time";
    EXPECT_NEAR(ActionsLineDueIn(), 0.1, 1e-9);
    fakeNow += 0.11;
    ActionsTick();
    EXPECT_LT(ActionsLineDueIn(), 0.0) << "none waits once written";
    std::vector<std::string> now = HistoryLines();
    ASSERT_EQ(now.size(), lines + 1);
    EXPECT_EQ(FieldOf(now.back(), "from"), "340");
    EXPECT_EQ(FieldOf(now.back(), "to"), std::to_string(held));

    // A step more than two seconds later is a run of its own.
    Press(-1);
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(ReadFile(PATH_PLAYER), before);
    EXPECT_EQ(sheet.xp, 340);
    // The undo lines follow the flushed run's line.
    now = HistoryLines();
    ASSERT_EQ(now.size(), lines + 4);
    EXPECT_EQ(now.back().substr(HISTORY_STAMP_LEN + 1, 4), "undo");
}

// The log's undo and redo lines name their change by its time: read back, an undone rise of XP or
// level is no longer counted, and one done again is.
TEST_F(Undoing, TheLogReadsUndoneXpAndLevelAsNotGained) {
    static HistoryStats stats;
    time_t now = time(nullptr);
    struct tm t = {};
    ASSERT_TRUE(localtime_r(&now, &t));
    auto read = [&] {
        ActionsFlushHistory();
        HistoryStatsRead(&stats, HISTORY_FOLDER, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, sheet.level);
        return std::make_pair(stats.xp[HISTORY_DAYS - 1], stats.level[HISTORY_DAYS - 1]);
    };
    PlayerEdit(FIELD_XP);
    for (int i = 0; i < 5; i++) Press(1, true); // five steps of 100, one run
    fakeNow += 3;
    PlayerEdit(FIELD_LEVEL);
    Press(1);
    EXPECT_EQ(read(), std::make_pair(500LL, 13));
    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(read(), std::make_pair(500LL, 12));
    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(read(), std::make_pair(0LL, 12));
    EXPECT_EQ(ActRedo().result, ACTION_DONE);
    EXPECT_EQ(read(), std::make_pair(500LL, 12));
    EXPECT_EQ(stats.skipped, 0);
}

TEST_F(Undoing, ANewChangeClearsWhatCouldBeDoneAgainAndTheOldestStepsGoLast) {
    PlayerEdit(FIELD_CP);
    for (int i = 0; i < 300; i++) {
        fakeNow += 3;
        Press(1);
    }
    EXPECT_EQ(UndoSteps(), 300) << "at least 256 steps back";
    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(RedoSteps(), 1);
    fakeNow += 3;
    Press(1);
    EXPECT_EQ(RedoSteps(), 0);
    ActionOutcome none = ActRedo();
    EXPECT_EQ(none.result, ACTION_REFUSED);
    EXPECT_STREQ(none.words, "Nothing to redo.");
    while (ActUndo().result == ACTION_DONE) {
    }
    EXPECT_EQ(sheet.cp, 50) << "back to the start of the run";
    EXPECT_EQ(ReadFile(PATH_PLAYER), "12 340 50");
}

// Ten years of 20 Loop habits, every few days missed or skipped: about 80 KB of the routines file in
// one change, far more than a mark's few bytes.
TEST_F(Undoing, ATenYearImportIsOneStepUndoneAndRedoneByteForByte) {
    auto plan = std::make_unique<ImportPlan>();
    ImportPlanClear(plan.get());
    for (int h = 0; h < 20; h++) {
        std::string name = "Habit " + std::to_string(h + 1);
        ImportedRoutine *ir = ImportAddRoutine(plan.get(), name.c_str(), name.size(), "habit");
        ASSERT_TRUE(ir);
        ASSERT_TRUE(RoutineParseRule("every day", &ir->routine));
        ImportDays days;
        for (long d = Today() - 3650; d < Today(); d++) {
            unsigned k = (unsigned)(d * 7 + h * 13);
            if (k % 5 == 0) continue;
            days.push_back(ImportDay{d, k % 17 == 0 ? MARK_SKIP : MARK_DONE});
        }
        ImportFinishRoutine(plan.get(), ir, &days, Today());
    }
    const auto before = Files();
    const int steps = UndoSteps();
    auto result = std::make_unique<ImportResult>();
    ActionOutcome o = ActImport(plan.get(), "Loop Habits Backup 2026-12-01.db", result.get());
    ASSERT_EQ(o.result, ACTION_DONE) << o.words;
    const auto after = Files();
    ASSERT_GT(after.at(PATH_ROUTINES).size(), 70000u);
    ASSERT_EQ(UndoSteps(), steps + 1) << "one step";

    ActionOutcome undone = ActUndo();
    EXPECT_EQ(undone.result, ACTION_DONE) << undone.words;
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(routineCount, 1);
    ExpectMemoryMatchesFiles("after the undo");
    EXPECT_EQ(ActRedo().result, ACTION_DONE);
    EXPECT_EQ(Files(), after);
    ExpectMemoryMatchesFiles("after the redo");
}

// The steps' data share one room: once it is full the oldest steps go, and every step still kept
// undoes to exactly the files it began from, also after the room has started over from its beginning
// several times. A change larger than the whole room is not offered.
TEST_F(Undoing, StepsShareABoundedRoomAndTheOldestGoFirst) {
    UndoSetRoomForTests(4096);
    std::vector<std::map<std::string, std::string>> states = {Files()};
    for (int i = 0; i < 40; i++) {
        ASSERT_EQ(ActQuestGenerate(10 + i).result, ACTION_DONE);
        states.push_back(Files());
    }
    const int kept = UndoSteps();
    EXPECT_GT(kept, 3);
    EXPECT_LT(kept, 40) << "about 250 bytes a quest: the room holds some of them";
    for (int k = 1; k <= kept; k++) {
        ASSERT_EQ(ActUndo().result, ACTION_DONE) << k;
        EXPECT_EQ(Files(), states[states.size() - 1 - (size_t)k]) << k;
    }
    EXPECT_EQ(UndoSteps(), 0);

    UndoSetRoomForTests(64);
    ASSERT_EQ(ActQuestCreate("Herbs", std::string(200, 'x').c_str(), "1", "1", QUEST_TYPE_STORY).result, ACTION_DONE);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(RedoSteps(), 0);
}

TEST_F(Undoing, AFileChangedBehindItsBackIsNotUndoneOver) {
    ActQuestGenerate(5);
    // Something outside the recorded changes: the journal no longer holds what the step left.
    quests[0].cp += 1000;
    QuestSave();
    const std::string journal = ReadFile(PATH_QUESTS);
    ActionOutcome o = ActUndo();
    EXPECT_EQ(o.result, ACTION_REFUSED);
    EXPECT_STREQ(o.words, "Cannot undo: its file has changed since.");
    EXPECT_EQ(ReadFile(PATH_QUESTS), journal);
}

// A day done hands the routine's reward to the character and the History counts it that day; the undo
// takes both back. Taking a mark back never brings XP below 0.
TEST_F(Undoing, ARoutineMarkMovesXpAndCpAndItsUndoMovesThemBack) {
    HistoryStats stats;
    auto todaysXp = [&] {
        ActionsFlushHistory();
        int y, m, d;
        HistoryDate(Today(), &y, &m, &d);
        HistoryStatsRead(&stats, HISTORY_FOLDER, y, m, d, sheet.level);
        return stats.xp[HISTORY_DAYS - 1];
    };
    EXPECT_EQ(ActRoutineMark(0, Today(), MARK_DONE, Today()).result, ACTION_DONE);
    EXPECT_EQ(sheet.xp, 380);
    EXPECT_EQ(sheet.cp, 55);
    EXPECT_EQ(ReadFile(PATH_PLAYER), "12 380 55");
    EXPECT_EQ(todaysXp(), 40);
    EXPECT_EQ(FieldOf(HistoryLines().back(), "from"), "340");

    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(sheet.xp, 340);
    EXPECT_EQ(sheet.cp, 50);
    EXPECT_EQ(RoutineMarkOf(&routines[0], Today()), MARK_NONE);
    EXPECT_EQ(todaysXp(), 0);

    // Skipping yesterday's done day gives its reward back, as far as there is XP to give.
    PlayerEdit(FIELD_XP);
    Press(-1, false, true); // 10000 down: to 0
    ASSERT_EQ(sheet.xp, 0);
    EXPECT_EQ(ActRoutineMark(0, Today() - 1, MARK_SKIP, Today()).result, ACTION_DONE);
    EXPECT_EQ(sheet.xp, 0);
    EXPECT_EQ(sheet.cp, 45);
    const struct {
        long day;
        const char *words;
    } refused[] = {{Today() - 7, "Only the last seven days can be marked."},
                   {Today() + 1, "Only the last seven days can be marked."}};
    for (const auto &r : refused) EXPECT_STREQ(ActRoutineMark(0, r.day, MARK_DONE, Today()).words, r.words);
}

TEST_F(Undoing, ARoutineFormIsCheckedBeforeAnythingChanges) {
    const std::string before = ReadFile(PATH_ROUTINES);
    static char ahead[16], tooEarly[16], earliest[16], firstDayWords[96];
    FormatDay(Today() + 1, ahead, sizeof ahead);
    FormatDay(RoutineEarliestStart(Today()) - 1, tooEarly, sizeof tooEarly);
    FormatDay(RoutineEarliestStart(Today()), earliest, sizeof earliest);
    snprintf(firstDayWords, sizeof firstDayWords, "The first day is a date from %s to today, as YYYY-MM-DD.", earliest);
    const struct {
        const char *what;
        std::function<void(RoutineForm *)> fill;
        const char *words;
    } cases[] = {
        {"no name", [](RoutineForm *f) { safe_strncpy(f->name, "  ", sizeof f->name); }, "Give the routine a name."},
        {"no day of the week", [](RoutineForm *f) { f->rule = RULE_WEEKDAYS, f->weekdays = 0; },
         "Choose at least one day of the week."},
        {"every day and more", [](RoutineForm *f) { f->rule = RULE_EVERY, f->every = 366; }, "Every 2 to 365 days."},
        {"eight times a week", [](RoutineForm *f) { f->rule = RULE_WEEKLY, f->every = 8; }, "1 to 7 times a week."},
        {"XP in words", [](RoutineForm *f) { safe_strncpy(f->xp, "lots", sizeof f->xp); },
         "XP and CP are whole numbers from 0 to 1000000."},
        {"CP below 0", [](RoutineForm *f) { safe_strncpy(f->cp, "-1", sizeof f->cp); },
         "XP and CP are whole numbers from 0 to 1000000."},
        {"no such time", [](RoutineForm *f) { safe_strncpy(f->remind, "24:00", sizeof f->remind); },
         "A reminder time is HH:MM, from 00:00 to 23:59, or blank for none."},
        {"a first day ahead", [](RoutineForm *f) { safe_strncpy(f->start, ahead, sizeof f->start); }, firstDayWords},
        {"a first day more than 40 years back",
         [](RoutineForm *f) { safe_strncpy(f->start, tooEarly, sizeof f->start); }, firstDayWords},
        {"a first day in other words", [](RoutineForm *f) { safe_strncpy(f->start, "7/12/2026", sizeof f->start); },
         firstDayWords},
    };
    for (const auto &c : cases) {
        RoutineForm f = Form("Read", RULE_DAILY);
        c.fill(&f);
        EXPECT_STREQ(ActRoutineCreate(&f, Today()).words, c.words) << c.what;
        EXPECT_STREQ(ActRoutineChange(0, &f).words, c.words) << c.what;
    }
    EXPECT_EQ(routineCount, 1);
    EXPECT_EQ(ReadFile(PATH_ROUTINES), before);
}

// A first day is today unless told, any day back to 40 years, so that a routine made today can take
// last week's marks.
TEST_F(Undoing, ANewRoutinesFirstDayIsTodayOrTheDayGiven) {
    char day[16], weekAgo[24], earliest[16];
    FormatDay(Today() - 7, day, sizeof day);
    snprintf(weekAgo, sizeof weekAgo, "  %s ", day); // blanks around it are fine
    FormatDay(RoutineEarliestStart(Today()), earliest, sizeof earliest);
    const struct {
        const char *what, *text;
        long start;
    } cases[] = {{"blank", "", Today()},
                 {"a week ago", weekAgo, Today() - 7},
                 {"40 years ago", earliest, RoutineEarliestStart(Today())}};
    for (const auto &c : cases) {
        RoutineForm f = Form("Read", RULE_DAILY);
        safe_strncpy(f.start, c.text, sizeof f.start);
        ActionOutcome o = ActRoutineCreate(&f, Today());
        ASSERT_EQ(o.result, ACTION_DONE) << c.what << ": " << o.words;
        EXPECT_EQ(routines[routineCount - 1].start, c.start) << c.what;
    }
    EXPECT_EQ(ActRoutineMark(2, Today() - 6, MARK_DONE, Today()).result, ACTION_DONE) << "last week, marked";
}

// Changed, the first day moves with every mark staying on its day, but never past the first mark; the
// words say what a change does to the streaks.
TEST_F(Undoing, AChangedFirstDayOrRuleSaysWhatItChanges) {
    char monthAgo[16], yesterday[16];
    FormatDay(Today() - 30, monthAgo, sizeof monthAgo);
    FormatDay(Today() - 1, yesterday, sizeof yesterday);
    static char markedWords[96];
    char skippedDay[16];
    FormatDay(Today() - 2, skippedDay, sizeof skippedDay);
    snprintf(markedWords, sizeof markedWords, "%s is marked: the first day can be that day at the latest.", skippedDay);
    const struct {
        const char *what;
        std::function<void(RoutineForm *)> fill;
        const char *words;
        long start;
    } steps[] = {
        {"the first day back a month", [&](RoutineForm *f) { safe_strncpy(f->start, monthAgo, sizeof f->start); },
         "Routine saved. Its streaks are worked out again from the new first day.", Today() - 30},
        {"the first day after a mark", [&](RoutineForm *f) { safe_strncpy(f->start, yesterday, sizeof f->start); },
         markedWords, Today() - 30},
        {"a new rule", [](RoutineForm *f) { f->rule = RULE_WEEKLY, f->every = 3; },
         "Routine saved. The new rule counts from the first day: streaks are worked out again.", Today() - 30},
        {"only the name", [](RoutineForm *f) { safe_strncpy(f->name, "Run far", sizeof f->name); }, "Routine saved.",
         Today() - 30},
    };
    for (const auto &s : steps) {
        RoutineForm f;
        RoutineFormFrom(0, &f);
        s.fill(&f);
        EXPECT_STREQ(ActRoutineChange(0, &f).words, s.words) << s.what;
        EXPECT_EQ(routines[0].start, s.start) << s.what;
        EXPECT_EQ(RoutineMarkOf(&routines[0], Today() - 1), MARK_DONE) << s.what;
        EXPECT_EQ(RoutineMarkOf(&routines[0], Today() - 2), MARK_SKIP) << s.what;
    }
}

// A reminder time is one more field of the form: set, kept in the file, undone with its change.
TEST_F(Undoing, AReminderTimeIsSavedWithTheRoutineAndUndoneWithIt) {
    const std::string before = ReadFile(PATH_ROUTINES);
    RoutineForm f;
    RoutineFormFrom(0, &f);
    EXPECT_STREQ(f.remind, "") << "none in the file";
    safe_strncpy(f.remind, "9:30", sizeof f.remind);
    EXPECT_EQ(ActRoutineChange(0, &f).result, ACTION_DONE);
    EXPECT_EQ(routines[0].remind, 9 * 60 + 30);
    EXPECT_NE(ReadFile(PATH_ROUTINES).find("\nrule=every day\nremind=09:30\nxp=40\n"), std::string::npos);
    RoutineFormFrom(0, &f);
    EXPECT_STREQ(f.remind, "09:30");
    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(routines[0].remind, REMIND_NONE);
    EXPECT_EQ(ReadFile(PATH_ROUTINES), before);
}

// A save that fails leaves no history line and no undo step: the change is in memory only, the words
// name the file, and what undo takes back is the change before it. Once saving works again, changes
// are logged and undoable again.
TEST_F(Undoing, ASaveThatFailsLeavesNoLineAndNoStep) {
    const struct {
        const char *what;
        const char *readOnly; // that file alone: the log beside it stays writable
        std::function<ActionOutcome()> change;
        const char *words;
    } cases[] = {
        {"a record's change", PATH_QUESTS, [] { return ActQuestDelete(0); }, "ERROR: Could not save quests!"},
        {"a change of two files whose second fails", PATH_PLAYER,
         [] { return ActRoutineMark(0, Today(), MARK_DONE, Today()); },
         "ERROR: Could not save saves/player_stats.txt!"},
        {"a held key's step", PATH_PLAYER,
         [] {
             PlayerEdit(FIELD_XP);
             KeyInput in;
             in.rightDown = in.rightPressed = true;
             return ActSheetKeys(&keys, &in, 1.0f / 60.0f, shown).outcome;
         },
         "ERROR: Could not save saves/player_stats.txt!"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(ActClassAdd(c.what, 5).result, ACTION_DONE) << "a change before, on another file";
        ActionsFlushHistory();
        const size_t lines = HistoryLines().size();
        const std::string before = ReadFile(c.readOnly);
        std::string why = MakeReadOnly(c.readOnly);
        if (!why.empty()) GTEST_SKIP() << why;
        ActionOutcome o = c.change();
        EXPECT_EQ(o.result, ACTION_FAILED) << c.what;
        EXPECT_STREQ(o.words, c.words) << c.what;
        fakeNow += 3;
        ActionsTick();
        ActionsFlushHistory();
        EXPECT_EQ(HistoryLines().size(), lines) << c.what;
        EXPECT_EQ(ReadFile(c.readOnly), before) << c.what;
        EXPECT_EQ(RedoSteps(), 0) << c.what;
        ActionOutcome undone = ActUndo();
        EXPECT_EQ(std::string(undone.words), std::string("Undone: added class '") + c.what + "'") << c.what;
        UnmountAll();
    }

    const int steps = UndoSteps();
    PlayerEdit(FIELD_XP);
    Press(1);
    fakeNow += 3;
    ActionsTick();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(FieldOf(HistoryLines().back(), "to"), std::to_string(sheet.xp));
}

TEST_F(Undoing, AFailedSaveStillPutsMemoryBack) {
    ActQuestGenerate(5);
    const int count = questCount;
    std::string why = MakeReadOnly("saves");
    if (!why.empty()) GTEST_SKIP() << why;
    ActionOutcome o = ActUndo();
    EXPECT_EQ(o.result, ACTION_FAILED);
    EXPECT_STREQ(o.words, "ERROR: Could not save quests!");
    EXPECT_EQ(questCount, count - 1);
}

} // namespace
