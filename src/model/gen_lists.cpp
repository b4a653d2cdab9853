// gen_lists: word lists, their files, the pools and adding an entry.
#include "gen_lists.h"

#include "list_tidy.h"
#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr int GEN_LINE_CAP = 128; // a line is read 127 bytes at most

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

// Expands to two initialisers, the array and its length, which fill defaults and defaultCount
// together. It needs a real array: given a pointer, sizeof would yield a wrong count.
#define DEFAULTS(a) a, (int)(sizeof a / sizeof a[0])

// Ties one global list to its file, the title for its header and the words it is seeded with, so
// that loading, lookup by path and adding share one table.
struct GenListFile {
    GenList *list;
    const char *path;
    const char *title;
    const char *const *defaults;
    int defaultCount;
};

// Static storage starts each entryCount at 0, so the lists are empty until GenListsInit has run.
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
// Titles have no pool number, so this record stands outside poolFiles; ListOf and GenListsInit
// each handle it in a step of their own.
static const GenListFile titlesFile = {&genTitles, PATH_GEN_TITLES, "Quest Generator - Titles", DEFAULTS(defTitles)};

// The files tidied at start-up, titles included. The array is separate from poolFiles, so a new
// list has to be entered in both.
static const char *const tidyOrder[] = {PATH_GEN_MOBS,    PATH_GEN_ITEMS,  PATH_GEN_LOCATIONS,
                                        PATH_GEN_BOSSES,  PATH_GEN_TITLES, PATH_GEN_FARMING,
                                        PATH_GEN_FISHING, PATH_GEN_MINING, PATH_GEN_NPC_NAMES};

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static_assert(GEN_ENTRY_CAP == LIST_WORD_CAP, "word lists hold the entries the list reader takes");

static int EnsureListFile(const GenListFile &lf) {
    return EnsureGenList(lf.path, lf.title, lf.list, lf.defaults, lf.defaultCount);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

int ReadGenListFile(const char *path, GenList *list) {
    // The count is stored as well as returned, so a file that cannot be opened leaves the list
    // empty instead of keeping its old entries.
    return list->entryCount = ReadListEntries(path, list->entries, GEN_LIST_CAP, GEN_LINE_CAP, nullptr);
}

int EnsureGenList(const char *path, const char *title, GenList *list, const char *const *defaults, int count) {
    return list->entryCount =
               ReadListOrSeed(path, title, "entry", list->entries, GEN_LIST_CAP, GEN_LINE_CAP, defaults, count);
}

// The Defend pool has no storage but genDefendCombined, which every such call refills: a pointer
// from an earlier call sees the new contents. Locations go first and names take what room is left,
// so 200 locations and 100 names give 200 + 56 = 256 entries.
GenList *PoolList(int pool) {
    if (pool >= 0 && pool < POOL_DEFEND) return poolFiles[pool].list;
    if (pool != POOL_DEFEND) return nullptr;
    GenList *c = &genDefendCombined;
    c->entryCount = 0;
    const GenList *parts[] = {&genLocations, &genNpcNames};
    for (const GenList *src : parts)
        for (int i = 0; i < src->entryCount && c->entryCount < GEN_LIST_CAP; i++)
            safe_strncpy(c->entries[c->entryCount++], src->entries[i], GEN_ENTRY_CAP);
    return c;
}

const char *GenListPath(int pool) { return pool >= 0 && pool < POOL_DEFEND ? poolFiles[pool].path : nullptr; }

// The list whose file is at path, or null.
static GenList *ListOf(const char *path) {
    // Paths are compared as text, so a caller has to spell the path exactly as the PATH_GEN_
    // macros do.
    for (const GenListFile &lf : poolFiles)
        if (strcmp(lf.path, path) == 0) return lf.list;
    return strcmp(titlesFile.path, path) == 0 ? titlesFile.list : nullptr;
}

// A path that belongs to no list changes nothing and still returns true. Combined Defend entries
// are not touched here; they follow at the next PoolList call.
bool GenListRead(const char *path, const char *data, size_t len) {
    if (GenList *list = ListOf(path))
        list->entryCount = ListEntriesRead(data, len, list->entries, GEN_LIST_CAP, GEN_LINE_CAP);
    return true;
}

void GenListsInit(void) {
    // Tidying comes before loading so that memory holds the entries in the order of the tidied
    // file. The result is ignored: loading goes ahead whether or not a file could be tidied.
    for (const char *path : tidyOrder) (void)DedupeSortTextFile(path);
    for (const GenListFile &lf : poolFiles) EnsureListFile(lf);
    EnsureListFile(titlesFile);
}

// All checks on the pool, the list and the text come before the first write, so a refusal there
// leaves file and memory alone. The entry must not be null, as its first byte is read at once.
GenAddResult GenListAdd(int pool, const char *entry) {
    if (pool < 0 || pool >= POOL_DEFEND || entry[0] == 0) return GEN_ADD_REFUSED;
    const GenListFile &lf = poolFiles[pool];
    // Entries past GEN_LIST_CAP are not read, so one added to a full list could push another out
    // of memory.
    if (lf.list->entryCount >= GEN_LIST_CAP) return GEN_ADD_REFUSED;
    // A line break would add more than one line; a '#' line would be read as a comment.
    if (entry[0] == '#') return GEN_ADD_REFUSED;
    // The cast matters where char is signed: bytes of UTF-8 letters, such as 0xC3, would be
    // negative there, pass as less than 32 and be refused. Tabs are refused too.
    for (const char *c = entry; *c; c++)
        if ((unsigned char)*c < 32 || *c == 127) return GEN_ADD_REFUSED;
    if (!ListFileAppend(lf.path, &entry, 1)) return GEN_ADD_REFUSED;
    (void)DedupeSortTextFile(lf.path);
    // Tidying may have moved or merged lines, so the list is read again instead of having the
    // entry appended in memory. Indexes taken before the call may now name other entries.
    ReadGenListFile(lf.path, lf.list);
    return GEN_ADDED;
}
