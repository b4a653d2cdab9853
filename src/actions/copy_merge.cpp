// copy_merge: finding the sync tools' conflict copies, merging each into its file, putting it aside.
#include "copy_merge.h"

#include "char_sheet.h"
#include "commit.h"
#include "device.h"
#include "gen_lists.h"
#include "history.h"
#include "history_log.h"
#include "list_tidy.h"
#include "name_pool.h"
#include "quest_gen.h"
#include "rewards.h"
#include "settings.h"
#include "outside.h"
#include "record_merge.h"
#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and the table
// ---------------------------------------------------------------------------------------------

static const char *const FOLDERS[] = {"saves", "levels", "quests", "data"};
constexpr int COPIES_MAX = 64; // copies merged in one look; the rest wait for the next
constexpr int TOLD_MAX = 32;
constexpr int NAMED_VALUES_MAX = 6; // values a toast names, then "..."

enum MergeWay {
    WAY_RECORDS, // record by record (record_merge)
    WAY_VALUES,  // the character sheet's numbers: named, never merged
    WAY_LIST,    // a word list: the entries it lacks are added
    WAY_WHOLE,   // a level file: named when it differs, never merged
};

// The registers while a copy is read with its file's own reader, which fills them: one kind at a time.
static union Registers {
    Quest quests[MAX_QUESTS];
    ChainQuest chains[MAX_CHAINS];
    Routine routines[MAX_ROUTINES];
    Guild guilds[MAX_GUILDS];
    ClassEntry classes[MAX_CLASSES];
    Reward rewards[MAX_REWARDS];
} mine, theirs;

// The copy's records into theirs (the register as it stood put back), then merged: false when the
// copy could not be read whole.
template <typename R>
static bool ReadAndMerge(R *reg, int *count, R *mineBuf, R *theirsBuf, bool (*read)(const char *, size_t),
                         void (*merge)(const R *, int, MergeTally *), const char *data, size_t len, MergeTally *t) {
    int held = *count;
    memcpy(mineBuf, reg, sizeof reg[0] * (size_t)held);
    bool whole = read(data, len);
    int got = *count;
    memcpy(theirsBuf, reg, sizeof reg[0] * (size_t)got);
    memcpy(reg, mineBuf, sizeof reg[0] * (size_t)held);
    *count = held;
    if (whole) merge(theirsBuf, got, t);
    return whole;
}

// Reading a register file also sets which guild is joined: this file's stays.
static bool ReadGuildsOnly(const char *data, size_t len) {
    int joined = joinedGuild;
    bool whole = GuildRead(data, len);
    joinedGuild = joined;
    return whole;
}

static bool MergeQuests(const char *d, size_t n, MergeTally *t) {
    bool whole = ReadAndMerge(quests, &questCount, mine.quests, theirs.quests, QuestRead, QuestsMerge, d, n, t);
    QuestGenFollowJournal();
    return whole;
}
static bool MergeChains(const char *d, size_t n, MergeTally *t) {
    return ReadAndMerge(chains, &chainCount, mine.chains, theirs.chains, ChainRead, ChainsMerge, d, n, t);
}
static bool MergeRoutines(const char *d, size_t n, MergeTally *t) {
    bool whole =
        ReadAndMerge(routines, &routineCount, mine.routines, theirs.routines, RoutinesRead, RoutinesMerge, d, n, t);
    RoutinesTouched(); // the register was read over and put back
    return whole;
}
static bool MergeGuilds(const char *d, size_t n, MergeTally *t) {
    return ReadAndMerge(guilds, &guildCount, mine.guilds, theirs.guilds, ReadGuildsOnly, GuildsMerge, d, n, t);
}
static bool MergeClasses(const char *d, size_t n, MergeTally *t) {
    return ReadAndMerge(classes, &classCount, mine.classes, theirs.classes, ClassStateRead, ClassesMerge, d, n, t);
}

// A purchase made there took its CP there: a copy of saves/player_stats.txt names that CP, never moved
// here.
static bool MergeRewards(const char *d, size_t n, MergeTally *t) {
    return ReadAndMerge(rewards, &rewardCount, mine.rewards, theirs.rewards, RewardsRead, RewardsMerge, d, n, t);
}

static const char *const PLAYER_NAMES[] = {"Level", "XP", "CP"};

struct MergeRow {
    const char *path;
    MergeWay way;
    TrackedFile file;
    bool (*merge)(const char *data, size_t len, MergeTally *t); // WAY_RECORDS
    const char *one, *many;                                     // what its records are called
    const char *const *names;                                   // WAY_VALUES: the values' names
    int count;                                                  // ... and how many
};

static const MergeRow ROWS[] = {
    {PATH_QUESTS, WAY_RECORDS, TF_QUESTS, MergeQuests, "quest", "quests", nullptr, 0},
    {PATH_CHAINS, WAY_RECORDS, TF_CHAINS, MergeChains, "chain", "chains", nullptr, 0},
    {PATH_ROUTINES, WAY_RECORDS, TF_ROUTINES, MergeRoutines, "routine", "routines", nullptr, 0},
    {PATH_GUILDS, WAY_RECORDS, TF_GUILDS, MergeGuilds, "guild", "guilds", nullptr, 0},
    {PATH_CLASS_SAVE, WAY_RECORDS, TF_CLASSES, MergeClasses, "class", "classes", nullptr, 0},
    {PATH_REWARDS, WAY_RECORDS, TF_REWARDS, MergeRewards, "reward", "rewards", nullptr, 0},
    {PATH_PLAYER, WAY_VALUES, TF_PLAYER, nullptr, nullptr, nullptr, PLAYER_NAMES, 3},
    {PATH_STATS, WAY_VALUES, TF_STATS, nullptr, nullptr, nullptr, stats_names, STAT_COUNT},
    {PATH_ATTRIBUTES, WAY_VALUES, TF_ATTRIBUTES, nullptr, nullptr, nullptr, attributes_names, ATTRIBUTE_COUNT},
    {PATH_SKILLS, WAY_VALUES, TF_SKILLS, nullptr, nullptr, nullptr, skill_names, SKILL_COUNT},
};
static const MergeRow LIST_ROW = {nullptr, WAY_LIST, TF_LIST, nullptr, "entry", "entries", nullptr, 0};
static const MergeRow WHOLE_ROW = {nullptr, WAY_WHOLE, TF_COUNT, nullptr, nullptr, nullptr, nullptr, 0};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

struct Copy {
    char path[300];     // the copy
    char original[300]; // the file it was kept of
};
static Copy copies[COPIES_MAX];
static int copyCount;

// Copies told of already in this run (left as they are): each is named once.
static char told[TOLD_MAX][300];
static int toldCount;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static const MergeRow *RowOf(const char *path) {
    for (const MergeRow &r : ROWS)
        if (strcmp(r.path, path) == 0) return &r;
    for (int pool = 0; pool < POOL_DEFEND; pool++)
        if (const char *list = GenListPath(pool))
            if (strcmp(list, path) == 0) return &LIST_ROW;
    if (strcmp(path, PATH_GEN_TITLES) == 0 || strcmp(path, PATH_FIRST_NAMES) == 0 || strcmp(path, PATH_LAST_NAMES) == 0)
        return &LIST_ROW;
    // Settings are one set of choices, not records: named, never lost.
    if (strncmp(path, "levels/", 7) == 0 || strcmp(path, PATH_SETTINGS) == 0) return &WHOLE_ROW;
    return nullptr;
}

static bool Told(const char *path) {
    for (int i = 0; i < toldCount; i++)
        if (strcmp(told[i], path) == 0) return true;
    return false;
}

static void Tell(const char *path) {
    if (toldCount < TOLD_MAX) safe_strncpy(told[toldCount++], path, sizeof told[0]);
}

static const char *BaseName(const char *path) {
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

static void Collect(const char *name, bool isFolder, void *folder) {
    char original[256];
    if (isFolder || copyCount == COPIES_MAX || !ConflictCopyOriginal(name, original, sizeof original)) return;
    Copy *c = &copies[copyCount];
    int a = snprintf(c->path, sizeof c->path, "%s/%s", (const char *)folder, name);
    int b = snprintf(c->original, sizeof c->original, "%s/%s", (const char *)folder, original);
    if (a > 0 && b > 0 && (size_t)a < sizeof c->path && (size_t)b < sizeof c->original) copyCount++;
}

static int CopyOrder(const void *a, const void *b) { return strcmp(((const Copy *)a)->path, ((const Copy *)b)->path); }

// "a", "a and b", "a, b and c" of the parts that are there.
static void JoinParts(const char *const *parts, int n, char *out, size_t cap) {
    size_t o = 0;
    out[0] = 0;
    for (int i = 0; i < n; i++) {
        const char *sep = i == 0 ? "" : i == n - 1 ? " and " : ", ";
        int w = snprintf(out + o, cap - o, "%s%s", sep, parts[i]);
        if (w < 0 || (size_t)w >= cap - o) return;
        o += (size_t)w;
    }
}

// What came in and what stayed, in the toast's words ("" when there is nothing to tell).
static ActionOutcome MergedWords(const MergeRow &row, const char *file, const MergeTally &t, const char *backup) {
    char added[64], done[32], marks[32], bought[32], what[160];
    const char *parts[4];
    int n = 0;
    if (t.added) snprintf(added, sizeof added, "%d %s", t.added, t.added == 1 ? row.one : row.many), parts[n++] = added;
    if (t.completed)
        snprintf(done, sizeof done, "%d completion%s", t.completed, t.completed == 1 ? "" : "s"), parts[n++] = done;
    if (t.marks) snprintf(marks, sizeof marks, "%d mark%s", t.marks, t.marks == 1 ? "" : "s"), parts[n++] = marks;
    if (t.purchases)
        snprintf(bought, sizeof bought, "%d purchase%s", t.purchases, t.purchases == 1 ? "" : "s"), parts[n++] = bought;
    JoinParts(parts, n, what, sizeof what);
    char more[32] = "";
    if (t.kept > 1) snprintf(more, sizeof more, " and %d more", t.kept - 1);
    if (n > 0 && t.kept)
        return ActionDoneF("Merged %s from another device's copy of %s. '%s'%s differ%s there too: %s kept in %s.",
                           what, file, t.keptName, more, t.kept > 1 ? "" : "s",
                           t.kept > 1 ? "their other versions are" : "its other version is", BaseName(backup));
    if (n > 0) return ActionDoneF("Merged %s from another device's copy of %s.", what, file);
    if (t.kept == 1)
        return ActionDoneF("Another device's copy of %s holds another version of '%s': it is kept in %s.", file,
                           t.keptName, BaseName(backup));
    if (t.kept)
        return ActionDoneF("Another device's copy of %s holds other versions of '%s'%s: they are kept in %s.", file,
                           t.keptName, more, BaseName(backup));
    return ActionIgnored();
}

// A copy left as it is, told once.
static ActionOutcome LeftAlone(const Copy &c, const char *why) {
    Tell(c.path);
    return ActionWarningF("%s %s: Kestovar left it as it is.", c.path, why);
}

// The copy out of the sync tool's count, once what it brought is on disk; backup gets its name.
static bool PutAside(const Copy &c, char *backup, size_t cap, ActionOutcome *o) {
    if (StorageMoveToBackup(c.path, backup, cap)) return true;
    // Gone meanwhile: another machine merged the same copy and put it aside, and the sync tool
    // followed. What it held is in the file all the same.
    if (!PathExists(c.path)) {
        snprintf(backup, cap, "%s.bak", c.path);
        return true;
    }
    *o = LeftAlone(c, "could not be moved aside");
    return false;
}

// ---------------------------------------------------------------------------------------------
// The four ways
// ---------------------------------------------------------------------------------------------

static ActionOutcome MergeRecords(const MergeRow &row, const Copy &c) {
    MergeTally t;
    bool whole = true;
    auto change = [&](Change &ch) {
        t = MergeTally{};
        // Read here, after the commit step has read the file again if it changed: the copy's bytes
        // share storage's buffer with that reading.
        FileBytes b = StoragePeek(c.path);
        whole = b.state == READ_OK && !b.cut && row.merge(b.data, b.len, &t);
        if (!whole || t.tooMany || !MergeChanged(&t)) return ActionIgnored();
        HistoryLine *h = ch.Line(CK_MERGED, c.original);
        HistoryText(h, "file", c.original);
        HistoryText(h, "copy", c.path);
        HistoryInt(h, "added", t.added);
        HistoryInt(h, "completed", t.completed);
        HistoryInt(h, "marks", t.marks);
        if (t.purchases) HistoryInt(h, "purchases", t.purchases);
        HistoryInt(h, "kept", t.kept);
        return ActionDone();
    };
    ActionOutcome o = Commit(FileBit(row.file), change);
    // Refused with words: the file had changed outside and was read again; the merge goes on that.
    if (o.result == ACTION_REFUSED && o.words[0]) o = Commit(FileBit(row.file), change);
    if (!whole) return LeftAlone(c, "could not be read whole");
    if (t.tooMany) return LeftAlone(c, "holds more than its file can hold");
    if (o.result == ACTION_FAILED) {
        Tell(c.path);
        return o;
    }
    if (o.result == ACTION_REFUSED && o.words[0]) return o; // changed outside again: the next look tries again
    if (MergeChanged(&t)) ActionsNoteRewritten(FileBit(row.file));
    char backup[SAFE_PATH_MAX];
    if (!PutAside(c, backup, sizeof backup, &o)) return o;
    return MergedWords(row, c.original, t, backup);
}

static ActionOutcome MergeValues(const MergeRow &row, const Copy &c) {
    CharacterSheet *sheet = TrackedSheet();
    if (!sheet) return ActionIgnored();
    int *held = row.file == TF_STATS        ? sheet->stats
                : row.file == TF_ATTRIBUTES ? sheet->attributes
                : row.file == TF_SKILLS     ? sheet->skills
                                            : nullptr;
    int player[3] = {sheet->level, sheet->xp, sheet->cp};
    if (!held) held = player;
    int copy[SKILL_COUNT];
    memcpy(copy, held, sizeof copy[0] * (size_t)row.count);
    FileBytes b = StoragePeek(c.path);
    if (b.state != READ_OK || b.cut || !SheetValuesRead(b.data, b.len, copy, row.count))
        return LeftAlone(c, "could not be read whole");
    char named[160] = "";
    size_t o = 0;
    int differ = 0;
    for (int i = 0; i < row.count; i++) {
        if (copy[i] == held[i]) continue;
        if (differ++ >= NAMED_VALUES_MAX) continue;
        int w = snprintf(named + o, sizeof named - o, "%s%s %d", o ? ", " : "", row.names[i], copy[i]);
        if (w > 0 && (size_t)w < sizeof named - o) o += (size_t)w;
    }
    if (differ > NAMED_VALUES_MAX && o + 5 < sizeof named) memcpy(named + o, ", ...", 6);
    ActionOutcome out;
    char backup[SAFE_PATH_MAX];
    if (!PutAside(c, backup, sizeof backup, &out)) return out;
    if (!differ) return ActionIgnored();
    return ActionDoneF(
        "Another device's copy of %s held other values (%s): this file's stay, and the copy is kept as %s.", c.original,
        named, BaseName(backup));
}

static ActionOutcome MergeList(const MergeRow &row, const Copy &c) {
    static char theirsList[TIDY_MAX_ENTRIES][LIST_WORD_CAP], mineList[TIDY_MAX_ENTRIES][LIST_WORD_CAP],
        missing[TIDY_MAX_ENTRIES][LIST_WORD_CAP];
    static const char *entries[TIDY_MAX_ENTRIES];
    FileBytes b = StoragePeek(c.path);
    if (b.state != READ_OK || b.cut) return LeftAlone(c, "could not be read whole");
    int theirCount = ListEntriesRead(b.data, b.len, theirsList, TIDY_MAX_ENTRIES, TIDY_LINE_CAP);
    ListFileState state;
    int mineCount = ReadListEntries(c.original, mineList, TIDY_MAX_ENTRIES, TIDY_LINE_CAP, &state);
    if (state == LIST_UNREADABLE) return LeftAlone(c, "belongs to a file that cannot be read");
    int n = ListMissing(mineList, mineCount, theirsList, theirCount, missing, TIDY_MAX_ENTRIES);
    MergeTally t = {};
    if (n > 0) {
        bool saved = true;
        ActionOutcome o = Commit(FileBit(TF_LIST), [&](Change &ch) {
            ch.WatchList(c.original);
            for (int i = 0; i < n; i++) entries[i] = missing[i];
            if (!(saved = ListFileAppend(c.original, entries, n))) return ActionIgnored();
            (void)DedupeSortTextFile(c.original);
            TrackedFileLoad(TF_LIST, c.original);
            HistoryLine *h = ch.Line(CK_MERGED, c.original);
            HistoryText(h, "file", c.original);
            HistoryText(h, "copy", c.path);
            HistoryInt(h, "added", n);
            return ActionDone();
        });
        if (!saved) {
            Tell(c.path);
            return ActionWarningF("ERROR: Could not save %s!", c.original);
        }
        if (o.result != ACTION_DONE) return o;
        t.added = n;
        ActionsNoteRewritten(FileBit(TF_LIST));
    }
    ActionOutcome o;
    char backup[SAFE_PATH_MAX];
    if (!PutAside(c, backup, sizeof backup, &o)) return o;
    return MergedWords(row, c.original, t, backup);
}

static unsigned long long Fnv(const char *p, size_t n) {
    unsigned long long h = 14695981039346656037ULL;
    for (size_t i = 0; i < n; i++) h = (h ^ (unsigned char)p[i]) * 1099511628211ULL;
    return h;
}

static ActionOutcome MergeWhole(const Copy &c) {
    FileBytes b = StoragePeek(c.path);
    if (b.state != READ_OK || b.cut) return LeftAlone(c, "could not be read whole");
    size_t len = b.len;
    unsigned long long hash = Fnv(b.data, b.len);
    FileBytes real = StoragePeek(c.original);
    bool same = real.state == READ_OK && !real.cut && real.len == len && Fnv(real.data, real.len) == hash;
    ActionOutcome o;
    char backup[SAFE_PATH_MAX];
    if (!PutAside(c, backup, sizeof backup, &o)) return o;
    if (same) return ActionIgnored();
    return ActionDoneF("Another device's copy of %s differs from it: this file stays, and the copy is kept as %s.",
                       c.original, BaseName(backup));
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

ActionOutcome ActMergeCopies(void) {
    copyCount = 0;
    for (const char *folder : FOLDERS) StorageEachEntry(folder, Collect, (void *)folder);
    if (copyCount == 0) return ActionIgnored();
    qsort(copies, (size_t)copyCount, sizeof copies[0], CopyOrder);
    ActionOutcome first = ActionIgnored();
    int worded = 0;
    bool renewed = false;
    for (int i = 0; i < copyCount; i++) {
        const Copy &c = copies[i];
        if (Told(c.path)) continue;
        if (strncmp(c.original, HISTORY_FOLDER "/", 6) == 0 && HistoryLogName(BaseName(c.original))) {
            // Read beside its log, never merged. A copy of this machine's own log can only come from
            // a machine that writes under the same id: this one takes a new id and log.
            if (!renewed && strcmp(c.original, HistoryOwnPath()) == 0) DeviceIdForget(true), renewed = true;
            continue;
        }
        const MergeRow *row = RowOf(c.original);
        if (!row) continue; // not a file of Kestovar's
        ActionOutcome o = row->way == WAY_RECORDS  ? MergeRecords(*row, c)
                          : row->way == WAY_VALUES ? MergeValues(*row, c)
                          : row->way == WAY_LIST   ? MergeList(*row, c)
                                                   : MergeWhole(c);
        if (!o.words[0]) continue;
        if (worded++ == 0) first = o;
    }
    if (worded > 1) {
        size_t n = strlen(first.words);
        snprintf(first.words + n, sizeof first.words - n, " (and %d more copies)", worded - 1);
    }
    return first;
}

void CopyMergeReset(void) { toldCount = 0; }
