// tab_quests_chains: the "Chain Quests" sub-tab's page (the chain list, or the graph view of an
// open chain, and "+ New Chain") and the chain modals.
//
// Depends on: quest_widgets, chains, common. The chain list shows its empty-list text for now and
// "+ New Chain" does nothing.
#pragma once

// The page below the sub-tabs; x, y is the tab's content origin.
void DrawChainQuestsPage(int x, int y);

// Whether a chain modal is open (the shell then routes Escape here and draws them).
bool ChainModalOpen(void);
void DrawChainModals(float dt);
// Escape: closes one chain modal.
void ChainHandleEscape(void);
