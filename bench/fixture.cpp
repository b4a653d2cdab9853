/*
 * Fills the program's in-memory registers by formula, then hands them to its own save functions,
 * so the files have the form the program itself writes. Loops run up to the MAX_ constants, so the
 * load follows those limits when they change. A failed save of quests, chains, guilds or classes
 * aborts, because a partly written folder would falsify a measurement. The routine functions only
 * change the register in memory: FillTenYearsOfRoutines goes first, and MixRoutineRules then works
 * on whatever routines are present. TenYearLog stands apart and returns its log as text without
 * writing a file.
 */
#include "fixture.h"

#include "chains.h"
#include "char_sheet.h"
#include "classes.h"
#include "guild_register.h"
#include "name_pool.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "routines.h"
#include "text.h"
#include "history.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

static void Fill(char *dst, size_t cap, const char *stem, int i) {
    // Texts at their longest show the worst case of drawing and writing.
    char buf[512];
    snprintf(buf, sizeof buf, "%s %d of a long and winding road through the marches of the north east", stem, i);
    safe_strncpy(dst, buf, cap);
}

void WriteCapacityData(const char *dir) {
    // Later paths are relative, so this has to come first. A second call with the same relative
    // `dir` would resolve it inside the folder already entered.
    if (chdir(dir) != 0) abort();
    // Results are ignored, so folders that already exist do not stop the run.
    for (const char *d : {"saves", "levels", "quests", "data"}) mkdir(d, 0755);

    // Character sheet and level table.
    FILE *f = fopen(PATH_LEVELS, "w");
    if (!f) abort();
    // One line per level from 0 to 100, rising throughout: level 0 gives 1000, level 1 gives 1275,
    // level 100 gives 276000.
    for (int L = 0; L <= 100; L++) fprintf(f, "%d\n", 1000 + 250 * L + 25 * L * L);
    fclose(f);
    int attrs[ATTRIBUTE_COUNT], skills[SKILL_COUNT], stats[STAT_COUNT];
    for (int i = 0; i < ATTRIBUTE_COUNT; i++) attrs[i] = 40 + 9 * i;
    // Skills begin at -100 and stats at -20, so negative numbers are written and drawn too.
    for (int i = 0; i < SKILL_COUNT; i++) skills[i] = 30 * i - 100;
    for (int i = 0; i < STAT_COUNT; i++) stats[i] = 15 * i - 20;
    SaveData(attrs, skills, stats);
    SavePlayerStats(42, 123456, 98765);

    // Word lists and name pools seeded with their defaults, as a first start does.
    QuestGenInit();
    EnsureNamePool();

    // 200 built quests with four objectives each.
    questCount = 0;
    for (int k = 0; k < MAX_QUESTS; k++) {
        Quest *q = QuestAppend();
        Fill(q->name, sizeof q->name, "Quest", k);
        Fill(q->desc, sizeof q->desc, "Description", k);
        q->cp = 100 + k;
        q->xp = 1000 + k;
        q->done = k % 3 == 0;
        q->type = QUEST_TYPE_ORDINARY;
        q->gen = true;
        // Levels cycle through 1..100: quest 99 has level 100 and quest 100 starts again at 1.
        q->lvl = 1 + k % 100;
        q->diff = k % 5;
        q->objectiveCount = MAX_QUEST_OBJECTIVES;
        for (int i = 0; i < MAX_QUEST_OBJECTIVES; i++) {
            QuestObjective *o = &q->objectives[i];
            safe_strncpy(o->typeName, i % 2 ? "Collect" : "Kill", sizeof o->typeName);
            Fill(o->target, sizeof o->target, "Target", i);
            o->amount = 10 + i;
            // Progress stays below the amount (the last objective has 3 of 13), even in quests
            // marked done.
            o->progress = i;
        }
    }
    if (!QuestSave()) abort();

    // 30 chains of 24 nodes: a branching tree with merges, some steps done.
    chainCount = 0;
    for (int c = 0; c < MAX_CHAINS; c++) {
        ChainQuest *ch = ChainAppend();
        Fill(ch->name, sizeof ch->name, "Chain", c);
        for (int k = 0; k < MAX_CHAIN_NODES; k++) {
            // Both candidates are earlier nodes for every k above 0. Node 7 is a merge with
            // parents 3 and 6, while node 8 has only parent 3. The root's entries include -1,
            // which is harmless only because its parent count is 0.
            int parents[2] = {(k - 1) / 2, k - 1};
            ChainNode *n = ChainAppendNode(ch, parents, k == 0 ? 0 : (k % 4 == 3 ? 2 : 1));
            Fill(n->name, sizeof n->name, "Step", k);
            Fill(n->desc, sizeof n->desc, "What to do", k);
            n->cp = 10 * k;
            n->xp = 100 * k;
            // Steps 0 to 4 are done, and all their parents lie in that same range, so no done step
            // waits on an open one.
            n->done = k < 5;
        }
    }
    if (!ChainSave()) abort();

    // 64 guilds, 40 requirements and 50 members each; the player is in the first.
    GuildRegisterClear();
    for (int g = 0; g < MAX_GUILDS; g++) {
        Guild *gd = &guilds[guildCount++];
        // The slot may hold an earlier guild; reqCount must be zero before the loop below counts
        // it up.
        memset(gd, 0, sizeof *gd);
        Fill(gd->name, sizeof gd->name, "Guild", g);
        for (int r = 0; r < MAX_GUILD_REQS; r++) gd->reqs[gd->reqCount++] = GuildRequirement{r % 3, r % 6, r};
        PopulateRoster(gd, MAX_GUILD_MEMBERS);
        gd->leader = 3;
    }
    joinedGuild = 0;
    if (!GuildSave()) abort();

    // 32 classes with cap 20, their level files and some XP.
    ResetClasses();
    for (int c = 0; c < MAX_CLASSES; c++) {
        char name[CLASS_NAME_CAP];
        snprintf(name, sizeof name, "Class %d of the bench", c);
        AppendClass(name, CLASS_MAX_LEVELS);
        // The new class is the last entry, so its index is taken again after each append.
        classes[classCount - 1].xp = 500 * c;
        CreateClassLevelFile(&classes[classCount - 1]);
    }
    if (!SaveClassState()) abort();
}

void FillTenYearsOfRoutines(long today) {
    const long first = today - 3652;
    RoutinesClear();
    unsigned seed = 7;
    for (int i = 0; i < MAX_ROUTINES; i++) {
        Routine *r = RoutineAppend(first);
        snprintf(r->name, sizeof r->name, "Routine %d", i + 1);
        r->xp = 20, r->cp = 2;
        for (long d = first; d <= today; d++) {
            // Unsigned arithmetic wraps by definition, which this generator relies on. The seed
            // runs on from one routine to the next, so their marks differ.
            seed = seed * 1103515245u + 12345u;
            unsigned x = (seed >> 16) % 100;
            // Of the values 0..99, 85 mean done, 5 skipped and 10 no mark.
            RoutineSetMark(r, d, x < 85 ? MARK_DONE : x < 90 ? MARK_SKIP : MARK_NONE);
        }
    }
}

void MixRoutineRules(void) {
    static const char *const RULES[] = {"every day", "Mon Wed Fri", "every 3 days", "3 times a week"};
    for (int i = 0; i < routineCount; i++) RoutineParseRule(RULES[i % 4], &routines[i]);
}

// Ten years of daily use, 137 changes a day: the routines' marks (with their XP) most of all, held
// keys on the character's values, quests with their records, chain steps, and now and then an undo
// and a redo of the change before.
std::string TenYearLog(time_t now, int lines) {
    static HistoryLine l;
    std::string record =
        "QUEST\nname=Quest 2: Crystal Recovery\ndesc=Recover the crystal from the old mine\ntype=0\n"
        "cp=120\nxp=300\ndone=0\nobjective=Collect|Crystal Shard|5|2|\nobjective=Defeat|Cave Troll|1|0|\n"
        "reward=Lantern\n---\n";
    std::string log, previous;
    long long xp = 0;
    int level = 1;
    const time_t first = now - 3652L * 86400;
    for (int i = 0; i < lines; i++) {
        time_t when = first + (time_t)((double)i * 3652.0 * 86400.0 / lines);
        char day[16];
        FormatDay(LocalDay(when), day, sizeof day);
        // Every hundred lines repeat one mix: 45 routine marks, 15 XP changes, 1 level, 9 cp, 10
        // values, 9 quests, 8 steps or objectives, an undo, a redo and a rule change.
        int kind = i % 100;
        if (kind < 45) {
            HistoryBegin(&l, when, kind < 40 ? "routine_done" : "routine_skipped");
            HistoryInt(&l, "index", i % MAX_ROUTINES);
            HistoryText(&l, "name", "Routine 12");
            HistoryText(&l, "day", day);
            HistoryInt(&l, "from", xp);
            // The running total links each line's `from` to the last `to`. It never drops below
            // zero, since 40 gains come before 5 losses; a full hundred lines adds 1535.
            xp += kind < 40 ? 20 : -20;
            HistoryInt(&l, "to", xp);
            HistoryInt(&l, "cpfrom", 100);
            HistoryInt(&l, "cpto", kind < 40 ? 102 : 98);
        } else if (kind < 60) {
            HistoryBegin(&l, when, "xp");
            HistoryInt(&l, "from", xp);
            xp += 37 + i % 50;
            HistoryInt(&l, "to", xp);
        } else if (kind == 60) {
            HistoryBegin(&l, when, "level");
            HistoryInt(&l, "from", level);
            // `from` must be written before this increment. Once level 100 is reached, both values
            // are 100.
            HistoryInt(&l, "to", level < 100 ? ++level : level);
        } else if (kind < 70) {
            HistoryBegin(&l, when, "cp");
            HistoryInt(&l, "from", i);
            HistoryInt(&l, "to", i + 5);
        } else if (kind < 80) {
            HistoryBegin(&l, when, kind < 74 ? "stat" : kind < 77 ? "attribute" : "skill");
            HistoryInt(&l, "index", kind % 10);
            HistoryText(&l, "name", "Mining");
            HistoryInt(&l, "from", 10);
            HistoryInt(&l, "to", 11);
        } else if (kind < 89) {
            const char *word = kind < 85 ? "quest_created" : kind < 88 ? "quest_completed" : "quest_deleted";
            HistoryBegin(&l, when, word);
            HistoryInt(&l, "index", i % 200);
            HistoryText(&l, "name", "Quest 2: Crystal Recovery");
            if (kind < 85 || kind == 88) HistoryText(&l, "record", record.c_str());
        } else if (kind < 97) {
            HistoryBegin(&l, when, kind < 92 ? "chain_step_completed" : "objective_completed");
            HistoryInt(&l, kind < 92 ? "chain" : "index", i % 30);
            HistoryText(&l, "name", "The Lost Heir");
            if (kind < 92) {
                HistoryInt(&l, "step", i % 24);
            } else {
                HistoryText(&l, "objective", "Collect 5 Crystal Shard");
                HistoryInt(&l, "from", 2);
                HistoryInt(&l, "to", 3);
            }
        } else if (kind < 99) {
            HistoryRecord r;
            // `previous` is never empty here, as kind 97 first comes after 97 stored lines.
            if (!HistoryParse(previous.data(), previous.size(), &r)) abort();
            HistoryBegin(&l, when, kind == 97 ? "undo" : "redo");
            HistoryText(&l, "kind", r.kind);
            HistoryText(&l, "name", "changed it");
            HistoryTextN(&l, "at", previous.data(), HISTORY_STAMP_LEN);
        } else {
            HistoryBegin(&l, when, "routine_changed");
            HistoryInt(&l, "index", i % MAX_ROUTINES);
            HistoryText(&l, "name", "Routine 12");
            HistoryText(&l, "rule", "Mon Wed Fri");
        }
        // Undo and redo lines are not stored, so the redo at 98 names the same change as the undo
        // at 97: the objective line of kind 96. The newline is left out, as the parser gets the
        // bare line.
        if (kind < 97) previous.assign(l.text, l.len);
        log.append(l.text, l.len);
        log += '\n';
    }
    return log;
}
