// import_view: the import's preview, its layout, drawing and keys.
#include "import_view.h"

#include "clock.h"
#include "import_actions.h"
#include "import_source.h"
#include "report.h"
#include "routines.h"
#include "storage.h"
#include "tab_quests.h"
#include "text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

constexpr Rectangle PANEL = IMPORT_PANEL;
constexpr Rectangle BAND = {PANEL.x, PANEL.y, PANEL.width, 44};
constexpr Rectangle CLOSE = {PANEL.x + PANEL.width - 40, PANEL.y + 7, 30, 30};
constexpr Rectangle LIST = IMPORT_LIST;
constexpr int ROW_H = IMPORT_ROW_H;
constexpr int TEXT_SIZE = 14;
constexpr int TEXT_W = (int)LIST.width - 14; // clear of the scroll thumb
constexpr int INDENT_W = 8;                  // a space of the report's indent
constexpr int HANG_W = 16;                   // a wrapped line's next rows
constexpr int HINT_SIZE = 12;

// The report of a large import: 64 routines, 200 quests, 30 chains and 512 notes, some over two rows.
constexpr int ROWS_MAX = 2048;
constexpr size_t ROW_POOL = 1u << 19;

enum RowTone { TONE_HEADING, TONE_ITEM, TONE_REFUSAL };

struct Row {
    size_t text; // in the pool
    int indent;  // units from the list's left
    RowTone tone;
};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

struct ImportViewState {
    bool open;
    bool refused;
    char path[SAFE_PATH_MAX];
    char name[256];
    float scroll;
    int rowCount;
    bool rowsCut; // the pool or the rows ran out: a last row says so
    size_t poolUsed;
};

static ImportViewState iv;
// A plan and its merge are large: one of each, here.
static ImportPlan plan;
static ImportResult result;
static Row rows[ROWS_MAX];
static char pool[ROW_POOL];

// ---------------------------------------------------------------------------------------------
// The rows
// ---------------------------------------------------------------------------------------------

static void AddRow(const char *text, int indent, RowTone tone) {
    size_t n = strlen(text) + 1;
    if (iv.rowsCut) return;
    if (iv.rowCount >= ROWS_MAX - 1 || iv.poolUsed + n > ROW_POOL - 64) {
        iv.rowsCut = true;
        text = "(the rest is not shown)", n = strlen(text) + 1, tone = TONE_ITEM, indent = 0;
    }
    memcpy(pool + iv.poolUsed, text, n);
    rows[iv.rowCount++] = Row{iv.poolUsed, indent, tone};
    iv.poolUsed += n;
}

struct WrapInto {
    int indent, hang;
    RowTone tone;
    bool first;
};

static void WrappedRow(const char *line, void *ctx) {
    WrapInto *w = static_cast<WrapInto *>(ctx);
    AddRow(line, w->first ? w->indent : w->indent + w->hang, w->tone);
    w->first = false;
}

// One line of words, broken into rows that fit the list. A line of the report is a heading, or an
// item whose leading spaces become its indent and whose next rows hang under its first.
static void AddLine(const char *text, RowTone tone) {
    int spaces = 0;
    while (text[spaces] == ' ') spaces++;
    WrapInto w = {INDENT_W * spaces, spaces > 0 ? HANG_W : 0, tone, true};
    if (tone == TONE_ITEM && spaces == 0) w.tone = TONE_HEADING;
    WrapDescription(text + spaces, TEXT_W - w.indent - w.hang, TEXT_SIZE, MeasureUiText, WrappedRow, &w);
}

static void ReportLine(const char *text, void *) { AddLine(text, TONE_ITEM); }

// The preview offers only Close, and says why first.
static void Refuse(RowTone tone, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void Refuse(RowTone tone, const char *fmt, ...) {
    char words[IMPORT_ERROR_CAP + 512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(words, sizeof words, fmt, ap);
    va_end(ap);
    iv.refused = true;
    AddLine(words, tone);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void ImportViewReset(void) {
    iv = ImportViewState{};
    ImportPlanClear(&plan);
}

void ImportViewRework(void) {
    if (!iv.open) return;
    iv.rowCount = 0;
    iv.poolUsed = 0;
    iv.rowsCut = false;
    iv.refused = false;
    // The command line's words for a file it refuses.
    if (plan.error[0]) {
        Refuse(TONE_REFUSAL, "%s: %s", iv.name, plan.error);
        return;
    }
    if (!ImportMerge(&plan, &result, false)) {
        Refuse(TONE_REFUSAL, "%s: %s", iv.name, result.error);
        return;
    }
    if (!ImportChangesAnything(&result))
        Refuse(TONE_HEADING, "Nothing new in %s: everything it holds is here already.", iv.name);
    ImportReport(&plan, &result, ReportLine, nullptr);
}

void ImportViewOpenFile(const char *path) {
    ImportViewReset();
    safe_strncpy(iv.path, path, sizeof iv.path);
    safe_strncpy(iv.name, ImportBaseName(path), sizeof iv.name);
    ImportFromPath(iv.path, LocalDay(ClockWall()), &plan);
    iv.open = true;
    ImportViewRework();
}

void ImportViewClose(void) {
    iv.open = false;
    ImportPlanClear(&plan);
}

bool ImportViewIsOpen(void) { return iv.open; }
bool ImportViewRefused(void) { return iv.refused; }
int ImportViewRowCount(void) { return iv.rowCount; }
const char *ImportViewRow(int i) { return i >= 0 && i < iv.rowCount ? pool + rows[i].text : ""; }

// Joins the plan as one change. A refusal (a file changed outside in the meantime) keeps the preview
// open, worked out again on what the folder holds now.
static void Import(void) {
    ActionOutcome o = ActImport(&plan, iv.name, &result);
    ShowOutcome(o);
    if (o.result == ACTION_REFUSED) ImportViewRework();
    else ImportViewClose();
}

static float MaxScroll(void) { return ScrollClamp(1e9f, (float)(ROW_H * iv.rowCount), LIST.height); }

void ImportViewKeys(void) {
    if (UiEnterPressed()) {
        if (iv.refused) ImportViewClose();
        else Import();
        return;
    }
    const float page = LIST.height - ROW_H;
    float by = IsKeyPressed(KEY_DOWN) ? ROW_H : IsKeyPressed(KEY_UP) ? -ROW_H : 0.0f;
    if (IsKeyPressed(KEY_PAGE_DOWN)) by = page;
    if (IsKeyPressed(KEY_PAGE_UP)) by = -page;
    if (IsKeyPressed(KEY_HOME)) by = -1e9f;
    if (IsKeyPressed(KEY_END)) by = 1e9f;
    float s = iv.scroll + by;
    iv.scroll = s < 0.0f ? 0.0f : s > MaxScroll() ? MaxScroll() : s;
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

static Color ToneColor(RowTone t) { return t == TONE_HEADING ? Q_GPALE : t == TONE_REFUSAL ? C_RED_L : C_TEXT; }

static void DrawRows(void) {
    float content = (float)(ROW_H * iv.rowCount);
    // The wheel alone: the view's own keys page it (a row's height kept in sight).
    iv.scroll = ScrollClamp(iv.scroll - 3.0f * ROW_H * UiWheel(LIST), content, LIST.height);
    BeginClip((int)LIST.x, (int)LIST.y, (int)LIST.width, (int)LIST.height);
    for (int i = (int)iv.scroll / ROW_H; i < iv.rowCount; i++) {
        int top = (int)LIST.y + ROW_H * i - (int)iv.scroll;
        if (top >= LIST.y + LIST.height) break;
        DrawUiText(pool + rows[i].text, (int)LIST.x + rows[i].indent, top + 3, TEXT_SIZE, ToneColor(rows[i].tone));
    }
    EndClip();
    DrawScrollThumb(Rectangle{LIST.x + LIST.width - THUMB_W, LIST.y, THUMB_W, LIST.height}, iv.scroll, content,
                    THUMB_MIN);
}

void DrawImportView(void) {
    if (!iv.open) return;
    bool closed = ModalFrame(PANEL, {.glow = 40, .band = BAND, .close = CLOSE});
    char title[sizeof iv.name + 16];
    snprintf(title, sizeof title, "Import %s", iv.name);
    DrawFitText(title, (int)PANEL.x + 20, (int)BAND.y + 13, 18, (int)(CLOSE.x - PANEL.x) - 32, Q_GPALE);
    DrawRows();

    bool import = false, cancel = false;
    if (iv.refused) {
        cancel = Btn(IMPORT_BUTTON, "Close", C_VIOLET, C_TEXT);
    } else {
        import = Btn(IMPORT_BUTTON, "Import", C_GOLD, C_INK);
        cancel = Btn(IMPORT_CANCEL, "Cancel", C_VIOLET, C_TEXT);
    }
    const char *hint = iv.refused ? "Enter or Escape closes." : "Enter imports, Escape cancels.";
    int right = (int)(PANEL.x + PANEL.width) - 20;
    DrawUiText(hint, right - MeasureUiText(hint, HINT_SIZE), (int)IMPORT_BUTTON.y + 13, HINT_SIZE, C_MUTED);
    if (import) {
        Import();
    } else if (cancel || closed) {
        ImportViewClose();
    }
    if (import || cancel || closed) UiSwallowPress();
}
