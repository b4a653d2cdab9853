// tab_quests_builder: not built yet.
#include "tab_quests_builder.h"

// The bodies are empty, so calling them leaves the quest state untouched.
void OpenQuestBuilder(int playerLevel) { (void)playerLevel; }
void GenerateQuestNow(int playerLevel) { (void)playerLevel; }
void DrawQuestBuilderModal(float dt) { (void)dt; }
