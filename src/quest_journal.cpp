// quest_journal: not built yet.
#include "quest_journal.h"

void QuestLoad(void) {}
