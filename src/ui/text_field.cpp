// text_field: typing, the three looks, and the box with its own focus.
#include "text_field.h"

#include "clock.h"
#include "text.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

constexpr int LABELLED_SHOWN_MAX = 255; // bytes a labelled field looks at
constexpr Color BOX_FILL = {12, 12, 24, 255};
constexpr Color BOX_FOCUS = {62, 112, 192, 255};
constexpr Color BOX_SELECTION = {62, 112, 192, 140}; // behind the selected text of a box
constexpr Color FIELD_SELECTION = C_GOLD_D;          // ... and of the square looks
constexpr const char *NOTHING_TO_UNDO = "Click outside the text box to undo or redo.";

// One field is typed into at a time: one editing state and one held editing key.
static TextEdit edit;
static int heldKey = 0;
static float heldTimer = 0.0f;
static const char *(*clipGet)(void) = nullptr;
static void (*clipSet)(const char *) = nullptr;

// ---------------------------------------------------------------------------------------------
// Typing
// ---------------------------------------------------------------------------------------------

bool FieldTypeChar(char *text, int capacity, FieldFilter filter, int codepoint) {
    if (capacity < 1 || !FieldTakes(filter, codepoint)) return false;
    return Utf8Append(text, (size_t)capacity, codepoint);
}

static void RemoveLast(char *text) {
    size_t len = strlen(text);
    if (len > 0) text[Utf8Back(text, len)] = 0;
}

void FieldBackspace(char *text, float *timer, bool pressed, bool down, float dt, bool repeats) {
    if (repeats ? KeyRepeatStep(timer, pressed, down, dt) : pressed) RemoveLast(text);
}

// Not when the focus ring took it to work a control (a focused Cancel must not submit too).
bool FieldEnterPressed(void) { return UiEnterPressed(); }

void FieldUseClipboard(const char *(*get)(void), void (*set)(const char *)) {
    clipGet = get;
    clipSet = set;
}

const char *PasteRefusal(PasteResult r) {
    switch (r) {
    case PASTE_FILTERED: return "Nothing pasted: the copied text has characters this field does not take.";
    case PASTE_TOO_LONG: return "Nothing pasted: the copied text does not fit in this field.";
    default: return nullptr;
    }
}

// A press acts; the key the last press was of repeats while held, where the field lets it.
static bool KeyActs(int key, bool repeats) {
    if (IsKeyPressed(key)) {
        heldKey = key;
        heldTimer = 0.0f;
        return true;
    }
    if (!repeats || heldKey != key) return false;
    if (!IsKeyDown(key)) {
        heldKey = 0;
        return false;
    }
    return KeyRepeatStep(&heldTimer, false, true, ClockFrameDelta());
}

static void ClipboardKeys(char *text, int capacity, const FieldStyle &style, bool shift) {
    if (IsKeyPressed(KEY_A)) EditSelectAll(&edit, text);
    if (IsKeyPressed(KEY_C) || IsKeyPressed(KEY_X)) {
        char copied[EDIT_TEXT_MAX];
        if (EditCopy(&edit, text, copied, sizeof copied) > 0) {
            clipSet ? clipSet(copied) : SetClipboardText(copied);
            if (IsKeyPressed(KEY_X)) EditDelete(&edit, text, false, false);
        }
    }
    if (IsKeyPressed(KEY_V)) {
        const char *refused =
            PasteRefusal(EditPaste(&edit, text, capacity, style.filter, clipGet ? clipGet() : GetClipboardText()));
        if (refused) ShowError(refused);
    }
    bool undo = IsKeyPressed(KEY_Z) && !shift, redo = (IsKeyPressed(KEY_Z) && shift) || IsKeyPressed(KEY_Y);
    if ((undo && !EditUndo(&edit, text, capacity)) || (redo && !EditRedo(&edit, text, capacity)))
        ShowError(NOTHING_TO_UNDO);
}

static void TakeTyping(char *text, int capacity, const FieldStyle &style) {
    UiTakeTextFocus();
    // Continues the editing of the field that had the keyboard in the last frame; any other starts afresh.
    EditAttach(&edit, text, text, !UiTextFocused());
    bool ctrl = UiCtrlDown(), shift = UiShiftDown();
    // A character that comes with Control held is a shortcut's, not typing.
    for (int c = UiTakeTyped(); c != 0; c = UiTakeTyped())
        if (!ctrl) EditType(&edit, text, capacity, style.filter, c);
    if (KeyActs(KEY_LEFT, true)) EditMoveCaret(&edit, text, ctrl ? MOVE_WORD_LEFT : MOVE_LEFT, shift);
    if (KeyActs(KEY_RIGHT, true)) EditMoveCaret(&edit, text, ctrl ? MOVE_WORD_RIGHT : MOVE_RIGHT, shift);
    if (IsKeyPressed(KEY_HOME)) EditMoveCaret(&edit, text, MOVE_HOME, shift);
    if (IsKeyPressed(KEY_END)) EditMoveCaret(&edit, text, MOVE_END, shift);
    if (KeyActs(KEY_BACKSPACE, style.backspaceRepeats)) EditDelete(&edit, text, false, ctrl);
    if (KeyActs(KEY_DELETE, style.backspaceRepeats)) EditDelete(&edit, text, true, ctrl);
    if (ctrl) ClipboardKeys(text, capacity, style, shift);
    EditSeen(&edit, text);
}

// ---------------------------------------------------------------------------------------------
// Looks
// ---------------------------------------------------------------------------------------------

static bool CaretOn(void) {
    WantBlinkFrame();
    return ((long long)(2.0 * ClockFrameTime())) % 2 == 0;
}

// The width of text's first n bytes at a size.
static int PrefixWidth(const char *text, int n, int size) {
    char prefix[EDIT_TEXT_MAX];
    if (n <= 0) return 0;
    safe_strncpy(prefix, text, (size_t)Min(n + 1, (int)sizeof prefix));
    return MeasureUiText(prefix, size);
}

// Where the caret and the selection fall, in units from the text's start. Without an edit (a field
// not typed into this frame) the caret is at the end and nothing is selected; then `moved` is false
// and the field looks as it always has.
struct CaretLook {
    int caret, selFrom, selTo;
    bool moved;
};

static CaretLook CaretOf(const char *text, const TextEdit *e, int size, int width) {
    if (!e) return CaretLook{width, 0, 0, false};
    int len = (int)strlen(text);
    CaretLook c = {e->caret >= len ? width : PrefixWidth(text, e->caret, size), 0, 0,
                   e->caret != len || e->anchor != e->caret};
    if (e->anchor != e->caret) {
        c.selFrom = PrefixWidth(text, EditSelStart(e), size);
        c.selTo = PrefixWidth(text, EditSelEnd(e), size);
    }
    return c;
}

static void DrawBox(Rectangle r, const char *text, const FieldStyle &style, bool focused, const TextEdit *e) {
    DrawRectangleRounded(r, 0.12f, 8, BOX_FILL);
    DrawRectangleRoundedLinesEx(r, 0.12f, 8, 1.5f, focused ? BOX_FOCUS : C_BORDER);
    int tx = (int)r.x + 10;
    int ty = (int)(r.y + (r.height - 18.0f) * 0.5f);
    if (text[0] == 0) {
        DrawUiText(style.placeholder ? style.placeholder : "", tx, ty, 18, C_MUTED);
        return;
    }
    int width = MeasureUiText(text, 18), room = (int)r.width - 22;
    CaretLook c = CaretOf(text, e, 18, width);
    // The caret stays in sight: at the end, the text's end shows.
    if (focused && c.caret > room) tx -= c.caret - room;
    BeginClip((int)r.x + 4, (int)r.y, (int)r.width - 8, (int)r.height);
    if (c.selTo > c.selFrom) DrawRectangle(tx + c.selFrom, ty, c.selTo - c.selFrom, 18, BOX_SELECTION);
    DrawUiText(text, tx, ty, 18, C_TEXT);
    if (focused && CaretOn()) DrawRectangle(tx + c.caret + 1, ty, 2, 18, C_TEXT);
    EndClip();
}

static void DrawLabelled(Rectangle r, const char *text, const FieldStyle &style, bool focused, const TextEdit *e) {
    DrawUiText(style.label ? style.label : "", (int)r.x, (int)r.y - 16, 12, Q_TDIM);
    DrawRectangleRec(r, C_FIELD_FILL);
    if (focused) {
        DrawRectangleLinesEx(r, 1.5f, C_GOLD);
        DrawRectangleLinesEx(Rectangle{r.x - 1, r.y - 1, r.width + 2, r.height + 2}, 1.0f, WithAlpha(C_GOLD, 70));
    } else {
        DrawRectangleLinesEx(r, 1.5f, C_BORDER);
    }
    // The beginning of the text, as much as fits in whole characters; while focused, up to the caret.
    char shown[LABELLED_SHOWN_MAX + 1];
    CopyUtf8(shown, text, sizeof shown);
    size_t len = strlen(shown);
    size_t caret = e ? Min(e->caret, (int)len) : len, selFrom = e ? Min(EditSelStart(e), (int)len) : len,
           selTo = e ? Min(EditSelEnd(e), (int)len) : len;
    int room = (int)r.width - 11;
    if (focused) {
        size_t from = 0;
        while (from < caret && PrefixWidth(shown + from, (int)(caret - from), 14) >= room) {
            int n;
            Utf8Decode(shown + from, &n);
            from += (size_t)n;
        }
        memmove(shown, shown + from, len - from + 1);
        len -= from, caret -= from;
        selFrom = selFrom > from ? selFrom - from : 0;
        selTo = selTo > from ? selTo - from : 0;
    }
    while (len > 0 && MeasureUiText(shown, 14) >= room) shown[len = Utf8Back(shown, len)] = 0;
    int x = (int)r.x + 6;
    if (selTo > selFrom && selFrom < len) {
        int x0 = PrefixWidth(shown, (int)selFrom, 14), x1 = PrefixWidth(shown, (int)Min((int)selTo, (int)len), 14);
        DrawRectangle(x + x0, (int)r.y + 5, x1 - x0, (int)r.height - 10, FIELD_SELECTION);
    }
    DrawUiText(shown, x, (int)(r.y + r.height / 2 - 7), 14, C_TEXT);
    if (focused && CaretOn()) {
        float cx = r.x + 6 + (float)(caret >= len ? MeasureUiText(shown, 14) : PrefixWidth(shown, (int)caret, 14));
        DrawLineEx(Vector2{cx, r.y + 5}, Vector2{cx, r.y + r.height - 5}, 1.0f, C_GOLD);
    }
}

static void DrawFlat(Rectangle r, const char *text, const FieldStyle &style, bool focused, const TextEdit *e) {
    DrawRectangleRec(r, C_FIELD_FILL);
    DrawRectangleLinesEx(r, 1.5f, focused ? C_GOLD : C_BORDER);
    int textX = style.textX, room = (int)(r.x + r.width) - 8 - textX, width = MeasureUiText(text, 14);
    CaretLook c = CaretOf(text, e, 14, width);
    if (focused && c.caret > room) textX -= c.caret - room;
    BeginClip((int)r.x, (int)r.y, (int)r.width, (int)r.height);
    if (c.selTo > c.selFrom)
        DrawRectangle(textX + c.selFrom, style.textY - 2, c.selTo - c.selFrom, 18, FIELD_SELECTION);
    if (text[0] || !style.placeholder) DrawUiText(text, textX, style.textY, 14, C_TEXT);
    else DrawUiText(style.placeholder, textX, style.textY, 14, C_MUTED);
    // This look has no caret at the end; one moved into the text shows where it is.
    if (focused && c.moved && CaretOn()) DrawRectangle(textX + c.caret, style.textY - 1, 1, 16, C_TEXT);
    EndClip();
}

// By FieldLook.
static void (*const DRAW_LOOK[])(Rectangle, const char *, const FieldStyle &, bool,
                                 const TextEdit *) = {DrawBox, DrawLabelled, DrawFlat};
static_assert(sizeof DRAW_LOOK / sizeof DRAW_LOOK[0] == LOOK_FLAT + 1, "a drawing for every look");

// e: the edit of a field typed into in this frame, else nullptr.
static void DrawField(Rectangle r, const char *text, const FieldStyle &style, bool focused, const TextEdit *e) {
    DRAW_LOOK[style.look](r, text, style, focused, focused ? e : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void TextFieldAs(Rectangle r, char *text, int capacity, const FieldStyle &style, bool typing, bool focused) {
    if (typing) TakeTyping(text, capacity, style);
    if (focused) UiTakeTextFocus();
    DrawField(r, text, style, focused, typing ? &edit : nullptr);
}

void TextField(Rectangle r, char *text, int capacity, const FieldStyle &style, bool focused) {
    TextFieldAs(r, text, capacity, style, focused, focused);
}

bool TBoxTypeChar(TextBox *box, int codepoint, int keep) {
    if (keep > TEXTBOX_CAP - 1) keep = TEXTBOX_CAP - 1;
    return keep > 0 && FieldTypeChar(box->text, keep + 1, FILTER_TEXT, codepoint);
}

void TBoxField(TextBox *box, Rectangle r, const char *placeholder, int keep) {
    if (keep > TEXTBOX_CAP - 1) keep = TEXTBOX_CAP - 1;
    const FieldStyle style = {.look = LOOK_BOX, .backspaceRepeats = false, .placeholder = placeholder};
    // A box the gate keeps from the pointer keeps the keys from it too.
    if (!UiLive()) box->active = false;
    box->active = UiFocusField(r, box->active, UiPressedOver(r));
    // What was typed before a click in the same frame belongs to the box that had the keyboard then.
    bool typing = box->active;
    if (typing) TakeTyping(box->text, keep + 1, style);
    if (UiLive() && UiPress()) box->active = UiHover(r);
    if (box->active) UiTakeTextFocus();
    // Escape lets the box go in the frame it is pressed, and the frame shows it let go.
    if (box->active && IsKeyPressed(KEY_ESCAPE)) box->active = false;
    DrawField(r, box->text, style, box->active, typing ? &edit : nullptr);
}
