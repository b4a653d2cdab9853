// quest_gen: the generator's word lists, quest types, builder rules and one-click generation.
//
// Owns so far: the quest-type table and the one-line text of an objective, which the quest view
// shows. Depends on: quest_journal, list_tidy, storage. No raylib.
#pragma once

#include "quest_journal.h"

constexpr int QUEST_TYPE_CAP = 256;
constexpr int OBJECTIVE_TEXT_CAP = 96;

// How an objective of a type is made and phrased.
enum QuestForm {
    FORM_COUNT = 0,  // an amount of a target
    FORM_PLACE = 1,  // a target, no amount
    FORM_TIMED = 2,  // hours at a target
    FORM_CUSTOM = 3, // free text
};
constexpr int POOL_BOSSES = 3;
constexpr int POOL_NONE = 9;

struct QuestTypeDef {
    char name[QUEST_WORD_CAP];
    int form; // QuestForm
    int pool; // word list the targets come from, 0..8; POOL_NONE for none
};

extern QuestTypeDef genQuestTypeDefs[QUEST_TYPE_CAP];
extern int genQuestTypeDefCount;

void QuestGenInit(void);

// The first type whose name equals `name`, or nullptr.
const QuestTypeDef *FindQuestType(const char *name);
// The objective's one-line text, at most 95 characters, into out (OBJECTIVE_TEXT_CAP bytes).
void ObjectiveText(const QuestObjective *o, char *out);
