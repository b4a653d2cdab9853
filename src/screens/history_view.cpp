// history_view: the History modal's layout, drawing and input, and the header's button.
#include "history_view.h"

#include "clock.h"
#include "export_actions.h"
#include "find_bar.h"
#include "history.h"
#include "report.h"
#include "text.h"

#include <climits>
#include <cstdio>
#include <ctime>

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

constexpr Rectangle PANEL = HISTORY_PANEL;
constexpr Rectangle BAND = {60, 24, 780, 44};
constexpr Rectangle CLOSE = {800, 31, 30, 30};
// The two charts share their columns, one a bar, the range's last day last: the plot's width shared
// by them in whole units, at most COL_PITCH each (the 30 days fill it exactly).
constexpr int COL_X = 130;
constexpr int COL_PITCH = 23;
constexpr int PLOT_W = (int)HISTORY_XP_PLOT.width;
constexpr int XP_TOP = (int)HISTORY_XP_PLOT.y;
constexpr int XP_H = (int)HISTORY_XP_PLOT.height; // the tallest bar
constexpr int XP_SIDE_MIN = 18;                   // each side of the zero line when there are both
constexpr int XP_OUTLIER = 10;                    // a day this many times the next largest is drawn with a break
constexpr int BREAK_AT = 6;                       // the break's distance from the bar's far end
constexpr int LABEL_SIZE = 12;                    // the axis labels, right-aligned before the columns
constexpr int LABEL_LEFT = (int)HISTORY_PANEL.x + 8;
constexpr int LABEL_RIGHT = COL_X - 8;
constexpr int TIP_H = 22;
constexpr int LEVEL_TOP = 272;
constexpr int LEVEL_H = 56;
// The list of changes.
constexpr Rectangle LIST = {76, 364, 748, 176};
constexpr int ROW_H = 22;
constexpr int WHEN_W = 152; // the date, time and offset, then the sentence

constexpr Color BAR_TRACK = C_LIFT;
constexpr Color BAR_HOT = C_GOLD_L;
constexpr Color BAR_LOSS = C_RED;
constexpr Color BAR_LOSS_HOT = C_RED_L;
constexpr Color COLUMN_HOT = C_CARD_HOT;

// What each range is called: its bar, its span, and its words when it has nothing.
struct RangeWords {
    const char *button, *bar, *latest, *span, *none;
};
static const RangeWords RANGE_WORDS[HISTORY_RANGE_COUNT] = {
    {"30 days", "day", "last 30 days", "30 days", "No XP gained or lost in these 30 days."},
    {"12 months", "week", "last 12 months", "12 months", "No XP gained or lost in these 12 months."},
    {"All years", "month", "all years", "40 years", "No XP gained or lost in any month."},
};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static HistoryView hv;

HistoryView *HistoryViewState(void) { return &hv; }

void HistoryViewReset(void) {
    hv.open = false;
    hv.scroll = 0.0f;
    hv.stats.changeCount = 0;
    hv.stats.range = HISTORY_RANGE_DAYS;
}

// The range ending on lastDay, from the top of its list; the one ending today lists the lines dated
// after it too.
static void Show(HistoryRange range, long lastDay) {
    HistoryStatsReadRange(&hv.stats, HISTORY_FOLDER, range, lastDay, hv.level, lastDay >= hv.today);
    const char *bad = LogMergedUnreadable();
    safe_strncpy(hv.unreadable, bad ? bad : PATH_HISTORY, sizeof hv.unreadable);
    hv.scroll = 0.0f;
}

void HistoryViewOpen(int currentLevel) {
    time_t now = ClockWall();
    struct tm t = {};
    if (!localtime_r(&now, &t)) t.tm_mday = 1, t.tm_year = 70;
    hv.today = HistoryDayNumber(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    hv.level = currentLevel;
    Show(HISTORY_RANGE_DAYS, hv.today);
    hv.open = true;
}

void HistoryViewReread(int currentLevel) {
    float scroll = hv.scroll;
    hv.level = currentLevel;
    Show(hv.stats.range, hv.stats.lastDay);
    hv.scroll = scroll; // the list keeps its place; its clamp takes it in when it shrank
}

void HistoryViewShowRange(HistoryRange range) { Show(range, hv.today); }

bool HistoryViewCanStep(int by) {
    const HistoryStats *s = &hv.stats;
    return by < 0 ? s->logFirstDay < s->firstDay : s->lastDay < hv.today;
}

void HistoryViewStep(int by) {
    if (!HistoryViewCanStep(by)) return;
    const HistoryStats *s = &hv.stats;
    long later = HistoryRangeLater(s->range, s->lastDay);
    Show(s->range, by < 0 ? s->firstDay - 1 : later < hv.today ? later : hv.today);
}

void HistoryViewClose(void) { hv.open = false; }

bool HistoryViewIsOpen(void) { return hv.open; }

void HistoryViewKeys(void) {
    if (IsKeyPressed(KEY_LEFT)) HistoryViewStep(-1);
    else if (IsKeyPressed(KEY_RIGHT)) HistoryViewStep(1);
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

// The width the range's columns take, and the left edge of column i of them (i == columns: the right
// edge of the last), laid out once for each number of columns.
static int PlotSpan(const HistoryStats *s) { return s->columns * COL_PITCH < PLOT_W ? s->columns * COL_PITCH : PLOT_W; }
static int ColumnLeft(const HistoryStats *s, int i) {
    static int left[HISTORY_COLUMNS_MAX + 1], laidFor = -1;
    if (laidFor != s->columns) {
        const int n = s->columns > 0 ? s->columns : 1, span = PlotSpan(s);
        for (int c = 0; c <= HISTORY_COLUMNS_MAX; c++) left[c] = COL_X + (int)((long)(c < n ? c : n) * span / n);
        laidFor = s->columns;
    }
    return left[i];
}
static int ColumnWidth(const HistoryStats *s, int i) { return ColumnLeft(s, i + 1) - ColumnLeft(s, i); }
// Each side of a bar within its column: a gap between bars while they are wide enough for one.
static int BarInset(int pitch) { return pitch >= 20 ? 3 : pitch >= 8 ? 2 : pitch >= 4 ? 1 : 0; }

static Rectangle Column(const HistoryStats *s, int i) {
    return Rect(ColumnLeft(s, i), XP_TOP, ColumnWidth(s, i), LEVEL_TOP + LEVEL_H - XP_TOP);
}

// The two largest sizes of a day's change, rises and falls alike.
static void LargestTwo(const HistoryStats *s, long long *first, long long *second) {
    *first = *second = 0;
    for (long long v : s->xp) {
        long long a = v < 0 ? (v == LLONG_MIN ? LLONG_MAX : -v) : v;
        if (a > *first) *second = *first, *first = a;
        else if (a > *second) *second = a;
    }
}

// A bar's height in `room` pixels for a change of size a on a scale of `full`: at least a sliver for
// any change at all, the whole room (and *capped) beyond the scale.
static int BarHeight(long long a, long long full, int room, bool *capped) {
    *capped = a > full;
    if (a <= 0 || full <= 0) return 0;
    if (a >= full) return room;
    int h = (int)((double)a / (double)full * room + 0.5);
    return h < 2 ? 2 : h;
}

// An axis label: with its thousands when they fit before the columns, else in the short form.
static void AxisLabel(XpChart *c, int slot, long long v, int y) {
    char *text = c->labels[slot];
    FormatThousands(v, text, sizeof c->labels[slot]);
    if (MeasureUiText(text, LABEL_SIZE) > LABEL_RIGHT - LABEL_LEFT) FormatCompact(v, text, sizeof c->labels[slot]);
    int w = MeasureUiText(text, LABEL_SIZE);
    c->labelAt[slot] = Rect(LABEL_RIGHT - w, y, w, LABEL_SIZE);
}

void HistoryXpChart(const HistoryStats *s, XpChart *c) {
    *c = XpChart{};
    long long rise = 0, fall = 0;
    for (long long v : s->xp) {
        if (v > rise) rise = v;
        if (v < 0 && (v == LLONG_MIN ? LLONG_MAX : -v) > fall) fall = v == LLONG_MIN ? LLONG_MAX : -v;
    }
    c->empty = rise == 0 && fall == 0;
    // One day far beyond all the others would flatten them: the scale is then set by the next largest.
    long long first, second;
    LargestTwo(s, &first, &second);
    long long cap = second > 0 && first / XP_OUTLIER > second ? second + second / 4 : LLONG_MAX;
    c->top = rise < cap ? rise : cap;
    c->bottom = fall < cap ? fall : cap;

    const int plotBottom = XP_TOP + XP_H;
    if (c->top > 0 && c->bottom > 0) {
        double share = (double)c->top / ((double)c->top + (double)c->bottom);
        c->zeroY = Clamp(XP_TOP + (int)(XP_H * share + 0.5), XP_TOP + XP_SIDE_MIN, plotBottom - XP_SIDE_MIN);
    } else {
        c->zeroY = c->bottom > 0 ? XP_TOP : plotBottom;
    }
    for (int i = 0; i < s->columns; i++) {
        int inset = BarInset(ColumnWidth(s, i));
        int x = ColumnLeft(s, i) + inset, w = ColumnWidth(s, i) - 2 * inset;
        long long v = s->xp[i];
        if (v > 0) {
            int h = BarHeight(v, c->top, c->zeroY - XP_TOP, &c->capped[i]);
            c->bars[i] = Rect(x, c->zeroY - h, w, h);
        } else if (v < 0) {
            int h = BarHeight(v == LLONG_MIN ? LLONG_MAX : -v, c->bottom, plotBottom - c->zeroY, &c->capped[i]);
            c->bars[i] = Rect(x, c->zeroY, w, h);
        } else {
            c->bars[i] = Rect(x, c->zeroY, w, 0);
        }
    }
    if (c->empty) return;
    if (c->top > 0) AxisLabel(c, 0, c->top, XP_TOP - 2);
    // The zero sits on its line: above it at the bottom, below it at the top, across it between.
    int zeroLabelY = c->bottom == 0 ? c->zeroY - 10 : c->top == 0 ? c->zeroY - 2 : c->zeroY - 6;
    AxisLabel(c, 1, 0, zeroLabelY);
    if (c->bottom > 0) AxisLabel(c, 2, -c->bottom, plotBottom - 10);
}

static void DrawXpBars(const HistoryStats *s, int hot) {
    XpChart chart;
    HistoryXpChart(s, &chart);
    for (int slot = 0; slot < 3; slot++)
        if (chart.labels[slot][0])
            DrawUiText(chart.labels[slot], (int)chart.labelAt[slot].x, (int)chart.labelAt[slot].y, LABEL_SIZE, C_MUTED);
    for (int i = 0; i < s->columns; i++) {
        int inset = BarInset(ColumnWidth(s, i));
        DrawRectangle(ColumnLeft(s, i) + inset, XP_TOP, ColumnWidth(s, i) - 2 * inset, XP_H,
                      i == hot ? COLUMN_HOT : BAR_TRACK);
    }
    if (chart.top > 0 && chart.bottom > 0) DrawRectangle(COL_X, chart.zeroY, PlotSpan(s), 1, C_BORDER);
    for (int i = 0; i < s->columns; i++) {
        Rectangle b = chart.bars[i];
        if (b.height <= 0) continue;
        bool loss = s->xp[i] < 0;
        DrawRectangleRec(b, loss ? (i == hot ? BAR_LOSS_HOT : BAR_LOSS) : (i == hot ? BAR_HOT : Q_XP));
        if (chart.capped[i]) {
            int y = loss ? (int)(b.y + b.height) - BREAK_AT - 3 : (int)b.y + BREAK_AT;
            DrawRectangle((int)b.x, y, (int)b.width, 3, i == hot ? COLUMN_HOT : BAR_TRACK);
        }
    }
    if (chart.empty) {
        const char *none = RANGE_WORDS[s->range].none;
        DrawUiText(none, COL_X + (PLOT_W - MeasureUiText(none, 14)) / 2, XP_TOP + XP_H / 2 - 7, 14, C_MUTED);
    }
}

// The dates under the columns. The days: the last one ("today" when it is), and the dates a week,
// two, three and four weeks before it. The weeks: each month where it begins, its year in January's
// place. The months: the years, as many as leave room between them.
static void DrawColumnDates(const HistoryStats *s) {
    const int y = XP_TOP + XP_H + 6;
    char label[32];
    int yy, mm, dd;
    if (s->range == HISTORY_RANGE_DAYS) {
        for (int i = HISTORY_DAYS - 1 - 7; i >= 0; i -= 7) {
            HistoryDate(s->firstDay + i, &yy, &mm, &dd);
            snprintf(label, sizeof label, "%02d-%02d", mm, dd);
            DrawUiText(label, COL_X + COL_PITCH * i + 2, y, 11, C_MUTED);
        }
        HistoryDate(s->lastDay, &yy, &mm, &dd);
        if (s->lastDay >= hv.today) safe_strncpy(label, "today", sizeof label);
        else snprintf(label, sizeof label, "%02d-%02d", mm, dd);
        DrawUiText(label, COL_X + COL_PITCH * HISTORY_DAYS - MeasureUiText(label, 11) - 2, y, 11, C_MUTED);
        return;
    }
    static const char *const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The months: every k-th year, k the least that keeps labels 36 units apart.
    int every = 1;
    while (s->range == HISTORY_RANGE_MONTHS && 12 * every * PlotSpan(s) < 36 * s->columns) every++;
    HistoryDate(s->firstDay, &yy, &mm, &dd);
    const int firstMonth = yy * 12 + mm - 1; // the months range: column 0's
    int free = COL_X;                        // where the next label may start
    for (int i = 0; i < s->columns; i++) {
        // Only the columns that get a label are worked out further: all years may have 480.
        bool labelled;
        if (s->range == HISTORY_RANGE_WEEKS) {
            HistoryDate(s->firstDay + 7L * i + 6, &yy, &mm, &dd);
            labelled = dd <= 7; // the week holds the 1st of its Sunday's month
        } else {
            yy = (firstMonth + i) / 12, mm = (firstMonth + i) % 12 + 1;
            labelled = (mm == 1 && yy % every == 0) || i == 0;
        }
        const int x = ColumnLeft(s, i) + 1;
        if (!labelled || x < free) continue;
        if (mm == 1) snprintf(label, sizeof label, "%d", yy);
        else if (s->range == HISTORY_RANGE_WEEKS) safe_strncpy(label, MONTHS[mm - 1], sizeof label);
        else snprintf(label, sizeof label, "%s %d", MONTHS[mm - 1], yy);
        const int w = MeasureUiText(label, 11);
        // The first month's own label only where it leaves room for the next January's.
        int nextJanuary = s->range == HISTORY_RANGE_MONTHS && i == 0 && mm != 1 ? 13 - mm : 0;
        if (nextJanuary > 0 && nextJanuary < s->columns && x + w + 8 > ColumnLeft(s, nextJanuary) + 1) continue;
        if (x + w > COL_X + PLOT_W + 16) continue;
        DrawUiText(label, x, y, 11, C_MUTED);
        free = x + w + 8;
    }
}

// The level at the end of each day: flat across the day, a riser where it changed.
static void DrawLevelLine(const HistoryStats *s) {
    int lo = s->level[0], hi = s->level[0];
    for (int v : s->level) lo = v < lo ? v : lo, hi = v > hi ? v : hi;
    auto yOf = [lo, hi](int v) {
        if (hi == lo) return (float)(LEVEL_TOP + LEVEL_H / 2);
        return (float)LEVEL_TOP + (float)LEVEL_H * (float)((double)(hi - v) / ((double)hi - lo));
    };
    DrawRectangle(COL_X, LEVEL_TOP - 4, PlotSpan(s), LEVEL_H + 8, C_LIFT);
    char label[16];
    snprintf(label, sizeof label, "%d", hi);
    DrawUiText(label, COL_X - 8 - MeasureUiText(label, 12), (int)yOf(hi) - 6, 12, C_MUTED);
    if (lo != hi) {
        snprintf(label, sizeof label, "%d", lo);
        DrawUiText(label, COL_X - 8 - MeasureUiText(label, 12), (int)yOf(lo) - 6, 12, C_MUTED);
    }
    for (int i = 0; i < s->columns; i++) {
        float x0 = (float)ColumnLeft(s, i), y = yOf(s->level[i]);
        DrawLineEx(Vector2{x0, y}, Vector2{(float)ColumnLeft(s, i + 1), y}, 2.0f, C_GOLD_L);
        if (i > 0 && s->level[i] != s->level[i - 1])
            DrawLineEx(Vector2{x0, yOf(s->level[i - 1])}, Vector2{x0, y}, 2.0f, C_GOLD_L);
    }
}

// The hovered bar's day (week, month), XP and level, in the row above the chart (over no bar), as
// near its column as the heading leaves room for.
static void DrawDayTip(const HistoryStats *s, int i, int headingEnd) {
    int y, m, d;
    HistoryDate(HistoryColumnDay(s, i), &y, &m, &d);
    char when[32], xp[40], tip[112];
    if (s->range == HISTORY_RANGE_MONTHS) snprintf(when, sizeof when, "%04d-%02d", y, m);
    else snprintf(when, sizeof when, "%s%04d-%02d-%02d", s->range == HISTORY_RANGE_WEEKS ? "Week of " : "", y, m, d);
    FormatThousands(s->xp[i], xp, sizeof xp);
    snprintf(tip, sizeof tip, "%s: %s%s XP, level %d", when, s->xp[i] > 0 ? "+" : "", xp, s->level[i]);
    int w = MeasureUiText(tip, 13) + 16;
    int centre = ColumnLeft(s, i) + ColumnWidth(s, i) / 2;
    int right = (int)(PANEL.x + PANEL.width) - 12;
    int x = Clamp(centre - w / 2, headingEnd + 12, right - w);
    Rectangle box = Rect(x, XP_TOP - 6 - TIP_H, w, TIP_H);
    RoundedBox(box, 0.3f, 6, C_PICKER_BAND, 1.0f, Q_BORDER2);
    DrawUiText(tip, x + 8, (int)box.y + 5, 13, C_TEXT);
}

static void DrawChanges(const HistoryStats *s) {
    // The changes the find lets through, by their time or their words.
    const char *find = FindBar(FIND_HISTORY, Rect((int)LIST.x + 250, (int)LIST.y - 25, 300, 22));
    int shown[HISTORY_CHANGES_MAX], n = 0;
    for (int i = 0; i < s->changeCount; i++) {
        const HistoryChange *c = HistoryStatsChange(s, i);
        const char *texts[] = {c->when, c->text};
        if (FindHolds(find, texts, 2)) shown[n++] = i;
    }
    float content = (float)(ROW_H * n);
    hv.scroll = ScrollBy(hv.scroll, LIST, 2.0f * ROW_H, content, LIST.height);
    if (s->changeCount == 0) {
        char empty[200];
        if (s->state == READ_UNREADABLE) snprintf(empty, sizeof empty, "%s could not be read.", hv.unreadable);
        else safe_strncpy(empty, "No changes recorded yet.", sizeof empty);
        DrawUiText(empty, (int)LIST.x + 8, (int)LIST.y + 8, 14, C_MUTED);
        return;
    }
    if (n == 0) DrawUiText("No change here matches the find.", (int)LIST.x + 8, (int)LIST.y + 8, 14, C_MUTED);
    BeginClip((int)LIST.x, (int)LIST.y, (int)LIST.width, (int)LIST.height);
    int first = (int)hv.scroll / ROW_H;
    for (int pos = first; pos < n; pos++) {
        int top = (int)LIST.y + ROW_H * pos - (int)hv.scroll;
        if (top >= LIST.y + LIST.height) break;
        const HistoryChange *c = HistoryStatsChange(s, shown[pos]);
        Rectangle row = Rect((int)LIST.x, top, (int)LIST.width - 10, ROW_H);
        if (UiHover(row)) DrawRectangleRec(row, C_LIFT);
        DrawUiText(c->when, (int)LIST.x + 8, top + 5, 12, C_MUTED);
        DrawFitText(c->text, (int)LIST.x + 8 + WHEN_W, top + 4, 14, (int)LIST.width - 26 - WHEN_W, C_TEXT);
    }
    EndClip();
    DrawScrollThumb(Rectangle{LIST.x + LIST.width - 6, LIST.y, 4, LIST.height}, hv.scroll, content, 0.0f);
}

// The range buttons and the steps, in the title band.
static void DrawRangeButtons(const HistoryStats *s) {
    for (int r = 0; r < HISTORY_RANGE_COUNT; r++) {
        bool chosen = s->range == r;
        if (SmallBtn(HISTORY_RANGE_BUTTONS[r], RANGE_WORDS[r].button, chosen ? C_GOLD_D : C_VIOLET,
                     chosen ? C_GOLD_L : C_MUTED) &&
            !chosen)
            HistoryViewShowRange((HistoryRange)r);
    }
    const struct {
        Rectangle r;
        const char *label;
        int by;
    } steps[] = {{HISTORY_EARLIER, "<", -1}, {HISTORY_LATER, ">", 1}};
    for (const auto &st : steps) {
        // Nothing further that way: dimmed, and neither lit nor pressed.
        bool can = HistoryViewCanStep(st.by);
        UiLevel was = UiSetLevel(UI_DISABLED);
        UiSetLevel(can ? was : UI_DISABLED);
        bool pressed = SmallBtn(st.r, st.label, can ? C_VIOLET : C_LIFT, can ? C_TEXT : Q_TDARK);
        UiSetLevel(was);
        if (pressed && can) HistoryViewStep(st.by);
    }
}

void DrawHistoryView(void) {
    if (!hv.open) return;
    const HistoryStats *s = &hv.stats;
    bool closed = ModalFrame(PANEL, {.glow = 40,
                                     .band = BAND,
                                     .title = "History",
                                     .titleX = (int)PANEL.x + 20,
                                     .titleY = (int)BAND.y + 13,
                                     .close = CLOSE});
    int hot = -1;
    for (int i = 0; i < s->columns; i++)
        if (UiHover(Column(s, i))) hot = i;

    const RangeWords &words = RANGE_WORDS[s->range];
    const bool latest = s->lastDay >= hv.today;
    char heading[96], levels[64], list[96];
    int y, m, d;
    HistoryDate(s->lastDay, &y, &m, &d);
    if (latest) snprintf(heading, sizeof heading, "Net XP per %s, %s", words.bar, words.latest);
    else snprintf(heading, sizeof heading, "Net XP per %s, %s to %04d-%02d-%02d", words.bar, words.span, y, m, d);
    snprintf(levels, sizeof levels, "Level at the end of each %s", words.bar);
    if (latest) safe_strncpy(list, "Latest changes, newest first", sizeof list);
    else snprintf(list, sizeof list, "Changes of these %s, newest first", words.span);

    DrawUiText(heading, (int)PANEL.x + 20, XP_TOP - 22, 13, C_MUTED);
    DrawXpBars(s, hot);
    DrawColumnDates(s);
    DrawUiText(levels, (int)PANEL.x + 20, LEVEL_TOP - 24, 13, C_MUTED);
    DrawLevelLine(s);
    DrawUiText(list, (int)PANEL.x + 20, (int)LIST.y - 20, 13, C_MUTED);
    if (s->skipped > 0) {
        char note[64];
        snprintf(note, sizeof note, "%ld unreadable line%s skipped", s->skipped, s->skipped == 1 ? "" : "s");
        DrawUiText(note, (int)(LIST.x + LIST.width) - MeasureUiText(note, 12), (int)LIST.y - 19, 12, C_MUTED);
    }
    DrawChanges(s);
    if (hot >= 0) DrawDayTip(s, hot, (int)PANEL.x + 20 + MeasureUiText(heading, 13));
    const char *exportHint = "Everything as CSV files and kestovar.json, into a new folder in exports/";
    DrawUiText(exportHint, (int)HISTORY_EXPORT.x - 12 - MeasureUiText(exportHint, 12), (int)HISTORY_EXPORT.y + 6, 12,
               C_MUTED);
    if (SmallBtn(HISTORY_EXPORT, "Export", C_GOLD_D, C_GOLD_L)) ShowOutcome(ActExport());
    DrawRangeButtons(s); // last: a step reads the range again, which the frame above drew

    if (closed) {
        HistoryViewClose();
        UiSwallowPress();
    }
}

bool DrawHistoryButton(Rectangle r) { return HeaderBtn(r, "History"); }
