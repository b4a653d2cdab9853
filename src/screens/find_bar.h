// find_bar: the find field over the list on screen.
//
// Owns: the one find there is (which list it is for, its text box) and its keys: Ctrl+F, or "/",
// typed while no other text field has the keyboard, opens it for the list drawn next; Enter leaves the
// field with the find standing; Escape clears it. A list draws the field where it wants it and shows
// only the rows that hold its text (text_match: any script, case folded). A find whose list is no
// longer drawn is gone. Depends on: text_field, text_match.
#pragma once

#include "text_field.h"

enum FindList {
    FIND_NONE,
    FIND_QUESTS,
    FIND_STORY,
    FIND_CHAINS,
    FIND_CLASSES,
    FIND_GUILDS,
    FIND_ROUTINES,
    FIND_HISTORY
};

// The frame's find keys, before the other keys act: true when they were the find's (its Escape).
bool FindKeys(void);
// The list's find field in r while its find is shown; a list drawn under a dialog keeps its find
// but types nothing. Returns the text its rows must hold, "" for none.
const char *FindBar(FindList list, Rectangle r);
// Whether the list's find field is shown.
bool FindShown(FindList list);
// Whether any of count texts holds the find (always, for an empty one).
bool FindHolds(const char *find, const char *const *texts, int count);
inline bool FindHolds(const char *find, const char *text) { return FindHolds(find, &text, 1); }
// No find: the start state.
void FindReset(void);
// For tests: the find's text box.
TextBox *FindBox(void);
