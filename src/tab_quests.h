// tab_quests: the Quests tab, its quest lists and the quest, builder and chain modals.
#pragma once

extern bool quest_create; // the create or builder modal is open (which one: quest_tab)
extern int quest_view;    // index of the quest shown in the view modal, -1 for none
extern int quest_tab;     // selected sub-tab 0..3

void DrawTabQuests(int x, int y, float dt, int level);
void DrawQuestBuilderModal(float dt);
void DrawQuestCreateModal(int type, float dt);
void DrawQuestViewModal(void);
bool ChainModalOpen(void);
void DrawChainModals(float dt);
void ChainHandleEscape(void);
