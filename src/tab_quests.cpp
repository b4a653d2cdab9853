// tab_quests: not built yet; the placeholder stands in.
#include "tab_quests.h"

#include "tab_comingsoon.h"

bool quest_create = false;
int quest_view = -1;
int quest_tab = 0;

void DrawTabQuests(int x, int y, float dt, int level) {
    (void)dt, (void)level;
    DrawComingSoon(x, y, 4);
}
void DrawQuestBuilderModal(float dt) { (void)dt; }
void DrawQuestCreateModal(int type, float dt) { (void)type, (void)dt; }
void DrawQuestViewModal(void) {}
bool ChainModalOpen(void) { return false; }
void DrawChainModals(float dt) { (void)dt; }
void ChainHandleEscape(void) {}
