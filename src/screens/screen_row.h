// screen_row: what the shell needs from a screen, as one row of the screen table.
//
// Owns: ScreenRow, ScreenFrame (what a screen's drawing reads from the shell) and the words undo says
// while a form is open. Depends on: char_sheet, key_modes (the records the frame hands over). A screen
// module may give its functions these shapes, so that its row only names them.
#pragma once

#include "char_sheet.h"
#include "key_modes.h"

#include "raylib.h"

// What a screen draws from, this frame.
struct ScreenFrame {
    int x, y; // a tab's page: the content panel's origin
    const CharacterSheet *sheet;
    const KeyModes *keys;
    float dt; // seconds since the last frame, for what moves by itself
};

// A tab is shown while the sidebar has it selected; a view covers everything while it is open.
enum ScreenKind { SCREEN_TAB, SCREEN_VIEW };

constexpr const char *UNDO_WAITS_FOR_FORM = "Close this form to undo or redo.";

// One screen. A function it has no use for is null.
struct ScreenRow {
    ScreenKind kind = SCREEN_TAB;
    const char *name = nullptr; // a tab's label in the sidebar and title; a view's name

    // Drawing. A tab: its page at the content origin, then (after the footer) its dialogs. A view:
    // itself, over everything, while open.
    void (*draw)(const ScreenFrame *f) = nullptr;
    void (*drawDialogs)(const ScreenFrame *f) = nullptr;

    // A tab: a dialog covers its page, which then neither lights up nor acts, and neither do the
    // header's buttons or the letters that open a view.
    bool (*dialogOpen)(void) = nullptr;
    // A tab: its page or dialog takes the arrows and Escape, so the edit modes and the sidebar wait
    // (also in the frame in which Escape closed the last thing open).
    bool (*holdsKeys)(void) = nullptr;
    // A form is being filled in: it may name what an undo would take away, so undo waits and says
    // undoWaits. (A view's form counts while the view is open; a tab's while it is shown.)
    bool (*formOpen)(void) = nullptr;
    const char *undoWaits = nullptr;
    // One Escape: closes the innermost thing open; nothing when nothing is.
    void (*escape)(void) = nullptr;
    // Its start state: nothing open, nothing typed.
    void (*reset)(void) = nullptr;
    // The files it holds something of by index (FileBit()s), and what it does after one of them was
    // read again or rewritten by an undo, before anything draws from it.
    unsigned rereadFiles = 0;
    void (*afterReread)(unsigned files) = nullptr;

    // Tabs.
    SheetPart edits = PART_NONE;    // what tab-edit mode changes on it
    void (*hidden)(void) = nullptr; // another tab was shown: what must not stay open behind it closes

    // Views.
    int key = 0;                                 // the letter that opens it (when no dialog is open); 0: none
    int typed = 0;                               // a character typed that opens it too, whatever the layout
    bool (*headerButton)(Rectangle r) = nullptr; // its button on the header's right: true when pressed; null: none
    bool (*isOpen)(void) = nullptr;
    void (*show)(const ScreenFrame *f) = nullptr;      // by its letter or button (a view opened by another has none)
    void (*ownKeys)(void) = nullptr;                   // its keys other than Escape while open
    void (*afterUndo)(const ScreenFrame *f) = nullptr; // while open, after an undo or redo
    double (*nextChangeIn)(void) = nullptr; // while open: seconds until it changes by itself; negative: never
};
