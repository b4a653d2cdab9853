// settings_actions: the changes of the player's settings.
//
// Owns: setting how progress is kept, the character's name and handle, the week's first day, and the
// quest lists' order and whether they hide completed quests.
// Each is one change of saves/settings.txt (made on the first one), one history line and one undo
// step; a choice as it already stands changes nothing. The week's first day reaches the routines at
// once. Depends on: commit, settings, routines. No raylib.
#pragma once

#include "actions.h"
#include "settings.h"

ActionOutcome ActSetProgress(ProgressMode mode);
// The name and handle as typed: blanks around them left out, refused when nothing is left, cut to
// their 31 bytes at a character boundary.
ActionOutcome ActSetCharacterName(const char *name);
ActionOutcome ActSetCharacterHandle(const char *handle);
// WEEK_FROM_MONDAY or WEEK_FROM_SUNDAY.
ActionOutcome ActSetWeekStart(int weekFirst);
ActionOutcome ActSetQuestSort(QuestSort sort);
ActionOutcome ActSetHideDone(bool hide);
