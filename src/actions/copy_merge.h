// copy_merge: the copies sync tools keep of Kestovar's files in conflict, merged into the files.
//
// Owns: finding conflict copies in the data folders (storage names them), merging each into the file
// it was kept of through the commit step (the file's own reader reads the copy; record_merge's rules
// join the records; the merged file is saved by the safe writer, with one history line and one undo
// step), moving the copy out of the sync tool's count to a backup beside it once the merge is on
// disk, and the words that tell what came in. A merge that brings nothing writes and logs nothing
// (two machines merging the same copy settle); the character sheet's numbers and the level files
// are never merged: the copy's values are named and kept in its backup. A copy that cannot be read
// whole is left as it is and named once. A copy of a machine's log is not merged (the log readers
// read it beside its log); a copy of this machine's own log means another machine writes under the
// same device id (a copied home folder), so this one takes a new one. Depends on: commit, outside,
// tracked_files, history_log, the models, record_merge, storage, device. No raylib.
//
// A new kind of save file takes part with one row in the table at the top of copy_merge.cpp.
#pragma once

#include "outcome.h"

// Every conflict copy in saves/, levels/, quests/ and data/, each merged into its file; done with the
// words of the first that brought something in or must be told, ignored when there was nothing to
// tell. Cheap when there are none: one look at each folder.
ActionOutcome ActMergeCopies(void);
// Start of a run: no copy told yet.
void CopyMergeReset(void);
