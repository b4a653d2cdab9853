// quest_gen: not built yet.
#include "quest_gen.h"

void QuestGenInit(void) {}
