// keys_view: the list of keys, drawn from key_list.
#include "keys_view.h"

#include "key_list.h"
#include "tab_quests.h"
#include "text.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

constexpr Rectangle PANEL = KEYS_PANEL;
constexpr Rectangle BAND = {PANEL.x, PANEL.y, PANEL.width, 44};
constexpr Rectangle CLOSE = {PANEL.x + PANEL.width - 40, PANEL.y + 7, 30, 30};
constexpr int KEYS_X = (int)PANEL.x + 24, WORDS_X = (int)PANEL.x + 212;
// Comes to 800 - 24 - 312 = 464, so the words keep the same 24 unit margin on the right as the
// keys have on the left.
constexpr int WORDS_W = (int)(PANEL.x + PANEL.width) - 24 - WORDS_X;
constexpr int TOP = (int)PANEL.y + 64;
constexpr int KEY_SIZE = 14, WORD_SIZE = 13, LINE_PITCH = 17, ROW_GAP = 9;
// The rows scroll in this area, above the line that names --help.
constexpr Rectangle LIST = {PANEL.x + 16, (float)TOP - 6, PANEL.width - 32, PANEL.y + PANEL.height - 42 - (TOP - 6)};

// Lines of all the rows, wrapped: a row rarely needs more than three.
constexpr int KEY_ROWS_MAX = 48, LINES_MAX = KEY_ROWS_MAX * 4, LINE_CAP = 160;

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static struct {
    bool open;
    // Set by the first draw and never cleared, as the table is constant; closing or resetting the
    // view keeps the lines.
    bool wrapped;
    int lineCount;
    char lines[LINES_MAX][LINE_CAP];
    // The one extra entry marks the end of the last row, so its line count is found by the same
    // subtraction as every other row's.
    int firstLine[KEY_ROWS_MAX + 1]; // row k's lines are firstLine[k] .. firstLine[k + 1] - 1
    float scroll;
    float content; // the rows' height, once wrapped
} kv;

// Leaves the scroll alone, because KeysViewOpen sets it back to the top.
void KeysViewReset(void) { kv.open = false; }
void KeysViewOpen(void) {
    kv.open = true;
    kv.scroll = 0.0f;
}
void KeysViewClose(void) { kv.open = false; }
bool KeysViewIsOpen(void) { return kv.open; }

void KeysViewKeys(void) {
    if (IsKeyPressed(KEY_F1) || UiTyped('?')) {
        KeysViewClose();
        return;
    }
    // Page Up / Page Down and Home / End reach the list through ScrollBy, as every list's do.
    const float by = UiKeyPressed(KEY_DOWN) ? LINE_PITCH : UiKeyPressed(KEY_UP) ? -LINE_PITCH : 0.0f;
    // kv.content is 0 until the first draw has wrapped the rows, so the real scroll range exists
    // only from then on.
    kv.scroll = ScrollClamp(kv.scroll + by, kv.content, LIST.height);
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

static int MeasureWords(const char *text, int size) { return MeasureUiText(text, size); }

// Takes the lines WrapDescription hands over and appends them to one flat array shared by all
// rows. Lines past LINES_MAX (48 * 4 = 192) are dropped, so lineCount and the indexes in firstLine
// stay within the array.
static void KeepLine(const char *line, void *) {
    if (kv.lineCount < LINES_MAX) safe_strncpy(kv.lines[kv.lineCount++], line, LINE_CAP);
}

// Fills the flat array first, then adds up the height from the differences in firstLine, which
// needs the closing entry written in between.
static void Wrap(void) {
    kv.lineCount = 0;
    const int rows = KEY_LIST_COUNT < KEY_ROWS_MAX ? KEY_LIST_COUNT : KEY_ROWS_MAX;
    for (int k = 0; k < rows; k++) {
        kv.firstLine[k] = kv.lineCount;
        WrapDescription(KEY_LIST[k].does, WORDS_W, WORD_SIZE, MeasureWords, KeepLine, nullptr);
    }
    kv.firstLine[rows] = kv.lineCount;
    int height = 0;
    for (int k = 0; k < rows; k++) {
        int lines = kv.firstLine[k + 1] - kv.firstLine[k];
        // Must match the steps DrawKeysView takes down the list, or the scroll range would not fit
        // the rows. A row of two lines takes 17 * 2 + 9 = 43 units, one without words 17 + 9 = 26.
        height += LINE_PITCH * (lines > 0 ? lines : 1) + ROW_GAP;
    }
    // The 6 is the gap between the list's top edge and TOP, where the first row begins.
    kv.content = (float)height + 6.0f;
    kv.wrapped = true;
}

void DrawKeysView(void) {
    if (!kv.open) return;
    if (!kv.wrapped) Wrap();
    bool closed = ModalFrame(PANEL, {.glow = 40,
                                     .band = BAND,
                                     .title = "Keys",
                                     .titleX = (int)PANEL.x + 20,
                                     .titleY = (int)BAND.y + 13,
                                     .close = CLOSE});
    // The same bound as in Wrap: firstLine is filled only up to this count.
    const int rows = KEY_LIST_COUNT < KEY_ROWS_MAX ? KEY_LIST_COUNT : KEY_ROWS_MAX;
    // More keys than the panel holds scroll, by the wheel or the keys.
    kv.scroll = ScrollBy(kv.scroll, LIST, 3.0f * LINE_PITCH, kv.content, LIST.height);
    BeginClip((int)LIST.x, (int)LIST.y, (int)LIST.width, (int)LIST.height);
    // The scroll is cut to whole units here once, so all rows shift together. Every row is drawn
    // and the clip hides those outside the list.
    int y = TOP - (int)kv.scroll;
    for (int k = 0; k < rows; k++) {
        DrawFitText(KEY_LIST[k].keys, KEYS_X, y, KEY_SIZE, WORDS_X - KEYS_X - 12, C_GOLD_L);
        for (int l = kv.firstLine[k]; l < kv.firstLine[k + 1]; l++, y += LINE_PITCH)
            DrawUiText(kv.lines[l], WORDS_X, y + 1, WORD_SIZE, C_TEXT);
        // A row without words still moves down one line, as its height was counted, so the next
        // keys do not land on top of it.
        if (kv.firstLine[k + 1] == kv.firstLine[k]) y += LINE_PITCH;
        y += ROW_GAP;
    }
    EndClip();
    DrawScrollThumb(Rectangle{LIST.x + LIST.width - THUMB_W, LIST.y, THUMB_W, LIST.height}, kv.scroll, kv.content,
                    THUMB_MIN);
    DrawUiText("The same list: kestovar --help. Up / Down, Page Up / Page Down scroll it; F1 or Escape closes it.",
               KEYS_X, (int)(PANEL.y + PANEL.height) - 30, 12, C_MUTED);
    // Acted on after everything is drawn, so the closing frame still shows the whole panel.
    if (closed) {
        KeysViewClose();
        UiSwallowPress();
    }
}
