// actions: the actions of the run as a whole.
//
// A user's change is one function of this layer (quest_actions, chain_actions, class_actions,
// guild_actions, sheet_actions, routine_actions), named Act..., made through the commit step
// (commit): checked against the disk, its rule checked and the model changed, saved through its
// file's row (tracked_files), logged (history_log, with its kind from change_kinds) and made undoable
// (undo), and returned as an ActionOutcome for the screen to show. Screens never save, log or undo
// themselves.
//
// Owns: the run's start and loading of the folder, its timed history line, the exit saves, undo and
// redo. Depends on: outcome, tracked_files, outside, history_log, undo, clock, the models. No raylib.
#pragma once

#include "char_sheet.h"
#include "outcome.h"
#include "tracked_files.h"

// ---------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------

// Once every file is loaded: the sheet whose files are tracked, and no step to undo yet.
void ActionsStart(CharacterSheet *sheet);
// Every file of the working folder read, in start-up order, into sheet and the models (what this run
// knew of the disk forgotten first), then ActionsStart.
void ActionsLoadFolder(CharacterSheet *sheet);
// saves/settings.txt read (a missing file: the defaults), and the routines' weeks set from it: what
// a look at the folder without the whole of it (the reminders) reads first.
void ActionsLoadSettings(void);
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
