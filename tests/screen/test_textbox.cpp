// The text box on screen: focus by click (two boxes), Escape, Backspace that does not repeat, the
// placeholder, the focus border and the blinking caret. Typing itself cannot be driven headless (the
// character queue stays empty): the byte rules are unit tests, and letters are put in directly here.
#include "harness.h"
#include "reference.h"

#include "clock.h"
#include "text_field.h"

#include <cmath>
#include <string>

namespace {

constexpr Color BOX_FILL = {12, 12, 24, 255};
constexpr Color FOCUS_BORDER = {62, 112, 192, 255};
constexpr Color BACKGROUND = {10, 10, 20, 255};

class TextBoxScreen : public ScreenTest {
  protected:
    TextBox a = {}, b = {};
    Rectangle ra = {100, 100, 300, 40}, rb = {100, 200, 300, 40};

    // One frame of a screen owning two boxes: input first, then drawing.
    void Frame() {
        ClockFrame(1.0f / 60.0f);
        UiBeginFrame(); // as the shell's frame begins: this frame's typing taken from raylib
        BeginDrawing();
        ClearBackground(BACKGROUND);
        TBoxField(&a, ra, "Name...");
        TBoxField(&b, rb, "XP...");
        EndDrawing();
    }
    // A key held for one frame of the box, with Control and Shift as asked, then let go.
    void Key(int key, bool ctrl = false, bool shift = false) {
        if (ctrl) KeyDown(KEY_LEFT_CONTROL);
        if (shift) KeyDown(KEY_LEFT_SHIFT);
        KeyDown(key);
        Frame();
        KeyUp(key);
        if (shift) KeyUp(KEY_LEFT_SHIFT);
        if (ctrl) KeyUp(KEY_LEFT_CONTROL);
        Frame();
    }
    void Type(const char *utf8) {
        TypeChars(utf8);
        Frame();
    }
    void ClickAt(int x, int y) {
        MoveMouse(x, y);
        MouseDown();
        Frame();
        MouseUp();
        Frame();
    }
};

TEST_F(TextBoxScreen, AClickFocusesOneBoxAndUnfocusesTheOther) {
    Frame();
    EXPECT_FALSE(a.active || b.active);
    ClickAt(150, 120);
    EXPECT_TRUE(a.active);
    EXPECT_FALSE(b.active);
    ClickAt(150, 220);
    EXPECT_FALSE(a.active);
    EXPECT_TRUE(b.active);
    ClickAt(600, 400);
    EXPECT_FALSE(a.active || b.active) << "a click elsewhere takes the focus away";
}

// On a slow frame the characters typed into one box and the click on another arrive together: they
// belong to the box that had the keyboard when they were typed.
TEST_F(TextBoxScreen, WhatWasTypedBeforeAClickStaysInTheBoxThatHadTheKeyboard) {
    ClickAt(150, 120);
    TypeChars("é1");
    ClickAt(150, 220);
    EXPECT_STREQ(a.text, "é1");
    EXPECT_STREQ(b.text, "");
    EXPECT_TRUE(b.active);
}

TEST_F(TextBoxScreen, EscapeTakesTheFocusAndKeepsTheText) {
    ClickAt(150, 120);
    TBoxTypeChar(&a, 'x');
    KeyDown(KEY_ESCAPE);
    Frame();
    KeyUp(KEY_ESCAPE);
    EXPECT_FALSE(a.active);
    EXPECT_STREQ(a.text, "x");
}

TEST_F(TextBoxScreen, HeldBackspaceRemovesOneByte) {
    ClickAt(150, 120);
    for (char c : std::string("abc")) TBoxTypeChar(&a, c);
    KeyDown(KEY_BACKSPACE);
    for (int i = 0; i < 60; i++) Frame();
    KeyUp(KEY_BACKSPACE);
    EXPECT_STREQ(a.text, "ab");
}

TEST_F(TextBoxScreen, UnfocusedBoxIgnoresBackspace) {
    for (char c : std::string("abc")) TBoxTypeChar(&a, c);
    KeyDown(KEY_BACKSPACE);
    Frame();
    KeyUp(KEY_BACKSPACE);
    EXPECT_STREQ(a.text, "abc");
}

TEST_F(TextBoxScreen, EmptyFocusedBoxShowsThePlaceholderAndABlueBorder) {
    ClickAt(150, 120);
    EXPECT_COLOR_NEAR(Pixel(250, 99), FOCUS_BORDER);
    EXPECT_COLOR_NEAR(Pixel(250, 199), C_BORDER) << "the other box";
    // No caret on an empty box, also while focused: the placeholder stays as it is.
    EXPECT_REGION(102, 102, 296, 36, BOX_FILL, [] { DrawText("Name...", 110, 111, 18, C_MUTED); });
}

// After one letter the placeholder is gone and the caret blinks after it: on for the first half of
// every second, off for the second.
TEST_F(TextBoxScreen, CaretBlinksAfterTheText) {
    ClickAt(150, 120);
    TBoxTypeChar(&a, 'W');
    int caretX = 100 + MeasureText("W", 18) + 11;
    // The frame clock, not the machine's: a second of frames shows both halves, whatever the load.
    bool seenOn = false, seenOff = false;
    for (int i = 0; i < 60; i++) {
        Frame();
        bool firstHalf = fmod(ClockFrameTime(), 1.0) < 0.5;
        Color c = Pixel(caretX, 120);
        EXPECT_TRUE(SameColor(c, firstHalf ? C_TEXT : BOX_FILL)) << "caret pixel " << ColorText(c) << " at frame " << i;
        (firstHalf ? seenOn : seenOff) = true;
    }
    EXPECT_TRUE(seenOn);
    EXPECT_TRUE(seenOff);
    EXPECT_FALSE(AnyPixel(140, 105, 100, 30, C_MUTED)) << "placeholder gone";
}

// The clipboard a test holds in place of the desktop's.
std::string clipboard;
const char *ClipGet() { return clipboard.c_str(); }
void ClipSet(const char *t) { clipboard = t; }

class EditingBox : public TextBoxScreen {
  protected:
    void SetUp() override {
        TextBoxScreen::SetUp();
        clipboard.clear();
        FieldUseClipboard(ClipGet, ClipSet);
        HideNotif();
        ClickAt(150, 120);
    }
    void TearDown() override {
        FieldUseClipboard(nullptr, nullptr);
        TextBoxScreen::TearDown();
    }
};

TEST_F(EditingBox, TypedKeysEditWhereTheCaretIs) {
    Type("abc");
    Key(KEY_LEFT);
    Key(KEY_LEFT);
    Type("X");
    EXPECT_STREQ(a.text, "aXbc");
    Key(KEY_HOME);
    Key(KEY_DELETE);
    Key(KEY_END);
    Type("!");
    EXPECT_STREQ(a.text, "Xbc!");
    Key(KEY_LEFT, true); // to the word's start
    Key(KEY_END, false, true);
    Type("yz");
    EXPECT_STREQ(a.text, "yz") << "typed over the selection";
}

TEST_F(EditingBox, CutCopyAndPasteGoThroughTheClipboard) {
    Type("héllo wörld");
    Key(KEY_LEFT, true, true); // selects "wörld"
    Key(KEY_X, true);
    EXPECT_EQ(clipboard, "wörld");
    EXPECT_STREQ(a.text, "héllo ");
    Key(KEY_HOME);
    Key(KEY_V, true);
    EXPECT_STREQ(a.text, "wörldhéllo ");
    Key(KEY_A, true);
    Key(KEY_C, true);
    EXPECT_EQ(clipboard, "wörldhéllo ");
    EXPECT_STREQ(a.text, "wörldhéllo ") << "a copy changes nothing";
}

TEST_F(EditingBox, APasteThatDoesNotFitIsRefusedWholeAndSaysSo) {
    Type("abc");
    clipboard = std::string(TEXTBOX_CAP, 'x');
    Key(KEY_V, true);
    EXPECT_STREQ(a.text, "abc");
    EXPECT_TRUE(NotifIsError());
    EXPECT_STREQ(NotifText(), PasteRefusal(PASTE_TOO_LONG));
    clipboard = "two\nlines";
    Key(KEY_V, true);
    EXPECT_STREQ(a.text, "abc");
    EXPECT_STREQ(NotifText(), PasteRefusal(PASTE_FILTERED));
}

TEST_F(EditingBox, CtrlZUndoesTheFieldsOwnEditsThenSaysWhyItWaits) {
    Type("abc");
    Key(KEY_LEFT);
    Type("X");
    Key(KEY_Z, true);
    EXPECT_STREQ(a.text, "abc");
    Key(KEY_Z, true, true);
    EXPECT_STREQ(a.text, "abXc") << "Ctrl+Shift+Z does it again";
    Key(KEY_Z, true);
    Key(KEY_Z, true);
    EXPECT_STREQ(a.text, "");
    EXPECT_FALSE(NotifTimeLeft() > 0.0f) << "nothing said while the field had edits to undo";
    Key(KEY_Z, true);
    EXPECT_TRUE(NotifIsError());
    EXPECT_STREQ(NotifText(), "Click outside the text box to undo or redo.");
}

// The caret moved into the text and a selection are drawn; at the end the box looks as it always has.
TEST_F(EditingBox, TheCaretAndTheSelectionAreDrawnWhereTheyAre) {
    Type("WWWW");
    Key(KEY_HOME);
    Key(KEY_RIGHT, false, true);
    while (fmod(ClockFrameTime(), 1.0) >= 0.5) Frame();
    int w1 = MeasureText("W", 18);
    const Color selected = {40, 67, 116, 255}; // the selection's blue over the box's fill
    EXPECT_TRUE(AnyPixel(110, 111, w1, 18, selected, 8)) << "behind the first W";
    EXPECT_FALSE(AnyPixel(110 + w1 + 4, 111, w1 * 2, 18, selected, 8)) << "the rest is not selected";
    EXPECT_TRUE(SameColor(Pixel(100 + 10 + w1 + 1, 120), C_TEXT)) << "the caret after the first W";
}

} // namespace
