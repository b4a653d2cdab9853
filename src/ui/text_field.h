// text_field: the one single-line text field every form types into.
//
// Owns: a field's typing (the characters its filter lets through, each kept as its whole UTF-8 bytes
// while they fit), its editing keys with the clipboard (text_edit's rules: caret, selection, the
// field's own undo), the repeat of a held editing key, its three looks with their scrolling, caret and
// selection, and TextBox, the field that keeps its own focus. One field is typed into at a time, so
// one editing state and one repeat timer serve them all. Depends on: common (the input gate, palette,
// clips, toast), clock (the frame's dt and time), ui_text, text (UTF-8), text_edit.
#pragma once

#include "common.h"
#include "text_edit.h"

// How a field looks. Each scrolls so that, while it has the keyboard, the end of its text (where the
// caret is) stays in sight.
enum FieldLook {
    LOOK_BOX,      // rounded, text 18 high, a blue outline while focused, a placeholder while empty; the
                   // text slides left inside its clip
    LOOK_LABELLED, // square, its label above, text 14 high, a gold outline and glow while focused; shows
                   // whole characters only, and a gold caret line also while empty
    LOOK_FLAT,     // square, text 14 high where the caller puts it, a gold outline while focused, a
                   // placeholder while empty, no caret; the text slides left inside the field
};

struct FieldStyle {
    FieldLook look = LOOK_BOX;
    FieldFilter filter = FILTER_TEXT;
    bool backspaceRepeats = true;      // held Backspace repeats after half a second, then every 0.08 s
    const char *label = nullptr;       // LOOK_LABELLED: drawn above the field
    const char *placeholder = nullptr; // LOOK_BOX, LOOK_FLAT: shown while the text is empty
    int textX = 0, textY = 0;          // LOOK_FLAT: where the text starts
};

// The typing rules, apart from raylib's queues. text holds capacity bytes, the terminator's included.
// A character is appended when the filter lets it through and all of its bytes fit; returns whether
// it was.
bool FieldTypeChar(char *text, int capacity, FieldFilter filter, int codepoint);
// Backspace for one frame of dt seconds: one whole character off at the press; with repeats, again
// once held more than half a second and then every further 0.08 s. timer is the repeat timer.
void FieldBackspace(char *text, float *timer, bool pressed, bool down, float dt, bool repeats);

// The field in r over text: while focused it takes this frame's typed characters and its editing keys
// (Left, Right, Home, End, Backspace, Delete, with Ctrl by word and Shift selecting; Ctrl+A, C, X, V,
// Z, Y), and says that a field has the keyboard (UiTakeTextFocus); then it is drawn. Tab, Enter and
// Escape are left to the form. A paste the field cannot take whole is refused with a toast.
void TextField(Rectangle r, char *text, int capacity, const FieldStyle &style, bool focused);
// TextField whose typing and look may differ for a frame: a field that has just lost or won the
// focus to a click takes what was typed before the click only where it had the keyboard then.
void TextFieldAs(Rectangle r, char *text, int capacity, const FieldStyle &style, bool typing, bool focused);

// A field of a form that keeps its focus in one variable: a press on the field, or the keyboard's
// focus (Tab), moves the focus to id before it is drawn; it has the keyboard while the focus is id,
// the form gives it the keys and the keyboard's focus is on no other control.
template <typename Focus>
void FormField(Rectangle r, char *text, int capacity, const FieldStyle &style, Focus *focus, Focus id,
               bool keys = true) {
    const bool pressed = UiPressedOver(r);
    const bool had = UiFocusField(r, keys && *focus == id, pressed);
    if (pressed || had) *focus = id;
    TextFieldAs(r, text, capacity, style, keys && had, keys && *focus == id && (had || pressed));
}

// Enter or the keypad's Enter went down this frame: what submits a form.
bool FieldEnterPressed(void);

// The desktop clipboard by default; tests put their own in (nullptr for either: raylib's again).
void FieldUseClipboard(const char *(*get)(void), void (*set)(const char *));
// The toast's words for a refused paste (none for PASTE_DONE and PASTE_NOTHING).
const char *PasteRefusal(PasteResult r);

// ---------------------------------------------------------------------------------------------
// A field with its own focus
// ---------------------------------------------------------------------------------------------

constexpr int TEXTBOX_CAP = 128; // 127 bytes of text and the terminator

struct TextBox {
    char text[TEXTBOX_CAP];
    bool active;
};

// FieldTypeChar into the box. keep: the bytes the box accepts, for a field that holds fewer than
// TEXTBOX_CAP - 1.
bool TBoxTypeChar(TextBox *box, int codepoint, int keep = TEXTBOX_CAP - 1);
// The box in r, in LOOK_BOX, with no Backspace repeat: a press focuses it when over it and lets it go
// otherwise, and Escape lets it go; the keyboard's focus (Tab) takes it there and away; a box the gate
// keeps from the pointer loses its focus.
void TBoxField(TextBox *box, Rectangle r, const char *placeholder, int keep = TEXTBOX_CAP - 1);
