// undo: undo and redo of this run's changes, and the history line each change leaves.
//
// Owns: a copy of every tracked file as its model would write it now (kept up to date as changes
// are recorded), the steps of this run (each change as the bytes before and after the part of its
// files that it changed), the undo and redo stacks, and the one pending line that a run of steps on
// the same value becomes. An undo writes the bytes from before the change with the safe writer and
// reads the model back from them through the file's row, so memory and files return exactly to what
// they were. Depends on: tracked_files, change_kinds, history, storage, clock. No raylib. Only the actions
// call it.
#pragma once

#include "change_kinds.h"
#include "history.h"
#include "tracked_files.h"

#include <cstddef>

// Steps kept; the oldest go first. With the file copies below, the ring is about 43 MiB of static
// memory (mostly untouched, so not resident): 9 files of 1 MiB and 512 steps of 64 KiB each.
constexpr int UNDO_STEPS = 512;
constexpr int UNDO_LABEL_CAP = 160; // "deleted quest '...'"
constexpr int UNDO_PATH_CAP = 128;  // a word list's path

// Start of a run, once every file is loaded: copies of the files as the models stand, no steps.
void UndoStart(CharacterSheet *sheet);

// A change of one of the character's values: CK_LEVEL, CK_XP, CK_CP (index -1) or CK_STAT,
// CK_ATTRIBUTE, CK_SKILL with its index and name. Steps on the same value less than two seconds apart
// are one step and one history line, from the first value to the last.
void UndoRecordValue(ChangeKind kind, int index, const char *name, int from, int to);

// Any other change, once made (and saved): ChangeBegin starts its history line for the caller to
// add fields to, ChangeEnd records it. files: the FileBit()s of the files it changed; name and
// detail go into the kind's label, which the undo toast shows ("deleted quest 'Quest 2: Herbs'").
HistoryLine *ChangeBegin(ChangeKind kind);
void ChangeEnd(unsigned files, const char *name, const char *detail = nullptr);
// Ends a line that no step goes with (what nothing undoes, such as a file read again).
void ChangeEndLineOnly(void);
// Each save of a tracked file, and whether it went through: a change whose file could not be saved
// can be undone (in memory) but is not logged, since the file never held it.
void UndoSaveResult(TrackedFile f, bool saved);
// Before a change to a word-list file (TF_LIST): the file as it is now.
void UndoWatchList(const char *path);

// A record as its file holds it, for a line's `record` field (a static buffer, valid until the next call).
struct Quest;
struct ChainQuest;
struct ChainNode;
struct Guild;
struct ClassEntry;
const char *QuestRecord(const Quest *q);
const char *ChainRecord(const ChainQuest *c);
const char *ChainNodeRecord(const ChainNode *n);
const char *GuildRecord(const Guild *g);
const char *ClassRecord(const ClassEntry *c);

// A file was read again after a change outside (or found deleted): the steps that touched it no longer
// fit it and are dropped, undo and redo alike, and its copy is taken afresh from its model. path: the
// list's, for TF_LIST.
void UndoForgetFile(TrackedFile f, const char *path);
// The files the step the next undo (redo) would take touches, as FileBit()s (0 when there is none);
// *listPath the word list's, for TF_LIST.
unsigned UndoNextFiles(bool redo, const char **listPath);

// Seconds until the pending line is due (0 when it is), or a negative number when none waits.
double UndoPendingDueIn(void);
// Each frame: writes the pending line once its two seconds are up. UndoFlush writes it at once (exit).
void UndoTick(void);
void UndoFlush(void);

enum UndoResult {
    UNDO_NOTHING,       // no step to undo (redo)
    UNDO_DONE,          // memory and files are back
    UNDO_SAVE_FAILED,   // memory is back, but failedFile could not be written
    UNDO_CHANGED_SINCE, // the files no longer hold what the step left: nothing was done
};
struct UndoOutcome {
    UndoResult result;
    TrackedFile failedFile;         // when result is UNDO_SAVE_FAILED
    char failedPath[UNDO_PATH_CAP]; // ... and its path
    char label[UNDO_LABEL_CAP];     // what was undone or done again
};
UndoOutcome Undo(void);
UndoOutcome Redo(void);
int UndoSteps(void);
int RedoSteps(void);

// Whether a history line could not be written and this has not been told yet; UndoHistoryTold marks
// it told (one toast per run).
bool UndoHistoryFailed(void);
void UndoHistoryTold(void);
