// record_merge: matching two versions' records and merging them.
#include "record_merge.h"

#include "text.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

bool MergeChanged(const MergeTally *t) { return t->added + t->completed + t->marks + t->purchases > 0; }

static void Kept(MergeTally *t, const char *name) {
    if (t->kept++ == 0) safe_strncpy(t->keptName, name, sizeof t->keptName);
}

// The same record by id when either carries one, else by same(): the first of mine not taken yet.
template <typename R, typename Same>
static int MatchOf(const R &theirs, const R *mine, int count, const bool *taken, Same same) {
    for (int i = 0; i < count; i++) {
        if (taken[i]) continue;
        bool match = theirs.id[0] || mine[i].id[0] ? RecordIdSame(theirs.id, mine[i].id) : same(theirs, mine[i]);
        if (match) return i;
    }
    return -1;
}

// Matches each of theirs to one of mine (each of mine at most once, so a record held twice is still
// held twice and never more); the rest are added when they all fit, each merged into its match by
// merge(mine, theirs). matchOf(theirs, taken) finds a record's match.
template <typename R, typename MatchF, typename MergeF>
static void MergeRegister(R *mine, int *count, int cap, const R *theirs, int theirCount, MergeTally *t, MatchF matchOf,
                          MergeF merge) {
    static bool taken[256];
    static int match[256];
    if (cap > 256 || theirCount > 256) return; // every register is smaller
    int held = *count, adding = 0;
    memset(taken, 0, sizeof taken);
    for (int k = 0; k < theirCount; k++) {
        match[k] = matchOf(theirs[k], taken);
        if (match[k] >= 0) taken[match[k]] = true;
        else adding++;
    }
    if (held + adding > cap) {
        t->tooMany = true;
        return;
    }
    for (int k = 0; k < theirCount; k++) {
        if (match[k] >= 0) {
            merge(&mine[match[k]], &theirs[k]);
            continue;
        }
        mine[(*count)++] = theirs[k];
        t->added++;
    }
}

// ---------------------------------------------------------------------------------------------
// Quests
// ---------------------------------------------------------------------------------------------

static bool SameObjective(const QuestObjective &a, const QuestObjective &b) {
    return strcmp(a.typeName, b.typeName) == 0 && strcmp(a.target, b.target) == 0 && a.amount == b.amount &&
           strcmp(a.customText, b.customText) == 0;
}

// The same content apart from what completing changes (done, progress).
static bool SameQuest(const Quest &a, const Quest &b) {
    if (strcmp(a.name, b.name) != 0 || strcmp(a.desc, b.desc) != 0 || a.cp != b.cp || a.xp != b.xp ||
        a.type != b.type || a.gen != b.gen || a.lvl != b.lvl || a.diff != b.diff ||
        a.objectiveCount != b.objectiveCount || a.rewardItemCount != b.rewardItemCount)
        return false;
    for (int i = 0; i < a.objectiveCount && i < MAX_QUEST_OBJECTIVES; i++)
        if (!SameObjective(a.objectives[i], b.objectives[i])) return false;
    for (int i = 0; i < a.rewardItemCount && i < MAX_QUEST_REWARD_ITEMS; i++)
        if (strcmp(a.rewardItems[i], b.rewardItems[i]) != 0) return false;
    return true;
}

static bool ObjectiveDone(const QuestObjective &o) { return o.progress >= o.amount; }

void QuestsMerge(const Quest *theirs, int count, MergeTally *t) {
    MergeRegister(
        quests, &questCount, MAX_QUESTS, theirs, count, t,
        [](const Quest &q, const bool *taken) { return MatchOf(q, quests, questCount, taken, SameQuest); },
        [t](Quest *mine, const Quest *other) {
            if (other->done && !mine->done) mine->done = true, t->completed++;
            bool differs = !SameQuest(*mine, *other);
            int n = Min(Min(mine->objectiveCount, other->objectiveCount), MAX_QUEST_OBJECTIVES);
            for (int i = 0; i < n; i++) {
                QuestObjective *o = &mine->objectives[i];
                const QuestObjective *p = &other->objectives[i];
                if (!SameObjective(*o, *p)) continue;
                if (ObjectiveDone(*p) && !ObjectiveDone(*o)) o->progress = p->progress, t->completed++;
                else if (p->progress > o->progress) differs = true; // progress short of done stays ours
            }
            if (differs) Kept(t, mine->name);
        });
}

// ---------------------------------------------------------------------------------------------
// Chains
// ---------------------------------------------------------------------------------------------

static bool SameStep(const ChainNode &a, const ChainNode &b) {
    if (strcmp(a.name, b.name) != 0 || strcmp(a.desc, b.desc) != 0 || a.cp != b.cp || a.xp != b.xp ||
        a.parentCount != b.parentCount)
        return false;
    for (int p = 0; p < a.parentCount && p < MAX_NODE_PARENTS; p++)
        if (a.parents[p] != b.parents[p]) return false;
    return true;
}

// The same chain apart from which steps are done.
static bool SameChain(const ChainQuest &a, const ChainQuest &b) {
    if (strcmp(a.name, b.name) != 0 || a.nodeCount != b.nodeCount) return false;
    for (int i = 0; i < a.nodeCount && i < MAX_CHAIN_NODES; i++)
        if (!SameStep(a.nodes[i], b.nodes[i])) return false;
    return true;
}

void ChainsMerge(const ChainQuest *theirs, int count, MergeTally *t) {
    MergeRegister(
        chains, &chainCount, MAX_CHAINS, theirs, count, t,
        [](const ChainQuest &c, const bool *taken) { return MatchOf(c, chains, chainCount, taken, SameChain); },
        [t](ChainQuest *mine, const ChainQuest *other) {
            bool differs = !SameChain(*mine, *other);
            // A step done there is done here where this chain has the same step: at its place, else the
            // one step of its name.
            for (int i = 0; i < other->nodeCount && i < MAX_CHAIN_NODES; i++) {
                const ChainNode *s = &other->nodes[i];
                if (!s->done) continue;
                int at = i < mine->nodeCount && SameStep(mine->nodes[i], *s) ? i : -1;
                for (int k = 0; at < 0 && k < mine->nodeCount; k++)
                    if (strcmp(mine->nodes[k].name, s->name) == 0) at = k;
                if (at < 0) continue; // a step this chain lacks: the chain is kept, named
                if (!mine->nodes[at].done) mine->nodes[at].done = true, t->completed++;
            }
            if (differs) Kept(t, mine->name);
        });
}

// ---------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------

// The same routine apart from its marks.
static bool SameRoutine(const Routine &a, const Routine &b) {
    return strcmp(a.name, b.name) == 0 && strcmp(a.note, b.note) == 0 && a.rule == b.rule && a.weekdays == b.weekdays &&
           a.every == b.every && a.xp == b.xp && a.cp == b.cp && a.remind == b.remind && a.start == b.start;
}

void RoutinesMerge(const Routine *theirs, int count, MergeTally *t) {
    int before = routineCount;
    MergeRegister(
        routines, &routineCount, MAX_ROUTINES, theirs, count, t,
        [](const Routine &r, const bool *taken) { return MatchOf(r, routines, routineCount, taken, SameRoutine); },
        [t](Routine *mine, const Routine *other) {
            bool differs = !SameRoutine(*mine, *other);
            for (long at = 0; at < ROUTINE_SPAN; at++) {
                if (at % 4 == 0 && other->marks[at / 4] == 0) {
                    at += 3; // four days without a mark
                    continue;
                }
                long day = other->start + at;
                DayMark there = RoutineMarkOf(other, day), here = RoutineMarkOf(mine, day);
                if (there == MARK_NONE || here == MARK_DONE || here == there) continue;
                // Done over skipped, a mark over none.
                if (RoutineSetMark(mine, day, there)) t->marks++;
                else differs = true; // a day outside this routine's span stays in the copy
            }
            if (differs) Kept(t, mine->name);
        });
    if (routineCount != before || t->marks) RoutinesTouched();
}

// ---------------------------------------------------------------------------------------------
// Rewards
// ---------------------------------------------------------------------------------------------

// The same reward apart from its purchases.
static bool SameReward(const Reward &a, const Reward &b) {
    return strcmp(a.name, b.name) == 0 && strcmp(a.note, b.note) == 0 && a.price == b.price && a.limit == b.limit &&
           a.times == b.times && a.keptLen == b.keptLen && memcmp(a.kept, b.kept, (size_t)a.keptLen) == 0;
}

// The purchases of from's days that r's days lack, day by day (bought twice on a day there and once
// here: one), into days when given; their number. A purchase that r's days may hide is not one of
// them: where r was bought more often than it keeps days of, its purchases past those were on its
// oldest kept day or before, so a day of from's not after that day may be one of them. Counting a
// purchase of both twice would make two machines' merges grow without end; one missed is at worst
// a purchase the limits do not count.
static int PurchasesNotIn(const Reward &from, const Reward &r, long *days) {
    bool hides = r.bought > r.dayCount;
    int n = 0;
    for (int k = 0, i = 0; k < from.dayCount; k++) {
        long d = from.days[k];
        while (i < r.dayCount && r.days[i] < d) i++;
        if (i < r.dayCount && r.days[i] == d) {
            i++; // the same purchase
            continue;
        }
        if (hides && (r.dayCount == 0 || d <= r.days[0])) continue;
        if (days) days[n] = d;
        n++;
    }
    return n;
}

void RewardsMerge(const Reward *theirs, int count, MergeTally *t) {
    MergeRegister(
        rewards, &rewardCount, MAX_REWARDS, theirs, count, t,
        [](const Reward &r, const bool *taken) {
            return MatchOf(r, rewards, rewardCount, taken,
                           [](const Reward &a, const Reward &b) { return strcmp(a.name, b.name) == 0; });
        },
        [t](Reward *mine, const Reward *other) {
            static long more[REWARD_DAYS_KEPT];
            int before = mine->bought;
            int n = PurchasesNotIn(*other, *mine, more);
            // Either version's count and the purchases its days show that the other's lack: the larger
            // is all that both hold, the purchases the days cannot tell apart counted once.
            int total =
                Max(SaturatingAdd(before, n), SaturatingAdd(other->bought, PurchasesNotIn(*mine, *other, nullptr)));
            for (int k = 0; k < n; k++) RewardBuy(mine, more[k]);
            mine->bought = total;
            t->purchases += total - before;
            if (!SameReward(*mine, *other)) Kept(t, mine->name);
        });
}

// ---------------------------------------------------------------------------------------------
// Guilds and classes: the same by name
// ---------------------------------------------------------------------------------------------

static bool SameGuild(const Guild &a, const Guild &b) {
    if (strcmp(a.name, b.name) != 0 || a.reqCount != b.reqCount || a.memberCount != b.memberCount ||
        a.leader != b.leader)
        return false;
    for (int r = 0; r < a.reqCount && r < MAX_GUILD_REQS; r++)
        if (a.reqs[r].category != b.reqs[r].category || a.reqs[r].index != b.reqs[r].index ||
            a.reqs[r].minimum != b.reqs[r].minimum)
            return false;
    for (int m = 0; m < a.memberCount && m < MAX_GUILD_MEMBERS; m++)
        if (strcmp(a.members[m], b.members[m]) != 0) return false;
    return true;
}

template <typename R> static int ByName(const R &theirs, const R *mine, int count, const bool *taken) {
    for (int i = 0; i < count; i++)
        if (!taken[i] && strcmp(mine[i].name, theirs.name) == 0) return i;
    return -1;
}

void GuildsMerge(const Guild *theirs, int count, MergeTally *t) {
    MergeRegister(
        guilds, &guildCount, MAX_GUILDS, theirs, count, t,
        [](const Guild &g, const bool *taken) { return ByName(g, guilds, guildCount, taken); },
        [t](Guild *mine, const Guild *other) {
            if (!SameGuild(*mine, *other)) Kept(t, mine->name);
        });
}

void ClassesMerge(const ClassEntry *theirs, int count, MergeTally *t) {
    MergeRegister(
        classes, &classCount, MAX_CLASSES, theirs, count, t,
        [](const ClassEntry &c, const bool *taken) { return ByName(c, classes, classCount, taken); },
        [t](ClassEntry *mine, const ClassEntry *other) {
            if (mine->cap != other->cap || mine->xp != other->xp) Kept(t, mine->name);
        });
}

// ---------------------------------------------------------------------------------------------
// Word lists
// ---------------------------------------------------------------------------------------------

int ListMissing(const char (*mine)[LIST_WORD_CAP], int mineCount, const char (*theirs)[LIST_WORD_CAP], int theirCount,
                char (*added)[LIST_WORD_CAP], int cap) {
    int n = 0;
    for (int k = 0; k < theirCount && n < cap; k++) {
        bool known = false;
        for (int i = 0; i < mineCount && !known; i++) known = DedupeSortStrCmpCI(mine[i], theirs[k]) == 0;
        for (int i = 0; i < n && !known; i++) known = DedupeSortStrCmpCI(added[i], theirs[k]) == 0;
        if (!known) safe_strncpy(added[n++], theirs[k], LIST_WORD_CAP);
    }
    return n;
}
