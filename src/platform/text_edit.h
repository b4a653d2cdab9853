// text_edit: the editing of the one text field typed into, apart from raylib.
//
// Owns: the caret and the selection in a field's UTF-8 text (byte offsets that never fall inside a
// character), moves by character, by word and to either end, deletion, typing and pasting over the
// selection under the field's filter and capacity, and the field's own undo and redo. The text field
// reads raylib's keys and the clipboard and calls these; tests drive them as a table. Depends on: text.
#pragma once

#include <cstddef>

enum FieldFilter {
    FILTER_TEXT,   // every character a field keeps (Utf8Storable: no control characters)
    FILTER_DIGITS, // '0' to '9' only
};

// Whether the filter lets a code point in.
bool FieldTakes(FieldFilter filter, int codepoint);

constexpr int EDIT_TEXT_MAX = 512;  // bytes of a field's text (terminator included) its undo keeps
constexpr int EDIT_UNDO_STEPS = 16; // undo steps a field keeps; the oldest goes first

struct EditSnapshot {
    char text[EDIT_TEXT_MAX];
    int caret, anchor;
};

enum EditKind { EDIT_KIND_NONE, EDIT_KIND_TYPE, EDIT_KIND_DELETE, EDIT_KIND_WHOLE };

struct TextEdit {
    const void *owner;        // the text edited; another one starts afresh
    char seen[EDIT_TEXT_MAX]; // the text as the last edit left it: a text changed elsewhere starts afresh
    int caret, anchor;        // byte offsets; anchor == caret: nothing selected
    EditKind lastKind;        // a run of typing, or of deleting, undoes as one step
    EditSnapshot undo[EDIT_UNDO_STEPS], redo[EDIT_UNDO_STEPS];
    int undoCount, redoCount;
};

// Takes up text for editing: the same owner with the text as it was left, and not fresh, keeps caret,
// selection and undo; otherwise the caret goes to the end, nothing selected, no undo. A caret past the
// text's end or inside a character is put right.
void EditAttach(TextEdit *e, const void *owner, const char *text, bool fresh);
// Says that text is as the edits left it (after a frame's edits).
void EditSeen(TextEdit *e, const char *text);

enum EditMove {
    MOVE_LEFT, // one character
    MOVE_RIGHT,
    MOVE_WORD_LEFT,  // to the start of this or the previous word
    MOVE_WORD_RIGHT, // to the end of this or the next word
    MOVE_HOME,
    MOVE_END,
};
// Moves the caret; select keeps the anchor (Shift), else a plain Left or Right with a selection
// lands at its start or end.
void EditMoveCaret(TextEdit *e, const char *text, EditMove move, bool select);
void EditSelectAll(TextEdit *e, const char *text);
int EditSelStart(const TextEdit *e);
int EditSelEnd(const TextEdit *e);

// Backspace (forward false) and Delete: the selection, else one character (byWord: to the word's
// edge, as Ctrl does). Returns whether anything went.
bool EditDelete(TextEdit *e, char *text, bool forward, bool byWord);
// A typed character over the selection, when the filter takes it and it fits whole.
bool EditType(TextEdit *e, char *text, int capacity, FieldFilter filter, int codepoint);

enum PasteResult {
    PASTE_DONE,
    PASTE_NOTHING,  // no text to paste
    PASTE_FILTERED, // a character the field does not take (a letter in a digits field, a line break)
    PASTE_TOO_LONG, // it does not fit whole
};
// Pasted text over the selection, whole or not at all. One line end at its end (as a copied line
// brings) is left out.
PasteResult EditPaste(TextEdit *e, char *text, int capacity, FieldFilter filter, const char *paste);
// The selected text into out (cap bytes); its length, 0 when nothing is selected.
size_t EditCopy(const TextEdit *e, const char *text, char *out, size_t cap);

// The field's own undo and redo; false when there is nothing to undo or redo.
bool EditUndo(TextEdit *e, char *text, int capacity);
bool EditRedo(TextEdit *e, char *text, int capacity);

// A held key's repeat for one frame of dt: true at the press, then once held longer than half a
// second, then every 0.08 s; timer is the repeat timer. Never more than once a frame.
bool KeyRepeatStep(float *timer, bool pressed, bool down, float dt);
