// tab_quests_builder: the "Quests" sub-tab's two ways of making a quest: the quest builder modal
// ("+ New Quest") with its target picker, and one-click generation ("Generate Quest").
//
// Owns: the builder's working state (one QuestBuilder) and its screen. The rules it applies belong
// to quest_builder, the word lists and the generation draws to quest_gen, the changes to
// quest_actions. Depends on: quest_tab_state (the modal flag), quest_actions, report, quest_widgets,
// quest_builder, quest_journal, common, text_field.
#pragma once

struct QuestBuilder;

// "+ New Quest": opens the builder, reset for the character's level.
void OpenQuestBuilder(int playerLevel);
// "Generate Quest": one random quest near the character's level, announced, the list at its end.
void GenerateQuestNow(int playerLevel);
// Drawn over the footer while quest_create is set on the "Quests" sub-tab.
void DrawQuestBuilderModal(void);
// The builder's working state, for tests to set up and inspect.
QuestBuilder *QuestBuilderState(void);
// Closes the target picker when it is open: the builder stays, with its staged objectives. False
// when it was not open.
bool QuestBuilderClosePicker(void);
// The start state: an empty builder, its picker closed.
void QuestBuilderReset(void);
