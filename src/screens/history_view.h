// history_view: the History modal and the header's button that opens it.
//
// Owns: the modal's state (open, the list's scroll, what was read when it opened). The modal shows
// the net XP of each of the last 30 days as bars (a day's figures under the pointer), the level at
// the end of each of those days as a step line, and the latest changes, newest first, in a scrolled
// list. It reads the log once, when it opens; while open it only draws what input changes. Its Export
// button writes the export into a new folder (export_actions) and says where in the toast. Depends
// on: common (the kit), history_stats (the reading and the figures), history (the log's path), text,
// clock (today), export_actions, report.
#pragma once

#include "common.h"
#include "history_stats.h"

struct HistoryView {
    bool open;
    float scroll; // the list's offset
    HistoryStats stats;
    char unreadable[160]; // the log that could not be read, when the stats say so
};

// The modal's panel, and the XP chart's plot: every bar lies inside it.
constexpr Rectangle HISTORY_PANEL = {60, 24, 780, 552};
constexpr Rectangle HISTORY_XP_PLOT = {130, 104, 690, 120};
// The Export button, at the bottom right under the list.
constexpr Rectangle HISTORY_EXPORT = {694, 546, 130, 24};

// The XP chart as it is drawn: one scale for rises and falls around a zero line, a day far beyond the
// others drawn to the edge with a break so that the others keep their height.
struct XpChart {
    bool empty;            // nothing gained or lost in the 30 days: words instead of a scale
    int zeroY;             // the zero line
    long long top, bottom; // what a bar to the plot's top (bottom) edge stands for; 0: no such side
    Rectangle bars[HISTORY_DAYS];
    bool capped[HISTORY_DAYS]; // beyond the scale: to the edge, with a break
    char labels[3][24];        // the axis: top, zero, bottom ("" when not drawn)
    Rectangle labelAt[3];
};
void HistoryXpChart(const HistoryStats *s, XpChart *c);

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
