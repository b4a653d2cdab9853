// routine_page: a routine's page, opened from its card in the Routines view in the view's place.
//
// Owns: the page's state (open, the routine shown and its name, the year shown) and what it shows of
// it, worked out again only when the routines, the day or the year change: a year of days as a grid
// of weeks (Monday on top), earlier and later years by Page Up / Page Down and the buttons beside
// the year; the routine's strength, its current and best streak, its share of due days done on each
// weekday and the days done in each month and each year. Escape, or its close box, goes back to
// the Routines view. Depends on: common (the kit), routines_view (the grid's cells as the cards draw
// them, the view it goes back to), routine_stats (what it shows), routines, history (dates), text,
// clock (today).
#pragma once

#include "common.h"
#include "routine_stats.h"

// The page, in canvas units; the grid's cells for tests.
constexpr Rectangle ROUTINE_PAGE_PANEL = {60, 24, 780, 552};
constexpr Rectangle ROUTINE_PAGE_EARLIER = {340, 124, 30, 26};
constexpr Rectangle ROUTINE_PAGE_LATER = {530, 124, 30, 26};
constexpr int ROUTINE_PAGE_GRID_X = 134, ROUTINE_PAGE_GRID_Y = 178, ROUTINE_PAGE_PITCH = 12;
constexpr int ROUTINE_PAGE_CELL = 9; // a day's square

struct RoutinePageState {
    bool open;
    int index;                   // the routine shown
    char name[ROUTINE_NAME_CAP]; // ... by its name, to find it again after its file was read again
    int year;                    // the year shown
    // What the page shows, and what it was worked out from.
    bool built;
    unsigned version;
    long today;
    int builtYear, builtIndex;
    RoutinePage page;
    char hint[192]; // the line under the page, as last drawn
};
RoutinePageState *RoutinePageStateOf(void);

// Closed.
void RoutinePageReset(void);
// Routine i's page at this year.
void RoutinePageOpen(int i);
void RoutinePageClose(void);
bool RoutinePageIsOpen(void);
// Escape: the page closes and the Routines view shows again.
void RoutinePageEscape(void);
// While open, the keys besides Escape: Page Up an earlier year, Page Down a later one.
void RoutinePageKeys(void);
// One year earlier (by < 0) or later, within the routine's years.
void RoutinePageStep(int by);
// The routines file was read again or rewritten by an undo: the routine is found again by its name,
// and the page goes back to the Routines view when it is gone.
void RoutinePageOnReload(void);
// Seconds until the page's day turns (midnight), for the idle loop; negative while it is closed.
double RoutinePageNextDayIn(void);

// The canvas rectangle of the grid's cell at week column w, weekday wd (Monday 0).
Rectangle RoutinePageCell(int w, int wd);

void DrawRoutinePage(void);
