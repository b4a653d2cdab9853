// routine_page: a routine's page, its layout, drawing and keys.
#include "routine_page.h"

#include "clock.h"
#include "history.h"
#include "routines_view.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

constexpr Rectangle PANEL = ROUTINE_PAGE_PANEL;
constexpr Rectangle BAND = {60, 24, 780, 44};
constexpr Rectangle CLOSE = {800, 31, 30, 30};
constexpr int LEFT = 80, RIGHT = 824; // the page's text and charts, inside the panel
constexpr int FIGURES_Y = 78;         // strength, streak, rule
constexpr int YEAR_Y = 124;           // the year and its steps
constexpr int LETTERS_X = ROUTINE_PAGE_GRID_X - 16;
constexpr int MONTHS_Y = ROUTINE_PAGE_GRID_Y - 16; // the months' names above the grid
constexpr int LEGEND_Y = ROUTINE_PAGE_GRID_Y + 7 * ROUTINE_PAGE_PITCH + 8;
// The counts: the weekdays' rates on the left, the months' bars on the right, the years' below.
constexpr int COUNTS_Y = 292;
// Seven rows of 18 put the last one at 420. The bars end at 266 and their figures start 10 further
// on.
constexpr int RATE_ROW_Y = 312, RATE_ROW_H = 18, RATE_BAR_X = 116, RATE_BAR_W = 150;
// Twelve columns of 33 take 396 units, so they end at 816, short of RIGHT.
constexpr int MONTHS_X = 420, MONTH_PITCH = 33, MONTH_BAR_W = 21, MONTH_BOTTOM = 414, MONTH_BAR_H = 84;
constexpr int YEARS_Y = 444, YEAR_BOTTOM = 530, YEAR_BAR_H = 64, YEAR_PITCH_MAX = 40;
constexpr int HINT_Y = 556;

constexpr Color BAR_TRACK = C_LIFT;
constexpr Color BAR_FILL = C_GREEN;
constexpr Color BAR_CHOSEN = C_GOLD_L;

static const char *const MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Starts on Monday; DrawGrid turns the order to the chosen week start.
static const char *const DAY_LETTERS[7] = {"M", "T", "W", "T", "F", "S", "S"};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static RoutinePageState rp;

// Gives out the live state, not a copy, so a change made through the pointer shows in the page.
RoutinePageState *RoutinePageStateOf(void) { return &rp; }

void RoutinePageReset(void) {
    memset(&rp, 0, sizeof rp);
    // Zero would name the first routine, so no routine has to be -1.
    rp.index = -1;
}

static int YearOfDay(long day) {
    int y, m, d;
    HistoryDate(day, &y, &m, &d);
    return y;
}

static long Today(void) { return LocalDay(ClockWall()); }

// What the page shows, worked out again when the routines, the day, the year or the routine moved.
static void Refresh(void) {
    const long today = Today();
    // Runs on every draw, so the page is rebuilt only when one of these four values differs from
    // the last build or built was cleared.
    if (rp.built && rp.version == RoutinesVersion() && rp.today == today && rp.builtYear == rp.year &&
        rp.builtIndex == rp.index)
        return;
    // Indexes routines without a check: RoutinePageOpen and DrawRoutinePage make sure of the index
    // before they call. This first build also supplies the range of years the clamp below needs.
    RoutinePageBuild(&routines[rp.index], rp.year, today, &rp.page);
    // A year outside the routine's (it changed, or today moved on): its nearest.
    int year = Clamp(rp.year, rp.page.firstYear, rp.page.lastYear);
    // Only a corrected year costs a second build: one past lastYear comes back as lastYear and the
    // page is built again for it.
    if (year != rp.year) RoutinePageBuild(&routines[rp.index], rp.year = year, today, &rp.page);
    rp.built = true;
    rp.version = RoutinesVersion();
    rp.today = today;
    // Recorded after the correction, so the next frame finds the same year and does not build
    // again.
    rp.builtYear = rp.year;
    rp.builtIndex = rp.index;
}

void RoutinePageOpen(int i) {
    // An index outside the list is ignored and leaves the page as it was, open or closed.
    if (i < 0 || i >= routineCount) return;
    rp.open = true;
    rp.index = i;
    // Kept beside the index because a reload may move the routine; RoutinePageOnReload finds it
    // again by this name.
    safe_strncpy(rp.name, routines[i].name, sizeof rp.name);
    rp.year = YearOfDay(Today());
    rp.built = false;
    // Built at once, so the first and last year are known to ShowYear even before the first draw.
    Refresh();
}

void RoutinePageClose(void) { rp.open = false; }

bool RoutinePageIsOpen(void) { return rp.open; }

void RoutinePageEscape(void) {
    // Goes back to the list of routines rather than just closing; the close box and a routine that
    // is gone take this way too.
    RoutinePageClose();
    RoutinesViewOpen();
}

// The year shown next: a click takes it in the middle of a frame, which the next one shows.
static void ShowYear(int year) {
    // Changes only the wanted year, held to the range of the last build. The page itself is
    // rebuilt by Refresh in the next draw, so the rest of this frame still shows the old year's
    // figures.
    rp.year = Clamp(year, rp.page.firstYear, rp.page.lastYear);
    WantNextFrame();
}

void RoutinePageStep(int by) {
    // Only the sign of by counts: -5 goes one year back, and 0 goes one forward. At either end the
    // clamp keeps the year where it is.
    if (rp.open) ShowYear(rp.year + (by < 0 ? -1 : 1));
}

void RoutinePageKeys(void) {
    if (IsKeyPressed(KEY_PAGE_UP)) RoutinePageStep(-1);
    else if (IsKeyPressed(KEY_PAGE_DOWN)) RoutinePageStep(1);
}

void RoutinePageOnReload(void) {
    if (!rp.open) return;
    // Cleared before the search, so the page is built again whether the routine stayed or moved.
    rp.built = false;
    // The old place is tried first, so of two routines with the same name the one shown stays; the
    // search after it takes the first match.
    if (rp.index < routineCount && strcmp(routines[rp.index].name, rp.name) == 0) return;
    for (int i = 0; i < routineCount; i++)
        if (strcmp(routines[i].name, rp.name) == 0) {
            rp.index = i;
            return;
        }
    // No routine has the name any more, whether deleted or renamed, so there is nothing left to
    // show.
    RoutinePageEscape();
}

double RoutinePageNextDayIn(void) {
    if (!rp.open) return -1.0;
    // One clock reading serves both terms, so the result cannot straddle midnight. Half a minute
    // before midnight it is 30, and -1 means that no page is open.
    time_t now = ClockWall();
    return (double)(NextLocalMidnight(now) - now);
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

Rectangle RoutinePageCell(int w, int wd) {
    // w is the week's column and wd the row counted from the week's first day, which is not always
    // Monday.
    return Rect(ROUTINE_PAGE_GRID_X + ROUTINE_PAGE_PITCH * w, ROUTINE_PAGE_GRID_Y + ROUTINE_PAGE_PITCH * wd,
                ROUTINE_PAGE_CELL, ROUTINE_PAGE_CELL);
}

// A small label over a figure.
static void Caption(const char *text, int x, int y) { DrawUiText(text, x, y, 12, C_MUTED); }

static void DrawFigures(const Routine *r, const RoutinePage *p) {
    char text[96];
    Caption("STRENGTH", LEFT, FIGURES_Y);
    // The strength is a fraction: 0.873 reads as 87.3%, while the bar below takes it unscaled.
    snprintf(text, sizeof text, "%.1f%%", p->strength * 100.0);
    DrawUiText(text, LEFT, FIGURES_Y + 16, 22, C_GOLD_L);
    ProgBar(Rect(LEFT + 90, FIGURES_Y + 24, 190, 8), (float)p->strength, C_GOLD);

    // N times a week keeps its streak in weeks.
    const char *unit = r->rule == RULE_WEEKLY ? "week" : "day";
    Caption("STREAK", 400, FIGURES_Y);
    snprintf(text, sizeof text, "%d %s%s", p->streak.current, unit, p->streak.current == 1 ? "" : "s");
    DrawUiText(text, 400, FIGURES_Y + 18, 18, p->streak.current > 0 ? C_GOLD_L : C_MUTED);
    // Measured before text is written over, as the best streak is placed 10 units after the
    // current one.
    int w = MeasureUiText(text, 18);
    snprintf(text, sizeof text, "best %d", p->streak.best);
    DrawUiText(text, 400 + w + 10, FIGURES_Y + 22, 14, C_MUTED);

    char rule[64], since[16];
    RoutineRuleText(r, rule, sizeof rule);
    FormatDay(r->start, since, sizeof since);
    snprintf(text, sizeof text, "%s, since %s", rule, since);
    Caption("RULE", 600, FIGURES_Y);
    DrawFitText(text, 600, FIGURES_Y + 20, 13, RIGHT - 600, C_TEXT);
}

// The year, its steps (dimmed where there is no year that way), and its days done.
static void DrawYearRow(const RoutinePage *p) {
    Caption("Page Up / Page Down", LEFT, YEAR_Y + 7);
    // Both can flags are worked out before either button runs, so a press on the first does not
    // change the second in the same frame.
    const struct {
        Rectangle r;
        const char *label;
        int by;
        bool can;
    } steps[] = {{ROUTINE_PAGE_EARLIER, "<", -1, rp.year > p->firstYear},
                 {ROUTINE_PAGE_LATER, ">", 1, rp.year < p->lastYear}};
    for (const auto &st : steps) {
        // UiSetLevel hands back the level it replaces, so this call is there to learn the current
        // one. The next line puts it back for a step that can be taken, or stays disabled.
        UiLevel was = UiSetLevel(UI_DISABLED);
        UiSetLevel(st.can ? was : UI_DISABLED);
        bool pressed = SmallBtn(st.r, st.label, st.can ? C_VIOLET : C_LIFT, st.can ? C_TEXT : Q_TDARK);
        // Restored on every pass, or the widgets drawn after a dimmed step would stay disabled.
        UiSetLevel(was);
        if (pressed && st.can) RoutinePageStep(st.by);
    }
    char text[48];
    snprintf(text, sizeof text, "%d", p->grid.year);
    const int mid = (int)(ROUTINE_PAGE_EARLIER.x + ROUTINE_PAGE_EARLIER.width + ROUTINE_PAGE_LATER.x) / 2;
    DrawUiText(text, mid - MeasureUiText(text, 22) / 2, YEAR_Y + 2, 22, C_GOLD_L);
    // Uses the built page's year, not rp.year, which a press just above may already have moved on;
    // yearDone belongs to the built one.
    snprintf(text, sizeof text, "%d day%s done in %d", p->yearDone, p->yearDone == 1 ? "" : "s", p->grid.year);
    DrawUiText(text, RIGHT - MeasureUiText(text, 13), YEAR_Y + 7, 13, C_TEXT);
}

// The year's weeks, the week's first day on top (as Settings has it), with the months' names over the
// weeks they begin in; the hovered day in the hint.
static void DrawGrid(const Routine *r, const RoutinePage *p, long today, char *hint, size_t hintCap) {
    const RoutineYear *g = &p->grid;
    // Counted from Monday as 0, like DAY_LETTERS: with 6 the top row is Sunday's and the second (1
    // + 6) % 7 = 0, Monday's.
    const int first = RoutinesWeekStart();
    for (int wd = 0; wd < 7; wd++)
        DrawUiText(DAY_LETTERS[(wd + first) % 7], LETTERS_X, ROUTINE_PAGE_GRID_Y + ROUTINE_PAGE_PITCH * wd, 10,
                   C_MUTED);
    for (int m = 1; m <= 12; m++) {
        // Whole weeks from the grid's first day: a month that begins 34 days after it stands over
        // column 34 / 7 = 4.
        int column = (int)((HistoryDayNumber(g->year, m, 1) - g->firstDay) / 7);
        DrawUiText(MONTH_NAMES[m - 1], ROUTINE_PAGE_GRID_X + ROUTINE_PAGE_PITCH * column, MONTHS_Y, 10, C_MUTED);
    }
    for (int w = 0; w < g->weeks; w++)
        for (int wd = 0; wd < 7; wd++) {
            long day;
            // Places in the first and last weeks that hold no day of the year stay blank, and day
            // is not read for them.
            if (!RoutineYearDay(g, w, wd, &day)) continue;
            Rectangle c = RoutinePageCell(w, wd);
            DrawRoutineDayCell(c, g->state[w][wd]);
            // Larger than the cell by one unit at the left and top and two at the right and
            // bottom, so the pointer finds a day in the narrow gaps too. Where two such areas
            // overlap, the later cell's words stay in the hint.
            Rectangle hit = {c.x - 1, c.y - 1, c.width + 3, c.height + 3};
            bool hot = UiHover(hit);
            // The hover colour wins over today's gold when both apply.
            if (day == today || hot)
                DrawRectangleLinesEx(Rectangle{c.x - 2, c.y - 2, c.width + 4, c.height + 4}, 1.0f,
                                     hot ? C_TEXT : C_GOLD);
            if (!hot) continue;
            char date[16];
            FormatDay(day, date, sizeof date);
            snprintf(hint, hintCap, "%s %s, %s: %s.", r->name, WeekdayName(Weekday(day)), date,
                     RoutineDayWords(g->state[w][wd]));
        }
    // What the shapes mean.
    static const DayState STATES[] = {DAY_DONE, DAY_SKIPPED, DAY_MISSED, DAY_OPEN, DAY_TO_COME, DAY_NOT_DUE};
    int x = ROUTINE_PAGE_GRID_X;
    for (DayState s : STATES) {
        // Drawn by the same function as the grid's days, so the legend cannot drift from the
        // shapes it explains.
        DrawRoutineDayCell(Rect(x, LEGEND_Y + 2, ROUTINE_PAGE_CELL, ROUTINE_PAGE_CELL), s);
        const char *words = RoutineDayWords(s);
        DrawUiText(words, x + 14, LEGEND_Y, 12, C_MUTED);
        // Steps by the measured words: 40 units of text move the next shape 14 + 40 + 14 = 68 on.
        x += 14 + MeasureUiText(words, 12) + 14;
    }
}

// The share of due days done on each weekday of the year, as a bar and in figures.
static void DrawWeekdayRates(const RoutinePage *p) {
    char text[48];
    snprintf(text, sizeof text, "Due days done, by weekday, %d", p->grid.year);
    DrawUiText(text, LEFT, COUNTS_Y, 13, C_MUTED);
    // These rows keep WeekdayName's own order, whatever day the grid's weeks start on.
    for (int wd = 0; wd < 7; wd++) {
        int y = RATE_ROW_Y + RATE_ROW_H * wd;
        DrawUiText(WeekdayName(wd), LEFT, y, 12, C_TEXT);
        int done = p->weekdayDone[wd], due = p->weekdayDue[wd];
        // A weekday with nothing due would divide by zero, so it gets an empty bar and words
        // instead of a rate.
        float share = due > 0 ? (float)done / (float)due : 0.0f;
        ProgBar(Rect(RATE_BAR_X, y + 3, RATE_BAR_W, 8), share, BAR_FILL);
        // Adding 0.5 before the cut rounds to the nearest percent: 2 of 3 gives 67%, not 66%.
        if (due > 0) snprintf(text, sizeof text, "%d%%   %d / %d", (int)(share * 100.0f + 0.5f), done, due);
        else safe_strncpy(text, "no due day over", sizeof text);
        DrawUiText(text, RATE_BAR_X + RATE_BAR_W + 10, y, 12, due > 0 ? C_TEXT : C_MUTED);
    }
}

// A bar of `count` out of `most` in a column standing on `bottom`, its count above it.
static void CountBar(int x, int w, int bottom, int height, int count, int most, Color fill) {
    DrawRectangle(x, bottom - height, w, height, BAR_TRACK);
    // Rounded to the nearest unit: 5 of 12 in a height of 84 is 35. When most is 0 only the track
    // is drawn.
    int h = most > 0 ? (int)((double)count / most * height + 0.5) : 0;
    // Keeps a small count apart from none: 1 of 365 in a height of 64 rounds to 0 and is raised to
    // 2.
    if (count > 0 && h < 2) h = 2;
    if (h > 0) DrawRectangle(x, bottom - h, w, h, fill);
}

static void DrawMonths(const RoutinePage *p) {
    char text[48];
    snprintf(text, sizeof text, "Days done per month, %d", p->grid.year);
    DrawUiText(text, MONTHS_X, COUNTS_Y, 13, C_MUTED);
    int most = 0;
    // The bars are scaled to the year's fullest month, so heights compare months within one year,
    // not between years.
    for (int n : p->monthDone) most = n > most ? n : most;
    for (int m = 0; m < 12; m++) {
        // The 6 centres a bar of 21 in its pitch of 33.
        int x = MONTHS_X + MONTH_PITCH * m + 6;
        CountBar(x, MONTH_BAR_W, MONTH_BOTTOM, MONTH_BAR_H, p->monthDone[m], most, BAR_FILL);
        snprintf(text, sizeof text, "%d", p->monthDone[m]);
        // Placed over the track's top rather than the bar's, so the twelve figures stand in one
        // line.
        DrawUiText(text, x + (MONTH_BAR_W - MeasureUiText(text, 10)) / 2, MONTH_BOTTOM - MONTH_BAR_H - 12, 10, C_MUTED);
        DrawUiText(MONTH_NAMES[m], x + (MONTH_BAR_W - MeasureUiText(MONTH_NAMES[m], 10)) / 2, MONTH_BOTTOM + 4, 10,
                   C_MUTED);
    }
}

// A bar for each of the routine's years, the one shown in gold; a click on one shows it.
static void DrawYears(const RoutinePage *p, char *hint, size_t hintCap) {
    DrawUiText("Days done per year", LEFT, YEARS_Y, 13, C_MUTED);
    // At least 1 as long as lastYear is not before firstYear; the pitch divides by it.
    const int n = p->lastYear - p->firstYear + 1;
    // Ten years would get 74 units each and are held to 40; thirty get 744 / 30 = 24, and then
    // every second year is named.
    const int pitch = (RIGHT - LEFT) / n < YEAR_PITCH_MAX ? (RIGHT - LEFT) / n : YEAR_PITCH_MAX;
    // Narrow columns give up less to the gaps: a pitch of 12 leaves a bar of 6, a pitch of 11 one
    // of 9.
    const int inset = pitch >= 12 ? 3 : 1;
    // Every k-th year named, k the least that keeps the names 36 units apart.
    int every = 1;
    while (pitch * every < 36) every++;
    int most = 0;
    // Stops at ROUTINE_YEARS_MAX as well, to stay within doneByYear if the range of years is
    // longer.
    for (int i = 0; i < n && i < ROUTINE_YEARS_MAX; i++) most = p->doneByYear[i] > most ? p->doneByYear[i] : most;
    char text[48];
    for (int i = 0; i < n && i < ROUTINE_YEARS_MAX; i++) {
        const int year = p->firstYear + i, x = LEFT + pitch * i;
        // Covers the whole pitch and the name below, so a year with no days done can still be
        // pointed at and clicked.
        Rectangle column = Rect(x, YEAR_BOTTOM - YEAR_BAR_H, pitch, YEAR_BAR_H + 16);
        bool hot = UiHover(column);
        CountBar(x + inset, pitch - 2 * inset, YEAR_BOTTOM, YEAR_BAR_H, p->doneByYear[i], most,
                 year == p->grid.year ? BAR_CHOSEN
                 : hot                ? C_GREEN_L
                                      : BAR_FILL);
        // The year shown is named even when it falls between the regular names.
        if (i % every == 0 || year == p->grid.year) {
            snprintf(text, sizeof text, "%d", year);
            DrawUiText(text, x + inset, YEAR_BOTTOM + 4, 10, year == p->grid.year ? C_GOLD_L : C_MUTED);
        }
        if (hot)
            snprintf(hint, hintCap, "%d: %d day%s done. Click to see the year.", year, p->doneByYear[i],
                     p->doneByYear[i] == 1 ? "" : "s");
        // The bars compare with the built page's year, so the gold moves to the clicked one in the
        // next frame.
        if (UiPressed(column)) ShowYear(year);
    }
}

void DrawRoutinePage(void) {
    if (!rp.open) return;
    // Checked before Refresh, which indexes routines with it; the list may have become shorter
    // since the page was opened.
    if (rp.index < 0 || rp.index >= routineCount) {
        RoutinePageEscape();
        return;
    }
    Refresh();
    const Routine *r = &routines[rp.index];
    const RoutinePage *p = &rp.page;
    bool closed = ModalFrame(PANEL, {.glow = 40, .band = BAND, .close = CLOSE});
    DrawFitText(r->name, (int)PANEL.x + 20, (int)BAND.y + 13, 18, (int)(CLOSE.x - PANEL.x) - 40, Q_GPALE);

    char *hint = rp.hint;
    // The default goes in first and is drawn last, so DrawGrid and DrawYears can replace it with
    // words for whatever is under the pointer.
    safe_strncpy(hint, "Point at a day for its date; a click on a year's bar shows that year.", sizeof rp.hint);
    DrawFigures(r, p);
    DrawYearRow(p);
    // Takes the day Refresh worked with, so the outlined day agrees with the states shown even if
    // midnight passes during the draw.
    DrawGrid(r, p, rp.today, hint, sizeof rp.hint);
    DrawWeekdayRates(p);
    DrawMonths(p);
    DrawYears(p, hint, sizeof rp.hint);
    DrawFitText(hint, LEFT, HINT_Y, 12, RIGHT - LEFT, C_MUTED);

    // Left to the end because RoutinePageEscape opens the list of routines; until then this frame
    // is drawn whole.
    if (closed) {
        RoutinePageEscape();
        UiSwallowPress();
    }
}
