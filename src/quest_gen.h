// quest_gen: the generator's word lists, quest types, builder rules and one-click generation.
// Depends on: quest_journal, list_tidy, storage. No raylib.
#pragma once

void QuestGenInit(void);
