// quest_tab_state: what the Quests tab's pages and modals share between frames.
//
// Owns: the selected sub-tab, the open-modal flags (quest_create, quest_view) the tab answers with, and
// the quest lists' scroll offset. Both the tab (tab_quests) and the builder (tab_quests_builder)
// read and set them; neither includes the other's header for them. Depends on: quest_journal (its
// capacity).
#pragma once

// The sub-tabs, in their order on screen.
enum QuestSubTab { SUBTAB_QUESTS, SUBTAB_STORY, SUBTAB_CHAINS, SUBTAB_TREE, SUBTAB_COUNT };

// A quest list row's pitch: the scroll moves in rows.
constexpr int QUEST_ROW_STEP = 58;

extern bool quest_create;     // the create or builder modal is open; quest_tab says which one
extern int quest_view;        // index of the quest shown in the view modal, -1 for none
extern QuestSubTab quest_tab; // the selected sub-tab
extern int quest_scroll;      // scroll offset of the quest lists, shared by sub-tabs 0 and 1

// The quest type whose list a sub-tab shows ("Quests": built and generated ones, "Story Quests": story
// quests); the other sub-tabs show no quest list.
int SubTabQuestType(QuestSubTab subTab);
// The quest list shows its last quest in the next frame (one was just added).
void QuestListShowLast(void);
// quest_scroll after a delete: one row less when it is past the first row.
int QuestScrollAfterDelete(int scroll);
// The start state: the "Quests" sub-tab at the top, no modal.
void QuestTabStateReset(void);
