// quest_builder: the quest builder's working state and its rules.
//
// Owns: QuestBuilder and the rules the builder modal applies (rewards, amounts, targets, staged
// objectives, creating the quest), the target picker's filter and adding an entry to a list from
// the picker. Depends on: quest_gen, gen_lists, quest_journal, storage. No raylib: the screen
// draws it and shows the toasts these rules ask for.
#pragma once

#include "gen_lists.h"
#include "quest_gen.h"

constexpr int QB_NUMBER_CAP = 8; // amount, CP and XP as decimal text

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
    QBFocus focus;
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
// The list file a new entry goes to for the selected type (Defend: the NPC names), or nullptr.
const char *QBListFilePath(const QuestBuilder *b);
// Adds the typed new entry to the list file of the selected type (Defend: the NPC names): the file
// is rewritten whole with the entry at its end, tidied and read again, and the entry is selected.
// Refused (nothing changes) for the custom type, a full list, a text a list cannot hold, or a file
// that cannot be written.
QBNewEntryResult QBAddListEntry(QuestBuilder *b);
