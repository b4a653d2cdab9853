// How an import joins the data folder: nothing held is changed or lost, a routine or quest of the same
// name gets only what it lacks, the same file twice changes nothing, what does not fit is refused by
// name, and the import is one history line. Also Habitica's export and Kestovar's own, read back.
#include "actions.h"
#include "char_sheet.h"
#include "export_format.h"
#include "history.h"
#include "import_actions.h"
#include "import_json.h"
#include "import_source.h"
#include "routines.h"
#include "storage.h"
#include "test_support.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Goes into the imports, the planned routines and the export alike, which keeps the results
// independent of the real date.
const long TODAY = D("2026-12-01");

std::unique_ptr<ImportPlan> NewPlan() {
    auto p = std::make_unique<ImportPlan>();
    ImportPlanClear(p.get());
    return p;
}

// A planned routine with marks from a string, one letter a day from `from`: d done, s skipped.
void Plan(ImportPlan *p, const char *name, const char *rule, const char *from, const char *days) {
    // The returned pointer leads to the record inside the plan, so the rule parsed next is written
    // straight into it. A full plan or an unreadable rule fails the test here.
    ImportedRoutine *ir = ImportAddRoutine(p, name, strlen(name), "habit");
    ASSERT_TRUE(ir);
    ASSERT_TRUE(RoutineParseRule(rule, &ir->routine));
    ImportDays list;
    long d = D(from);
    // A dot moves on to the next day without adding an entry. "dds.d" from 2026-01-01 gives four
    // entries: done on the 1st, 2nd and 5th and skipped on the 3rd.
    for (const char *c = days; *c; c++, d++)
        if (*c != '.') list.push_back(ImportDay{d, *c == 'd' ? MARK_DONE : MARK_SKIP});
    // Comes last, when the rule has been set and the list of marks is complete.
    ImportFinishRoutine(p, ir, &list, TODAY);
}

// The counterpart of Plan for what the user already has: it writes to the global register
// directly, with the same letters. The pointer returned is the routine in that register, so
// changes through it count as held data.
Routine *Held(const char *name, const char *rule, const char *from, const char *days) {
    Routine *r = RoutineAppend(D(from));
    safe_strncpy(r->name, name, sizeof r->name);
    EXPECT_TRUE(RoutineParseRule(rule, r));
    long d = D(from);
    for (const char *c = days; *c; c++, d++)
        if (*c != '.') RoutineSetMark(r, d, *c == 'd' ? MARK_DONE : MARK_SKIP);
    return r;
}

std::string Marks(const Routine *r, const char *from, int days) {
    std::string s;
    for (long d = D(from); d < D(from) + days; d++) {
        DayMark m = RoutineMarkOf(r, d);
        s += m == MARK_DONE ? 'd' : m == MARK_SKIP ? 's' : '.';
    }
    return s;
}

std::string Written(void (*write)(SafeWriter *)) {
    // One static buffer of 1 MB serves every call and stays off the stack. The text is copied into
    // the returned string, so the next call may overwrite the buffer.
    static char buf[1 << 20];
    SafeWriter w;
    SafeWriterOpenMemory(&w, buf, sizeof buf);
    write(&w);
    size_t n = SafeWriterMemoryEnd(&w);
    return std::string(buf, n);
}

// All three registers as the text their files would hold. Comparing two of these strings shows a
// change in any field that is written, including those a test does not name.
std::string Folder() { return Written(RoutinesWrite) + Written(QuestWrite) + Written(ChainWrite); }

// The registers are global and outlive a test, so each test starts by emptying them; otherwise the
// counts and indexes it checks would depend on the tests that ran before it.
struct Registers : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        RoutinesClear();
        questCount = 0;
        chainCount = 0;
    }
};

using ImportMergeRule = Registers;

// Merges one and the same plan twice. The second run also shows that the first left the plan
// usable.
TEST_F(ImportMergeRule, TheSameFileTwiceChangesNothing) {
    auto p = NewPlan();
    Plan(p.get(), "Read", "every day", "2026-01-01", "dds.d");
    Quest *q = ImportAddQuest(p.get(), "Buy milk", 8, "to-do");
    q->done = true;
    // The chain is put into the plan by hand, so the count has to be raised along with taking the
    // slot; without that the merge would not see it.
    ChainQuest *c = &p->chains[p->chainCount++];
    safe_strncpy(c->name, "Saga", sizeof c->name);
    c->nodeCount = 1;
    safe_strncpy(c->nodes[0].name, "Scout", sizeof c->nodes[0].name);
    auto r = std::make_unique<ImportResult>();
    // The last argument decides between applying the merge, true, and just working out the result,
    // false.
    ASSERT_TRUE(ImportMerge(p.get(), r.get(), true));
    EXPECT_EQ(r->routinesAdded, 1);
    EXPECT_EQ(r->marksAdded, 4);
    EXPECT_EQ(r->questsAdded, 1);
    EXPECT_EQ(r->chainsAdded, 1);
    const std::string once = Folder();
    // The result still holds the counts of the first run. The check that nothing changed therefore
    // also requires each merge to begin its counts afresh.
    ASSERT_TRUE(ImportMerge(p.get(), r.get(), true));
    EXPECT_FALSE(ImportChangesAnything(r.get()));
    EXPECT_EQ(r->routines[0].fate, FATE_SAME);
    EXPECT_EQ(Folder(), once);
}

TEST_F(ImportMergeRule, AMarkAlreadyThereWinsAndEarlierMarksMoveTheFirstDayBack) {
    // Held are a check-in on the 10th, nothing on the 11th and a skip on the 12th. The import
    // below disagrees on the 10th and the 12th, fills the 11th and adds three earlier days.
    Routine *held = Held("Read", "every day", "2026-01-10", "d.s");
    Held("Walk", "every 3 days", "2026-01-10", "d");
    const std::string heldRead = Marks(held, "2026-01-10", 3);
    auto p = NewPlan();
    Plan(p.get(), "Read", "every day", "2026-01-07",
         "ddd"
         "sdd"); // 07..09, then 10 s, 11 d, 12 d
    Plan(p.get(), "Walk", "every day", "2026-01-06", "d");
    auto r = std::make_unique<ImportResult>();
    const std::string before = Folder();
    // The preview fills the same result as the real merge, so its counts can be checked before
    // anything in the registers has moved.
    ASSERT_TRUE(ImportMerge(p.get(), r.get(), false));
    EXPECT_EQ(Folder(), before); // a preview changes nothing ...
    EXPECT_EQ(Marks(&routines[0], "2026-01-10", 3), heldRead);
    // Added are the 7th, 8th, 9th and 11th. Kept are the 10th and 12th, where the held mark stands
    // against a different one in the import.
    EXPECT_EQ(r->routines[0].added, 4);
    EXPECT_EQ(r->routines[0].kept, 2);
    ASSERT_TRUE(ImportMerge(p.get(), r.get(), true)); // ... and the merge what it said
    EXPECT_EQ(routines[0].start, D("2026-01-07"));
    // Three new days, the held check-in of the 10th, the filled 11th and the held skip of the
    // 12th.
    EXPECT_EQ(Marks(&routines[0], "2026-01-07", 6), "ddddds");
    EXPECT_STREQ(routines[0].name, "Read");
    EXPECT_EQ(routines[0].rule, RULE_DAILY);
    // Every 3 days keeps its due days: its first day moves back by whole steps of 3.
    EXPECT_EQ(routines[1].start, D("2026-01-04"));
    EXPECT_EQ(Marks(&routines[1], "2026-01-04", 7), "..d...d");
    EXPECT_TRUE(r->routines[1].moved);
}

// Completion travels one way: an imported quest that is done completes the open one, while one
// still open does not reopen a quest that is done. The held description stays.
TEST_F(ImportMergeRule, AQuestOfTheSameNameOnlyGetsItsCompletion) {
    Quest *open = QuestAppend();
    safe_strncpy(open->name, "Buy milk", sizeof open->name);
    safe_strncpy(open->desc, "Mine", sizeof open->desc);
    Quest *done = QuestAppend();
    safe_strncpy(done->name, "File taxes", sizeof done->name);
    done->done = true;
    auto p = NewPlan();
    Quest *a = ImportAddQuest(p.get(), "Buy milk", 8, "to-do");
    a->done = true;
    safe_strncpy(a->desc, "Theirs", sizeof a->desc);
    ImportAddQuest(p.get(), "File taxes", 10, "to-do");
    auto r = std::make_unique<ImportResult>();
    ASSERT_TRUE(ImportMerge(p.get(), r.get(), true));
    EXPECT_EQ(questCount, 2);
    EXPECT_TRUE(quests[0].done);
    EXPECT_STREQ(quests[0].desc, "Mine");
    EXPECT_TRUE(quests[1].done);
    EXPECT_EQ(r->questsCompleted, 1);
    EXPECT_EQ(r->questsSame, 1);
}

TEST_F(ImportMergeRule, WhatTheRegistersCannotTakeIsRefusedByName) {
    // Leaves exactly one free place in the register.
    for (int i = 0; i < MAX_ROUTINES - 1; i++)
        Held(("Mine " + std::to_string(i)).c_str(), "every day", "2026-01-01", "d");
    const std::string before = Folder();
    auto p = NewPlan();
    Plan(p.get(), "Mine 3", "every day", "2025-12-01", "d"); // joins: takes no room
    Plan(p.get(), "New one", "every day", "2026-01-01", "d");
    Plan(p.get(), "New two", "every day", "2026-01-01", "d");
    auto r = std::make_unique<ImportResult>();
    // 'Mine 3' joins a held routine and 'New one' would take the last place, so 'New two' is the
    // one that does not fit. The merge is refused as a whole: the two that had room are not
    // applied either, as the comparison of the folder shows.
    EXPECT_FALSE(ImportMerge(p.get(), r.get(), true));
    EXPECT_NE(strstr(r->error, "'New two'"), nullptr) << r->error;
    EXPECT_EQ(strstr(r->error, "'New one'"), nullptr) << r->error;
    EXPECT_EQ(Folder(), before);
}

TEST_F(ImportMergeRule, NamesAreTidiedCutAndToldApart) {
    auto p = NewPlan();
    std::string longName(80, 'x');
    // The length passed in counts the blanks, the tab and the newline: 2 + 3 + 1 + 4 + 1 = 11.
    // Once tidied the name equals the next one, which is why that one gets a number.
    ImportAddRoutine(p.get(), "  Run\tfast\n", 11, "habit");
    ImportAddRoutine(p.get(), "Run fast", 8, "habit");
    ImportAddRoutine(p.get(), longName.data(), longName.size(), "habit");
    ImportAddRoutine(p.get(), "", 0, "habit");
    EXPECT_STREQ(p->routines[0].routine.name, "Run fast");
    EXPECT_STREQ(p->routines[1].routine.name, "Run fast (2)");
    EXPECT_EQ(strlen(p->routines[2].routine.name), (size_t)ROUTINE_NAME_CAP - 1);
    EXPECT_STREQ(p->routines[3].routine.name, "Routine");
    // Trimming blanks and standing in for an empty name are done silently; a note is made where
    // the user's own name ends up shortened or numbered.
    EXPECT_EQ(p->noteCount, 2); // the cut and the second name
}

// ---------------------------------------------------------------------------------------------
// The action: saved and one history line; nothing at all when nothing is new
// ---------------------------------------------------------------------------------------------

using ImportAction = Registers;

TEST_F(ImportAction, AnImportIsOneHistoryLineAndTwiceIsNone) {
    static CharacterSheet sheet;
    // Loads the folder before the first action, so that the import, the history and the later undo
    // all work from the same starting state.
    ActionsLoadFolder(&sheet);
    auto p = NewPlan();
    p->format = IMPORT_LOOP_BACKUP;
    Plan(p.get(), "Read", "every day", "2026-01-01", "dd");
    auto r = std::make_unique<ImportResult>();
    ActionOutcome o = ActImport(p.get(), "backup.db", r.get());
    EXPECT_EQ(o.result, ACTION_DONE) << o.words;
    // Days in a row are written as one range, so the two marks appear as a single entry.
    EXPECT_NE(ReadFile(PATH_ROUTINES).find("done=2026-01-01..2026-01-02"), std::string::npos);
    EXPECT_FALSE(FileExists(PATH_QUESTS)); // untouched files are not written
    std::string log = ReadFile(HistoryOwnPath());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    // Compares from the event's name up to the count of marks, tabs included, and leaves the
    // beginning and end of the line open.
    EXPECT_NE(log.find("\timported\tfile=backup.db\tformat=loop_backup\troutines=1\tjoined=0\tmarks=2\t"),
              std::string::npos)
        << log;
    o = ActImport(p.get(), "backup.db", r.get());
    // Refused here does not mean a bad file: the plan was fine but would have changed nothing, so
    // there is nothing to save or log.
    EXPECT_EQ(o.result, ACTION_REFUSED);
    EXPECT_NE(strstr(o.words, "Nothing new in backup.db"), nullptr) << o.words;
    EXPECT_EQ(ReadFile(HistoryOwnPath()), log);
    // One step back takes the whole import back.
    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(routineCount, 0);
}

// ---------------------------------------------------------------------------------------------
// Habitica
// ---------------------------------------------------------------------------------------------

const char *HABITICA = R"({
  "stats": {"lvl": 12, "exp": 340, "gp": 55.5},
  "tasks": {
    "dailys": [
      {"text": "Stretch", "notes": "Ten minutes", "frequency": "weekly", "everyX": 1,
       "repeat": {"m": true, "t": false, "w": true, "th": false, "f": true, "s": false, "su": false},
       "reminders": [{"time": "2024-03-04T07:45:00.000Z"}],
       "history": [
         {"date": 1709553600000, "value": 1.5, "isDue": true, "completed": true},
         {"date": 1709640000000, "value": 0.5, "isDue": true, "completed": false},
         {"date": 1709726400000, "value": 2.5, "isDue": true, "completed": true},
         {"date": 1609502400000, "value": 0.9}
       ]},
      {"text": "Journal", "frequency": "daily", "everyX": 3, "history": []},
      {"text": "Pay rent", "frequency": "monthly", "everyX": 1, "history": []}
    ],
    "todos": [
      {"text": "Buy milk", "notes": "Oat", "completed": true, "checklist": [{"text": "a"}, {"text": "b"}]},
      {"text": "Call mum", "completed": false}
    ],
    "habits": [{"text": "Drink water", "up": true, "down": false}],
    "rewards": [{"text": "Watch a film", "value": 20}]
  }
})";

// The test's own time zone, the one before put back at its end.
struct TimeZone {
    std::string was;
    // Kept apart from the text, because a variable that was not set and one set to an empty string
    // have to be put back differently.
    bool had;
    explicit TimeZone(const char *tz) : had(getenv("TZ") != nullptr) {
        // The value is copied before setenv runs, since the pointer from getenv may no longer hold
        // once the environment changes.
        if (had) was = getenv("TZ");
        setenv("TZ", tz, 1);
        tzset();
    }
    // Runs on every way out of the test, including the early return of a failed ASSERT, so later
    // tests do not inherit the zone.
    ~TimeZone() {
        if (had) setenv("TZ", was.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
};

TEST(HabiticaImport, DailiesBecomeRoutinesTodosQuestsAndTheRestIsNamed) {
    // The reminder and the history are given as moments in time, and the day and hour they fall on
    // depend on the zone. In UTC the reminder is at 07:45 and the history entries lie at noon,
    // well away from a change of day.
    TimeZone utc("UTC");
    auto p = NewPlan();
    ImportFromBytes(HABITICA, TODAY, p.get());
    ASSERT_STREQ(p->error, "");
    EXPECT_EQ(p->format, IMPORT_HABITICA);
    ASSERT_EQ(p->routineCount, 3);
    const ImportedRoutine &stretch = p->routines[0];
    char rule[64];
    RoutineRuleText(&stretch.routine, rule, sizeof rule);
    EXPECT_STREQ(rule, "Mon Wed Fri");
    EXPECT_STREQ(stretch.routine.note, "Ten minutes");
    EXPECT_EQ(Marks(&stretch.routine, "2024-03-04", 3), "d.d"); // checked, missed (cron), checked
    EXPECT_EQ(stretch.remindMinutes, 7 * 60 + 45);
    // 0x15 is bits 0, 2 and 4: Monday, Wednesday and Friday. They match the days on which the
    // daily repeats, not the single date in the reminder.
    EXPECT_EQ(stretch.remindDays, 0x15u);
    // This test has no fixture to empty the registers. They are cleared before the merge so that
    // index 0 is Stretch, and again afterwards so that nothing stays behind.
    RoutinesClear();
    auto res = std::make_unique<ImportResult>();
    ASSERT_TRUE(ImportMerge(p.get(), res.get(), true));
    EXPECT_EQ(routines[0].remind, 7 * 60 + 45) << "the reminder time lands on the routine";
    EXPECT_EQ(routines[1].remind, REMIND_NONE);
    RoutinesClear();
    questCount = 0;
    RoutineRuleText(&p->routines[1].routine, rule, sizeof rule);
    EXPECT_STREQ(rule, "every 3 days");
    RoutineRuleText(&p->routines[2].routine, rule, sizeof rule);
    EXPECT_STREQ(rule, "every 30 days");
    // With no history to take a first day from, the routine begins on the day of the import.
    EXPECT_EQ(p->routines[1].routine.start, TODAY); // nothing done yet
    ASSERT_EQ(p->questCount, 2);
    EXPECT_TRUE(p->quests[0].done);
    EXPECT_STREQ(p->quests[0].desc, "Oat");
    EXPECT_FALSE(p->quests[1].done);
    // All notes are joined into one text, so a missing part is reported next to everything the
    // import did say.
    std::string notes;
    for (int i = 0; i < p->noteCount; i++) notes += std::string(p->notes[i].text) + "\n";
    for (const char *part :
         {"Habit 'Drink water'", "Reward 'Watch a film'", "level 12", "checklist of to-do 'Buy milk'",
          "1 history entries of 'Stretch'", "'Pay rent' is monthly"})
        EXPECT_NE(notes.find(part), std::string::npos) << part << "\n" << notes;
}

// Covers broken JSON as well as valid JSON of the wrong shape, such as tasks given as an array.
// Any message will do, but nothing may be left in the plan.
TEST(HabiticaImport, JsonThatIsCutOrOfNoKnownKindIsRefused) {
    std::string cut = std::string(HABITICA).substr(0, 200);
    for (const char *bytes : {cut.c_str(), "{\"profile\": {}}", "{\"tasks\": [1, 2]}", "{}"}) {
        auto p = NewPlan();
        ImportFromBytes(bytes, TODAY, p.get());
        EXPECT_NE(p->error[0], 0) << bytes;
        EXPECT_EQ(p->routineCount + p->questCount, 0) << bytes;
    }
    std::string many = "{\"tasks\": {\"dailys\": [";
    // The names count from 0, so the 64 that fit end with 'Daily 63' and 'Daily 64' is the first
    // to be named in the refusal.
    for (int i = 0; i < 70; i++) many += std::string(i ? "," : "") + "{\"text\": \"Daily " + std::to_string(i) + "\"}";
    auto p = NewPlan();
    ImportFromBytes(many + "]}}", TODAY, p.get());
    EXPECT_NE(strstr(p->error, "70 dailys"), nullptr) << p->error;
    EXPECT_NE(strstr(p->error, "'Daily 64'"), nullptr) << p->error;
}

TEST(IsoTimes, JavaScriptDatesAndOffsets) {
    // 09:45 at +02:00 and 07:45Z are one moment: 1709510400 for midnight plus 27900 seconds. A
    // time without a zone is read as UTC, a bare date as its midnight, and text after the zone
    // makes the whole value invalid.
    struct Case {
        const char *text;
        bool ok;
        long long seconds;
    } cases[] = {
        {"1970-01-01T00:00:00.000Z", true, 0},
        {"2024-03-04T07:45:00Z", true, 1709538300},
        {"2024-03-04T09:45:00+02:00", true, 1709538300},
        {"2024-03-04", true, 1709510400},
        {"2024-03-04T07:45", true, 1709538300},
        {"2024-13-04", false, 0},
        {"yesterday", false, 0},
        {"2024-03-04T07:45:00Zjunk", false, 0},
    };
    for (const Case &c : cases) {
        // Begins at -1 because the first case expects 0; a parser that reported success without
        // storing anything would otherwise pass unnoticed.
        long long s = -1;
        EXPECT_EQ(ImportParseIsoTime(c.text, &s), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s, c.seconds) << c.text;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Kestovar's own export, read back
// ---------------------------------------------------------------------------------------------

using OwnExport = Registers;

// Writes the registers as they are at the moment of the call, with a default character sheet, so
// it has to run before a test empties them.
std::string ExportJsonText() {
    static CharacterSheet sheet;
    CharacterSheetDefaults(&sheet);
    const ExportData d = {&sheet, "", 0, 0, TODAY};
    static char buf[1 << 22];
    SafeWriter w;
    SafeWriterOpenMemory(&w, buf, sizeof buf);
    ExportWrite(EXPORT_JSON, &w, &d);
    size_t n = SafeWriterMemoryEnd(&w);
    // The writer answers (size_t)-1 in place of a length when it has failed. That becomes an empty
    // string, which the caller tests for before importing.
    return n == (size_t)-1 ? std::string() : std::string(buf, n);
}

// Fills every register with values that are hard to carry through JSON, exports them, empties the
// registers and imports the text again. The files must then match to the byte, so a field that the
// export or the reader forgets shows up here.
TEST_F(OwnExport, ExportedAndImportedIntoAnEmptyFolderGivesTheSameFilesByteForByte) {
    // The quotes have to be escaped in JSON, and the first day is a leap day.
    Routine *r = Held("Run, \"fast\"", "every 3 days", "2020-02-29", "d.sd..d");
    safe_strncpy(r->note, " Around the park\t ", sizeof r->note); // blanks and a tab kept as they are
    r->xp = 50;
    r->cp = 7;
    r->remind = 21 * 60 + 5; // its reminder time comes back too
    Held("Read", "Mon Wed Fri", "2026-11-30", "d.d");
    // A routine without a single mark must keep its own first day, as there is no mark to derive
    // it from.
    Held("Empty", "3 times a week", "2026-12-01", "");
    Quest *q = QuestAppend();
    safe_strncpy(q->name, "Слэй 3 гоблинов", sizeof q->name);
    safe_strncpy(q->desc, "UTF-8 and \\ backslash", sizeof q->desc);
    q->type = QUEST_TYPE_STORY;
    q->gen = true;
    q->lvl = 12;
    q->diff = 3;
    q->xp = -5;
    q->done = true;
    q->objectiveCount = 2;
    safe_strncpy(q->objectives[0].typeName, "Slay", sizeof q->objectives[0].typeName);
    safe_strncpy(q->objectives[0].target, "Goblin", sizeof q->objectives[0].target);
    q->objectives[0].amount = 3;
    q->objectives[0].progress = 1;
    safe_strncpy(q->objectives[1].customText, "Write it down", sizeof q->objectives[1].customText);
    q->rewardItemCount = 1;
    safe_strncpy(q->rewardItems[0], "Potion", sizeof q->rewardItems[0]);
    QuestAppend()->type = 7; // a type no list shows is kept too, and so is a name held twice
    Held("Read", "every day", "2026-11-01", "s");
    ChainQuest *c = ChainAppend();
    safe_strncpy(c->name, "Saga", sizeof c->name);
    // Stands for an empty list of parents: C++ has no arrays of length zero, so the count of 0
    // passed with it is what matters.
    int none[1] = {};
    int first[1] = {0};
    int both[2] = {1, 2};
    ChainAppendNode(c, none, 0);
    ChainAppendNode(c, first, 1);
    ChainAppendNode(c, first, 1)->done = true;
    // Closes a diamond: step 0 leads to steps 1 and 2, and step 3 needs both. The reader therefore
    // has to restore several parents of one step as well as a step shared by two others.
    ChainAppendNode(c, both, 2);
    for (int i = 0; i < c->nodeCount; i++)
        safe_strncpy(c->nodes[i].name, ("Step " + std::to_string(i)).c_str(), CHAIN_NAME_CAP);
    const std::string before = Folder();
    const std::string json = ExportJsonText();
    ASSERT_FALSE(json.empty());

    // Emptied after the export has been taken, so whatever the folder holds at the end can have
    // come from the JSON alone.
    RoutinesClear();
    questCount = chainCount = 0;
    auto p = NewPlan();
    ImportFromBytes(json, TODAY, p.get());
    ASSERT_STREQ(p->error, "");
    EXPECT_EQ(p->format, IMPORT_KESTOVAR);
    auto res = std::make_unique<ImportResult>();
    ASSERT_TRUE(ImportMerge(p.get(), res.get(), true));
    EXPECT_EQ(Folder(), before);
    // Each of the two 'Read's finds its own: the second time nothing changes.
    ASSERT_TRUE(ImportMerge(p.get(), res.get(), true));
    EXPECT_FALSE(ImportChangesAnything(res.get()));
    EXPECT_EQ(Folder(), before);
}

TEST(OwnExportRead, ALaterSchemaOrTooManyRecordsAreRefused) {
    auto later = NewPlan();
    ImportFromBytes("{\"kestovar_export\": 2, \"routines\": []}", TODAY, later.get());
    EXPECT_NE(strstr(later->error, "schema version 2"), nullptr) << later->error;
    // Numbers no int holds, or no whole number, are no version and no step either.
    for (const char *version : {"1609502400000", "1.5", "-1e300"}) {
        auto odd = NewPlan();
        ImportFromBytes(std::string("{\"kestovar_export\": ") + version + "}", TODAY, odd.get());
        EXPECT_NE(strstr(odd->error, "schema version 0"), nullptr) << version << ": " << odd->error;
    }
    auto links = NewPlan();
    // Of the three required steps, 1e20 and 0.5 are no valid index and are dropped, while the 0
    // after them must still be read. Step b is left with one parent, step a.
    ImportFromBytes("{\"kestovar_export\": 1, \"chains\": [{\"name\": \"C\", \"steps\": [{\"name\": \"a\"}, "
                    "{\"name\": \"b\", \"requires\": [1e20, 0.5, 0]}]}]}",
                    TODAY, links.get());
    ASSERT_EQ(links->chainCount, 1);
    ASSERT_EQ(links->chains[0].nodes[1].parentCount, 1);
    EXPECT_EQ(links->chains[0].nodes[1].parents[0], 0);
    std::string many = "{\"kestovar_export\": 1, \"chains\": [";
    // 31 chains named C0 to C30, one more than fit, so the last one is named in the refusal.
    for (int i = 0; i < 31; i++) many += std::string(i ? "," : "") + "{\"name\": \"C" + std::to_string(i) + "\"}";
    auto p = NewPlan();
    ImportFromBytes(many + "]}", TODAY, p.get());
    EXPECT_NE(strstr(p->error, "'C30'"), nullptr) << p->error;
}

// Numbers far past an int's range, where the reader wants a version or a step's index.
} // namespace
