// history_view: the History modal and the header's button that opens it.
//
// Owns: the modal's state (open, the range shown and its last day, the list's scroll, what was read
// for it). The modal shows a range of the log: the last 30 days a bar a day (as it opens), the last
// 12 months a bar a week, or all years a bar a month; the net XP of each bar (a bar's figures under
// the pointer), the level at the end of each as a step line, and the range's latest changes, newest
// first, in a scrolled list. Buttons in its title band choose the range and step it back and forth
// (Left and Right too). It reads the log when it opens and at each step; otherwise it only draws
// what input changes. Its Export button writes the export into a new folder (export_actions) and
// says where in the toast. Depends on: common (the kit), history_stats (the reading and the
// figures), history (the log's path, dates), text, clock (today), export_actions, report.
#pragma once

#include "common.h"
#include "history_stats.h"

struct HistoryView {
    bool open;
    float scroll;         // the list's offset
    long today;           // the local date it opened on: the range ending on it is the latest
    int level;            // the character's, for days the log says nothing about
    HistoryStats stats;   // of the range shown: stats.range, ending on stats.lastDay
    char unreadable[160]; // the log that could not be read, when the stats say so
};

// The modal's panel, and the XP chart's plot: every bar lies inside it.
constexpr Rectangle HISTORY_PANEL = {60, 24, 780, 552};
constexpr Rectangle HISTORY_XP_PLOT = {130, 104, 690, 120};
// The Export button, at the bottom right under the list.
constexpr Rectangle HISTORY_EXPORT = {694, 546, 130, 24};

// The range buttons in the title band, and the steps back and forth.
constexpr Rectangle HISTORY_RANGE_BUTTONS[HISTORY_RANGE_COUNT] = {
    {436, 33, 92, 26}, {532, 33, 92, 26}, {628, 33, 92, 26}};
constexpr Rectangle HISTORY_EARLIER = {730, 33, 30, 26};
constexpr Rectangle HISTORY_LATER = {764, 33, 30, 26};

// The XP chart as it is drawn: one scale for rises and falls around a zero line, a bar far beyond the
// others drawn to the edge with a break so that the others keep their height.
struct XpChart {
    bool empty;            // nothing gained or lost in the range: words instead of a scale
    int zeroY;             // the zero line
    long long top, bottom; // what a bar to the plot's top (bottom) edge stands for; 0: no such side
    Rectangle bars[HISTORY_COLUMNS_MAX];
    bool capped[HISTORY_COLUMNS_MAX]; // beyond the scale: to the edge, with a break
    char labels[3][24];               // the axis: top, zero, bottom ("" when not drawn)
    Rectangle labelAt[3];
};
void HistoryXpChart(const HistoryStats *s, XpChart *c);

HistoryView *HistoryViewState(void);
// Closed, nothing read.
void HistoryViewReset(void);
// Reads the log for the 30 days ending today (the local date) and opens the modal; the level is the
// character's, for days the log says nothing about.
void HistoryViewOpen(int currentLevel);
// The range shown read again (after an undo), with the character's level now.
void HistoryViewReread(int currentLevel);
// Shows the range ending today.
void HistoryViewShowRange(HistoryRange range);
// One range earlier (by < 0) or later; nothing past the log's first change or past today.
void HistoryViewStep(int by);
bool HistoryViewCanStep(int by);
void HistoryViewClose(void);
bool HistoryViewIsOpen(void);
// While open, the keys besides Escape: Left and Right step the range.
void HistoryViewKeys(void);

// The modal, over the whole canvas.
void DrawHistoryView(void);
// The header's "History" button at r: true when pressed.
bool DrawHistoryButton(Rectangle r);
