// tab_quests_chains: the chain page with its empty list; the chain modals are not built yet.
#include "tab_quests_chains.h"

#include "quest_widgets.h"

// ---------------------------------------------------------------------------------------------
// Page
// ---------------------------------------------------------------------------------------------

void DrawChainQuestsPage(int x, int y) {
    // The height comes from a fixed bottom of 524, so the clip ends there whatever y is: y = 60
    // gives top 134 and h 390.
    const int top = y + 74, h = 524 - top;
    BeginScissorMode(x, top, 660, h);
    DrawText("No chain quests yet \u2014 create one below.", x + 16, y + 94, 14, Q_TDARK);
    EndScissorMode();

    Rectangle add = {(float)x, 528, 660, 38};
    // ChainModalOpen is constant here, so the pointer alone decides. hot is used just for the
    // button's look, and no press is read on this page.
    bool hot = !ChainModalOpen() && CheckCollisionPointRec(GetMousePosition(), add);
    QuestPageButton(add, "+ New Chain", Color{25, 18, 50, 255}, C_GOLD, C_GOLD_L, hot);
}

// ---------------------------------------------------------------------------------------------
// Modals
// ---------------------------------------------------------------------------------------------

bool ChainModalOpen(void) { return false; }
void DrawChainModals(float dt) { (void)dt; }
void ChainHandleEscape(void) {}
