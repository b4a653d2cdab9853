// text_edit: caret, selection, typing, pasting and undo of the field typed into.
#include "text_edit.h"

#include "text.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and helpers
// ---------------------------------------------------------------------------------------------

constexpr float REPEAT_FIRST = 0.5f; // a held key repeats once held longer than this
constexpr float REPEAT_FROM = 0.42f; // ... and then every 0.08 s

bool FieldTakes(FieldFilter filter, int codepoint) {
    if (filter == FILTER_DIGITS) return codepoint >= '0' && codepoint <= '9';
    return Utf8Storable(codepoint);
}

static int Len(const char *text) { return (int)strlen(text); }

static int NextChar(const char *text, int at) {
    // Staying put at the terminator keeps the caret inside the text; Utf8Decode must not be called
    // there.
    if (text[at] == 0) return at;
    int n;
    Utf8Decode(text + at, &n);
    return at + n;
}

static int PrevChar(const char *text, int at) { return at > 0 ? (int)Utf8Back(text, (size_t)at) : 0; }

// Letters and digits of every script make words; spaces and ASCII punctuation part them.
static bool WordAt(const char *text, int at) {
    unsigned char c = (unsigned char)text[at];
    // Bytes from 0x80 up count as word without being decoded, so punctuation outside ASCII does
    // too.
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Skips what parts words, then the word itself: in "foo  bar" the caret goes from 8 to 5, then
// over both spaces to 0.
static int WordLeft(const char *text, int at) {
    while (at > 0 && !WordAt(text, PrevChar(text, at))) at = PrevChar(text, at);
    while (at > 0 && WordAt(text, PrevChar(text, at))) at = PrevChar(text, at);
    return at;
}

// Stops behind a word: in "foo  bar" from 0 to 3, then from 3 to 8.
static int WordRight(const char *text, int at) {
    while (text[at] && !WordAt(text, at)) at = NextChar(text, at);
    while (text[at] && WordAt(text, at)) at = NextChar(text, at);
    return at;
}

// ---------------------------------------------------------------------------------------------
// Undo
// ---------------------------------------------------------------------------------------------

static void Snap(EditSnapshot *s, const TextEdit *e, const char *text) {
    safe_strncpy(s->text, text, sizeof s->text);
    s->caret = e->caret;
    s->anchor = e->anchor;
}

static void Push(EditSnapshot *stack, int *count, const TextEdit *e, const char *text) {
    if (*count == EDIT_UNDO_STEPS) {
        // Drops the oldest step at index 0 and moves the rest down, so the newest stays at the
        // top.
        memmove(stack, stack + 1, sizeof stack[0] * (EDIT_UNDO_STEPS - 1));
        (*count)--;
    }
    Snap(&stack[(*count)++], e, text);
}

// Before an edit of this kind: a new undo step unless it continues a run of the same kind. A text
// too long for a step leaves no undo at all rather than one that would restore the wrong text.
static void BeforeEdit(TextEdit *e, const char *text, EditKind kind) {
    // The undone steps led on from a text that this edit replaces, so they can no longer be
    // redone.
    e->redoCount = 0;
    if (Len(text) >= EDIT_TEXT_MAX) {
        e->undoCount = 0;
    } else if (kind != e->lastKind || kind == EDIT_KIND_WHOLE) {
        // Typing "abc" pushes once, before the 'a'; the next letters find lastKind equal to kind,
        // and one undo takes out all three.
        Push(e->undo, &e->undoCount, e, text);
    }
    e->lastKind = kind;
}

static bool Restore(TextEdit *e, char *text, int capacity, EditSnapshot *from, int *fromCount, EditSnapshot *to,
                    int *toCount) {
    // Both refusals come before anything is changed. The snapshot needs room for its terminator,
    // so a length equal to capacity is too long.
    if (*fromCount == 0 || Len(from[*fromCount - 1].text) >= capacity) return false;
    Push(to, toCount, e, text);
    const EditSnapshot &s = from[--*fromCount];
    safe_strncpy(text, s.text, (size_t)capacity);
    e->caret = s.caret;
    e->anchor = s.anchor;
    // Ends the run, so typing after an undo pushes a step of its own.
    e->lastKind = EDIT_KIND_NONE;
    return true;
}

bool EditUndo(TextEdit *e, char *text, int capacity) {
    return Restore(e, text, capacity, e->undo, &e->undoCount, e->redo, &e->redoCount);
}

bool EditRedo(TextEdit *e, char *text, int capacity) {
    return Restore(e, text, capacity, e->redo, &e->redoCount, e->undo, &e->undoCount);
}

// ---------------------------------------------------------------------------------------------
// Caret and selection
// ---------------------------------------------------------------------------------------------

static int OnBoundary(const char *text, int at) {
    int len = Len(text);
    if (at >= len) return len;
    if (at <= 0) return 0;
    // Back to the start of the character that byte is part of.
    int start = at;
    for (int k = 0; k < 3 && start > 0 && ((unsigned char)text[start] & 0xC0) == 0x80; k++) start--;
    // In "é" offset 1 lies inside the character and becomes 0. After 'a', a stray continuation
    // byte is a character of its own, so offset 1 stands.
    return NextChar(text, start) > at ? start : at;
}

void EditAttach(TextEdit *e, const void *owner, const char *text, bool fresh) {
    // An edit not followed by EditSeen looks like a change from elsewhere here, and the undo is
    // lost.
    if (fresh || e->owner != owner || strcmp(e->seen, text) != 0) {
        e->owner = owner;
        e->caret = e->anchor = Len(text);
        e->lastKind = EDIT_KIND_NONE;
        e->undoCount = e->redoCount = 0;
        EditSeen(e, text);
    }
    e->caret = OnBoundary(text, e->caret);
    e->anchor = OnBoundary(text, e->anchor);
}

void EditSeen(TextEdit *e, const char *text) { safe_strncpy(e->seen, text, sizeof e->seen); }

int EditSelStart(const TextEdit *e) { return Min(e->caret, e->anchor); }
int EditSelEnd(const TextEdit *e) { return Max(e->caret, e->anchor); }

void EditMoveCaret(TextEdit *e, const char *text, EditMove move, bool select) {
    // A caret move ends a run of typing or deleting, even when the caret stays where it is.
    e->lastKind = EDIT_KIND_NONE;
    int at = e->caret;
    // Only Left and Right use this; the other moves start from the caret even when there is a
    // selection.
    bool collapse = !select && e->caret != e->anchor;
    switch (move) {
    case MOVE_LEFT: at = collapse ? EditSelStart(e) : PrevChar(text, at); break;
    case MOVE_RIGHT: at = collapse ? EditSelEnd(e) : NextChar(text, at); break;
    case MOVE_WORD_LEFT: at = WordLeft(text, at); break;
    case MOVE_WORD_RIGHT: at = WordRight(text, at); break;
    case MOVE_HOME: at = 0; break;
    case MOVE_END: at = Len(text); break;
    }
    e->caret = at;
    if (!select) e->anchor = at;
}

void EditSelectAll(TextEdit *e, const char *text) {
    e->lastKind = EDIT_KIND_NONE;
    e->anchor = 0;
    e->caret = Len(text);
}

// ---------------------------------------------------------------------------------------------
// Changes
// ---------------------------------------------------------------------------------------------

static void Cut(TextEdit *e, char *text, int from, int to) {
    // The + 1 takes the terminator along; the two ranges can overlap, hence memmove.
    memmove(text + from, text + to, (size_t)(Len(text) - to + 1));
    e->caret = e->anchor = from;
}

bool EditDelete(TextEdit *e, char *text, bool forward, bool byWord) {
    int from = EditSelStart(e), to = EditSelEnd(e);
    if (from == to) {
        // With nothing selected, one end of the empty range moves out. At the text's edge it stays
        // empty, and the call returns before a step is pushed.
        if (forward) to = byWord ? WordRight(text, to) : NextChar(text, to);
        else from = byWord ? WordLeft(text, from) : PrevChar(text, from);
    }
    if (from == to) return false;
    // Has to run before Cut, which changes the text and caret that the snapshot records. Backspace
    // and Delete share one kind, so a mixed run undoes as one step.
    BeforeEdit(e, text, e->caret != e->anchor ? EDIT_KIND_WHOLE : EDIT_KIND_DELETE);
    Cut(e, text, from, to);
    return true;
}

// Puts bytes[0..n) in place of the selection when they fit; the caret after them.
static bool Replace(TextEdit *e, char *text, int capacity, const char *bytes, int n, EditKind kind) {
    int from = EditSelStart(e), to = EditSelEnd(e), len = Len(text);
    // With capacity 8, 6 bytes of text, 2 of them selected and 3 new, 6 - 2 + 3 = 7 just fits. A
    // refusal here leaves undo and redo as they were.
    if (len - (to - from) + n > capacity - 1) return false;
    BeforeEdit(e, text, from != to ? EDIT_KIND_WHOLE : kind);
    // The tail moves first, since new bytes longer than the selection would overwrite it.
    memmove(text + from + n, text + to, (size_t)(len - to + 1));
    memcpy(text + from, bytes, (size_t)n);
    e->caret = e->anchor = from + n;
    return true;
}

bool EditType(TextEdit *e, char *text, int capacity, FieldFilter filter, int codepoint) {
    char bytes[4];
    int n = FieldTakes(filter, codepoint) ? Utf8Encode(codepoint, bytes) : 0;
    return n > 0 && Replace(e, text, capacity, bytes, n, EDIT_KIND_TYPE);
}

PasteResult EditPaste(TextEdit *e, char *text, int capacity, FieldFilter filter, const char *paste) {
    int n = paste ? Len(paste) : 0;
    // Together with the next line this takes off one "\n", "\r\n" or lone "\r"; a further line
    // break before it is refused by the filter.
    if (n > 0 && paste[n - 1] == '\n') n--;
    if (n > 0 && paste[n - 1] == '\r') n--;
    if (n == 0) return PASTE_NOTHING;
    // Utf8Decode sets step to at least 1 even on a malformed byte, and its -1 passes neither
    // filter. The whole paste is checked before Replace touches the text.
    for (int at = 0, step; at < n; at += step)
        if (!FieldTakes(filter, Utf8Decode(paste + at, &step))) return PASTE_FILTERED;
    return Replace(e, text, capacity, paste, n, EDIT_KIND_WHOLE) ? PASTE_DONE : PASTE_TOO_LONG;
}

size_t EditCopy(const TextEdit *e, const char *text, char *out, size_t cap) {
    size_t n = (size_t)(EditSelEnd(e) - EditSelStart(e));
    if (cap == 0) return 0;
    // The limit is below the selection's length here, so the cut cannot run past its end.
    if (n > cap - 1) n = Utf8Fit(text + EditSelStart(e), cap - 1);
    memcpy(out, text + EditSelStart(e), n);
    out[n] = 0;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Held keys
// ---------------------------------------------------------------------------------------------

bool KeyRepeatStep(float *timer, bool pressed, bool down, float dt) {
    if (pressed) {
        *timer = 0.0f;
        return true;
    }
    if (!down) {
        *timer = 0.0f;
        return false;
    }
    *timer += dt;
    // After a repeat the timer restarts at 0.42 and must pass 0.5 again: with dt = 0.03 it reads
    // 0.45, 0.48, 0.51 and fires on the third frame. Time beyond the limit is dropped, so a long
    // frame gives one repeat.
    if (*timer <= REPEAT_FIRST) return false;
    *timer = REPEAT_FROM;
    return true;
}
