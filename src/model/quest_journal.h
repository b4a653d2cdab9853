// quest_journal: the quest record and the quest journal file saves/quest_save.txt.
//
// Owns: Quest and QuestObjective, the difficulty names, the journal array `quests` with its count,
// the reader QuestRead of its bytes and QuestLoad of its file, the writer QuestSave (through the safe
// writer), append and delete. Depends on: storage, text (the byte stream). No raylib: the actions save
// it and say when a save fails.
//
// Counts and the difficulty read from a file are kept inside the record when read (objectives
// 0..4, reward items 0..3, difficulty 0..4), so nothing that walks a quest can pass a table's end.
#pragma once

#include "record_id.h"
#include "settings.h"

#include <cstddef>

constexpr int MAX_QUESTS = 200;
constexpr int MAX_QUEST_OBJECTIVES = 4;
constexpr int MAX_QUEST_REWARD_ITEMS = 3;
constexpr int QUEST_NAME_CAP = 64;
constexpr int QUEST_DESC_CAP = 300;
constexpr int QUEST_WORD_CAP = 48;    // objective type, target and reward item names
constexpr int QUEST_CUSTOM_CAP = 128; // a custom objective's free text
constexpr int QUEST_DIFF_MAX = 4;     // difficulties are 0..4, "Easy" to "Legendary"
constexpr int DIFFICULTY_COUNT = QUEST_DIFF_MAX + 1;

// Quest types as the lists show them.
constexpr int QUEST_TYPE_ORDINARY = 0;
constexpr int QUEST_TYPE_STORY = 1;

#define PATH_QUESTS "saves/quest_save.txt"

struct QuestObjective {
    char typeName[QUEST_WORD_CAP];
    char target[QUEST_WORD_CAP];
    int amount;
    int progress; // complete when progress >= amount
    char customText[QUEST_CUSTOM_CAP];
};

struct Quest {
    char name[QUEST_NAME_CAP];
    char desc[QUEST_DESC_CAP];
    int cp;
    int xp;
    bool done;
    int type; // QUEST_TYPE_*; other values are kept and saved but listed nowhere
    bool gen; // built or generated: lvl, diff and the objectives mean something
    int lvl;
    int diff;
    QuestObjective objectives[MAX_QUEST_OBJECTIVES];
    int objectiveCount;
    char rewardItems[MAX_QUEST_REWARD_ITEMS][QUEST_WORD_CAP];
    int rewardItemCount;
    char id[RECORD_ID_CAP]; // its identity (record_id); empty in a quest of an older file
};

extern const char *const difficultyNames[DIFFICULTY_COUNT];
// A difficulty's name; values outside 0..4 read as the nearest end.
const char *DifficultyName(int diff);

extern Quest quests[MAX_QUESTS];
extern int questCount;

// Replaces the journal with the quests of a journal file's bytes (the first 200 blocks). False when
// some of them could not be taken (a line it does not know, a text cut at its field's capacity, a
// block past the 200th): the next save would lose them.
bool QuestRead(const char *data, size_t len);
// The journal read from its file. A missing or unreadable file gives an empty journal.
void QuestLoad(void);
// Rewrites the file from every held quest. False when it could not be written; the old file then
// stays as it was.
bool QuestSave(void);
// What QuestSave writes, into any writer (a memory one too), and one quest's block of it.
struct SafeWriter;
void QuestWrite(SafeWriter *w);
void QuestWriteBlock(SafeWriter *w, const Quest *q);

// A cleared record appended at the end, or nullptr when 200 are held. Does not save.
Quest *QuestAppend(void);
// QuestAppend of a quest the user makes: it gets a new id.
Quest *QuestAppendNew(void);
// The quests of one list (of a type) as a view shows them: their indices into rows (MAX_QUESTS of
// room) in the order sort gives, ties as the journal keeps them, the completed ones left out with
// hideDone. Returns how many.
int QuestListRows(int type, QuestSort sort, bool hideDone, int *rows);
// Removes quest k, moving the later ones forward. False for an index that names no quest. Does not
// save.
bool QuestDelete(int k);
