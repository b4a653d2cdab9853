// routines_view: the Routines modal's layout, drawing and input, and its form.
#include "routines_view.h"

#include "focus.h"

#include "clock.h"
#include "find_bar.h"
#include "history.h"
#include "remind_actions.h"
#include "reminders.h"
#include "report.h"
#include "routine_actions.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

constexpr Rectangle PANEL = ROUTINES_PANEL;
constexpr Rectangle BAND = {60, 24, 780, 44};
constexpr Rectangle CLOSE = {800, 31, 30, 30};
constexpr Rectangle NEW_BUTTON = {684, 76, 140, 26};
constexpr Rectangle LIST = ROUTINES_LIST;
constexpr int CARD_W = 736, CARD_H = 100;
constexpr int HINT_Y = 556;
// Inside a card, from its left edge.
constexpr int CHECK_X = 12, TEXT_X = 46, TEXT_W = 270, REWARD_X = 330, LETTERS_X = 430, GRID_X = 444;
constexpr int BUTTONS_X = 620, BUTTONS_W = 100;
constexpr int GRID_TOP = 8;
// From the top of the first row's cell to the bottom of the seventh's: seven pitches less the gap
// that would follow the last row. The month names and the middle line of a run's words are placed
// by it.
constexpr int GRID_H = ROUTINE_ROW_PITCH * 7 - (ROUTINE_ROW_PITCH - ROUTINE_CELL_H);
constexpr int GRID_DAYS = ROUTINE_GRID_WEEKS * 7;
// The most runs a grid can hold. Runs never share a cell, and each one needs ROUTINE_ABSENCE_RUN
// missed days, so the division bounds those that lie wholly in the grid. The one more is for a run
// that began before the grid, which may take as little as one cell here because its earlier days
// count too.
constexpr int GRID_RUNS = GRID_DAYS / ROUTINE_ABSENCE_RUN + 1;

// The form.
constexpr Rectangle FORM = {220, 66, 460, 468};
constexpr Rectangle FORM_BAND = {220, 66, 460, 44};
constexpr Rectangle FORM_CLOSE = {640, 73, 30, 30};
constexpr Rectangle NAME_BOX = {240, 142, 420, 34};
constexpr Rectangle NOTE_BOX = {240, 204, 290, 34};
constexpr Rectangle START_BOX = {544, 204, 116, 34};
// XP_BOX, CP_BOX and REMIND_BOX repeat REWARD_Y as their y (364), while their labels are placed
// from REWARD_Y itself; move them together.
constexpr int RULE_Y = 266, DETAIL_Y = 304, REWARD_Y = 364;
constexpr Rectangle XP_BOX = {240, 364, 120, 34};
constexpr Rectangle CP_BOX = {420, 364, 120, 34};
constexpr Rectangle REMIND_BOX = {580, 364, 80, 34};
constexpr Rectangle SAVE_BUTTON = {240, 476, 200, 38};
constexpr Rectangle CANCEL_BUTTON = {460, 476, 200, 38};

// The ground of a single missed day and of a whole run's block alike, so both read as the same
// thing.
constexpr Color MISSED_FILL = {70, 22, 22, 255};

// Indexed by RoutineRule: the form casts a button's position straight to the rule, so the order
// here must be the enum's.
static const char *const RULE_NAMES[RULE_COUNT] = {"Every day", "Weekdays", "Every N days", "N a week"};
// Monday first, whatever day the grid's weeks begin on; the drawing shifts the index by the first
// weekday.
static const char *const DAY_LETTERS[7] = {"M", "T", "W", "T", "F", "S", "S"};
// Indexed from 0, while HistoryDate counts months from 1; Refresh takes the one off when it fills
// monthOf.
static const char *const MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

// A long absence: missed days in a row, the days not due between them included.
struct AbsenceRun {
    // A run ends on a missed day: days not due after the last missed one are left out of it.
    int lastCell;  // its last day, as days after the grid's first
    int missed;    // its missed days, those before the grid included
    // Equals the grid's own day for the run's first cell unless the run was followed back past the
    // grid's first day.
    long firstDay; // its first missed day, also before the grid
};

// A card's grid as it is drawn: each day's state and the absences drawn as one run.
struct CardGrid {
    DayState state[GRID_DAYS];
    // An index into runs. Days not due that lie between two missed days of a run carry its index
    // too, so a cell with a run is not necessarily a missed day; check state as well where that
    // matters.
    signed char run[GRID_DAYS]; // the run a cell is part of, -1 for none
    int runCount;
    AbsenceRun runs[GRID_RUNS];
};

// The one state of the view. Routines are named in it by their index in routines[], which a reload
// or a deletion can make stale, so RoutinesViewOnReload drops the indices and DrawRoutinesView
// checks them against routineCount before it uses them.
static struct {
    bool open;
    float scroll;
    int confirmDelete; // the routine whose deletion is asked about, -1 for none
    int pageAsked;     // the routine whose page a click on its name asked for, -1 for none
    int chosen;        // the routine the keys work on (the card the keyboard's focus is in), -1 for none
    bool ringToChosen; // Up or Down chose it: the focus goes to its today box
    // Filled anew by each DrawRoutinesView; ShownAt and ChooseBy read what the last drawing left
    // here. A position in this list is not a routine's index: shown[position] is.
    int shown[MAX_ROUTINES], shownCount; // the routines the find lets through, in the list's order
    RoutineFormState form;
    // The streaks and grids, worked out again when the register or the day changes.
    unsigned version;
    long day;
    // False forces the next Refresh to work everything out even if version and day still match.
    bool cached;
    // Like grids, indexed by the routine's own index and worked out for every routine, those the
    // find hides included, so a change of the find needs no new work.
    RoutineStreak streaks[MAX_ROUTINES];
    CardGrid grids[MAX_ROUTINES];
    signed char monthOf[ROUTINE_GRID_WEEKS]; // the month that begins in a week's column, -1 none
} rv;

RoutineFormState *RoutinesFormState(void) { return &rv.form; }

// Zero is a valid routine index, so after the clearing the three indices that can mean "none" have
// to be set to -1 by hand.
void RoutinesViewReset(void) {
    memset(&rv, 0, sizeof rv);
    rv.confirmDelete = rv.chosen = rv.pageAsked = -1;
}

// The scroll position is kept from the last time the view was open; a pending deletion, the chosen
// card and the form are not.
void RoutinesViewOpen(void) {
    rv.open = true;
    rv.confirmDelete = rv.chosen = -1;
    rv.form.open = false;
    rv.cached = false;
}

void RoutinesViewClose(void) {
    rv.open = false;
    rv.form.open = false;
    rv.confirmDelete = -1;
}

bool RoutinesViewIsOpen(void) { return rv.open; }
// Needs the view open as well: a form's flag alone does not count.
bool RoutinesFormOpen(void) { return rv.open && rv.form.open; }

// One press undoes one layer, innermost first: leave the field being typed in, then close the
// form, then drop the question about a deletion, then close the view. With the name field active
// in the form, it takes three presses to get from there out of the view.
void RoutinesViewEscape(void) {
    RoutineFormState *f = &rv.form;
    if (f->open) {
        TextBox *boxes[] = {&f->name, &f->note, &f->start, &f->xp, &f->cp, &f->remind};
        bool typing = false;
        // The comma keeps the order: each box's flag is read into typing before it is cleared, and
        // all boxes are cleared, not just the first active one.
        for (TextBox *b : boxes) typing = typing || b->active, b->active = false;
        if (!typing) f->open = false;
    } else if (rv.confirmDelete >= 0) {
        rv.confirmDelete = -1;
    } else {
        RoutinesViewClose();
    }
}

// After a reload an index may stand for another routine. A form that changes an existing routine
// is therefore closed, lest it save over the wrong one, while a form for a new routine (index -1)
// points at nothing and keeps what was typed.
void RoutinesViewOnReload(void) {
    rv.confirmDelete = rv.chosen = -1;
    if (rv.form.open && rv.form.index >= 0) rv.form.open = false;
    rv.cached = false;
}

// Negative while the view is closed, so there is no midnight to wake for; otherwise the whole
// seconds left until the next local midnight, when today's column and states have to be drawn
// anew.
double RoutinesViewNextDayIn(void) {
    if (!rv.open) return -1.0;
    time_t now = ClockWall();
    return (double)(NextLocalMidnight(now) - now);
}

// ---------------------------------------------------------------------------------------------
// The grid's calendar
// ---------------------------------------------------------------------------------------------

// The grid's weeks begin here, and only here: a setting may move them.
int RoutineGridFirstWeekday(void) { return RoutinesWeekStart(); }

// The row of a day, 0 for the first day of the week. Weekday counts from Monday 0, so with weeks
// from Sunday (6) a Wednesday (2) gives (2 - 6 + 7) % 7 = 3. The 7 added keeps the remainder from
// going negative.
static int GridRow(long day) { return (Weekday(day) - RoutineGridFirstWeekday() + 7) % 7; }
// Taking off the row lands on row 0 of the same week, so a cell's number splits evenly into column
// (cell / 7) and row (cell % 7).
static long GridWeekStart(long day) { return day - GridRow(day); }
// The grid's first day: twelve weeks, this week last.
static long GridFirstDay(long today) { return GridWeekStart(today) - 7L * (ROUTINE_GRID_WEEKS - 1); }

// A day of a long absence: missed, or not due between missed days.
static bool InAbsence(const Routine *r, long day, DayState s) {
    // Days before the routine's start do not bridge anything, even though they may read as not
    // due. A day done, skipped, still open or to come ends the absence.
    return s == DAY_MISSED || (s == DAY_NOT_DUE && day >= r->start);
}

// Fills a card's grid in two passes: first each day's state, then the long absences found among
// them. A stretch with fewer than ROUTINE_ABSENCE_RUN missed days keeps run -1 and is drawn day by
// day.
static void WorkOutGrid(const Routine *r, long today, CardGrid *g) {
    const long first = GridFirstDay(today);
    for (int i = 0; i < GRID_DAYS; i++) {
        g->state[i] = RoutineDayState(r, first + i, today);
        g->run[i] = -1;
    }
    g->runCount = 0;
    // No step in the header: each turn moves i itself, by one past a day that is not missed, or
    // past the whole stretch that a missed day begins.
    for (int i = 0; i < GRID_DAYS;) {
        if (g->state[i] != DAY_MISSED) {
            i++;
            continue;
        }
        // last follows the missed days only. For missed, not due, missed, not due, done from cell
        // 10 on, the scan stops at cell 14 with last = 12 and missed = 2, so the trailing day not
        // due stays outside.
        int last = i, missed = 0;
        for (int k = i; k < GRID_DAYS && InAbsence(r, first + k, g->state[k]); k++)
            if (g->state[k] == DAY_MISSED) last = k, missed++;
        // The day of the first missed cell; the walk back below replaces it when it meets earlier
        // missed days.
        long from = first + i;
        // One that began before the grid counts its days from its beginning.
        for (long d = first - 1; i == 0 && d >= r->start; d--) {
            // Days before the grid have no cell in g->state, so their state has to be asked for
            // one by one. The walk ends at the first day that breaks the absence, or at the
            // routine's start.
            DayState s = RoutineDayState(r, d, today);
            if (!InAbsence(r, d, s)) break;
            if (s == DAY_MISSED) missed++, from = d;
        }
        // The test comes after the walk back, so a run with only a few days in the grid still
        // counts as long when its earlier days make up the number.
        if (missed >= ROUTINE_ABSENCE_RUN && g->runCount < GRID_RUNS) {
            for (int k = i; k <= last; k++) g->run[k] = (signed char)g->runCount;
            g->runs[g->runCount++] = AbsenceRun{last, missed, from};
        }
        // Goes on after the last missed day, not after the scan's end; any days not due in between
        // are stepped over one at a time. As last is at least i, the loop always advances.
        i = last + 1;
    }
}

// Reading it also clears it, so one click on a name is handed over once; -1 when none was asked
// for.
int RoutinesViewTakePageAsked(void) {
    int i = rv.pageAsked;
    rv.pageAsked = -1;
    return i;
}

// Works out the streaks, grids and month names only when the register's version or the day has
// moved on, since each routine's grid takes at least a state for every one of its days. It must
// run before the cards are drawn: DrawCard reads these and does not check that they are fresh.
static void Refresh(long today) {
    if (rv.cached && rv.version == RoutinesVersion() && rv.day == today) return;
    for (int i = 0; i < routineCount; i++) {
        rv.streaks[i] = RoutineStreaks(&routines[i], today);
        WorkOutGrid(&routines[i], today, &rv.grids[i]);
    }
    const long first = GridFirstDay(today);
    for (int w = 0; w < ROUTINE_GRID_WEEKS; w++) {
        rv.monthOf[w] = -1;
        for (long d = first + 7L * w; d < first + 7L * (w + 1); d++) {
            int y, m, md;
            HistoryDate(d, &y, &m, &md);
            // A week holds at most one first of a month, so a column gets at most one name. A
            // month that began before the grid's first day is not named.
            if (md == 1) rv.monthOf[w] = (signed char)(m - 1);
        }
    }
    rv.version = RoutinesVersion();
    rv.day = today;
    rv.cached = true;
}

// ---------------------------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------------------------

int RoutineCardTop(int i) { return (int)LIST.y + ROUTINE_CARD_PITCH * i - (int)rv.scroll; }

// Cells run down a week and then on to the next column: cell 16 is column 2, row 2.
static Rectangle CellAt(int cell, int cardTop) {
    return Rect((int)LIST.x + GRID_X + ROUTINE_COLUMN_PITCH * (cell / 7),
                cardTop + GRID_TOP + ROUTINE_ROW_PITCH * (cell % 7), ROUTINE_CELL_W, ROUTINE_CELL_H);
}

// Answers from the cached grids and works nothing out, so it returns false until the view has been
// drawn for the register's present version. Also true for a day not due inside a run. The two
// outputs are written only when it returns true.
bool RoutineAbsenceOf(int i, long day, int *missed, long *firstDay) {
    if (!rv.cached || rv.version != RoutinesVersion() || i < 0 || i >= routineCount) return false;
    // Counted from the day the cache was made for, not from the clock, so that cell numbers match
    // the stored grids.
    long cell = day - GridFirstDay(rv.day);
    if (cell < 0 || cell >= GRID_DAYS || rv.grids[i].run[cell] < 0) return false;
    const AbsenceRun &run = rv.grids[i].runs[rv.grids[i].run[cell]];
    *missed = run.missed;
    *firstDay = run.firstDay;
    return true;
}

bool RoutineCellRect(long day, long today, int cardTop, Rectangle *cell) {
    long first = GridFirstDay(today);
    // The end is outside: the day GRID_DAYS after the first belongs to next week.
    if (day < first || day >= first + GRID_DAYS) return false;
    *cell = CellAt((int)(day - first), cardTop);
    return true;
}

// A day's cell: told apart by shape as well as colour.
static void DrawCell(Rectangle c, DayState s) {
    const int x = (int)c.x, y = (int)c.y, w = (int)c.width, h = (int)c.height;
    switch (s) {
    case DAY_DONE: DrawRectangleRec(c, C_GREEN); break; // filled
    case DAY_SKIPPED:                                   // outlined, a bar across
        DrawRectangleLinesEx(c, 1.0f, C_GOLD);
        DrawRectangle(x + 2, y + h / 2 - 1, w - 4, 2, C_GOLD);
        break;
    case DAY_MISSED: // a cross, square in the cell
        DrawRectangleRec(c, MISSED_FILL);
        // The mark's rectangle is h - 2 on each side, whatever the cell's width, and shifted by
        // half the difference to stand in the middle.
        DrawXMark(Rect(x + (w - h) / 2 + 1, y + 1, h - 2, h - 2), 1.0f, C_RED_L);
        break;
    case DAY_OPEN: DrawRectangleLinesEx(c, 1.0f, C_GOLD_L); break;                        // a bright outline
    case DAY_TO_COME: DrawRectangleLinesEx(c, 1.0f, C_BORDER); break;                     // a faint outline
    case DAY_NOT_DUE: DrawRectangle(x + w / 2 - 1, y + h / 2 - 1, 3, 3, C_BORDER); break; // a dot
    }
}

// A cell of a run: one block without gaps or crosses, outlined where the run ends.
static void DrawRunCell(const CardGrid &g, int i, Rectangle c) {
    const int run = g.run[i], row = i % 7;
    // The row tests matter because neighbours in the array are not always neighbours on screen:
    // cell 14 is the top of column 2, and cell 13 before it is the bottom of column 1.
    const bool up = row > 0 && g.run[i - 1] == run, down = row < 6 && g.run[i + 1] == run;
    const bool left = i >= 7 && g.run[i - 7] == run, right = i + 7 < GRID_DAYS && g.run[i + 7] == run;
    const int x = (int)c.x, y = (int)c.y;
    // Where the run goes on to the right or below, the cell is widened over the gap up to its
    // neighbour, which makes the block seamless. The outline is then drawn only on the sides where
    // it does not go on.
    const int w = ROUTINE_CELL_W + (right ? ROUTINE_COLUMN_PITCH - ROUTINE_CELL_W : 0);
    const int h = ROUTINE_CELL_H + (down ? ROUTINE_ROW_PITCH - ROUTINE_CELL_H : 0);
    DrawRectangle(x, y, w, h, MISSED_FILL);
    if (!up) DrawRectangle(x, y, w, 1, C_RED_L);
    if (!down) DrawRectangle(x, y + h - 1, w, 1, C_RED_L);
    if (!left) DrawRectangle(x, y, 1, h, C_RED_L);
    if (!right) DrawRectangle(x + w - 1, y, 1, h, C_RED_L);
}

// A run's count across its longest stretch of whole weeks, on two lines where one does not fit, and
// not at all where two do not.
static void DrawRunWords(const CardGrid &g, const AbsenceRun &run, int cardTop) {
    // The run's number is its place in g.runs, so run must be a reference into that very array,
    // not a copy.
    const int id = (int)(&run - g.runs);
    int best = 0, bestFrom = 0;
    for (int col = 0, len = 0; col < ROUTINE_GRID_WEEKS; col++) {
        bool whole = true;
        // Only columns with all seven days in the run count, since the words sit at mid height and
        // must have the block behind them on every column they cross.
        for (int row = 0; row < 7; row++) whole = whole && g.run[col * 7 + row] == id;
        len = whole ? len + 1 : 0;
        // The first day column of the stretch follows from its end: whole columns 3, 4 and 5 give
        // len 3 at col 5, so bestFrom = 3. Of two equally long stretches the earlier is kept.
        if (len > best) best = len, bestFrom = col - len + 1;
    }
    if (best == 0) return;
    const int x = (int)LIST.x + GRID_X + ROUTINE_COLUMN_PITCH * bestFrom;
    // The stretch's width without the gap after its last column, less two pixels at each side; the
    // x + 2 below is the left one of these.
    const int room = ROUTINE_COLUMN_PITCH * best - (ROUTINE_COLUMN_PITCH - ROUTINE_CELL_W) - 4;
    const int mid = cardTop + GRID_TOP + GRID_H / 2;
    char line[32], days[24];
    snprintf(line, sizeof line, "missed %d days", run.missed);
    snprintf(days, sizeof days, "%d days", run.missed);
    const int size = 10;
    int w = MeasureUiText(line, size);
    if (w <= room) {
        DrawUiText(line, x + 2 + (room - w) / 2, mid - size / 2, size, C_TEXT);
    } else if (MeasureUiText("missed", size) <= room && MeasureUiText(days, size) <= room) {
        DrawUiText("missed", x + 2 + (room - MeasureUiText("missed", size)) / 2, mid - size - 1, size, C_TEXT);
        DrawUiText(days, x + 2 + (room - MeasureUiText(days, size)) / 2, mid + 1, size, C_TEXT);
    }
}

static const char *StateWords(DayState s) {
    switch (s) {
    case DAY_DONE: return "done";
    case DAY_SKIPPED: return "skipped";
    case DAY_MISSED: return "missed";
    case DAY_OPEN: return "still open";
    case DAY_TO_COME: return "to come";
    case DAY_NOT_DUE: return "not due";
    }
    // Reached only by a value outside the enum; an empty text keeps the callers' formatting valid.
    return "";
}

void DrawRoutineDayCell(Rectangle c, DayState s) { DrawCell(c, s); }
const char *RoutineDayWords(DayState s) { return StateWords(s); }

// The mark a click on a day of the last seven gives it: none, done, skipped, none again.
static DayMark NextMark(DayMark m) { return m == MARK_NONE ? MARK_DONE : m == MARK_DONE ? MARK_SKIP : MARK_NONE; }

// ---------------------------------------------------------------------------------------------
// A card
// ---------------------------------------------------------------------------------------------

enum CardAction {
    CARD_NONE,
    CARD_TODAY,
    CARD_DAY,
    CARD_PAGE,
    CARD_EDIT,
    CARD_DELETE_ASK,
    CARD_DELETE_YES,
    CARD_DELETE_NO
};

struct CardResult {
    CardAction action;
    // Read for CARD_TODAY and CARD_DAY alone; 0 with the rest.
    long day;
};

// Draws routine i with its top at the given y and returns what was pressed on it. It leaves the
// routines untouched, because marking or deleting here would change the register while the
// caller's loop still goes over it. The hint is written only when something on the card is under
// the pointer, so otherwise the caller's text stays. Refresh must have run for the same day.
static CardResult DrawCard(int i, int top, long today, char *hint, size_t hintCap) {
    const Routine *r = &routines[i];
    CardResult res = {CARD_NONE, 0};
    const int x = (int)LIST.x;
    Rectangle card = Rect(x, top, CARD_W, CARD_H);
    RoundedBox(card, 0.06f, 6, C_PANEL, 1.0f, C_BORDER);

    // Today's box, marked as the grid marks a day: done filled with a tick (a cross means missed),
    // skipped a bar across.
    DayMark todayMark = RoutineMarkOf(r, today);
    // Before the routine's first day the box is still drawn, but it does not light up, gives no
    // hint and its press is ignored.
    bool begun = today >= r->start;
    Rectangle box = Rect(x + CHECK_X, top + 12, 22, 22);
    // Asked for just ahead of today's box, so that the focus lands there and not on another
    // control of the card. The flag is dropped at once: the focus is moved for one choice, not in
    // every frame.
    if (rv.ringToChosen && rv.chosen == i) FocusNext(), rv.ringToChosen = false;
    DrawRectangleRec(box, C_FIELD_FILL);
    if (todayMark == MARK_DONE) {
        DrawRectangleRec(Rectangle{box.x + 3, box.y + 3, 16, 16}, C_GREEN);
        DrawLineEx(Vector2{box.x + 6, box.y + 11}, Vector2{box.x + 10, box.y + 15}, 2.5f, C_INK);
        DrawLineEx(Vector2{box.x + 10, box.y + 15}, Vector2{box.x + 16, box.y + 7}, 2.5f, C_INK);
    } else if (todayMark == MARK_SKIP) {
        DrawRectangle(x + CHECK_X + 5, top + 22, 12, 2, C_GOLD);
    }
    DrawRectangleLinesEx(box, 1.5f, todayMark == MARK_DONE ? C_GREEN : UiHover(box) && begun ? C_GOLD_L : Q_BORDER2);
    if (begun && UiHover(box)) {
        static const char *const NOW[] = {"open", "done", "skipped"};
        static const char *const NEXT[] = {"mark it open", "mark it done", "mark it skipped"};
        snprintf(hint, hintCap, "%s today: %s. Click to %s.", r->name, NOW[todayMark], NEXT[NextMark(todayMark)]);
    }
    if (UiPressed(box) && begun) res = {CARD_TODAY, today};

    // The name opens the routine's page: lit under the pointer, and the hint says so.
    int nameW = MeasureUiText(r->name, 18);
    // The clickable width is the name's own, capped at the column's, so the empty space after a
    // short name does not open the page.
    Rectangle name = Rect(x + TEXT_X, top + 8, nameW < TEXT_W ? nameW : TEXT_W, 22);
    bool nameHot = UiHover(name);
    DrawFitText(r->name, x + TEXT_X, top + 10, 18, TEXT_W, nameHot ? C_GOLD_L : C_TEXT);
    if (nameHot) snprintf(hint, hintCap, "Click the name to see %s's year, strength and counts.", r->name);
    if (UiPressed(name)) res = {CARD_PAGE, 0};
    char rule[64], line[96];
    RoutineRuleText(r, rule, sizeof rule);
    if (r->rule == RULE_WEEKLY) snprintf(line, sizeof line, "%s, %d done this week", rule, RoutineWeekDone(r, today));
    else safe_strncpy(line, rule, sizeof line);
    if (r->remind != REMIND_NONE) {
        char at[REMIND_TEXT_CAP], with[128];
        FormatRemindTime(r->remind, at, sizeof at);
        // Built in a second buffer, because snprintf must not read from the buffer it writes to;
        // the result is then copied back to line.
        snprintf(with, sizeof with, "%s, reminder at %s", line, at);
        safe_strncpy(line, with, sizeof line);
    }
    DrawFitText(line, x + TEXT_X, top + 34, 13, TEXT_W, C_MUTED);
    if (r->note[0]) DrawFitText(r->note, x + TEXT_X, top + 54, 12, TEXT_W, Q_TDIM);
    const RoutineStreak &s = rv.streaks[i];
    snprintf(line, sizeof line, "Streak %d   best %d", s.current, s.best);
    DrawUiText(line, x + TEXT_X, top + 74, 13, s.current > 0 ? C_GOLD_L : C_MUTED);

    char reward[32], n[16];
    FormatCompact(r->xp, n, sizeof n);
    snprintf(reward, sizeof reward, "+%s XP", n);
    Badge(x + REWARD_X, top + 12, reward, Q_XP_DIM, Q_XP);
    FormatCompact(r->cp, n, sizeof n);
    snprintf(reward, sizeof reward, "+%s CP", n);
    Badge(x + REWARD_X, top + 40, reward, Q_CP_DIM, Q_CP);

    // Twelve weeks, the week's first day on top, this week last, a month named under the week it
    // begins in; the last seven days take a click.
    for (int row = 0; row < 7; row++)
        DrawUiText(DAY_LETTERS[(row + RoutineGridFirstWeekday()) % 7], x + LETTERS_X,
                   top + GRID_TOP + ROUTINE_ROW_PITCH * row, 10, C_MUTED);
    for (int w = 0; w < ROUTINE_GRID_WEEKS; w++)
        if (rv.monthOf[w] >= 0)
            DrawUiText(MONTH_NAMES[rv.monthOf[w]], x + GRID_X + ROUTINE_COLUMN_PITCH * w, top + GRID_TOP + GRID_H + 2,
                       10, C_MUTED);
    // The cached grid, indexed by the routine and not by its place in the list shown.
    const CardGrid &g = rv.grids[i];
    const long first = GridFirstDay(today);
    for (int cell = 0; cell < GRID_DAYS; cell++) {
        const long day = first + cell;
        const Rectangle c = CellAt(cell, top);
        const DayState st = g.state[cell];
        if (g.run[cell] >= 0) DrawRunCell(g, cell, c);
        else DrawCell(c, st);
        // The seven days ending today, from the routine's start on: with today as day 100 these
        // are 94 to 100. RoutinesViewKeys reaches the same seven with the keys 1 to 7.
        bool markable = day <= today && day > today - 7 && day >= r->start;
        // One pixel larger than the cell on each side, which narrows the dead gaps between cells
        // for the pointer.
        Rectangle hit = {c.x - 1, c.y - 1, c.width + 2, c.height + 2};
        bool hot = markable && UiHover(hit);
        // Today always wears a gold ring; the cell under the pointer gets a brighter one, but only
        // if a click would do something there.
        if (day == today || hot)
            DrawRectangleLinesEx(Rectangle{c.x - 2, c.y - 2, c.width + 4, c.height + 4}, 1.0f, hot ? C_TEXT : C_GOLD);
        if (UiHover(hit)) {
            char date[16], state[96];
            FormatDay(day, date, sizeof date);
            safe_strncpy(state, StateWords(st), sizeof state);
            // A day not due inside a run keeps its own words: only the missed days are told as
            // part of the absence.
            if (g.run[cell] >= 0 && st == DAY_MISSED) {
                const AbsenceRun &run = g.runs[g.run[cell]];
                char from[16], to[16];
                FormatDay(run.firstDay, from, sizeof from);
                // The run stores its end as a cell, counted from the grid's first day, while
                // firstDay is a real day, since it may lie before the grid.
                FormatDay(first + run.lastCell, to, sizeof to);
                snprintf(state, sizeof state, "missed, one of %d days missed from %s to %s", run.missed, from, to);
            }
            if (markable) {
                static const char *const NEXT[] = {"mark it open", "mark it done", "mark it skipped"};
                snprintf(hint, hintCap, "%s %s, %s: %s. Click to %s.", r->name, WeekdayName(Weekday(day)), date, state,
                         NEXT[NextMark(RoutineMarkOf(r, day))]);
            } else {
                snprintf(hint, hintCap, "%s %s, %s: %s.", r->name, WeekdayName(Weekday(day)), date, state);
            }
        }
        if (markable && UiPressed(hit)) res = {CARD_DAY, day};
    }
    // After all cells, as a run's words cross several columns and cells drawn later would cover
    // them.
    for (int k = 0; k < g.runCount; k++) DrawRunWords(g, g.runs[k], top);

    if (SmallBtn(Rect(x + BUTTONS_X, top + 14, BUTTONS_W, 26), "Edit", C_VIOLET, C_TEXT)) res = {CARD_EDIT, 0};
    // While the question stands, the answers take the place of the Delete button, so a deletion
    // takes two presses. Only one routine can be asked about at a time, as there is one
    // confirmDelete.
    if (rv.confirmDelete == i) {
        ConfirmAnswer a = DeleteConfirm(x + BUTTONS_X + BUTTONS_W, top + 52);
        if (a == CONFIRM_YES) res = {CARD_DELETE_YES, 0};
        if (a == CONFIRM_NO) res = {CARD_DELETE_NO, 0};
    } else if (SmallBtn(Rect(x + BUTTONS_X, top + 50, BUTTONS_W, 26), "Delete", C_CANCEL_FILL, C_RED_L)) {
        res = {CARD_DELETE_ASK, 0};
    }
    return res;
}

// ---------------------------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------------------------

static void OpenForm(int index) {
    RoutineFormState *f = &rv.form;
    RoutineForm from;
    RoutineFormFrom(index, &from);
    f->open = true;
    f->index = index;
    f->name = TextBox{};
    f->note = TextBox{};
    f->xp = TextBox{};
    f->cp = TextBox{};
    f->remind = TextBox{};
    f->start = TextBox{};
    safe_strncpy(f->name.text, from.name, sizeof f->name.text);
    safe_strncpy(f->note.text, from.note, sizeof f->note.text);
    // A new routine starts with 10 XP and 0 CP instead of what RoutineFormFrom gives.
    safe_strncpy(f->xp.text, index >= 0 ? from.xp : "10", sizeof f->xp.text);
    safe_strncpy(f->cp.text, index >= 0 ? from.cp : "0", sizeof f->cp.text);
    safe_strncpy(f->remind.text, from.remind, sizeof f->remind.text);
    // A new routine begins today unless told; the form starts with its name.
    if (index >= 0) safe_strncpy(f->start.text, from.start, sizeof f->start.text);
    else FormatDay(LocalDay(ClockWall()), f->start.text, sizeof f->start.text);
    f->name.active = true;
    f->rule = from.rule;
    f->weekdays = from.weekdays;
    // Each of the two rules with a number keeps its own, so switching between them in the form
    // loses neither. The one the routine does not use starts at 3.
    f->every[RULE_EVERY] = from.rule == RULE_EVERY ? from.every : 3;
    f->every[RULE_WEEKLY] = from.rule == RULE_WEEKLY ? from.every : 3;
    rv.confirmDelete = -1;
    // The form is drawn later in the same frame as the press that opened it; without this the same
    // press could land on one of its controls.
    UiSwallowPress();
}

// "- N +" for a number from lo to hi, with the words after it.
static void Stepper(int *n, int lo, int hi, const char *before, const char *after) {
    int x = 240;
    if (before) {
        DrawUiText(before, x, DETAIL_Y + 6, 14, C_TEXT);
        x += MeasureUiText(before, 14) + 10;
    }
    bool minus = SmallBtn(Rect(x, DETAIL_Y, 30, 26), "-", C_VIOLET, C_TEXT);
    char text[16];
    snprintf(text, sizeof text, "%d", *n);
    // Centred in the 44 pixels between the two buttons, so they stay in place as the number gains
    // a digit.
    DrawUiText(text, x + 36 + (44 - MeasureUiText(text, 16)) / 2, DETAIL_Y + 5, 16, C_GOLD_L);
    bool plus = SmallBtn(Rect(x + 86, DETAIL_Y, 30, 26), "+", C_VIOLET, C_TEXT);
    DrawUiText(after, x + 126, DETAIL_Y + 6, 14, C_TEXT);
    int step = UiShiftDown() ? 10 : 1;
    // Clamped, so a step of 10 stops at the limit: 3 times a week with Shift and + gives 13, held
    // at 7.
    if (minus) *n = Clamp(*n - step, lo, hi);
    if (plus) *n = Clamp(*n + step, lo, hi);
}

// Gathers the form's fields into a RoutineForm and hands it to ActRoutineCreate or
// ActRoutineChange. The numbers, date and time go over as the text that was typed; this function
// does not check them itself.
static void SaveForm(void) {
    RoutineFormState *f = &rv.form;
    RoutineForm out;
    RoutineFormFrom(-1, &out);
    safe_strncpy(out.name, f->name.text, sizeof out.name);
    safe_strncpy(out.note, f->note.text, sizeof out.note);
    safe_strncpy(out.xp, f->xp.text, sizeof out.xp);
    safe_strncpy(out.cp, f->cp.text, sizeof out.cp);
    safe_strncpy(out.remind, f->remind.text, sizeof out.remind);
    safe_strncpy(out.start, f->start.text, sizeof out.start);
    out.rule = f->rule;
    out.weekdays = f->weekdays;
    // A rule without a number sends 0, not a number left over from another rule tried in the form.
    out.every = f->rule == RULE_EVERY || f->rule == RULE_WEEKLY ? f->every[f->rule] : 0;
    long today = LocalDay(ClockWall());
    ActionOutcome o = f->index < 0 ? ActRoutineCreate(&out, today) : ActRoutineChange(f->index, &out);
    ShowOutcome(o);
    // Three ways out: a change closes the form; no change with words keeps it open so the typing
    // is not lost; no change without words closes it quietly.
    if (!ActionChanged(o) && o.words[0]) return; // a refusal says what to mend; the form stays
    f->open = false;
    if (f->index < 0 && ActionChanged(o))
        rv.scroll = (float)(ROUTINE_CARD_PITCH * MAX_ROUTINES); // the list's clamp brings it to the new card
}

// The form's rule differs from the routine's it changes.
static bool FormMovesRule(const RoutineFormState *f) {
    if (f->index < 0 || f->index >= routineCount) return false;
    const Routine *r = &routines[f->index];
    if (f->rule != r->rule) return true;
    // The mask keeps the seven weekday bits, so stray higher bits do not look like a change.
    if (f->rule == RULE_WEEKDAYS) return (f->weekdays & 127u) != r->weekdays;
    if (f->rule == RULE_EVERY || f->rule == RULE_WEEKLY) return f->every[f->rule] != r->every;
    return false;
}

// Draws the form and takes its input in the same pass. The rule buttons come before the details,
// so the row of details already belongs to a rule pressed in this frame.
static void DrawForm(void) {
    RoutineFormState *f = &rv.form;
    bool closed = ModalFrame(FORM, {.glow = 40,
                                    .band = FORM_BAND,
                                    .title = f->index < 0 ? "New Routine" : "Change Routine",
                                    .titleX = (int)FORM.x + 20,
                                    .titleY = (int)FORM_BAND.y + 13,
                                    .close = FORM_CLOSE});
    DrawUiText("NAME", 240, 126, 12, C_MUTED);
    TBoxField(&f->name, NAME_BOX, "e.g.  Morning run,  Read before bed ...", ROUTINE_NAME_CAP - 1);
    DrawUiText("NOTE (optional)", 240, 188, 12, C_MUTED);
    TBoxField(&f->note, NOTE_BOX, "Where, how long, why ...", ROUTINE_NOTE_CAP - 1);
    DrawUiText("FIRST DAY", (int)START_BOX.x, 188, 12, C_MUTED);
    TBoxField(&f->start, START_BOX, "YYYY-MM-DD", 10);

    DrawUiText("HOW OFTEN", 240, 250, 12, C_MUTED);
    for (int k = 0; k < RULE_COUNT; k++) {
        bool chosen = f->rule == k;
        if (SmallBtn(Rect(240 + 106 * k, RULE_Y, 100, 26), RULE_NAMES[k], chosen ? C_GOLD_D : C_VIOLET,
                     chosen ? C_GOLD_L : C_MUTED))
            f->rule = (RoutineRule)k;
    }
    switch (f->rule) {
    case RULE_DAILY: DrawUiText("Every day, from the first day on.", 240, DETAIL_Y + 6, 14, C_TEXT); break;
    case RULE_WEEKDAYS:
        for (int d = 0; d < 7; d++) {
            // One bit a day with Monday as bit 0, so Monday to Friday is 31. The press flips just
            // that day's bit; this form lets all seven be off and leaves the judgement to the
            // save.
            bool on = (f->weekdays >> d) & 1u;
            if (SmallBtn(Rect(240 + 60 * d, DETAIL_Y, 54, 26), WeekdayName(d), on ? C_GOLD_D : C_VIOLET,
                         on ? C_GOLD_L : C_MUTED))
                f->weekdays ^= 1u << d;
        }
        break;
    case RULE_EVERY: Stepper(&f->every[RULE_EVERY], ROUTINE_EVERY_MIN, ROUTINE_EVERY_MAX, "every", "days"); break;
    case RULE_WEEKLY:
        Stepper(&f->every[RULE_WEEKLY], 1, 7, nullptr,
                RoutinesWeekStart() == 0 ? "times a week (weeks start on Monday)"
                                         : "times a week (weeks start on Sunday)");
        break;
    case RULE_COUNT: break;
    }

    DrawUiText("REWARD OF A DAY DONE", 240, REWARD_Y - 16, 12, C_MUTED);
    TBoxField(&f->xp, XP_BOX, "0", 10);
    DrawUiText("XP", (int)(XP_BOX.x + XP_BOX.width) + 10, REWARD_Y + 9, 16, Q_XP);
    TBoxField(&f->cp, CP_BOX, "0", 10);
    DrawUiText("CP", (int)(CP_BOX.x + CP_BOX.width) + 10, REWARD_Y + 9, 16, Q_CP);
    DrawUiText("REMIND AT", (int)REMIND_BOX.x, REWARD_Y - 16, 12, C_MUTED);
    TBoxField(&f->remind, REMIND_BOX, "HH:MM", REMIND_TEXT_CAP - 1);
    DrawUiText("Marking a day done adds these to the character;", 240, REWARD_Y + 44, 12, C_MUTED);
    DrawUiText("taking the mark back takes them back.", 240, REWARD_Y + 58, 12, C_MUTED);
    // What a new rule changes, on two lines split at its colon (the toast says it again after the save).
    if (FormMovesRule(f)) {
        // The text must hold a colon followed by a space, with the colon no further than index 62:
        // the size passed is its index plus 2, room for the text up to and including the colon and
        // the terminator, and first has 64 bytes. The second line begins after the space.
        const char *colon = strchr(ROUTINE_RULE_MOVED, ':');
        char first[64];
        safe_strncpy(first, ROUTINE_RULE_MOVED, (size_t)(colon - ROUTINE_RULE_MOVED) + 2);
        DrawUiText(first, 240, REWARD_Y + 76, 12, C_GOLD_L);
        DrawUiText(colon + 2, 240, REWARD_Y + 90, 12, C_GOLD_L);
    }

    bool save = Btn(SAVE_BUTTON, f->index < 0 ? "Add Routine" : "Save", C_GOLD, C_INK);
    bool cancel = Btn(CANCEL_BUTTON, "Cancel", C_VIOLET, C_TEXT);
    // Enter saves from anywhere in the form except the note field. Saving is tested first, so it
    // wins over a cancel in the same frame.
    if (save || (UiKeyPressed(KEY_ENTER) && !f->note.active)) SaveForm();
    else if (cancel || closed) f->open = false;
    if (closed || cancel) UiSwallowPress();
}

// ---------------------------------------------------------------------------------------------
// The view
// ---------------------------------------------------------------------------------------------

static void DrawLegend(int x, int y) {
    static const DayState STATES[] = {DAY_DONE, DAY_SKIPPED, DAY_MISSED, DAY_OPEN, DAY_NOT_DUE};
    for (DayState s : STATES) {
        DrawCell(Rect(x, y + 2, ROUTINE_CELL_W, ROUTINE_CELL_H), s);
        const char *w = StateWords(s);
        DrawUiText(w, x + ROUTINE_CELL_W + 4, y, 12, C_MUTED);
        x += ROUTINE_CELL_W + 4 + MeasureUiText(w, 12) + 12;
    }
}

// Carries out what a card or a key asked for; both ways come through here, so they behave alike. i
// is the routine's index.
static void ActOnCard(int i, CardResult res, long today) {
    const Routine *r = &routines[i];
    switch (res.action) {
    case CARD_TODAY:
    // The new mark is worked out from the day's present one, so repeating the action goes round:
    // done, skipped, none.
    case CARD_DAY: ShowOutcome(ActRoutineMark(i, res.day, NextMark(RoutineMarkOf(r, res.day)), today)); break;
    case CARD_PAGE:
        // The page is not opened here: the request is left for RoutinesViewTakePageAsked to hand
        // over.
        rv.pageAsked = i;
        UiSwallowPress();
        break;
    case CARD_EDIT: OpenForm(i); break;
    case CARD_DELETE_ASK: rv.confirmDelete = i; break;
    case CARD_DELETE_YES:
        // Cleared before the deletion, as afterwards the same index may belong to the next
        // routine, which would then appear with the question open.
        rv.confirmDelete = -1;
        ShowOutcome(ActRoutineDelete(i));
        break;
    case CARD_DELETE_NO: rv.confirmDelete = -1; break;
    case CARD_NONE: break;
    }
}

// Where routine i stands in the list shown (the find may leave some out), or -1.
static int ShownAt(int i) {
    for (int pos = 0; pos < rv.shownCount; pos++)
        if (rv.shown[pos] == i) return pos;
    return -1;
}

// Up and Down step over the routines shown.
static void ChooseBy(int by) {
    const int n = rv.shownCount;
    if (n == 0) return;
    const int at = ShownAt(rv.chosen);
    int to = at < 0 ? (by > 0 ? 0 : n - 1) : at + by;
    rv.chosen = rv.shown[to < 0 ? 0 : to >= n ? n - 1 : to];
    // Kept until the chosen card is drawn: DrawRoutinesView first scrolls to it, then DrawCard
    // moves the focus and clears the flag.
    rv.ringToChosen = true;
}

// The form opened by its letter: what was typed in this frame (the letter itself) came before the form
// and is no one's.
static void OpenFormByKey(int index) {
    OpenForm(index);
    while (UiTakeTyped() != 0) {
    }
}

// The keys 1 to 7 name the last seven days, 7 today.
static const int DAY_KEYS[7] = {KEY_ONE, KEY_TWO, KEY_THREE, KEY_FOUR, KEY_FIVE, KEY_SIX, KEY_SEVEN};

// The view's keys without a button of their own. R and N work with no card chosen and end the
// call; the rest need a chosen one.
void RoutinesViewKeys(void) {
    // Letters and digits typed into a field are its own; the form's keys are the form's.
    if (UiTextFocused() || RoutinesFormOpen()) return;
    if (IsKeyPressed(KEY_R)) {
        RoutinesViewClose();
        return;
    }
    if (IsKeyPressed(KEY_N)) {
        // The same limit as for the New Routine button, refused before a form is filled in for
        // nothing.
        if (routineCount >= MAX_ROUTINES) ShowOutcome(ActionRefusedF("At most %d routines.", MAX_ROUTINES));
        else OpenFormByKey(-1);
        return;
    }
    if (UiKeyPressed(KEY_UP)) ChooseBy(-1);
    if (UiKeyPressed(KEY_DOWN)) ChooseBy(1);
    // Read after Up and Down, so a key pressed in the same frame works on the card just chosen.
    const int i = rv.chosen;
    if (i < 0 || i >= routineCount) return;
    const long today = LocalDay(ClockWall());
    if (UiKeyPressed(KEY_SPACE)) ActOnCard(i, {CARD_DAY, today}, today);
    // k = 0 is key 1 and gives today - 6, k = 6 is key 7 and gives today.
    for (int k = 0; k < 7; k++)
        if (IsKeyPressed(DAY_KEYS[k])) ActOnCard(i, {CARD_DAY, today - 6 + k}, today);
    if (IsKeyPressed(KEY_E)) OpenFormByKey(i);
    // Only asks; the deletion itself still needs the answer on the card.
    if (IsKeyPressed(KEY_DELETE)) ActOnCard(i, {CARD_DELETE_ASK, 0}, today);
}

// Draws the view and takes its input in one pass, and the order carries weight: fresh streaks and
// grids, then stale indices dropped, then the find's list, the scroll, the cards, and only then
// what was pressed. The form comes last, on top.
void DrawRoutinesView(void) {
    if (!rv.open) return;
    const long today = LocalDay(ClockWall());
    Refresh(today);
    // A deletion or an undo can leave fewer routines than an index held here supposes.
    if (rv.confirmDelete >= routineCount) rv.confirmDelete = -1;
    if (rv.form.open && rv.form.index >= routineCount) rv.form.open = false;

    // Under an open form the view is still drawn but takes no input. The level found is put back
    // before the form is drawn, as the form would otherwise be disabled with it.
    UiLevel was = UiSetLevel(rv.form.open ? UI_DISABLED : UI_LIVE);
    bool closed = ModalFrame(PANEL, {.glow = 40,
                                     .band = BAND,
                                     .title = "Routines",
                                     .titleX = (int)PANEL.x + 20,
                                     .titleY = (int)BAND.y + 13,
                                     .close = CLOSE});
    char date[16], line[64];
    if (routineCount > 0) {
        int open = RoutinesOpenToday(today);
        if (open > 0) snprintf(line, sizeof line, "%d still open today", open);
        else safe_strncpy(line, "none open today", sizeof line);
        DrawUiText(line, (int)PANEL.x + 20 + MeasureUiText("Routines", 18) + 16, (int)BAND.y + 15, 14,
                   open > 0 ? C_GOLD_L : C_MUTED);
    }
    // Said once a run, where reminders are set.
    if (RemindersTakeUnavailable()) ShowNotif("Reminders need a notification service.");
    FormatDay(today, date, sizeof date);
    snprintf(line, sizeof line, "Today: %s %s", WeekdayName(Weekday(today)), date);
    DrawUiText(line, (int)PANEL.x + 20, 82, 14, C_TEXT);
    DrawLegend(300, 82);
    bool add = SmallBtn(NEW_BUTTON, "+ New Routine", C_GOLD_D, C_GOLD_L);

    // The routines the find lets through, by name or note.
    const char *find = FindBar(FIND_ROUTINES, Rectangle{500, 30, 290, 32});
    int *shown = rv.shown, n = 0;
    for (int i = 0; i < routineCount; i++) {
        const char *texts[] = {routines[i].name, routines[i].note};
        if (FindHolds(find, texts, 2)) shown[n++] = i;
    }
    rv.shownCount = n;
    // The height of the cards shown, not of all routines, so the scroll range shrinks with the
    // find.
    float content = (float)(ROUTINE_CARD_PITCH * n);
    // Up and Down choose a routine here; the one chosen by them comes into sight.
    FocusKeepUpDown();
    if (rv.chosen >= routineCount) rv.chosen = -1;
    const int chosenAt = ShownAt(rv.chosen);
    // Scrolls no further than needed. In a list 400 high at scroll 0, a chosen card at 600 asks
    // for 600 + 100 - 400 = 300, which puts its lower edge at the list's.
    if (rv.ringToChosen && chosenAt >= 0) {
        const float top = (float)(ROUTINE_CARD_PITCH * chosenAt);
        if (top < rv.scroll) rv.scroll = top;
        if (top + CARD_H > rv.scroll + LIST.height) rv.scroll = top + CARD_H - LIST.height;
    }
    // Runs after the jumps above and limits them too; it also brings back the oversized scroll
    // that SaveForm sets to reach a new card.
    rv.scroll = ScrollBy(rv.scroll, LIST, 52.0f, content, LIST.height);
    // The text when nothing is pointed at; a card under the pointer writes over it, which is why
    // it is drawn after the cards.
    char hint[192] = "Click a day of the last seven to mark it done, skipped or open again.";
    int acted = -1;
    CardResult res = {CARD_NONE, 0};
    if (routineCount == 0) {
        const char *empty = "No routines yet: a practice kept every day, on some days of the week,";
        const char *empty2 = "every few days or a few times a week. Make one with + New Routine.";
        DrawUiText(empty, (int)LIST.x + (int)(LIST.width - (float)MeasureUiText(empty, 14)) / 2, 260, 14, C_MUTED);
        DrawUiText(empty2, (int)LIST.x + (int)(LIST.width - (float)MeasureUiText(empty2, 14)) / 2, 282, 14, C_MUTED);
    }
    if (routineCount > 0 && n == 0) DrawUiText("No routine matches the find.", (int)LIST.x + 16, 260, 14, C_MUTED);
    // The card the focus is in is the one chosen, unless the keys chose one in this frame.
    const bool keysChose = rv.ringToChosen;
    // Two pixels of margin: a card's rounded outline lies just outside its rectangle.
    BeginClip((int)LIST.x - 2, (int)LIST.y - 2, (int)LIST.width + 2, (int)LIST.height + 4);
    for (int pos = 0; pos < n; pos++) {
        int i = shown[pos], top = RoutineCardTop(pos);
        // Cards wholly outside the list are skipped, with their controls; one that is partly in
        // sight is drawn whole and cut by the clip.
        if (top + CARD_H < LIST.y || top > LIST.y + LIST.height) continue;
        const int mark = FocusMark();
        CardResult r = DrawCard(i, top, today, hint, sizeof hint);
        if (r.action != CARD_NONE) res = r, acted = i;
        // FocusSince looks at what came up after the mark, so the pair around DrawCard tells
        // whether the focus is in this card.
        if (!keysChose && FocusSince(mark)) rv.chosen = i;
    }
    EndClip();
    DrawScrollThumb(Rect((int)(LIST.x + CARD_W) + THUMB_GAP, (int)LIST.y, THUMB_W, (int)LIST.height), rv.scroll,
                    content, THUMB_MIN);
    DrawFitText(hint, (int)PANEL.x + 20, HINT_Y, 12, (int)PANEL.width - 40, C_MUTED);

    // After the loop and the clip's end, because this may delete a routine or open the form.
    if (acted >= 0) ActOnCard(acted, res, today);
    if (add) {
        if (routineCount >= MAX_ROUTINES) ShowOutcome(ActionRefusedF("At most %d routines.", MAX_ROUTINES));
        else OpenForm(-1);
    }
    UiSetLevel(was);
    if (rv.form.open) DrawForm();
    // Not while the form is open, so the view does not vanish from under a form opened in this
    // frame.
    if (closed && !rv.form.open) {
        RoutinesViewClose();
        UiSwallowPress();
    }
}

// Returns the press and leaves opening the view to the caller. The count is asked for in each
// drawing, so it follows the marks and the day without the view being open.
bool DrawRoutinesButton(Rectangle r) {
    bool pressed = HeaderBtn(r, "Routines");
    // How many are still open today, in a small gold disc at the button's end.
    int open = RoutinesOpenToday(LocalDay(ClockWall()));
    if (open > 0) {
        char n[12];
        snprintf(n, sizeof n, "%d", open);
        // With a radius of 9, a centre 13 pixels in leaves 4 between the disc and the button's
        // right edge.
        int cx = (int)(r.x + r.width) - 13, cy = (int)(r.y + r.height / 2);
        DrawCircle(cx, cy, 9.0f, C_GOLD);
        DrawUiText(n, cx - MeasureUiText(n, 12) / 2, cy - 6, 12, C_INK);
    }
    return pressed;
}
