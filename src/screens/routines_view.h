// routines_view: the Routines modal (R, or the header's Routines button) and the form that makes or
// changes a routine.
//
// Owns: the view's state (open, the list's scroll, a deletion being asked about, the form and its
// fields) and the streaks it shows, worked out again only when the routines or the day change. The
// view shows today's date and, for each routine, a box for today, its rule in words (with this
// week's count for N times a week), its streaks, its reward and a grid of the last twelve weeks, each
// week's column named by its month where a month begins, a long absence drawn as one run; a day of
// the last seven (today's box too) is marked done, skipped or nothing by clicking it. Its title, and a small count
// on the header's Routines button, say how many are still open today; without a notification
// service it says once that reminders need one. Depends on: common (the kit), text_field (the form's
// boxes), routines (the rules, marks and streaks), routine_actions, remind_actions, reminders,
// report, text, clock (today).
#pragma once

#include "common.h"
#include "text_field.h"
#include "routines.h"

#include <ctime>

// The view and the form, in canvas units; the grid's cell of a day, for tests.
constexpr Rectangle ROUTINES_PANEL = {60, 24, 780, 552};
constexpr Rectangle ROUTINES_LIST = {76, 112, 748, 436};
constexpr int ROUTINE_CARD_PITCH = 108;
constexpr int ROUTINE_GRID_WEEKS = 12;
// A day's cell, wide enough to click, and the grid's pitch: a column a week, a row a weekday.
constexpr int ROUTINE_CELL_W = 12, ROUTINE_CELL_H = 10, ROUTINE_COLUMN_PITCH = 13, ROUTINE_ROW_PITCH = 11;
// Missed days in a row (the days not due between them included) drawn as one run, with its count.
constexpr int ROUTINE_ABSENCE_RUN = 7;

// The form's fields.
struct RoutineFormState {
    bool open;
    int index; // the routine it changes, -1 for a new one
    TextBox name, note, xp, cp, remind, start;
    RoutineRule rule;
    unsigned weekdays;
    int every[RULE_COUNT]; // N of each rule that has one, kept while the user tries the others
};
RoutineFormState *RoutinesFormState(void);

void RoutinesViewReset(void);
void RoutinesViewOpen(void);
void RoutinesViewClose(void);
bool RoutinesViewIsOpen(void);
// The form (new or change) is open: it takes text, so undo waits.
bool RoutinesFormOpen(void);
// Escape: a text box of the form lets go first, then the form, then a deletion's question, then the
// view.
void RoutinesViewEscape(void);
// While open, the keys besides Escape, unless a text box or the form takes them: R closes the view
// again; N opens a new routine's form; Up and Down choose a routine (the focus goes to its today
// box); for the one chosen, Space marks today (done, skipped, open in turn), 1 to 7 a day of the
// last week (7 today), E opens its form and Delete asks whether to delete it.
void RoutinesViewKeys(void);
// The routines file was read again or rewritten by an undo: a question or a form about a routine by
// its index is let go.
void RoutinesViewOnReload(void);
// Seconds until the view's day turns (midnight), for the idle loop; negative while it is closed.
double RoutinesViewNextDayIn(void);
// A click on a card's name asks for that routine's page: its index, once (-1 when none was asked for).
int RoutinesViewTakePageAsked(void);

// A day's cell as the grid draws it, told apart by shape as well as colour, and its state in words.
void DrawRoutineDayCell(Rectangle c, DayState s);
const char *RoutineDayWords(DayState s);

// The weekday the grid's weeks begin on (0 Monday .. 6 Sunday), on its top row.
int RoutineGridFirstWeekday(void);
// The canvas rectangle of day `day`'s cell in the grid of the card drawn at `cardTop`, and whether
// the day is in the grid at all.
bool RoutineCellRect(long day, long today, int cardTop, Rectangle *cell);
// The long absence, drawn as one run, that day `day` of routine i's grid is part of, as last drawn:
// its missed days (those before the grid included) and its first missed day. False for none.
bool RoutineAbsenceOf(int i, long day, int *missed, long *firstDay);
// Top of routine i's card, at the list's present scroll.
int RoutineCardTop(int i);

void DrawRoutinesView(void);
// The header's "Routines" button at r: true when pressed.
bool DrawRoutinesButton(Rectangle r);
