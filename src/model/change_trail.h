// change_trail: the newest changes of a log, for the undo and redo lines that point back at them.
//
// Owns: ChangeTrail, a ring of the newest changes (their kind and time stamp, and whether each stands
// or was undone), and the rule that matches an undo or redo line to one of them: an undo line names
// the kind and the time of the change it took back, so it takes back the newest standing change of
// that kind and time, and a redo line does again the one of them undone last. Whoever keeps a trail
// keeps what it needs of each change in an array of its own, slot for slot. Depends on: history (the
// time stamp's length). No raylib.
#pragma once

#include "history.h"

// As many changes as a run keeps undo steps: an undo reaches no further back.
constexpr int CHANGE_TRAIL_MAX = 512;

struct ChangeTrailEntry {
    char stamp[HISTORY_STAMP_LEN];
    int stampLen; // with its offset from UTC, or the local time alone (older lines)
    int kind;
    bool undone;
    long undoneAt; // the order of undos, so that a redo does again the last one
};

struct ChangeTrail {
    ChangeTrailEntry entries[CHANGE_TRAIL_MAX];
    int count, next; // next: the slot the next change takes (the oldest one's, once full)
    long undos;
};

void ChangeTrailClear(ChangeTrail *t);
// A change of `kind` made at the stamp that begins `line`; returns its slot. When the trail is full
// the oldest change leaves it: ChangeTrailOldest says beforehand which one that is.
int ChangeTrailAdd(ChangeTrail *t, int kind, const char *line);
// The slot of the oldest change, or -1 when there is none.
int ChangeTrailOldest(const ChangeTrail *t);
// The slot of the i-th change from the oldest (0) to the newest (count - 1).
int ChangeTrailSlot(const ChangeTrail *t, int i);
// An undo (redo) line of `kind` pointing back at the stamp `at`: marks the change it takes back (does
// again) and returns its slot, or -1 when the trail holds no such change. Stamps are matched with
// their offset where both have one (the hour an autumn clock change repeats), else by the local time.
int ChangeTrailUndo(ChangeTrail *t, int kind, const char *at, bool redo);
