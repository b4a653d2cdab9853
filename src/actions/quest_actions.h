// quest_actions: every change of the quest journal and of the generator's word lists.
//
// Owns: creating a story quest, building one from the builder, one-click generation, completing and
// reopening (which pay the quest's reward and take it back where progress is earned), deleting,
// completing an objective, and adding an entry to a word list from the target picker. Each checks its
// rule, changes the journal (or the list) and begins its line; the commit step saves, logs and keeps
// the undo step. Depends on: commit, history_log (records), payments, settings, quest_journal,
// quest_gen, quest_builder. No raylib.
#pragma once

#include "actions.h"

struct QuestBuilder;

// Where a quest is completed or reopened: the list's toasts end with a mark, the view modal's do not.
enum QuestPlace { QUEST_FROM_LIST, QUEST_FROM_VIEW };

// A story-style quest from the create modal's fields: name (needed), description, and CP and XP as
// the leading numbers of their texts; type is the list it goes to.
ActionOutcome ActQuestCreate(const char *name, const char *desc, const char *cp, const char *xp, int type);
// The quest the builder describes.
ActionOutcome ActQuestBuild(QuestBuilder *qb);
// One random quest near the character's level.
ActionOutcome ActQuestGenerate(int playerLevel);
ActionOutcome ActQuestToggleDone(int index, QuestPlace from);
ActionOutcome ActQuestDelete(int index);
// The objective's progress set to its amount.
ActionOutcome ActQuestCompleteObjective(int index, int objective);
// The builder's typed new entry added to the word list of its quest type, and selected.
ActionOutcome ActListAddEntry(QuestBuilder *qb);
