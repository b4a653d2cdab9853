// quest_widgets: the small widgets every quest screen draws with (the Quests tab, the create and
// view modals, the quest builder and the chain modals).
//
// Owns: the text field QInputBox and its keyboard editor TypeInto with the one backspace-repeat
// timer, the rounded QButton, the QBadge pill, the level and difficulty badges, the difficulty
// colours, and the Quests tab's bottom-row buttons. Depends on: raylib, common, quest_journal (the
// difficulty names). The buttons and badges do not test the mouse: the caller passes whether they are
// hot (UiHover); QuestFields takes its presses through the input gate.
#pragma once

#include "common.h"
#include "quest_journal.h"

// A difficulty's colour; values outside 0..4 read as the nearest end.
Color DifficultyColor(int diff);

// ---------------------------------------------------------------------------------------------
// Text field
// ---------------------------------------------------------------------------------------------

void QInputBox(Rectangle r, const char *label, const char *text, bool active);
// Edits buffer (capacity bytes, terminator included) from this frame's typed characters and
// backspace. Call it once per frame for the focused field only.
void TypeInto(char *buffer, int capacity, bool digitsOnly, float dt);

// TypeInto's rules apart from raylib's queues. A character is taken when digitsOnly and it is
// '0'..'9', or when not digitsOnly and a field keeps it (Utf8Storable), and all of its UTF-8 bytes fit;
// returns whether it was appended. Backspace removes one whole character.
bool TypeIntoChar(char *buffer, int capacity, bool digitsOnly, int codepoint);
// Backspace for one frame: removes a character at the press, again once the key has been held
// more than half a second, then every further 0.08 s. timer is the repeat timer.
void TypeIntoBackspace(char *buffer, float *timer, bool pressed, bool down, float dt);

// The fields of the story-quest and chain modals, in their order (Tab moves down them).
enum FormFocus { FOCUS_NONE = -1, FOCUS_NAME, FOCUS_DESC, FOCUS_CP, FOCUS_XP, FOCUS_COUNT };

// One text field of a quest modal, and a column of them: a click focuses a field, Tab moves the
// focus on, and with keys the focused field takes the typing.
struct QuestField {
    Rectangle r;
    const char *label;
    char *buffer;
    int capacity;
    bool digitsOnly;
};
// count is at most FOCUS_COUNT.
void QuestFields(const QuestField *fields, int count, FormFocus *focus, bool keys, float dt);

// The opening step of the story-quest and chain creation modals: advances *mscale by 6 dt and
// returns the panel's scale.
float QuestCreateScale(float *mscale, float dt);

// ---------------------------------------------------------------------------------------------
// Buttons and badges
// ---------------------------------------------------------------------------------------------

void QButton(Rectangle r, const char *label, Color fill, Color accent, bool hot);
// QButton's fill: a hot button is lifted by (20, 15, 30).
Color QButtonFill(Color fill, bool hot);
void QBadge(int x, int y, const char *label, int value, Color fill, Color accent);
// A built or generated quest's "Lv n" pill and its difficulty pill beside it.
void QuestLevelBadges(int x, int y, int lvl, int diff);
int QuestLevelBadgesWidth(int lvl, int diff);

// The wide buttons along the bottom of the Quests tab's pages. hot: hovered and enabled, when the
// outline and label take the given colours; otherwise they are dim.
void QuestPageButton(Rectangle r, const char *label, Color fill, Color hotOutline, Color hotLabel, bool hot);
