// history_view: the History modal's layout, drawing and input, and the header's button.
#include "history_view.h"

#include "history.h"

#include <cstdio>
#include <ctime>

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

constexpr Rectangle PANEL = {60, 24, 780, 552};
constexpr Rectangle BAND = {60, 24, 780, 44};
constexpr Rectangle CLOSE = {800, 31, 30, 30};
// The two charts share their columns, one a day, today last.
constexpr int COL_X = 130;
constexpr int COL_PITCH = 23;
constexpr int BAR_INSET = 3; // each side of a bar within its column
constexpr int XP_TOP = 104;
constexpr int XP_H = 120; // the tallest bar; the baseline is at XP_TOP + XP_H
constexpr int LEVEL_TOP = 272;
constexpr int LEVEL_H = 56;
// The list of changes.
constexpr Rectangle LIST = {76, 364, 748, 198};
constexpr int ROW_H = 22;
constexpr int WHEN_W = 128; // the date and time, then the sentence

constexpr Color BAR_TRACK = C_LIFT;
constexpr Color BAR_HOT = C_GOLD_L;
constexpr Color COLUMN_HOT = C_CARD_HOT;

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static HistoryView hv;

HistoryView *HistoryViewState(void) { return &hv; }

void HistoryViewReset(void) {
    hv.open = false;
    hv.scroll = 0.0f;
    hv.stats.changeCount = 0;
}

void HistoryViewOpen(int currentLevel) {
    time_t now = time(nullptr);
    struct tm t = {};
    if (!localtime_r(&now, &t)) t.tm_mday = 1, t.tm_year = 70;
    HistoryStatsRead(&hv.stats, PATH_HISTORY, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, currentLevel);
    hv.open = true;
    hv.scroll = 0.0f;
}

void HistoryViewClose(void) { hv.open = false; }

bool HistoryViewIsOpen(void) { return hv.open; }

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

static Rectangle Column(int i) { return Rect(COL_X + COL_PITCH * i, XP_TOP, COL_PITCH, LEVEL_TOP + LEVEL_H - XP_TOP); }

static long long MostXp(const HistoryStats *s) {
    long long most = 0;
    for (long long v : s->xp) most = v > most ? v : most;
    return most;
}

// A bar's height: the day's share of the tallest, at least a sliver for any gain at all.
static int BarHeight(long long xp, long long most) {
    if (xp <= 0 || most <= 0) return 0;
    int h = (int)((double)xp / (double)most * XP_H + 0.5);
    return h < 2 ? 2 : h;
}

static void DrawXpBars(const HistoryStats *s, int hot) {
    long long most = MostXp(s);
    char label[32];
    snprintf(label, sizeof label, "%lld", most);
    DrawUiText(label, COL_X - 8 - MeasureUiText(label, 12), XP_TOP - 2, 12, C_MUTED);
    DrawUiText("0", COL_X - 8 - MeasureUiText("0", 12), XP_TOP + XP_H - 10, 12, C_MUTED);
    for (int i = 0; i < HISTORY_DAYS; i++) {
        int x = COL_X + COL_PITCH * i + BAR_INSET, w = COL_PITCH - 2 * BAR_INSET;
        DrawRectangle(x, XP_TOP, w, XP_H, i == hot ? COLUMN_HOT : BAR_TRACK);
        int h = BarHeight(s->xp[i], most);
        if (h > 0) DrawRectangle(x, XP_TOP + XP_H - h, w, h, i == hot ? BAR_HOT : Q_XP);
    }
    // Today under the last column, and the dates a week, two, three and four weeks before it.
    for (int i = HISTORY_DAYS - 1 - 7; i >= 0; i -= 7) {
        int y, m, d;
        HistoryDate(s->firstDay + i, &y, &m, &d);
        snprintf(label, sizeof label, "%02d-%02d", m, d);
        DrawUiText(label, COL_X + COL_PITCH * i + 2, XP_TOP + XP_H + 6, 11, C_MUTED);
    }
    int todayX = COL_X + COL_PITCH * HISTORY_DAYS - MeasureUiText("today", 11) - 2;
    DrawUiText("today", todayX, XP_TOP + XP_H + 6, 11, C_MUTED);
}

// The level at the end of each day: flat across the day, a riser where it changed.
static void DrawLevelLine(const HistoryStats *s) {
    int lo = s->level[0], hi = s->level[0];
    for (int v : s->level) lo = v < lo ? v : lo, hi = v > hi ? v : hi;
    auto yOf = [lo, hi](int v) {
        if (hi == lo) return (float)(LEVEL_TOP + LEVEL_H / 2);
        return (float)LEVEL_TOP + (float)LEVEL_H * (float)((double)(hi - v) / ((double)hi - lo));
    };
    DrawRectangle(COL_X, LEVEL_TOP - 4, COL_PITCH * HISTORY_DAYS, LEVEL_H + 8, C_LIFT);
    char label[16];
    snprintf(label, sizeof label, "%d", hi);
    DrawUiText(label, COL_X - 8 - MeasureUiText(label, 12), (int)yOf(hi) - 6, 12, C_MUTED);
    if (lo != hi) {
        snprintf(label, sizeof label, "%d", lo);
        DrawUiText(label, COL_X - 8 - MeasureUiText(label, 12), (int)yOf(lo) - 6, 12, C_MUTED);
    }
    for (int i = 0; i < HISTORY_DAYS; i++) {
        float x0 = (float)(COL_X + COL_PITCH * i), y = yOf(s->level[i]);
        DrawLineEx(Vector2{x0, y}, Vector2{x0 + COL_PITCH, y}, 2.0f, C_GOLD_L);
        if (i > 0 && s->level[i] != s->level[i - 1])
            DrawLineEx(Vector2{x0, yOf(s->level[i - 1])}, Vector2{x0, y}, 2.0f, C_GOLD_L);
    }
}

// The hovered day's date, XP and level, beside its column.
static void DrawDayTip(const HistoryStats *s, int i) {
    int y, m, d;
    HistoryDate(s->firstDay + i, &y, &m, &d);
    char tip[96];
    snprintf(tip, sizeof tip, "%04d-%02d-%02d: %lld XP, level %d", y, m, d, s->xp[i], s->level[i]);
    int w = MeasureUiText(tip, 13) + 16;
    int x = i < HISTORY_DAYS / 2 ? COL_X + COL_PITCH * (i + 1) + 4 : COL_X + COL_PITCH * i - 4 - w;
    Rectangle box = Rect(x, XP_TOP + 6, w, 24);
    RoundedBox(box, 0.3f, 6, C_PICKER_BAND, 1.0f, Q_BORDER2);
    DrawUiText(tip, x + 8, XP_TOP + 12, 13, C_TEXT);
}

static void DrawChanges(const HistoryStats *s) {
    float content = (float)(ROW_H * s->changeCount);
    hv.scroll = ScrollBy(hv.scroll, LIST, 2.0f * ROW_H, content, LIST.height);
    if (s->changeCount == 0) {
        const char *empty =
            s->state == READ_UNREADABLE ? "saves/history.txt could not be read." : "No changes recorded yet.";
        DrawUiText(empty, (int)LIST.x + 8, (int)LIST.y + 8, 14, C_MUTED);
        return;
    }
    BeginClip((int)LIST.x, (int)LIST.y, (int)LIST.width, (int)LIST.height);
    int first = (int)hv.scroll / ROW_H;
    for (int i = first; i < s->changeCount; i++) {
        int top = (int)LIST.y + ROW_H * i - (int)hv.scroll;
        if (top >= LIST.y + LIST.height) break;
        const HistoryChange *c = HistoryStatsChange(s, i);
        Rectangle row = Rect((int)LIST.x, top, (int)LIST.width - 10, ROW_H);
        if (UiHover(row)) DrawRectangleRec(row, C_LIFT);
        DrawUiText(c->when, (int)LIST.x + 8, top + 5, 12, C_MUTED);
        DrawFitText(c->text, (int)LIST.x + 8 + WHEN_W, top + 4, 14, (int)LIST.width - 26 - WHEN_W, C_TEXT);
    }
    EndClip();
    DrawScrollThumb(Rectangle{LIST.x + LIST.width - 6, LIST.y, 4, LIST.height}, hv.scroll, content, 0.0f);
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
    for (int i = 0; i < HISTORY_DAYS; i++)
        if (UiHover(Column(i))) hot = i;

    DrawUiText("XP gained per day, last 30 days", (int)PANEL.x + 20, XP_TOP - 22, 13, C_MUTED);
    DrawXpBars(s, hot);
    DrawUiText("Level at the end of each day", (int)PANEL.x + 20, LEVEL_TOP - 24, 13, C_MUTED);
    DrawLevelLine(s);
    DrawUiText("Latest changes, newest first", (int)PANEL.x + 20, (int)LIST.y - 20, 13, C_MUTED);
    if (s->skipped > 0) {
        char note[64];
        snprintf(note, sizeof note, "%ld unreadable line%s skipped", s->skipped, s->skipped == 1 ? "" : "s");
        DrawUiText(note, (int)(LIST.x + LIST.width) - MeasureUiText(note, 12), (int)LIST.y - 19, 12, C_MUTED);
    }
    DrawChanges(s);
    if (hot >= 0) DrawDayTip(s, hot);

    if (closed) {
        HistoryViewClose();
        UiSwallowPress();
    }
}

bool DrawHistoryButton(Rectangle r) {
    bool hot = UiHover(r);
    RoundedBox(r, 0.3f, 6, hot ? C_CARD_HOT : C_VIOLET, 1.0f, hot ? C_GOLD : Q_BORDER2);
    const char *label = "History";
    DrawUiText(label, (int)(r.x + (r.width - (float)MeasureUiText(label, 14)) / 2), (int)(r.y + (r.height - 14) / 2),
               14, hot ? C_GOLD_L : C_TEXT);
    return UiPressed(r);
}
