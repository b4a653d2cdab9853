// quest_gen: word lists, quest types, builder rules, objective texts and one-click generation.
#include "quest_gen.h"

#include "list_tidy.h"
#include "rng.h"
#include "storage.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr int GEN_LINE_CAP = 128; // a line is read 127 bytes at most
// Only the step size of the copy loop in AppendLineSafely; files of any length are copied, in as
// many steps as they need.
constexpr int COPY_CHUNK = 4096;
constexpr int TYPE_DRAWS_MAX = 20; // draws for a type other than "Custom" before "Custom" stands
// Difficulties run 0..QUEST_DIFF_MAX, so this is the exclusive bound for a random draw and one
// more than the highest value a builder may hold.
constexpr int GEN_DIFFICULTIES = QUEST_DIFF_MAX + 1;

// The default words below matter only when a list file has to be seeded. Their counts come from
// DEFAULTS, so a word can be added without changing a number elsewhere.
static const char *const defMobs[] = {"Zombie", "Skeleton", "Goblin", "Wolf", "Dragon"};
static const char *const defItems[] = {"Wood", "Iron Ore", "Crystal", "Herb", "Bone"};
static const char *const defLocations[] = {"Forest", "Cave", "Castle", "Village", "Dungeon"};
static const char *const defBosses[] = {"Ancient Dragon", "Lich King", "Demon Overlord", "Kraken", "Stone Titan"};
static const char *const defFarming[] = {"Wheat",  "Carrot", "Potato",    "Corn",  "Pumpkin",
                                         "Barley", "Cotton", "Sugarcane", "Melon", "Hops"};
static const char *const defFishing[] = {"Salmon", "Trout", "Bass",    "Carp",    "Cod",
                                         "Pike",   "Eel",   "Catfish", "Herring", "Tuna"};
static const char *const defMining[] = {"Iron Ore", "Copper Ore",  "Gold Ore", "Coal",    "Silver Ore",
                                        "Tin Ore",  "Mithril Ore", "Obsidian", "Granite", "Quartz"};
static const char *const defNpcNames[] = {"Aldric", "Brynn",  "Corwin", "Daria",  "Elric",
                                          "Freya",  "Garron", "Halia",  "Ingrid", "Joran"};
static const char *const defTitles[] = {"Goblin Extermination", "Lost Supplies", "Ancient Discovery",
                                        "Dangerous Hunt",       "Forest Patrol", "Crystal Recovery"};

// Expands to two initializers, the pointer and the element count, filling the last two fields of
// GenListFile. It needs a real array: with a pointer the sizeof division would no longer give the
// count.
#define DEFAULTS(a) a, (int)(sizeof a / sizeof a[0])

// Ties a list in memory to its file, the title for a newly written header and the words to seed it
// with. The pointers refer to static data, so nothing here is freed.
struct GenListFile {
    GenList *list;
    const char *path;
    const char *title;
    const char *const *defaults;
    int defaultCount;
};

// Empty until QuestGenInit has run. Code that draws from a list therefore checks entryCount first
// and falls back to a fixed word.
GenList genMobs, genItems, genLocations, genBosses, genFarming, genFishing, genMining, genNpcNames;
GenList genDefendCombined, genTitles;

// Indexed by pool number.
static const GenListFile poolFiles[POOL_DEFEND] = {
    {&genMobs, PATH_GEN_MOBS, "Quest Generator - Mobs", DEFAULTS(defMobs)},
    {&genItems, PATH_GEN_ITEMS, "Quest Generator - Items", DEFAULTS(defItems)},
    {&genLocations, PATH_GEN_LOCATIONS, "Quest Generator - Locations", DEFAULTS(defLocations)},
    {&genBosses, PATH_GEN_BOSSES, "Quest Generator - Bosses", DEFAULTS(defBosses)},
    {&genFarming, PATH_GEN_FARMING, "Quest Generator - Farming Items", DEFAULTS(defFarming)},
    {&genFishing, PATH_GEN_FISHING, "Quest Generator - Fishing Items", DEFAULTS(defFishing)},
    {&genMining, PATH_GEN_MINING, "Quest Generator - Mining Items", DEFAULTS(defMining)},
    {&genNpcNames, PATH_GEN_NPC_NAMES, "Quest Generator - NPC Names", DEFAULTS(defNpcNames)},
};
// Kept apart from poolFiles because titles belong to no pool, and a row there would need a pool
// number.
static const GenListFile titlesFile = {&genTitles, PATH_GEN_TITLES, "Quest Generator - Titles", DEFAULTS(defTitles)};

// Has to name each list file, the titles included: a file missing here would still load but would
// not be tidied at start-up.
static const char *const tidyOrder[] = {PATH_GEN_MOBS,    PATH_GEN_ITEMS,  PATH_GEN_LOCATIONS,
                                        PATH_GEN_BOSSES,  PATH_GEN_TITLES, PATH_GEN_FARMING,
                                        PATH_GEN_FISHING, PATH_GEN_MINING, PATH_GEN_NPC_NAMES};

// Row order matters: QBStepType walks it and ResetQuestBuilder starts at row 0. Names matter too,
// because objectives store the name rather than the row, so a renamed type is no longer found for
// quests already in the journal. Boss counts as FORM_COUNT but is singled out by its pool wherever
// amounts or texts are made.
static const QuestTypeDef defs[] = {
    {"Kill", FORM_COUNT, POOL_MOBS},     {"Collect", FORM_COUNT, POOL_ITEMS}, {"Visit", FORM_PLACE, POOL_LOCATIONS},
    {"Deliver", FORM_COUNT, POOL_ITEMS}, {"Defend", FORM_TIMED, POOL_DEFEND}, {"Escort to", FORM_PLACE, POOL_LOCATIONS},
    {"Boss", FORM_COUNT, POOL_BOSSES},   {"Mine", FORM_COUNT, POOL_MINING},   {"Fish", FORM_COUNT, POOL_FISHING},
    {"Farm", FORM_COUNT, POOL_FARMING},  {"Custom", FORM_CUSTOM, POOL_NONE},
};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

QuestTypeDef genQuestTypeDefs[QUEST_TYPE_CAP];
// Rows 0..genQuestTypeDefCount-1 are valid. It is 0 before QuestGenInit, and the builder and
// generator both cope with that.
int genQuestTypeDefCount = 0;
// Only ever raised between start-ups, so deleting a quest does not free its number for the next
// automatic name.
int genQuestCounter = 0;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
static int Max(int a, int b) { return a > b ? a : b; }
static int Min(int a, int b) { return a < b ? a : b; }
// Line breaks are not blanks here, so QBAddListEntry does not trim them but refuses them with the
// other control characters.
static bool IsBlank(int c) { return c == ' ' || c == '\t'; }

// ReadListEntries and ReadListOrSeed are handed the entries array itself, so its row width must
// match theirs or the rows would be misplaced.
static_assert(GEN_ENTRY_CAP == LIST_WORD_CAP, "word lists hold the entries the list reader takes");

static int EnsureListFile(const GenListFile &lf) {
    return EnsureGenList(lf.path, lf.title, lf.list, lf.defaults, lf.defaultCount);
}

// Rewrites the file whole with entry as a new last line (a line break first when the old content
// lacks its last one). The old file stays as it was when this fails.
static bool AppendLineSafely(const char *path, const char *entry) {
    FileReader old;
    // A missing file is fine: the copy below is skipped and the new file starts with the entry
    // alone.
    if (!ReaderOpen(&old, path) && old.state != READ_MISSING) return false; // there but unreadable: never replace it
    SafeWriter w;
    if (!SafeWriterOpen(&w, path)) {
        ReaderClose(&old);
        return false;
    }
    // Starting with a line break means a missing or empty file gets no blank line in front of the
    // entry.
    char last = '\n';
    if (old.f) {
        char buf[COPY_CHUNK];
        size_t n;
        // Tracks the last byte over all chunks, since only the end of the final chunk tells
        // whether the content ends in a line break.
        while ((n = fread(buf, 1, sizeof buf, old.f)) > 0) {
            SafeWriterWrite(&w, buf, n);
            last = buf[n - 1];
        }
        // The copy loop ends the same way at the end of the file and on a read error; only the
        // close tells them apart. Committing after an error would replace the list with a
        // shortened copy.
        if (ReaderClose(&old) != READ_OK) {
            SafeWriterAbort(&w);
            return false;
        }
    }
    // Without this, an old file ending in "Wolf" and a new entry "Orc" would become the single
    // line "WolfOrc".
    if (last != '\n') SafeWriterWrite(&w, "\n", 1);
    SafeWriterPrintf(&w, "%s\n", entry);
    return SafeWriterCommit(&w);
}

// Appends as much of src as fits in dst (cap bytes), which holds *len characters.
static void AppendBounded(char *dst, size_t cap, size_t *len, const char *src) {
    while (*src && *len + 1 < cap) dst[(*len)++] = *src++;
    // The loop stops at cap - 1 characters, so there is always room for this terminator, and an
    // empty src still leaves dst terminated.
    dst[*len] = 0;
}

// A number as decimal text in one of the builder's 8-byte fields (cut to 7 characters).
static void WriteNumber(char *field, int value) {
    // Room for any 32-bit value: at most 11 characters with the sign, plus the terminator.
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    safe_strncpy(field, text, QB_NUMBER_CAP);
}

// The fraction is dropped, not rounded: base 7 at difficulty 1 is 7 * 1.6 = 11.2, which gives 11.
static int ScaledByDifficulty(int base, int diff) { return (int)((float)base * DifficultyMultiplier(diff)); }

// ---------------------------------------------------------------------------------------------
// Word lists and types
// ---------------------------------------------------------------------------------------------

int ReadGenListFile(const char *path, GenList *list) {
    // Stores the count and returns it in one step. Readers go by entryCount, so what lies in rows
    // past it does not matter.
    return list->entryCount = ReadListEntries(path, list->entries, GEN_LIST_CAP, GEN_LINE_CAP, nullptr);
}

int EnsureGenList(const char *path, const char *title, GenList *list, const char *const *defaults, int count) {
    return list->entryCount =
               ReadListOrSeed(path, title, "entry", list->entries, GEN_LIST_CAP, GEN_LINE_CAP, defaults, count);
}

// For a pool with a file this hands out the live list, not a copy. The Defend pool shares one
// buffer, so a pointer from an earlier call shows the content of the latest rebuild.
GenList *PoolList(int pool) {
    if (pool >= 0 && pool < POOL_DEFEND) return poolFiles[pool].list;
    if (pool != POOL_DEFEND) return nullptr;
    GenList *c = &genDefendCombined;
    c->entryCount = 0;
    // Locations come first, so with 5 locations index 5 is the first NPC name, and targetIdx
    // counts in this joined order. When both do not fit in GEN_LIST_CAP, it is names from the end
    // that are left out.
    const GenList *parts[] = {&genLocations, &genNpcNames};
    for (const GenList *src : parts)
        for (int i = 0; i < src->entryCount && c->entryCount < GEN_LIST_CAP; i++)
            safe_strncpy(c->entries[c->entryCount++], src->entries[i], GEN_ENTRY_CAP);
    return c;
}

// Tidying comes before loading so that the lists in memory match the files' tidied order. The
// results are ignored: a file that cannot be tidied, such as one not yet there, must not stop the
// seeding that follows.
void QuestGenInit(void) {
    for (const char *path : tidyOrder) (void)DedupeSortTextFile(path);
    for (const GenListFile &lf : poolFiles) EnsureListFile(lf);
    // Counting from zero again lets a second call refill the table instead of appending the types
    // twice.
    genQuestTypeDefCount = 0;
    for (const QuestTypeDef &d : defs) {
        QuestTypeDef *t = &genQuestTypeDefs[genQuestTypeDefCount++];
        safe_strncpy(t->name, d.name, sizeof t->name);
        t->form = d.form;
        t->pool = d.pool;
    }
    EnsureListFile(titlesFile);
    genQuestCounter = questCount;
}

// The comparison is exact, letter case included. A name read from the journal may match no type,
// so callers must expect nullptr.
const QuestTypeDef *FindQuestType(const char *name) {
    for (int i = 0; i < genQuestTypeDefCount; i++)
        if (strcmp(genQuestTypeDefs[i].name, name) == 0) return &genQuestTypeDefs[i];
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Shared rules
// ---------------------------------------------------------------------------------------------

float DifficultyMultiplier(int diff) { return (float)diff * 0.6f + 1.0f; }

// Only the base grows with difficulty; the random part is added unscaled. Level 5 at difficulty 1
// gives XP 50 * 1.6 = 80 plus 0..14, and CP 30 * 1.6 = 48 plus 0..11.
void QuestRewards(int level, int diff, int *xp, int *cp) {
    int L = Max(level, 1);
    *xp = ScaledByDifficulty(8 * L + 10, diff) + RandomBelow(L + 10);
    *cp = ScaledByDifficulty(4 * L + 10, diff) + RandomBelow(L / 2 + 10);
}

// At difficulty 1 the range is 4 (4.8 cut) to 16. From difficulty 0 up the product is at least 3,
// so the floor of 1 matters only for a negative diff.
int CountAmount(int diff) { return Max(1, ScaledByDifficulty(3 + RandomBelow(8), diff)); }

// At difficulty 1 this gives 48 to 142 hours. There is no floor here; QBSuggestAmount puts its own
// on top.
int TimedHours(int diff) { return ScaledByDifficulty(30 + RandomBelow(60), diff); }

void ObjectiveText(const QuestObjective *o, char *out) {
    const size_t cap = OBJECTIVE_TEXT_CAP;
    const QuestTypeDef *t = FindQuestType(o->typeName);
    // Texts longer than the buffer are cut, never refused.
    int n;
    // The order of these tests counts. An unknown type must be caught before t is read, and Boss
    // before FORM_COUNT, which it also has; otherwise it would read "Boss 1 Kraken". The last two
    // lines serve timed types, such as "Defend Castle for 48h", with a form for an empty target.
    if (!t) n = snprintf(out, cap, "%s %d %s", o->typeName, o->amount, o->target);
    else if (t->form == FORM_CUSTOM) n = snprintf(out, cap, "%s", o->customText);
    else if (t->pool == POOL_BOSSES) n = snprintf(out, cap, "Defeat Boss \"%s\"", o->target);
    else if (t->form == FORM_COUNT) n = snprintf(out, cap, "%s %d %s", o->typeName, o->amount, o->target);
    else if (t->form == FORM_PLACE) n = snprintf(out, cap, "%s %s", o->typeName, o->target);
    else if (o->target[0]) n = snprintf(out, cap, "%s %s for %dh", o->typeName, o->target, o->amount);
    else n = snprintf(out, cap, "%s for %dh", o->typeName, o->amount);
    // A negative result means snprintf failed, and out may then hold no usable text.
    if (n < 0) out[0] = 0;
}

void BuildQuestDesc(Quest *q) {
    char text[QUEST_DESC_CAP];
    size_t len = 0;
    text[0] = 0;
    // The count is used as an array bound, so it is clamped here rather than taken on trust from
    // the record.
    int count = Clamp(q->objectiveCount, 0, MAX_QUEST_OBJECTIVES);
    for (int i = 0; i < count; i++) {
        char line[OBJECTIVE_TEXT_CAP];
        ObjectiveText(&q->objectives[i], line);
        // Goes in front of each text but the first, giving "Kill 4 Wolf  +  Visit Cave". Once text
        // is full, further appends add nothing.
        if (i > 0) AppendBounded(text, sizeof text, &len, "  +  ");
        AppendBounded(text, sizeof text, &len, line);
    }
    safe_strncpy(q->desc, text, sizeof q->desc);
}

void AutoNameQuest(char *out) {
    // Raised before use: with 12 quests at start-up the first automatic name is "Quest 13: ...".
    genQuestCounter++;
    const char *title = "Quest";
    // An empty title list takes no random draw, so it also shifts the numbers that later draws
    // receive.
    if (genTitles.entryCount > 0) title = genTitles.entries[RandomBelow(genTitles.entryCount)];
    snprintf(out, QUEST_NAME_CAP, "Quest %d: %s", genQuestCounter, title);
}

// ---------------------------------------------------------------------------------------------
// Quest builder
// ---------------------------------------------------------------------------------------------

const QuestTypeDef *QBTypeRow(const QuestBuilder *b) {
    // Covers an empty table as well, where no index is in range.
    if (b->typeIdx < 0 || b->typeIdx >= genQuestTypeDefCount) return nullptr;
    return FindQuestType(genQuestTypeDefs[b->typeIdx].name);
}

GenList *QBTargetList(const QuestBuilder *b) {
    const QuestTypeDef *t = QBTypeRow(b);
    // The custom type has POOL_NONE, so the result is nullptr there and callers must test it.
    return PoolList(t ? t->pool : POOL_ITEMS);
}

void QBSuggestRewards(QuestBuilder *b) {
    int xp, cp;
    QuestRewards(b->level, b->diff, &xp, &cp);
    WriteNumber(b->xp, xp);
    WriteNumber(b->cp, cp);
}

void QBSuggestAmount(QuestBuilder *b) {
    const QuestTypeDef *t = QBTypeRow(b);
    // Boss, place and custom types keep this 1 and take no random draw.
    int amount = 1;
    if (!t) amount = CountAmount(b->diff);
    else if (t->form == FORM_COUNT && t->pool != POOL_BOSSES) amount = CountAmount(b->diff);
    else if (t->form == FORM_TIMED) amount = Max(1, TimedHours(b->diff));
    WriteNumber(b->amount, amount);
}

void QBSetTargetForType(QuestBuilder *b) {
    b->targetIdx = 0;
    const GenList *l = QBTargetList(b);
    // The custom type lands on "Something" too, but QBAddObjective never copies the target for it.
    safe_strncpy(b->target, l && l->entryCount > 0 ? l->entries[0] : "Something", sizeof b->target);
}

void QBSelectTarget(QuestBuilder *b, int index) {
    const GenList *l = QBTargetList(b);
    // For Defend the index counts in the joined list of locations and names, not in either file's
    // list.
    if (!l || index < 0 || index >= l->entryCount) return;
    b->targetIdx = index;
    safe_strncpy(b->target, l->entries[index], sizeof b->target);
}

void ResetQuestBuilder(QuestBuilder *b, int level) {
    b->name[0] = 0;
    b->newTargetName[0] = 0;
    b->desc[0] = 0;
    b->targetSearch[0] = 0;
    b->customText[0] = 0;
    b->focus = QB_FOCUS_NONE;
    b->level = Clamp(level, 1, QB_LEVEL_MAX);
    b->diff = 1;
    b->typeIdx = 0;
    // The old staged entries are not wiped; with a count of 0 they are out of use, and
    // QBAddObjective clears each slot before filling it.
    b->stagedCount = 0;
    b->targetPickerOpen = false;
    b->targetPickerScroll = 0.0f;
    // These three must come last: the target depends on typeIdx, the amount on typeIdx and diff,
    // and the rewards on level and diff, all set above.
    QBSetTargetForType(b);
    QBSuggestAmount(b);
    QBSuggestRewards(b);
}

void QBStepLevel(QuestBuilder *b, int step) {
    // Computed wide: the level is always 1..100, but the step comes from the caller.
    long long v = (long long)b->level + step;
    b->level = (int)(v < 1 ? 1 : v > QB_LEVEL_MAX ? QB_LEVEL_MAX : v);
    // The amount is left alone because it does not depend on the level. Rewards typed by hand are
    // overwritten.
    QBSuggestRewards(b);
}

void QBSetDifficulty(QuestBuilder *b, int diff) {
    b->diff = Clamp(diff, 0, GEN_DIFFICULTIES - 1);
    QBSuggestAmount(b);
    QBSuggestRewards(b);
}

void QBStepType(QuestBuilder *b, int delta) {
    const int count = genQuestTypeDefCount;
    if (count <= 0) return;
    // The inner remainder keeps the sum small for any delta, and adding count makes a negative
    // result positive. With 11 types, stepping -1 from row 0 gives -1 + 11 = 10, the last row.
    b->typeIdx = ((b->typeIdx + delta % count) % count + count) % count;
    QBSetTargetForType(b);
    QBSuggestAmount(b);
    b->customText[0] = 0;
}

QBAddResult QBAddObjective(QuestBuilder *b) {
    if (b->stagedCount >= MAX_QUEST_OBJECTIVES) return QB_ADD_FULL;
    const QuestTypeDef *t = QBTypeRow(b);
    bool custom = t && t->form == FORM_CUSTOM;
    // Both refusals come before stagedCount is raised, so a refused call leaves the builder
    // unchanged.
    if (custom && b->customText[0] == 0) return QB_ADD_NO_TEXT;

    QuestObjective *o = &b->staged[b->stagedCount++];
    memset(o, 0, sizeof *o);
    safe_strncpy(o->typeName, t ? t->name : "Kill", sizeof o->typeName);
    if (custom) {
        safe_strncpy(o->customText, b->customText, sizeof o->customText);
        o->amount = 1;
        // Clearing the text means a second press returns QB_ADD_NO_TEXT instead of staging the
        // same text again. Returning here also leaves the target and amount fields as they are.
        b->customText[0] = 0;
        return QB_ADDED;
    }
    safe_strncpy(o->target, b->target, sizeof o->target);
    // The typed amount is ignored for a boss, and elsewhere a zero or negative one becomes 1.
    o->amount = t && t->pool == POOL_BOSSES ? 1 : Max(1, ParseLeadingInt(b->amount, nullptr));

    // The next objective of the same type starts from the next target of the list.
    const GenList *l = QBTargetList(b);
    if (l && l->entryCount > 0) {
        // Wraps at the end: in a list of 5, index 4 is followed by 0.
        b->targetIdx = (b->targetIdx + 1) % l->entryCount;
        safe_strncpy(b->target, l->entries[b->targetIdx], sizeof b->target);
    }
    QBSuggestAmount(b);
    return QB_ADDED;
}

void QBRemoveObjective(QuestBuilder *b, int i) {
    if (i < 0 || i >= b->stagedCount) return;
    // Moves later objectives down one place, so the rest keep their order.
    for (int k = i; k + 1 < b->stagedCount; k++) b->staged[k] = b->staged[k + 1];
    b->stagedCount--;
}

QBCreateResult QBCreateQuest(QuestBuilder *b, Quest **made) {
    *made = nullptr;
    if (b->stagedCount <= 0) return QB_CREATE_NO_OBJECTIVES;
    // The refusal for an empty build comes first, so no blank record is left in the journal. The
    // new record is zeroed, which is why done, the progress values and the reward items need no
    // setting here.
    Quest *q = QuestAppend();
    if (!q) return QB_CREATE_LOG_FULL;
    q->type = QUEST_TYPE_ORDINARY;
    q->gen = true;
    q->lvl = b->level;
    q->diff = b->diff;
    q->objectiveCount = Min(b->stagedCount, MAX_QUEST_OBJECTIVES);
    for (int i = 0; i < q->objectiveCount; i++) q->objectives[i] = b->staged[i];
    // Rewards are taken from the text fields, so edits made after the last suggestion count.
    q->cp = ParseLeadingInt(b->cp, nullptr);
    q->xp = ParseLeadingInt(b->xp, nullptr);
    // Only an unnamed quest raises the automatic counter and may draw a title.
    if (b->name[0]) safe_strncpy(q->name, b->name, sizeof q->name);
    else AutoNameQuest(q->name);
    // The description is kept as typed, even when empty; unlike GenerateQuest, nothing is composed
    // from the objectives.
    safe_strncpy(q->desc, b->desc, sizeof q->desc);
    *made = q;
    return QB_CREATED;
}

bool PickerMatches(const char *entry, const char *search) {
    if (search[0] == 0) return true;
    for (const char *start = entry; *start; start++) {
        // Read as unsigned bytes, so characters above 127 do not turn negative where char is
        // signed.
        const unsigned char *e = (const unsigned char *)start, *s = (const unsigned char *)search;
        while (*s && *e && FoldAZ(*e) == FoldAZ(*s)) e++, s++;
        // Reaching the end of search means all of it matched from this start: "ore" is found in
        // "Iron Ore" at its sixth character.
        if (*s == 0) return true;
    }
    return false;
}

// out needs room for GEN_LIST_CAP indices, because an empty search lists every entry. The indices
// are positions in the full list, so they can be passed to QBSelectTarget.
int PickerShownEntries(const GenList *list, const char *search, int *out) {
    int n = 0;
    if (!list) return 0;
    for (int i = 0; i < list->entryCount && i < GEN_LIST_CAP; i++)
        if (PickerMatches(list->entries[i], search)) out[n++] = i;
    return n;
}

QBNewEntryResult QBAddListEntry(QuestBuilder *b) {
    // The entry as the list file will hold it: the tidy-up would trim it anyway.
    char entry[GEN_ENTRY_CAP];
    // Leading blanks are skipped before the copy, so they do not use up the entry's limited
    // length.
    const char *p = b->newTargetName;
    while (IsBlank((unsigned char)*p)) p++;
    safe_strncpy(entry, p, sizeof entry);
    size_t len = strlen(entry);
    while (len > 0 && IsBlank((unsigned char)entry[len - 1])) entry[--len] = 0;
    if (len == 0) return QB_ENTRY_EMPTY;

    const QuestTypeDef *t = QBTypeRow(b);
    const int pool = t ? t->pool : POOL_ITEMS;
    // Defend draws from locations and NPC names; what is added there is a name.
    const int filePool = pool == POOL_DEFEND ? POOL_NPC_NAMES : pool;
    if (filePool < 0 || filePool >= POOL_DEFEND) return QB_ENTRY_REFUSED;
    const GenListFile &lf = poolFiles[filePool];
    if (lf.list->entryCount >= GEN_LIST_CAP) return QB_ENTRY_REFUSED;
    // A line break would add more than one line; a '#' line would be read as a comment.
    if (entry[0] == '#') return QB_ENTRY_REFUSED;
    // A tab inside the text is refused here as well. The cast lets bytes above 127 through, so
    // accented letters in UTF-8 are accepted.
    for (const char *c = entry; *c; c++)
        if ((unsigned char)*c < 32 || *c == 127) return QB_ENTRY_REFUSED;
    // The file is written before anything in memory changes, so a failed write leaves the list and
    // the typed text as they were.
    if (!AppendLineSafely(lf.path, entry)) return QB_ENTRY_REFUSED;

    (void)DedupeSortTextFile(lf.path);
    ReadGenListFile(lf.path, lf.list);
    // Uses pool, not filePool: for Defend this rebuilds the joined list that the target index
    // refers to.
    const GenList *shown = PoolList(pool);
    for (int i = 0; i < shown->entryCount; i++) {
        // The tidy-up may have moved the entry, so its place is searched for. The first match
        // wins, which for Defend can be a location of the same name.
        if (DedupeSortStrCmpCI(shown->entries[i], entry) == 0) {
            QBSelectTarget(b, i);
            break;
        }
    }
    // Cleared only on success, so a refused text stays in the field to be corrected.
    b->newTargetName[0] = 0;
    if (b->focus == QB_FOCUS_NEW_TARGET) b->focus = QB_FOCUS_NONE;
    return QB_ENTRY_ADDED;
}

// ---------------------------------------------------------------------------------------------
// One-click generation
// ---------------------------------------------------------------------------------------------

void QuestLevelWindow(int L, int *lo, int *hi) {
    // Past these ends the window no longer moves; clamping keeps the arithmetic in range.
    L = Clamp(L, -10, 200);
    int a, z;
    if (L < 20) {
        // Level 3 gives 1..8, and level 19 gives 14..24.
        a = Max(1, L - 5);
        z = Max(L + 5, a);
    } else if (L < 25) {
        // Slides from the low-level shape to the high-level one.
        float t = (float)(L - 20) / 5.0f, u = 1.0f - t;
        // Over levels 20 to 24 the shift cancels the rise in level, so the window stands at
        // 15..25. Level 22, with t = 0.4, gives 17 * 0.6 + 12 * 0.4 = 15 and 27 * 0.6 + 22 * 0.4 =
        // 25. Rounding rather than cutting keeps tiny float errors from yielding 14 or 24.
        a = (int)lroundf((float)(L - 5) * u + (float)(L - 10) * t);
        z = (int)lroundf((float)(L + 5) * u + (float)L * t);
        a = Max(1, a);
        z = Max(z, a);
    } else {
        a = L - 10;
        z = L;
    }
    // Capping the top can put it below the bottom, so lo is lowered to match: level 105 gives
    // 95..100, and level 120 gives 100..100 instead of 110..100.
    z = Min(z, QB_LEVEL_MAX);
    *lo = Min(a, z);
    *hi = z;
}

// A random entry of the pool's list, or "Something" when it has none.
static void DrawTarget(QuestObjective *o, int pool) {
    const GenList *l = PoolList(pool);
    if (!l || l->entryCount <= 0) safe_strncpy(o->target, "Something", sizeof o->target);
    else safe_strncpy(o->target, l->entries[RandomBelow(l->entryCount)], sizeof o->target);
}

static void GenerateObjective(QuestObjective *o, int diff) {
    memset(o, 0, sizeof *o);
    const int count = genQuestTypeDefCount;
    if (count <= 0) return;
    const QuestTypeDef *row = &genQuestTypeDefs[RandomBelow(count)];
    // Custom has no text to generate, so it is drawn again. The limit on draws and the count test
    // ensure the loop ends even if the table holds nothing else.
    for (int draws = 1; row->form == FORM_CUSTOM && count > 1 && draws < TYPE_DRAWS_MAX; draws++)
        row = &genQuestTypeDefs[RandomBelow(count)];
    safe_strncpy(o->typeName, row->name, sizeof o->typeName);
    const QuestTypeDef *t = FindQuestType(o->typeName);
    if (!t) return;
    switch (t->form) {
    case FORM_COUNT:
        DrawTarget(o, t->pool);
        o->amount = t->pool == POOL_BOSSES ? 1 : CountAmount(diff);
        break;
    case FORM_PLACE:
        DrawTarget(o, t->pool);
        o->amount = 1;
        break;
    case FORM_TIMED:
        // Without a pool the target stays empty, and ObjectiveText then leaves it out of the
        // phrase.
        if (t->pool != POOL_NONE) DrawTarget(o, t->pool);
        o->amount = TimedHours(diff);
        break;
    // A custom type that stood after all draws keeps its empty text and amount 0.
    default: break;
    }
}

Quest *GenerateQuest(int playerLevel) {
    Quest *q = QuestAppend();
    if (!q) return nullptr;
    q->gen = true;
    q->type = QUEST_TYPE_ORDINARY;
    int lo, hi;
    QuestLevelWindow(playerLevel, &lo, &hi);
    // Both ends are included: a window of 1..8 adds a draw of 0..7 to 1.
    q->lvl = lo + RandomBelow(hi - lo + 1);
    q->diff = RandomBelow(GEN_DIFFICULTIES);
    q->objectiveCount = 1 + RandomBelow(MAX_QUEST_OBJECTIVES);
    // The difficulty has to be set by now, since the amounts scale with it.
    for (int i = 0; i < q->objectiveCount; i++) GenerateObjective(&q->objectives[i], q->diff);
    QuestRewards(Max(1, q->lvl), q->diff, &q->xp, &q->cp);
    q->rewardItemCount = 0;
    AutoNameQuest(q->name);
    // Must follow the objective loop, as the text is composed from the finished objectives.
    BuildQuestDesc(q);
    // Points into the journal array, so a later QuestDelete can put a different quest behind it.
    return q;
}
