// tab_quests_builder: the "Quests" sub-tab's two ways of making a quest: the quest builder modal
// ("+ New Quest") and one-click generation ("Generate Quest").
//
// Depends on: tab_quests (the modal flags), quest_widgets, quest_gen, quest_journal, common.
// Neither is built yet: both buttons do nothing and the modal draws nothing.
#pragma once

// "+ New Quest": opens the builder, reset for the character's level.
void OpenQuestBuilder(int playerLevel);
// "Generate Quest": makes, saves and announces one random quest near the character's level.
void GenerateQuestNow(int playerLevel);
// Drawn by the shell while quest_create is set on the "Quests" sub-tab.
void DrawQuestBuilderModal(float dt);
