// achievements: the table, the log folded into tallies, and the judging against the files.
#include "achievements.h"

#include "chains.h"
#include "change_kinds.h"
#include "guild_register.h"
#include "history.h"
#include "history_stats.h"
#include "quest_journal.h"
#include "rewards.h"
#include "routines.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and tables
// ---------------------------------------------------------------------------------------------

static constexpr AchievementRow ROWS[] = {
    {ACH_QUEST_1, MEASURE_QUESTS, 1, "First quest completed"},
    {ACH_QUESTS_10, MEASURE_QUESTS, 10, "10 quests completed"},
    {ACH_QUESTS_50, MEASURE_QUESTS, 50, "50 quests completed"},
    {ACH_QUESTS_100, MEASURE_QUESTS, 100, "100 quests completed"},
    {ACH_QUESTS_500, MEASURE_QUESTS, 500, "500 quests completed"},
    {ACH_STREAK_7, MEASURE_STREAK, 7, "7-day streak"},
    {ACH_STREAK_30, MEASURE_STREAK, 30, "30-day streak"},
    {ACH_STREAK_100, MEASURE_STREAK, 100, "100-day streak"},
    {ACH_STREAK_365, MEASURE_STREAK, 365, "365-day streak"},
    {ACH_LEVEL_5, MEASURE_LEVEL, 5, "Level 5"},
    {ACH_LEVEL_10, MEASURE_LEVEL, 10, "Level 10"},
    {ACH_LEVEL_25, MEASURE_LEVEL, 25, "Level 25"},
    {ACH_LEVEL_50, MEASURE_LEVEL, 50, "Level 50"},
    {ACH_LEVEL_100, MEASURE_LEVEL, 100, "Level 100"},
    {ACH_CHAIN_1, MEASURE_CHAINS, 1, "First chain completed"},
    {ACH_GUILD_1, MEASURE_GUILDS, 1, "First guild founded"},
    {ACH_REWARD_1, MEASURE_REWARDS, 1, "First reward bought"},
    {ACH_XP_10K, MEASURE_XP, 10000, "10,000 XP earned"},
    {ACH_XP_100K, MEASURE_XP, 100000, "100,000 XP earned"},
    {ACH_XP_1M, MEASURE_XP, 1000000, "1,000,000 XP earned"},
    {ACH_DAYS_100, MEASURE_DAYS, 100, "Changes on 100 days"},
    {ACH_DAYS_365, MEASURE_DAYS, 365, "Changes on 365 days"},
};

static_assert(sizeof ROWS / sizeof ROWS[0] == ACH_COUNT, "one row for every achievement");

static constexpr bool InEnumOrder(void) {
    for (int i = 0; i < ACH_COUNT; i++)
        if (ROWS[i].id != i) return false;
    return true;
}
static_assert(InEnumOrder(), "the rows in the enum's order");

// How a measure's progress reads: the unit after "n / goal" (one, more), or the word before it.
struct MeasureWords {
    const char *one, *more, *before;
};
static constexpr MeasureWords WORDS[MEASURE_COUNT] = {
    {"quest", "quests", nullptr}, {"day in a row", "days in a row", nullptr},
    {nullptr, nullptr, "level"},  {"chain", "chains", nullptr},
    {"guild", "guilds", nullptr}, {"reward", "rewards", nullptr},
    {"XP", "XP", nullptr},        {"day", "days", nullptr},
};

// What a change moves.
enum Effect {
    EFFECT_NONE,       // only the day it was made on
    EFFECT_QUEST,      // quests completed, up (value 1) or down (-1, reopened)
    EFFECT_LEVEL,      // the level it went to
    EFFECT_XP,         // XP gained
    EFFECT_GUILD,      // a guild founded
    EFFECT_REWARD,     // a reward bought
    EFFECT_CHAIN_STEP, // a step of the named chain completed
    EFFECT_CHAIN_GONE, // the named chain deleted with every step completed
};

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static unsigned HashName(const char *s) {
    unsigned h = 2166136261u;
    for (; *s; s++) h = (h ^ (unsigned char)*s) * 16777619u;
    return h;
}

static long long AddSaturating(long long a, long long b) {
    long long sum;
    return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? LLONG_MAX : LLONG_MIN) : sum;
}

static bool DayMarked(const AchievementLog *a, long day) {
    long i = day - ACHIEVEMENT_FIRST_DAY;
    return (a->daysWithChange[i / 8] >> (i % 8)) & 1u;
}

static void MarkDay(AchievementLog *a, long day) {
    long i = day - ACHIEVEMENT_FIRST_DAY;
    a->daysWithChange[i / 8] = (unsigned char)(a->daysWithChange[i / 8] | (1u << (i % 8)));
}

// A record as its file holds it (a chain's block): whether it has steps and every one is completed.
static bool EveryStepDone(const char *record) {
    int steps = 0, done = 0;
    for (const char *line = record; *line;) {
        const char *end = strchr(line, '\n');
        size_t n = end ? (size_t)(end - line) : strlen(line);
        steps += n == 4 && memcmp(line, "NODE", 4) == 0;
        done += n == 6 && memcmp(line, "done=1", 6) == 0;
        line += n + (end ? 1 : 0);
    }
    return steps > 0 && done == steps;
}

// ---------------------------------------------------------------------------------------------
// Tallies
// ---------------------------------------------------------------------------------------------

// The smallest goal of the measure's rows not earned yet by the tally (LLONG_MAX: none left).
static long long NextGoal(const AchievementTally *t, AchievementMeasure m) {
    long long next = LLONG_MAX;
    for (const AchievementRow &row : ROWS)
        if (row.measure == m && t->day[row.id] == ACHIEVEMENT_NO_DAY && row.goal < next) next = row.goal;
    return next;
}

// A measure moved to v on that day: the goals it reaches for the first time are earned there.
static void Raise(AchievementTally *t, AchievementMeasure m, long long v, long day) {
    t->value[m] = v;
    if (v <= t->peak[m]) return;
    t->peak[m] = v;
    if (v < t->next[m]) return;
    for (const AchievementRow &row : ROWS)
        if (row.measure == m && v >= row.goal && t->day[row.id] == ACHIEVEMENT_NO_DAY) t->day[row.id] = day;
    t->next[m] = NextGoal(t, m);
}

// The entry of the chain of that name, or -1.
static int FindChain(const AchievementTally *t, unsigned name) {
    for (int i = 0; i < ACHIEVEMENT_CHAIN_NAMES; i++)
        if (t->chains[i].order && t->chains[i].name == name) return i;
    return -1;
}

// The chain's step completed that day: the chain's last completion so far. The names held longest
// without a completion give way.
static void ChainStepDone(AchievementTally *t, unsigned name, long day) {
    int found = FindChain(t, name);
    AchievementChainDone *c = found >= 0 ? &t->chains[found] : nullptr;
    if (!c) {
        c = &t->chains[0];
        for (AchievementChainDone &e : t->chains)
            if (e.order < c->order) c = &e;
        c->name = name;
    }
    c->day = day;
    c->order = ++t->chainOrder;
}

// One change that stands, in the log's order; newDay: no change that stands was made on its day before.
static void Apply(AchievementTally *t, const AchievementChange *c, bool newDay) {
    if (newDay) Raise(t, MEASURE_DAYS, t->value[MEASURE_DAYS] + 1, c->day);
    switch ((Effect)c->effect) {
    case EFFECT_NONE: break;
    case EFFECT_QUEST: Raise(t, MEASURE_QUESTS, t->value[MEASURE_QUESTS] + c->value, c->day); break;
    case EFFECT_LEVEL: Raise(t, MEASURE_LEVEL, c->value, c->day); break;
    case EFFECT_XP: Raise(t, MEASURE_XP, AddSaturating(t->value[MEASURE_XP], c->value), c->day); break;
    case EFFECT_GUILD: Raise(t, MEASURE_GUILDS, t->value[MEASURE_GUILDS] + 1, c->day); break;
    case EFFECT_REWARD: Raise(t, MEASURE_REWARDS, t->value[MEASURE_REWARDS] + 1, c->day); break;
    case EFFECT_CHAIN_STEP: ChainStepDone(t, c->name, c->day); break;
    case EFFECT_CHAIN_GONE: {
        int done = FindChain(t, c->name);
        long day = done >= 0 ? t->chains[done].day : c->day;
        t->value[MEASURE_CHAINS]++;
        if (day < t->chainDay) t->chainDay = day;
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

// What a readable line of its kind changes.
static AchievementChange ChangeOf(const HistoryRecord *r, ChangeKind kind, const HistoryFromTo *numbers) {
    AchievementChange c = {HistoryDayNumber(r->year, r->month, r->day), EFFECT_NONE, 0, 0};
    long long from = numbers->from, to = numbers->to;
    bool known = numbers->known;
    char name[CHAIN_NAME_CAP];
    switch (kind) {
    case CK_QUEST_COMPLETED: c.effect = EFFECT_QUEST, c.value = 1; break;
    case CK_QUEST_REOPENED: c.effect = EFFECT_QUEST, c.value = -1; break;
    case CK_LEVEL:
        if (known || HistoryGetInt(r, "to", &to)) c.effect = EFFECT_LEVEL, c.value = to;
        break;
    case CK_GUILD_FOUNDED: c.effect = EFFECT_GUILD; break;
    case CK_REWARD_BOUGHT: c.effect = EFFECT_REWARD; break;
    case CK_CHAIN_STEP_COMPLETED:
        if (HistoryGet(r, "name", name, sizeof name)) c.effect = EFFECT_CHAIN_STEP, c.name = HashName(name);
        break;
    case CK_CHAIN_DELETED: {
        static char record[HISTORY_LINE_CAP];
        if (HistoryGet(r, "name", name, sizeof name) && HistoryGet(r, "record", record, sizeof record) &&
            EveryStepDone(record))
            c.effect = EFFECT_CHAIN_GONE, c.name = HashName(name);
        break;
    }
    default: {
        if (!ChangeKindMovesXp(kind) || !(known || (HistoryGetInt(r, "from", &from) && HistoryGetInt(r, "to", &to))))
            break;
        // A payment that moved the level gained its `gained`, its XP less the entries passed.
        long long gained, lv;
        if (!HistoryGetInt(r, "lvfrom", &lv) || !HistoryGetInt(r, "gained", &gained))
            gained = __builtin_sub_overflow(to, from, &gained) ? (to > from ? LLONG_MAX : LLONG_MIN) : gained;
        if (gained > 0) c.effect = EFFECT_XP, c.value = gained;
        break;
    }
    }
    return c;
}

void AchievementLogClear(AchievementLog *a) {
    AchievementTally *t = &a->tally;
    memset(t, 0, sizeof *t);
    for (long &d : t->day) d = ACHIEVEMENT_NO_DAY;
    for (int m = 0; m < MEASURE_COUNT; m++) t->next[m] = NextGoal(t, (AchievementMeasure)m);
    t->chainDay = LONG_MAX;
    ChangeTrailClear(&a->trail);
    memset(a->daysWithChange, 0, sizeof a->daysWithChange);
    a->lines = a->skipped = 0;
}

void AchievementLogTake(AchievementLog *a, const char *line, size_t len) {
    if (len == 0) return;
    a->lines++;
    HistoryRecord r;
    const ChangeKindRow *own;
    HistoryFromTo numbers;
    if (!HistoryLineReadable(line, len, &r, &own, &numbers)) {
        a->skipped++;
        return;
    }
    ChangeKind kind = own ? own->kind : CK_COUNT;
    if (kind == CK_UNDO || kind == CK_REDO) {
        char word[HISTORY_KIND_CAP], at[HISTORY_STAMP_LEN + 2];
        const ChangeKindRow *undone = HistoryGet(&r, "kind", word, sizeof word) ? ChangeKindFind(word) : nullptr;
        if (undone && HistoryGet(&r, "at", at, sizeof at))
            ChangeTrailUndo(&a->trail, undone->kind, at, kind == CK_REDO);
        return;
    }
    // Not the player's doing: what a merge brought in is in the other device's own lines.
    if (kind == CK_FILE_RELOADED || kind == CK_FILE_DELETED || kind == CK_MERGED) return;
    // Once no undo can reach a change, it is tallied for good.
    if (a->trail.count == CHANGE_TRAIL_MAX) {
        int oldest = ChangeTrailOldest(&a->trail);
        if (!a->trail.entries[oldest].undone) {
            const AchievementChange *c = &a->recent[oldest];
            bool newDay = !DayMarked(a, c->day);
            MarkDay(a, c->day);
            Apply(&a->tally, c, newDay);
        }
    }
    a->recent[ChangeTrailAdd(&a->trail, kind, line)] = ChangeOf(&r, kind, &numbers);
}

void AchievementLogScan(AchievementLog *a, LogLines *log) {
    AchievementLogClear(a);
    LogLine l;
    while (log->state == READ_OK && log->next(log, &l)) {
        if (l.overlong) a->lines++, a->skipped++;
        else AchievementLogTake(a, l.text, l.len);
    }
}

ReadState AchievementLogRead(AchievementLog *a, const char *folder) {
    LogLines log;
    LogMergedOpen(&log, folder);
    AchievementLogScan(a, &log);
    return LogMergedClose(&log);
}

// ---------------------------------------------------------------------------------------------
// Judging
// ---------------------------------------------------------------------------------------------

// The log's tally with the changes an undo may still reach, those that stand, added in order.
static void TallyNow(const AchievementLog *a, AchievementTally *t) {
    *t = a->tally;
    static long seen[CHANGE_TRAIL_MAX]; // the days of those changes, on no tallied day
    int seenCount = 0;
    for (int i = 0; i < a->trail.count; i++) {
        int slot = ChangeTrailSlot(&a->trail, i);
        if (a->trail.entries[slot].undone) continue;
        const AchievementChange *c = &a->recent[slot];
        bool newDay = !DayMarked(a, c->day);
        for (int k = 0; newDay && k < seenCount; k++) newDay = seen[k] != c->day;
        if (newDay) seen[seenCount++] = c->day;
        Apply(t, c, newDay);
    }
}

static long StreakDays(const Routine *r, int streak) { return r->rule == RULE_WEEKLY ? 7L * streak : streak; }

// The first day routine r's best streak reached `goal` days, if that was on or before `by`; else
// LONG_MAX. A best streak only grows as the days go by, so the day is found by halves.
static long StreakReachedOn(const Routine *r, long goal, long by) {
    auto reached = [&](long day) { return StreakDays(r, RoutineStreaks(r, day).best) >= goal; };
    if (by < r->start || !reached(by)) return LONG_MAX;
    long lo = r->start, hi = by;
    while (lo < hi) {
        long mid = lo + (hi - lo) / 2;
        if (reached(mid)) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

static void JudgeStreaks(long today, Achievement out[ACH_COUNT]) {
    long best = 0;
    for (int i = 0; i < routineCount; i++) {
        long days = StreakDays(&routines[i], RoutineStreaks(&routines[i], today).best);
        if (days > best) best = days;
    }
    for (const AchievementRow &row : ROWS) {
        if (row.measure != MEASURE_STREAK) continue;
        Achievement *a = &out[row.id];
        a->progress = best;
        a->earned = best >= row.goal;
        if (!a->earned) continue;
        long first = LONG_MAX; // a routine that reached it later than another cannot be the first
        for (int i = 0; i < routineCount; i++) {
            long on = StreakReachedOn(&routines[i], row.goal, first == LONG_MAX ? today : first);
            if (on < first) first = on;
        }
        a->day = first;
    }
}

// A complete chain of the file was completed on the day its last step was, when the log says.
static long ChainsFromFile(const AchievementTally *t, int *complete) {
    long first = t->chainDay;
    *complete = 0;
    for (int c = 0; c < chainCount; c++) {
        if (chains[c].nodeCount == 0 || ChainDoneCount(&chains[c]) != chains[c].nodeCount) continue;
        (*complete)++;
        int done = FindChain(t, HashName(chains[c].name));
        if (done >= 0 && t->chains[done].day < first) first = t->chains[done].day;
    }
    return first;
}

void AchievementsJudge(const AchievementLog *a, int currentLevel, long long lifetimeXp, long today,
                       Achievement out[ACH_COUNT]) {
    static AchievementTally t;
    TallyNow(a, &t);
    // What the files hold now, for the measures they can tell.
    long long files[MEASURE_COUNT] = {};
    for (int i = 0; i < questCount; i++) files[MEASURE_QUESTS] += quests[i].done;
    files[MEASURE_LEVEL] = currentLevel;
    files[MEASURE_XP] = lifetimeXp;
    files[MEASURE_GUILDS] = guildCount;
    for (int i = 0; i < rewardCount; i++) files[MEASURE_REWARDS] += rewards[i].bought;
    int complete;
    long chainDay = ChainsFromFile(&t, &complete);
    for (const AchievementRow &row : ROWS) {
        Achievement *ach = &out[row.id];
        long long logPeak = row.measure == MEASURE_CHAINS ? t.value[MEASURE_CHAINS] : t.peak[row.measure];
        long long fromFiles = row.measure == MEASURE_CHAINS ? logPeak + complete : files[row.measure];
        ach->progress = logPeak > fromFiles ? logPeak : fromFiles;
        ach->earned = ach->progress >= row.goal;
        ach->day = !ach->earned                    ? ACHIEVEMENT_NO_DAY
                   : row.measure == MEASURE_CHAINS ? (chainDay == LONG_MAX ? ACHIEVEMENT_NO_DAY : chainDay)
                                                   : t.day[row.id];
    }
    JudgeStreaks(today, out);
}

const AchievementRow &AchievementRowOf(AchievementId id) { return ROWS[id]; }

void AchievementProgressText(AchievementId id, const Achievement *a, char *out, size_t cap) {
    const AchievementRow &row = ROWS[id];
    const MeasureWords &w = WORDS[row.measure];
    char n[32], goal[32];
    FormatThousands(a->progress < row.goal ? a->progress : row.goal, n, sizeof n);
    FormatThousands(row.goal, goal, sizeof goal);
    if (w.before) snprintf(out, cap, "%s %s / %s", w.before, n, goal);
    else snprintf(out, cap, "%s / %s %s", n, goal, row.goal == 1 ? w.one : w.more);
}
