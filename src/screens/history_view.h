// history_view: the History modal and the header's button that opens it.
//
// Owns: the modal's state (open, the list's scroll, what was read when it opened). The modal shows
// the XP gained on each of the last 30 days as bars (a bar's value under the pointer), the level at
// the end of each of those days as a step line, and the latest changes, newest first, in a scrolled
// list. It reads the log once, when it opens; while open it only draws what input changes. Depends
// on: common (the kit), history_stats (the reading and the figures).
#pragma once

#include "common.h"
#include "history_stats.h"

struct HistoryView {
    bool open;
    float scroll; // the list's offset
    HistoryStats stats;
};

HistoryView *HistoryViewState(void);
// Closed, nothing read.
void HistoryViewReset(void);
// Reads the log for the 30 days ending today (the local date) and opens the modal; the level is the
// character's, for days the log says nothing about.
void HistoryViewOpen(int currentLevel);
void HistoryViewClose(void);
bool HistoryViewIsOpen(void);

// The modal, over the whole canvas.
void DrawHistoryView(void);
// The header's "History" button at r: true when pressed.
bool DrawHistoryButton(Rectangle r);
