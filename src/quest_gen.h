// quest_gen: the generator's word lists, quest types, builder rules and one-click generation.
//
// Owns: the nine word lists under quests/ (reading, seeding with their headers and defaults, the
// tidy-up at start-up, adding an entry), the quest-type table, the pool-to-list mapping with the
// combined Defend pool, the running number of automatic names, the builder's working state and its
// rules (rewards, amounts, targets, objectives, creating the quest), objective texts, joined
// descriptions, and the draws of one-click generation. Every random number comes from rng in a
// fixed order. Depends on: quest_journal, list_tidy, storage, rng. No raylib: the screens draw and
// show the toasts these rules ask for.
#pragma once

#include "quest_journal.h"

// ---------------------------------------------------------------------------------------------
// Word lists
// ---------------------------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------------------------
// Quest types
// ---------------------------------------------------------------------------------------------

constexpr int QUEST_TYPE_CAP = 256;
constexpr int OBJECTIVE_TEXT_CAP = 96;

// How an objective of a type is made and phrased.
enum QuestForm {
    FORM_COUNT = 0,  // an amount of a target
    FORM_PLACE = 1,  // a target, no amount
    FORM_TIMED = 2,  // hours at a target
    FORM_CUSTOM = 3, // free text
};

struct QuestTypeDef {
    char name[QUEST_WORD_CAP];
    int form; // QuestForm
    int pool; // GenPool the targets come from
};

extern QuestTypeDef genQuestTypeDefs[QUEST_TYPE_CAP];
extern int genQuestTypeDefCount;

// The running number of automatic quest names; starts at the journal's size.
extern int genQuestCounter;

// Start-up, after the journal is loaded: tidies the list files, loads (or seeds) every list, fills
// the type table and starts the name counter at questCount.
void QuestGenInit(void);

// The first type whose name equals `name`, or nullptr.
const QuestTypeDef *FindQuestType(const char *name);

// ---------------------------------------------------------------------------------------------
// Rules shared by the builder and one-click generation
// ---------------------------------------------------------------------------------------------

// Easy 1.0, Normal 1.6, Hard 2.2, Elite 2.8, Legendary 3.4, in single precision.
float DifficultyMultiplier(int diff);
// XP then CP for a level (raised to 1) and difficulty: two draws, in that order.
void QuestRewards(int level, int diff, int *xp, int *cp);
// An amount of a counted target (3..10 times the multiplier, at least 1): one draw.
int CountAmount(int diff);
// Hours at a timed target (30..89 times the multiplier): one draw.
int TimedHours(int diff);

// The objective's one-line text, at most 95 characters, into out (OBJECTIVE_TEXT_CAP bytes).
void ObjectiveText(const QuestObjective *o, char *out);
// Replaces the quest's desc with its objectives' texts joined by "  +  ", cut to 299 characters.
void BuildQuestDesc(Quest *q);
// "Quest <n>: <title>" with the counter raised first; the title is drawn from genTitles ("Quest"
// when it is empty). out holds QUEST_NAME_CAP bytes.
void AutoNameQuest(char *out);

// ---------------------------------------------------------------------------------------------
// Quest builder
// ---------------------------------------------------------------------------------------------

constexpr int QB_NUMBER_CAP = 8; // amount, CP and XP as decimal text
constexpr int QB_LEVEL_MAX = 100;

// The text field with the keyboard; at most one at a time.
enum QBFocus {
    QB_FOCUS_NONE,
    QB_FOCUS_NAME,
    QB_FOCUS_DESC,
    QB_FOCUS_CP,
    QB_FOCUS_XP,
    QB_FOCUS_AMOUNT,
    QB_FOCUS_CUSTOM,
    QB_FOCUS_SEARCH,
    QB_FOCUS_NEW_TARGET,
};

struct QuestBuilder {
    int level;
    int diff;
    int typeIdx; // row of genQuestTypeDefs
    char target[QUEST_WORD_CAP];
    int targetIdx; // index of target in the type's list
    char amount[QB_NUMBER_CAP];
    char cp[QB_NUMBER_CAP];
    char xp[QB_NUMBER_CAP];
    char name[QUEST_NAME_CAP]; // empty: named automatically
    char desc[QUEST_DESC_CAP];
    char customText[QUEST_CUSTOM_CAP];
    char targetSearch[QUEST_WORD_CAP];
    char newTargetName[QUEST_WORD_CAP];
    bool targetPickerOpen;
    float targetPickerScroll;
    QuestObjective staged[MAX_QUEST_OBJECTIVES];
    int stagedCount;
    int focus; // QBFocus
};

// The selected type's row found by name, or nullptr (an empty table).
const QuestTypeDef *QBTypeRow(const QuestBuilder *b);
// The list targets of the selected type come from (items when no row is found); nullptr for none.
GenList *QBTargetList(const QuestBuilder *b);

// A fresh build for the character's level (clamped to 1..100): Normal, "Kill", the first target,
// suggested amount and rewards.
void ResetQuestBuilder(QuestBuilder *b, int level);
void QBSuggestRewards(QuestBuilder *b);
void QBSuggestAmount(QuestBuilder *b);
// The first entry of the type's list ("Something" when there is none) at index 0.
void QBSetTargetForType(QuestBuilder *b);
// Selects entry `index` of the type's list; an index outside it changes nothing.
void QBSelectTarget(QuestBuilder *b, int index);

// Level by step (10 with Shift), kept in 1..100; new rewards.
void QBStepLevel(QuestBuilder *b, int step);
// Difficulty i; new amount and rewards.
void QBSetDifficulty(QuestBuilder *b, int diff);
// The next (+1) or previous (-1) type, wrapping; its first target and amount; custom text cleared.
void QBStepType(QuestBuilder *b, int delta);

enum QBAddResult { QB_ADDED, QB_ADD_FULL, QB_ADD_NO_TEXT };
// Stages the objective the fields describe and prepares the next target and amount.
QBAddResult QBAddObjective(QuestBuilder *b);
void QBRemoveObjective(QuestBuilder *b, int i);

enum QBCreateResult { QB_CREATED, QB_CREATE_NO_OBJECTIVES, QB_CREATE_LOG_FULL };
// Appends the built quest to the journal (without saving); *made points at it when created.
QBCreateResult QBCreateQuest(QuestBuilder *b, Quest **made);

// The target picker's filter: does entry contain search, letters A..Z compared without case? An
// empty search matches everything.
bool PickerMatches(const char *entry, const char *search);
// Indices of the list's entries the picker shows, in list order; returns their number.
int PickerShownEntries(const GenList *list, const char *search, int *out);

enum QBNewEntryResult { QB_ENTRY_ADDED, QB_ENTRY_EMPTY, QB_ENTRY_REFUSED };
// Adds the typed new entry to the list file of the selected type (Defend: the NPC names): the file
// is rewritten whole with the entry at its end, tidied and read again, and the entry is selected.
// Refused (nothing changes) for the custom type, a full list, a text a list cannot hold, or a file
// that cannot be written.
QBNewEntryResult QBAddListEntry(QuestBuilder *b);

// ---------------------------------------------------------------------------------------------
// One-click generation
// ---------------------------------------------------------------------------------------------

// The levels a quest for a character of level L may have.
void QuestLevelWindow(int L, int *lo, int *hi);
// Appends a random quest near the character's level (without saving). nullptr when 200 are held.
Quest *GenerateQuest(int playerLevel);
