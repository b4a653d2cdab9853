// undo: undo and redo of this run's changes, and the history line each change leaves.
//
// Owns: a copy of every save file as its model would write it now (kept up to date as changes are
// recorded), the steps of this run (each change as the bytes before and after the part of its files
// that it changed), the undo and redo stacks, and the one pending line that a run of steps on the
// same value becomes. An undo writes the bytes from before the change with the safe writer and reads
// the model back from them, so memory and files return exactly to what they were. Depends on:
// history, storage, and the models it writes and reads back. No raylib.
#pragma once

#include "char_sheet.h"
#include "history.h"

#include <cstddef>

// The files a change can touch.
enum UndoFile { UF_PLAYER, UF_STATS, UF_ATTRIBUTES, UF_SKILLS, UF_CLASSES, UF_QUESTS, UF_CHAINS, UF_GUILDS, UF_LIST, UF_COUNT };
constexpr unsigned UndoBit(int file) { return 1u << file; }

constexpr int UNDO_STEPS = 512;      // steps kept; the oldest go first
constexpr int UNDO_LABEL_CAP = 160;  // "deleted quest '...'"

// Start of a run, once every file is loaded: copies of the files as the models stand, no steps.
void UndoStart(CharacterSheet *sheet);

// A change of one of the character's values: kind "level", "xp", "cp" (index -1) or "stat",
// "attribute", "skill" with its index and name. Steps on the same value less than two seconds apart
// are one step and one history line, from the first value to the last.
void UndoRecordValue(const char *kind, int index, const char *name, int from, int to);

// Any other change, once made (and saved): ChangeBegin starts its history line for the caller to
// add fields to, ChangeEnd records it. files: the UndoBit()s of the files it changed. label: what it
// did, for the undo toast ("deleted quest 'Quest 2: Crystal Recovery'").
HistoryLine *ChangeBegin(const char *kind);
void ChangeEnd(unsigned files, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Before a change to a word-list file (UF_LIST): the file as it is now.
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
    int failedFile;                // an UndoFile, when result is UNDO_SAVE_FAILED
    char label[UNDO_LABEL_CAP];    // what was undone or done again
};
UndoOutcome Undo(void);
UndoOutcome Redo(void);
int UndoSteps(void);
int RedoSteps(void);

// Whether a history line could not be written and this has not been told yet; UndoHistoryTold marks
// it told (one toast per run).
bool UndoHistoryFailed(void);
void UndoHistoryTold(void);

// The seconds the two-second rule counts in; tests set their own clock (null: the system's).
void UndoSetClock(double (*now)(void));
