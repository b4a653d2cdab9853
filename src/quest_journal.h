// quest_journal: the quest record and the quest journal file saves/quest_save.txt.
// Depends on: storage. No raylib.
#pragma once

void QuestLoad(void);
