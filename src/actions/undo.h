// undo: undo and redo of this run's changes.
//
// Owns: a copy of every tracked file as its model would write it now (kept up to date by each change
// the commit step hands over), the steps of this run (each change as the bytes before and after the
// part of its files that it changed), and the undo and redo stacks; the step on top that is a held
// key's run takes the run's next steps. An undo writes the bytes from before the change with the safe
// writer and reads the model back from them through the file's row, so memory and files return
// exactly to what they were. Depends on: tracked_files, change_kinds, storage. No raylib. Only the
// actions call it; the history's lines are history_log's.
#pragma once

#include "change_kinds.h"
#include "tracked_files.h"

#include <cstddef>
#include <ctime>

// Steps kept, and the room their data shares: each step takes what it changed (before and after), so
// a mark takes a few dozen bytes and an import of ten years all it changed; the oldest steps go when
// either is full. With the file copies (10 of 1 MiB) and two scratch copies, undo is 44 MiB of static
// memory, of which only what steps have used is ever touched.
constexpr int UNDO_STEPS = 512;
constexpr size_t UNDO_BYTES = 32u << 20;
constexpr int UNDO_STEP_FILES = 4;  // the most files one step changes (the sheet's four)
constexpr int UNDO_LABEL_CAP = 160; // "deleted quest '...'"
constexpr int UNDO_PATH_CAP = 128;  // a word list's path
constexpr int UNDO_KEY_CAP = 40;    // the value a held key's run is on: "skill:21"

// Start of a run, once every file is loaded: copies of the files as the models stand, no steps.
void UndoStart(CharacterSheet *sheet);

// What a change left in its files, as the commit step hands it over: each file with the bytes it
// holds now (TrackedFileBytes; (size_t)-1: more than a copy can hold).
struct UndoFiles {
    int count;
    TrackedFile file[UNDO_STEP_FILES];
    const char *bytes[UNDO_STEP_FILES];
    size_t len[UNDO_STEP_FILES];
};

// A change made, saved and logged becomes the step on top (what could be done again is gone): from
// the files' copies to their bytes, which become the copies. label: what the undo toast names it;
// when: its line's time, by which an undo line names it; key: the value of a held key's run, empty
// for any other change. A change too large to keep, or one that changed no byte, gives no step.
void UndoPush(ChangeKind kind, const char *key, const char *label, time_t when, const UndoFiles &files);
// Whether the step on top is the held key's run on key and nothing waits to be done again: the run's
// next step then joins it (UndoJoinTop) instead of becoming a step of its own.
bool UndoRunOnTop(const char *key);
// The next step of the run on top, in its one file: the step now goes from the run's first value to
// this one (none when that is where it began), named label.
void UndoJoinTop(const char *label, const UndoFiles &files);
// A change that gives no step (a save failed, or its line could not be written): the copies take its
// bytes all the same, and what could be done again is gone.
void UndoSkip(const UndoFiles &files);
// Before a change to a word-list file (TF_LIST): the file as it is now, which the change's step starts
// from.
void UndoWatchList(const char *path);

// A file was read again after a change outside (or found deleted): the steps that touched it no longer
// fit it and are dropped, undo and redo alike, and its copy is taken afresh from its model. path: the
// list's, for TF_LIST.
void UndoForgetFile(TrackedFile f, const char *path);
// The files the step the next undo (redo) would take touches, as FileBit()s (0 when there is none);
// *listPath the word list's, for TF_LIST.
unsigned UndoNextFiles(bool redo, const char **listPath);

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
    ChangeKind kind;                // ... its kind
    time_t when;                    // ... and the time of its line
};
// The step's files must have just been compared with the disk: the writes do not look again.
UndoOutcome Undo(void);
UndoOutcome Redo(void);
int UndoSteps(void);
int RedoSteps(void);
// Tests: the room the steps' data may use, at most UNDO_BYTES (the start of a run sets it back).
void UndoSetRoomForTests(size_t bytes);
