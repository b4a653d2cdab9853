// gen_lists: the generator's word lists and their files under quests/.
//
// Owns: the nine word lists (reading, seeding with their headers and defaults, the tidy-up at
// start-up, adding an entry) and the pool-to-list mapping with the combined Defend pool. Depends
// on: quest_journal (the entry size), list_tidy, storage. No raylib.
#pragma once

#include "quest_journal.h"

constexpr int GEN_LIST_CAP = 256;             // entries a list holds; later lines are not read
constexpr int GEN_ENTRY_CAP = QUEST_WORD_CAP; // an entry holds at most 47 characters

struct GenList {
    char entries[GEN_LIST_CAP][GEN_ENTRY_CAP];
    int entryCount;
};

// Pools 0..7 are lists with a file; pool 8 is locations followed by NPC names; 9 has no list.
enum GenPool {
    POOL_MOBS = 0,
    POOL_ITEMS = 1,
    POOL_LOCATIONS = 2,
    POOL_BOSSES = 3,
    POOL_FARMING = 4,
    POOL_FISHING = 5,
    POOL_MINING = 6,
    POOL_NPC_NAMES = 7,
    POOL_DEFEND = 8,
    POOL_NONE = 9,
};

extern GenList genMobs, genItems, genLocations, genBosses, genFarming, genFishing, genMining, genNpcNames;
extern GenList genDefendCombined, genTitles;

#define PATH_GEN_MOBS "quests/mobs.txt"
#define PATH_GEN_ITEMS "quests/items.txt"
#define PATH_GEN_LOCATIONS "quests/locations.txt"
#define PATH_GEN_BOSSES "quests/boss.txt"
#define PATH_GEN_TITLES "quests/titles.txt"
#define PATH_GEN_FARMING "quests/farming_items.txt"
#define PATH_GEN_FISHING "quests/fishing_items.txt"
#define PATH_GEN_MINING "quests/mining_items.txt"
#define PATH_GEN_NPC_NAMES "quests/npc_names.txt"

// Replaces list with the entries of the file: one per line, trimmed, blank and '#' lines skipped,
// each cut to 47 characters, at most 256. Returns the count; 0 when the file cannot be opened.
int ReadGenListFile(const char *path, GenList *list);
// Loads the list from its file. A missing file, or one holding no entry, is written afresh with
// the header for title and the defaults; the defaults are loaded either way. A file that exists
// but cannot be read is left alone. Returns the number of entries now held.
int EnsureGenList(const char *path, const char *title, GenList *list, const char *const *defaults, int count);
// The list of a pool, or nullptr for POOL_NONE and any other number. Pool 8 is rebuilt on each call.
GenList *PoolList(int pool);

// The file of pool 0..7, else nullptr.
const char *GenListPath(int pool);
// Reads the list whose file is at path again from bytes of that file (after an undo wrote them back,
// or a change outside). True: a list is rewritten from its file's own bytes, so nothing is lost.
bool GenListRead(const char *path, const char *data, size_t len);
// Start-up: tidies the list files, then loads (or seeds) every list.
void GenListsInit(void);

enum GenAddResult { GEN_ADDED, GEN_ADD_REFUSED };
// Adds entry (trimmed, not empty) to the list file of pool 0..7: the file is rewritten whole with
// the entry at its end, tidied and read again. Refused, with nothing changed, for another pool, a
// full list, a text the file cannot hold as one entry ('#'-led, control bytes), or a file that
// cannot be read or written.
GenAddResult GenListAdd(int pool, const char *entry);
