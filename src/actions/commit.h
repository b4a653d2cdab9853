// commit: the one step every user change is made through.
//
// Owns: the commit step and what a change tells it (Change). An Act function hands Commit the files
// its change saves and the change itself, a function that checks the change's rules, changes the
// model, begins its history line and returns what to tell the user. The step, in this order:
//   1. looks at those files on the disk, once: one changed outside is read again and the change is
//      refused ("... Nothing was changed: do it again.") before anything changes;
//   2. runs the change; a refusal ends there, with nothing changed;
//   3. saves each file the change kept in `files`, from the bytes its model writes (serialised once,
//      and the same bytes are the undo step's);
//   4. only when every save held, writes the history line;
//   5. only when the line was written, keeps the undo step.
// A change whose save failed stays in memory, is neither logged nor undoable, and returns the failed
// file's words. Depends on: outcome, tracked_files, outside, history_log, undo, change_kinds, clock.
// No raylib.
#pragma once

#include "change_kinds.h"
#include "history.h"
#include "outcome.h"
#include "tracked_files.h"
#include "undo.h"

#include <ctime>

constexpr int CHANGE_VALUES_MAX = 4; // values one keyboard step moves (one, in practice)

struct Change {
    // The FileBit()s the change saves: those Commit was given; the change drops one it left untouched.
    unsigned files;
    // Its history line, begun at the change's time for the change to add fields to. name and detail
    // go into its kind's undo label ("deleted quest 'Quest 2: Herbs'").
    HistoryLine *Line(ChangeKind kind, const char *name, const char *detail = nullptr);
    // A value of the sheet the keyboard moved, in place of a line: a held key's run of steps on one
    // value is one step and one line, from its first value to its last, written two seconds after
    // its last step. name (null for the level, XP and CP) must outlive the commit: a name table's.
    void Value(ChangeKind kind, int index, const char *name, int from, int to);
    // Before a change to a word-list file (TF_LIST), which its model writes itself: which one.
    void WatchList(const char *path);

    // The commit step's own.
    time_t when;
    ChangeKind kind;
    bool hasLine;
    char label[UNDO_LABEL_CAP];
    const char *listPath;
    int valueCount;
    struct {
        ChangeKind kind;
        int index, from, to;
        const char *name;
    } values[CHANGE_VALUES_MAX];
};

// The commit step over a change given as a function of a Change& returning its ActionOutcome (the
// words to show when done; a refusal changes nothing). Returns what became of the change.
ActionOutcome CommitWith(unsigned files, ActionOutcome (*change)(Change &c, void *arg), void *arg);
template <typename F> ActionOutcome Commit(unsigned files, F change) {
    return CommitWith(
        files, [](Change &c, void *f) { return (*static_cast<F *>(f))(c); }, &change);
}
