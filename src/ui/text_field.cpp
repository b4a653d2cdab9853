// text_field: typing, the three looks, and the box with its own focus.
#include "text_field.h"

#include "clock.h"
#include "text.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

constexpr float BS_FIRST_REPEAT = 0.5f; // a held Backspace repeats once held longer than this
constexpr float BS_REPEAT_FROM = 0.42f; // ... and then every 0.08 s
constexpr int LABELLED_SHOWN_MAX = 255; // bytes a labelled field looks at
constexpr Color BOX_FILL = {12, 12, 24, 255};
constexpr Color BOX_FOCUS = {62, 112, 192, 255};

// One timer serves every field: only one is typed into at a time.
static float backspaceHeld = 0.0f;

// ---------------------------------------------------------------------------------------------
// Typing
// ---------------------------------------------------------------------------------------------

bool FieldTypeChar(char *text, int capacity, FieldFilter filter, int codepoint) {
    if (capacity < 1 || (filter == FILTER_DIGITS && (codepoint < '0' || codepoint > '9'))) return false;
    return Utf8Append(text, (size_t)capacity, codepoint);
}

static void RemoveLast(char *text) {
    size_t len = strlen(text);
    if (len > 0) text[Utf8Back(text, len)] = 0;
}

void FieldBackspace(char *text, float *timer, bool pressed, bool down, float dt, bool repeats) {
    if (!repeats) {
        if (pressed) RemoveLast(text);
        return;
    }
    if (pressed) {
        RemoveLast(text);
        *timer = 0.0f;
    } else if (down) {
        *timer += dt;
        if (*timer > BS_FIRST_REPEAT) {
            *timer = BS_REPEAT_FROM;
            RemoveLast(text);
        }
    } else {
        *timer = 0.0f;
    }
}

static void TakeTyping(char *text, int capacity, const FieldSpec &spec) {
    UiTakeTextFocus();
    for (int c = UiTakeTyped(); c != 0; c = UiTakeTyped()) FieldTypeChar(text, capacity, spec.filter, c);
    FieldBackspace(text, &backspaceHeld, IsKeyPressed(KEY_BACKSPACE), IsKeyDown(KEY_BACKSPACE), ClockFrameDelta(),
                   spec.backspaceRepeats);
}

// ---------------------------------------------------------------------------------------------
// Looks
// ---------------------------------------------------------------------------------------------

static bool CaretOn(void) {
    WantBlinkFrame();
    return ((long long)(2.0 * ClockFrameTime())) % 2 == 0;
}

static void DrawBox(Rectangle r, const char *text, const FieldSpec &spec, bool focused) {
    DrawRectangleRounded(r, 0.12f, 8, BOX_FILL);
    DrawRectangleRoundedLinesEx(r, 0.12f, 8, 1.5f, focused ? BOX_FOCUS : C_BORDER);
    int tx = (int)r.x + 10;
    int ty = (int)(r.y + (r.height - 18.0f) * 0.5f);
    if (text[0] == 0) {
        DrawUiText(spec.placeholder ? spec.placeholder : "", tx, ty, 18, C_MUTED);
        return;
    }
    int width = MeasureUiText(text, 18), room = (int)r.width - 22;
    if (focused && width > room) tx -= width - room;
    BeginClip((int)r.x + 4, (int)r.y, (int)r.width - 8, (int)r.height);
    DrawUiText(text, tx, ty, 18, C_TEXT);
    if (focused && CaretOn()) DrawRectangle(tx + width + 1, ty, 2, 18, C_TEXT);
    EndClip();
}

static void DrawLabelled(Rectangle r, const char *text, const FieldSpec &spec, bool focused) {
    DrawUiText(spec.label ? spec.label : "", (int)r.x, (int)r.y - 16, 12, Q_TDIM);
    DrawRectangleRec(r, C_FIELD_FILL);
    if (focused) {
        DrawRectangleLinesEx(r, 1.5f, C_GOLD);
        DrawRectangleLinesEx(Rectangle{r.x - 1, r.y - 1, r.width + 2, r.height + 2}, 1.0f, WithAlpha(C_GOLD, 70));
    } else {
        DrawRectangleLinesEx(r, 1.5f, C_BORDER);
    }
    // The beginning of the text, as much as fits in whole characters; while focused, the end.
    char shown[LABELLED_SHOWN_MAX + 1];
    CopyUtf8(shown, text, sizeof shown);
    size_t len = strlen(shown);
    int room = (int)r.width - 11;
    if (focused) {
        size_t from = 0;
        while (from < len && MeasureUiText(shown + from, 14) >= room) {
            int n;
            Utf8Decode(shown + from, &n);
            from += (size_t)n;
        }
        memmove(shown, shown + from, len - from + 1);
        len -= from;
    }
    while (len > 0 && MeasureUiText(shown, 14) >= room) shown[len = Utf8Back(shown, len)] = 0;
    DrawUiText(shown, (int)r.x + 6, (int)(r.y + r.height / 2 - 7), 14, C_TEXT);
    if (focused && CaretOn()) {
        float cx = r.x + 6 + (float)MeasureUiText(shown, 14);
        DrawLineEx(Vector2{cx, r.y + 5}, Vector2{cx, r.y + r.height - 5}, 1.0f, C_GOLD);
    }
}

static void DrawFlat(Rectangle r, const char *text, const FieldSpec &spec, bool focused) {
    DrawRectangleRec(r, C_FIELD_FILL);
    DrawRectangleLinesEx(r, 1.5f, focused ? C_GOLD : C_BORDER);
    int textX = spec.textX, room = (int)(r.x + r.width) - 8 - textX, width = MeasureUiText(text, 14);
    if (focused && width > room) textX -= width - room;
    BeginClip((int)r.x, (int)r.y, (int)r.width, (int)r.height);
    if (text[0] || !spec.placeholder) DrawUiText(text, textX, spec.textY, 14, C_TEXT);
    else DrawUiText(spec.placeholder, textX, spec.textY, 14, C_MUTED);
    EndClip();
}

// By FieldLook.
static void (*const DRAW_LOOK[])(Rectangle, const char *, const FieldSpec &, bool) = {DrawBox, DrawLabelled, DrawFlat};
static_assert(sizeof DRAW_LOOK / sizeof DRAW_LOOK[0] == LOOK_FLAT + 1, "a drawing for every look");

static void DrawField(Rectangle r, const char *text, const FieldSpec &spec, bool focused) {
    DRAW_LOOK[spec.look](r, text, spec, focused);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void TextFieldAs(Rectangle r, char *text, int capacity, const FieldSpec &spec, bool typing, bool focused) {
    if (typing) TakeTyping(text, capacity, spec);
    if (focused) UiTakeTextFocus();
    DrawField(r, text, spec, focused);
}

void TextField(Rectangle r, char *text, int capacity, const FieldSpec &spec, bool focused) {
    TextFieldAs(r, text, capacity, spec, focused, focused);
}

bool TBoxTypeChar(TextBox *box, int codepoint, int keep) {
    if (keep > TEXTBOX_CAP - 1) keep = TEXTBOX_CAP - 1;
    return keep > 0 && FieldTypeChar(box->text, keep + 1, FILTER_TEXT, codepoint);
}

void TBoxField(TextBox *box, Rectangle r, const char *placeholder, int keep) {
    if (keep > TEXTBOX_CAP - 1) keep = TEXTBOX_CAP - 1;
    const FieldSpec spec = {.look = LOOK_BOX, .backspaceRepeats = false, .placeholder = placeholder};
    // A box the gate keeps from the pointer keeps the keys from it too.
    if (!UiLive()) box->active = false;
    box->active = UiFocusField(r, box->active, UiPressedOver(r));
    // What was typed before a click in the same frame belongs to the box that had the keyboard then.
    if (box->active) TakeTyping(box->text, keep + 1, spec);
    if (UiLive() && UiPress()) box->active = UiHover(r);
    if (box->active) UiTakeTextFocus();
    // Escape lets the box go in the frame it is pressed, and the frame shows it let go.
    if (box->active && IsKeyPressed(KEY_ESCAPE)) box->active = false;
    DrawField(r, box->text, spec, box->active);
}
