// outside: files that others change too (an editor, a sync tool, a second device).
//
// Owns: noticing a file that changed outside Kestovar since this run read or wrote it (storage tells),
// reading it again into its model, dropping the undo steps that no longer fit it, writing a history
// line, and the words that tell the user. A file deleted outside keeps what the window shows and is
// not written again until a change of the user's asks for it. Depends on: tracked_files, undo,
// history_log, the models, storage, clock. No raylib.
//
// Kestovar saves every change at once, so it never holds an unsaved change of its own: reading a
// file again never loses anything of the user's.
#pragma once

#include "outcome.h"
#include "tracked_files.h"

// The commit step, before a change of `files` (FileBit()s; TF_LIST is left to the list's own
// reading): any of them
// changed outside is read again (or its deletion taken note of), and the change is refused with
// words that say so and ask to do it again. False when all of them stand as this run left them.
bool ActionsStale(unsigned files, ActionOutcome *refused);

// Every file the program reads (the save files, the word lists, the level table and the classes'
// level files, the name pools), checked against what this run last saw of it; those changed outside
// are read again. Done with words naming the first file (and how many more), or ignored when none
// changed. Cheap enough to run on every file event: a stat per file.
ActionOutcome ActionsNoticeOutside(void);

// The tracked files read again, or put back by an undo or redo, since the last call, as FileBit()s:
// the screens let go of what they held by index in them (an open quest, a selected class).
unsigned ActionsTakeReloaded(void);
// An undo or redo wrote these files (FileBit()s) from its step: the screens hear of them as above.
void ActionsNoteRewritten(unsigned files);

// Whether f was found deleted outside and no change has written it again since: the close save
// leaves it deleted.
bool ActionsGoneOutside(TrackedFile f);
// A save of f went through: it is there again.
void ActionsSavedFile(TrackedFile f);
// Start of a run: nothing read again yet.
void ActionsOutsideReset(void);
