// quest_tab_state: the Quests tab's shared view state.
#include "quest_tab_state.h"

#include "quest_journal.h"

bool quest_create = false;
int quest_view = -1;
QuestSubTab quest_tab = SUBTAB_QUESTS;
int quest_scroll = 0;

int SubTabQuestType(QuestSubTab subTab) { return subTab == SUBTAB_STORY ? QUEST_TYPE_STORY : QUEST_TYPE_ORDINARY; }

// Past any list's end: the list's clamp brings it to the last row.
void QuestListShowLast(void) { quest_scroll = MAX_QUESTS * QUEST_ROW_STEP; }

int QuestScrollAfterDelete(int scroll) { return scroll > QUEST_ROW_STEP ? scroll - QUEST_ROW_STEP : scroll; }

void QuestTabStateReset(void) {
    quest_create = false;
    quest_view = -1;
    quest_tab = SUBTAB_QUESTS;
    quest_scroll = 0;
}
