// actions: what every user change returns, and the actions of the run as a whole.
//
// A user's change is one function of this layer (quest_actions, chain_actions, class_actions,
// guild_actions, sheet_actions), named Act...: it checks its rule, changes the model, saves through
// its file's row (tracked_files), records the change (undo, with its kind from change_kinds), and
// returns an ActionOutcome for the screen to show. Screens never save, record or undo themselves.
//
// Owns: the saves of a change through its file's row; the run's start, its timed history line, the
// exit saves, undo and redo. Depends on: outcome, tracked_files, outside, undo, change_kinds, the
// models. No raylib.
#pragma once

#include "char_sheet.h"
#include "outcome.h"
#include "tracked_files.h"

// Saves f through its row: done and silent, or failed with f's save error.
ActionOutcome ActionSave(TrackedFile f);
// ActionSave, done with these words.
ActionOutcome ActionSaveF(TrackedFile f, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// ---------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------

// Once every file is loaded: the sheet whose files are tracked, and no step to undo yet.
void ActionsStart(CharacterSheet *sheet);
// Every file of the working folder read, in start-up order, into sheet and the models (what this run
// knew of the disk forgotten first), then ActionsStart.
void ActionsLoadFolder(CharacterSheet *sheet);
// Each frame: the line of a held key's run is written once its two seconds are up.
void ActionsTick(void);
// When that line is due, in seconds from now (a negative number: none waits): the loop wakes for it
// even while nothing else happens.
double ActionsLineDueIn(void);
// That line written at once (before the log is read, and at the exit).
void ActionsFlushHistory(void);
// The exit saves, in their order: the three value files, the player's, the classes, the guilds.
void ActionsExitSave(void);

// Ctrl+Z and Ctrl+Shift+Z: done with "Undone: ..." or "Redone: ...", refused when there is nothing to
// take back or its file changed since, failed when a file could not be written (memory is back).
ActionOutcome ActUndo(void);
ActionOutcome ActRedo(void);

// Whether a history line could not be written and the user has not been told yet; ...Told marks
// it told (once a run).
bool ActionsHistoryUntold(void);
void ActionsHistoryTold(void);
