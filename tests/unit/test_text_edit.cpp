// The editing rules of a text field: caret moves, selection, typing and pasting under the field's
// filter and capacity, and the field's own undo.
#include "text_edit.h"
#include "text.h"
#include "text_match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A case is a start text and a script of steps separated by '|':
//   L R wL wR H E      caret moves (Left, Right, Ctrl+Left, Ctrl+Right, Home, End); a leading s selects
//   A                  select all
//   BS DEL wBS wDEL    Backspace and Delete, Ctrl with them
//   t:X                type the characters X one by one
//   p:X                paste X
//   U Y                the field's undo and redo
struct EditCase {
    // Goes into SCOPED_TRACE, so a failed check says which row it came from.
    const char *name;
    const char *start;
    const char *steps;
    const char *text;
    // Byte offsets into the UTF-8 text, not character counts: in "日語" the place between the two
    // characters is 3. Equal values mean nothing is selected; caret 5 with anchor 0 on "hello" is
    // the whole word selected.
    int caret, anchor;
    // Counts the terminating NUL too, so "abc" fills a capacity of 4. Rows that leave out the last
    // two members get 32 bytes and the plain text filter.
    int capacity = 32;
    FieldFilter filter = FILTER_TEXT;
};

// One field under test: the editing state, the buffer it edits, and the limits passed with each
// call. The state holds offsets into buf, so the two have to change together through the Edit
// calls, except where a test plays the part of an outside change.
struct Editor {
    std::unique_ptr<TextEdit> e = std::make_unique<TextEdit>();
    char buf[EDIT_TEXT_MAX] = {};
    int capacity;
    FieldFilter filter;
    PasteResult lastPaste = PASTE_NOTHING;
    // Set by both U and Y, so it tells whether the latest of either found a step to apply.
    bool lastUndo = false;

    Editor(const char *start, int cap, FieldFilter f) : capacity(cap), filter(f) {
        *e = TextEdit{};
        snprintf(buf, sizeof buf, "%s", start);
        // The text must be in buf before this call, because the caret starts at its end: for "abc"
        // that is 3, and L|L then brings it to 1.
        EditAttach(e.get(), buf, buf, true);
    }

    // Carries out one token of a script. ASSERT_EQ can only be used in a function returning void,
    // which is why results are stored or cast away here. An unknown token fails the test but ends
    // this step only; Run goes on with the next.
    void Step(const std::string &s) {
        static const struct {
            const char *token;
            EditMove move;
        } MOVES[] = {{"L", MOVE_LEFT},        {"R", MOVE_RIGHT}, {"wL", MOVE_WORD_LEFT},
                     {"wR", MOVE_WORD_RIGHT}, {"H", MOVE_HOME},  {"E", MOVE_END}};
        for (const auto &m : MOVES) {
            if (s == m.token) return EditMoveCaret(e.get(), buf, m.move, false);
            // Tokens are compared whole, so "sH" is matched only as Home with selection, and the
            // order of the table does not matter.
            if (s == std::string("s") + m.token) return EditMoveCaret(e.get(), buf, m.move, true);
        }
        if (s == "A") return EditSelectAll(e.get(), buf);
        // The third argument picks the direction, false for Backspace and true for Delete; the
        // leading w asks for a whole word.
        if (s == "BS" || s == "wBS") return (void)EditDelete(e.get(), buf, false, s[0] == 'w');
        if (s == "DEL" || s == "wDEL") return (void)EditDelete(e.get(), buf, true, s[0] == 'w');
        if (s == "U") return (void)(lastUndo = EditUndo(e.get(), buf, capacity));
        if (s == "Y") return (void)(lastUndo = EditRedo(e.get(), buf, capacity));
        // A search that may match only at position 0 is a prefix test. What follows the two
        // characters is pasted as it is, line ends and malformed bytes included.
        if (s.rfind("p:", 0) == 0) return (void)(lastPaste = EditPaste(e.get(), buf, capacity, filter, s.c_str() + 2));
        ASSERT_EQ(s.rfind("t:", 0), 0u) << "unknown step " << s;
        // Typing goes in by character, not by byte: "é" is one EditType call and moves p on by 2.
        // A character that is refused does not stop those after it.
        for (const char *p = s.c_str() + 2; *p;) {
            int n, c = Utf8Decode(p, &n);
            EditType(e.get(), buf, capacity, filter, c);
            p += n;
        }
    }

    // Splits the script at each '|' and runs the pieces in order. A '|' can therefore not be typed
    // or pasted by a script.
    void Run(const char *steps) {
        std::string all = steps;
        for (size_t at = 0; at <= all.size();) {
            size_t bar = all.find('|', at);
            // The last step has no bar after it, so the end of the string stands in for one. In
            // "L|L" at goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
            if (bar == std::string::npos) bar = all.size();
            if (bar > at) Step(all.substr(at, bar - at));
            at = bar + 1;
        }
    }
};

TEST(TextEdit, KeysEditAsOnADesktop) {
    // Expected offsets follow from the byte lengths: "aé日" is 1 + 2 + 3 bytes, so two Lefts go
    // from 6 to 3 to 1. Capacity rows add the NUL: "abc" with "é" needs 3 + 2 + 1 = 6 and is
    // refused at 5, while "1234" replacing all of "abc" needs only 5 and fits in 6.
    const EditCase cases[] = {
        {"Left twice then typing inserts there", "abc", "L|L|t:X", "aXbc", 2, 2},
        {"Left and Right step over whole characters", "aé日", "L|L", "aé日", 1, 1},
        {"Right from inside steps a whole character", "aé日", "H|R|R", "aé日", 3, 3},
        {"a character typed mid-word in another script", "日語", "L|t:本", "日本語", 6, 6},
        {"Ctrl+Right goes to the end of the next word", "one two  three", "H|wR|wR", "one two  three", 7, 7},
        {"Ctrl+Left goes to the start of a word", "one two  three", "wL|wL", "one two  three", 4, 4},
        {"words of other scripts", "привет мир", "wL|t:-", "привет -мир", 14, 14},
        {"Home and End", "hello", "H|t:>|E|t:<", ">hello<", 7, 7},
        {"Shift+Right selects and typing replaces", "hello", "H|sR|sR|t:J", "Jllo", 1, 1},
        {"Shift+Home selects back to the start", "hello", "L|sH|t:x", "xo", 1, 1},
        {"Shift+Ctrl+Left selects a word", "one two", "swL|t:2", "one 2", 5, 5},
        {"select all and type", "hello", "A|t:Z", "Z", 1, 1},
        {"plain Left lands at a selection's start", "hello", "A|L", "hello", 0, 0},
        {"plain Right lands at a selection's end", "hello", "H|sR|sR|R", "hello", 2, 2},
        {"Backspace takes a whole character", "日本語", "L|BS", "日語", 3, 3},
        {"Delete takes the character after the caret", "日本語", "H|DEL", "本語", 0, 0},
        {"Backspace at the start and Delete at the end do nothing", "ab", "DEL|H|BS", "ab", 0, 0},
        {"Backspace takes a selection", "hello", "H|sR|sR|BS", "llo", 0, 0},
        {"Ctrl+Backspace takes a word", "one two", "wBS", "one ", 4, 4},
        {"Ctrl+Delete takes a word", "one two", "H|wDEL", " two", 0, 0},
        {"typing stops at capacity", "abc", "t:de", "abc", 3, 3, 4},
        {"a character that does not fit whole is not taken", "abc", "t:é", "abc", 3, 3, 5},
        {"typing over a selection at capacity", "abc", "A|t:d", "d", 1, 1, 4},
        {"a digits field takes no letter, nor over a selection", "12", "t:x|A|t:x", "12", 2, 0, 8, FILTER_DIGITS},
        {"paste at the caret", "ab", "L|p:XY", "aXYb", 3, 3},
        {"paste over a selection", "hello", "A|p:bye", "bye", 3, 3},
        {"paste drops the copied line's end", "12", "p:34\r\n", "1234", 4, 4, 8, FILTER_DIGITS},
        {"paste that does not fit is not taken", "abc", "p:1234", "abc", 3, 3, 6},
        {"paste that fits over the selection it replaces", "abc", "A|p:1234", "1234", 4, 4, 6},
        {"paste of a letter into a digits field is not taken", "12", "p:3a", "12", 2, 2, 8, FILTER_DIGITS},
        {"paste of two lines is not taken", "a", "p:b\nc", "a", 1, 1},
        {"paste of bytes that are not UTF-8 is not taken", "a", "p:\xff", "a", 1, 1},
        {"undo takes back a run of typing at once", "", "t:abc|U", "", 0, 0},
        {"undo takes back one edit after a caret move", "", "t:abc|L|t:X|U", "abc", 2, 2},
        {"undo then redo", "", "t:abc|L|t:X|U|Y", "abXc", 3, 3},
        {"undo of typing over a selection restores it selected", "hello", "A|t:x|U", "hello", 5, 0},
        {"undo steps back over a paste and a cut", "ab", "p:CD|A|BS|U|U", "ab", 2, 2},
        {"a new edit forgets what redo had", "ab", "t:c|U|t:d|Y", "abd", 3, 3},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor for each row, so no undo step or selection carries over from the row
        // before.
        Editor ed(c.start, c.capacity, c.filter);
        ed.Run(c.steps);
        EXPECT_STREQ(ed.buf, c.text);
        EXPECT_EQ(ed.e->caret, c.caret);
        // The anchor is checked as well, since a selection left behind would not show in the text
        // or the caret.
        EXPECT_EQ(ed.e->anchor, c.anchor);
    }
}

// Each refusal has its own result. "cdefgh" after "ab" needs 9 bytes with the NUL and is too long
// for 8; a lone line end is dropped, which leaves nothing to paste; a tab inside the text is
// filtered.
TEST(TextEdit, PasteSaysWhyItTookNothing) {
    const struct {
        const char *start, *paste;
        int capacity;
        FieldFilter filter;
        PasteResult result;
    } cases[] = {
        {"ab", "cd", 8, FILTER_TEXT, PASTE_DONE},      {"ab", "", 8, FILTER_TEXT, PASTE_NOTHING},
        {"ab", "\n", 8, FILTER_TEXT, PASTE_NOTHING},   {"ab", "cdefgh", 8, FILTER_TEXT, PASTE_TOO_LONG},
        {"1", "2x", 8, FILTER_DIGITS, PASTE_FILTERED}, {"ab", "c\td", 8, FILTER_TEXT, PASTE_FILTERED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.paste);
        Editor ed(c.start, c.capacity, c.filter);
        EXPECT_EQ(EditPaste(ed.e.get(), ed.buf, c.capacity, c.filter, c.paste), c.result);
    }
    Editor ed("ab", 8, FILTER_TEXT);
    // A null pointer is accepted and gives the same result as the empty string in the table.
    EXPECT_EQ(EditPaste(ed.e.get(), ed.buf, 8, FILTER_TEXT, nullptr), PASTE_NOTHING) << "an empty clipboard";
}

TEST(TextEdit, UndoHasNothingBeyondWhatItKeeps) {
    // The capacity must hold every x pasted below: 63 of them and the NUL. With EDIT_UNDO_STEPS
    // above 59 the last pastes would be refused and the counts would no longer agree.
    Editor ed("", 64, FILTER_TEXT);
    ed.Run("U");
    EXPECT_FALSE(ed.lastUndo) << "nothing typed yet";
    // Each paste is a step of its own; only the latest EDIT_UNDO_STEPS are kept.
    for (int i = 0; i < EDIT_UNDO_STEPS + 4; i++) ed.Run("p:x");
    for (int i = 0; i < EDIT_UNDO_STEPS; i++) {
        ed.Run("U");
        EXPECT_TRUE(ed.lastUndo);
    }
    // The first four pastes have dropped out of what undo keeps, so their characters stay in the
    // text.
    EXPECT_EQ(std::string(ed.buf), std::string(4, 'x'));
    ed.Run("U");
    EXPECT_FALSE(ed.lastUndo);
}

TEST(TextEdit, AnotherFieldOrAnOutsideChangeStartsAfresh) {
    Editor ed("hello", 32, FILTER_TEXT);
    ed.Run("H|t:a");
    // Has to come after the edit and before the next attach, so that the attach finds the text as
    // it was left and keeps the caret at 1, behind the typed a.
    EditSeen(ed.e.get(), ed.buf);
    EditAttach(ed.e.get(), ed.buf, ed.buf, false);
    EXPECT_EQ(ed.e->caret, 1) << "the same field, as it was left, keeps its caret";
    // Written straight into the buffer with no Edit call, as a form would do it. The next attach
    // then meets a text it does not know and puts the caret at its end.
    strcpy(ed.buf, "reset");
    EditAttach(ed.e.get(), ed.buf, ed.buf, false);
    EXPECT_EQ(ed.e->caret, 5) << "a text changed by its form: the caret at the end";
    ed.Run("U");
    EXPECT_FALSE(ed.lastUndo) << "and no undo back to a text the form replaced";
    char other[8] = "xy";
    EditAttach(ed.e.get(), other, other, false);
    EXPECT_EQ(ed.e->caret, 2);
    // A caret left inside a character by a shortened text is put on its start.
    char mixed[16] = "aé";
    EditAttach(ed.e.get(), mixed, mixed, true);
    // "aé" has its é in bytes 1 and 2, so offset 2 lies between them. The attach moves the caret
    // back to 1, where the character starts.
    ed.e->caret = ed.e->anchor = 2;
    EditAttach(ed.e.get(), mixed, mixed, false);
    EXPECT_EQ(ed.e->caret, 1);
}

TEST(TextEdit, HeldKeyRepeatsAfterHalfASecondAtMostOnceAFrame) {
    const struct {
        const char *name;
        float dt;
        int frames; // held, the first frame being the press
        // The press plus the repeats: one second at 60 frames is half a second of waiting and then
        // six repeats. A frame of 0.6 seconds is longer than the wait, yet each gives one act, 1 +
        // 3 over four frames.
        int acts;
    } cases[] = {
        {"a tap", 1.0f / 60, 1, 1},
        {"held under half a second", 1.0f / 60, 29, 1},
        {"held one second at 60 frames", 1.0f / 60, 60, 1 + 6},
        {"slow frames act once each", 0.6f, 4, 1 + 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The caller keeps the timer between frames; it must be the same variable for the whole
        // hold.
        float timer = 0.0f;
        int acts = 0;
        for (int f = 0; f < c.frames; f++) acts += KeyRepeatStep(&timer, f == 0, true, c.dt);
        // Adding 1/60 as a float is not exact, so a repeat may fall one frame to either side of
        // the end; the count may differ by one.
        EXPECT_NEAR(acts, c.acts, 1);
        EXPECT_FALSE(KeyRepeatStep(&timer, false, false, c.dt)) << "let go";
    }
}

// ---------------------------------------------------------------------------------------------
// Find
// ---------------------------------------------------------------------------------------------

TEST(TextMatch, FindsAsTypedInAnyScriptWhateverTheCase) {
    const struct {
        const char *text, *find;
        // Whether find occurs in text as one unbroken run once case is folded. An empty find is
        // held by anything, and a malformed byte matches only the same byte.
        bool holds;
    } cases[] = {
        {"Morning Run", "run", true},
        {"Morning Run", "RUN", true},
        {"Morning Run", "nr", false},
        {"anything", "", true},
        {"", "a", false},
        {"Ärger über Öl", "äRGER ÜBER öl", true},
        {"ÉCOLE", "école", true},
        {"Straße", "STRASSE", false}, // a simple fold: ß stays one letter
        {"STRAẞE", "straße", true},
        {"ΟΔΥΣΣΕΑΣ", "οδυσσεας", true},
        {"Ὀδυσσεύς", "ὀδυσσεύς", true},
        {"λόγος", "ΛΌΓΟΣ", true},
        {"λόγος", "λόγοσ", true}, // final sigma folds with sigma
        {"Москва", "МОСКВА", true},
        {"Ёлка", "ёлк", true},
        {"Київ", "КИЇВ", true},
        {"Երևան", "ԵՐևԱՆ", true},
        {"日本語の本", "本", true},
        {"日本語の本", "中", false},
        {"مرحبا بالعالم", "بالعالم", true},
        {"Čeština Łódź", "ČEŠTINA ŁÓDŹ", true},
        {"ｆｕｌｌ", "ＦＵＬＬ", true},
        {"bad \xff byte", "\xff", true},
        {"bad \xff byte", "\xfe", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.find);
        EXPECT_EQ(TextHolds(c.text, c.find), c.holds);
    }
    // The null entry stands before the one that matches, so the search has to pass over it and go
    // on to the third.
    const char *fields[] = {"Herbs", nullptr, "Pick them at dawn"};
    EXPECT_TRUE(AnyTextHolds(fields, 3, "DAWN"));
    EXPECT_FALSE(AnyTextHolds(fields, 3, "dusk"));
}

} // namespace
