// quest_widgets: the small widgets every quest screen draws with (the Quests tab, the create and
// view modals, the quest builder and the chain modals).
//
// Owns: the column of labelled fields of the story-quest and chain modals, their opening scale, the
// QBadge pill, the level and difficulty badges, the difficulty colours, and the Quests tab's
// bottom-row buttons. Depends on: common, text_field, quest_journal (the difficulty names). The
// fields and buttons take their presses through the input gate; the badges draw only.
#pragma once

#include "common.h"
#include "quest_journal.h"
#include "text_field.h"

// A difficulty's colour; values outside 0..4 read as the nearest end.
Color DifficultyColor(int diff);

// ---------------------------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------------------------

// The fields of the story-quest and chain modals, in their order (Tab moves down them).
enum FormFocus { FOCUS_NONE = -1, FOCUS_NAME, FOCUS_DESC, FOCUS_CP, FOCUS_XP, FOCUS_COUNT };

// One labelled field of a quest modal, and a column of them: a click focuses a field, Tab moves the
// focus on, and with keys the focused field takes the typing (a held Backspace repeats).
struct QuestField {
    Rectangle r;
    const char *label;
    char *buffer;
    int capacity;
    bool digitsOnly;
};
// count is at most FOCUS_COUNT.
void QuestFields(const QuestField *fields, int count, FormFocus *focus, bool keys);

// The opening step of the story-quest and chain creation modals: advances *mscale by 6 dt and
// returns the panel's scale.
float QuestCreateScale(float *mscale, float dt);

// ---------------------------------------------------------------------------------------------
// Buttons and badges
// ---------------------------------------------------------------------------------------------

void QBadge(int x, int y, const char *label, int value, Color fill, Color accent);
// A built or generated quest's "Lv n" pill and its difficulty pill beside it.
void QuestLevelBadges(int x, int y, int lvl, int diff);
int QuestLevelBadgesWidth(int lvl, int diff);

// The wide buttons along the bottom of the Quests tab's pages: under the pointer the outline and label
// take the given colours, otherwise they are dim. Reports UiPressed.
bool QuestPageButton(Rectangle r, const char *label, Color fill, Color hotOutline, Color hotLabel);
