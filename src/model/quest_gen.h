// quest_gen: quest types, the rules the builder and one-click generation share, and one-click
// generation.
//
// Owns: the quest-type table, the running number of automatic names, rewards and amounts by level
// and difficulty, objective texts, joined descriptions, and the draws of one-click generation. Every
// random number comes from rng in a fixed order. Depends on: gen_lists, quest_journal, storage, rng.
// No raylib.
#pragma once

#include "gen_lists.h"
#include "quest_journal.h"

// ---------------------------------------------------------------------------------------------
// Quest types
// ---------------------------------------------------------------------------------------------

constexpr int QUEST_TYPE_CAP = 256;
constexpr int QB_LEVEL_MAX = 100; // the highest level a built or generated quest has
constexpr int GEN_DIFFICULTIES = QUEST_DIFF_MAX + 1;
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

// Start-up, after the journal is loaded: the word lists (GenListsInit), the type table, and the
// name counter started at questCount (and followed to the journal).
void QuestGenInit(void);
// The journal was read (again, or another device's quests came in): the counter goes up to the
// highest automatic name in it ("Quest <n>: ..."), so the next one is numbered after it. Never down.
void QuestGenFollowJournal(void);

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
// One-click generation
// ---------------------------------------------------------------------------------------------

// The levels a quest for a character of level L may have.
void QuestLevelWindow(int L, int *lo, int *hi);
// Appends a random quest near the character's level (without saving). nullptr when 200 are held.
Quest *GenerateQuest(int playerLevel);
