// focus: the keyboard's way to every control, in one list the controls fill as they are drawn.
//
// Owns: this frame's and last frame's lists of the controls that take a press (in draw order, with
// where each lies and the clip it was drawn in), the focused one, whether the ring shows, the keys
// that move or work the focus (Tab, Shift+Tab, the arrows within a list, Enter and Space, the page
// keys of a scrolled list) and the keys a shown confirmation answers (Enter yes, Escape no). Depends
// on: raylib (keys, the ring's drawing), canvas_view (its clip). The kit's controls register
// themselves (common's UiPressed, text_field's fields): a screen gets all of it by drawing with the kit.
//
// The focus moves over last frame's list, before anything of this frame is drawn; a control that
// went, or a list that changed, takes the focus with it unless the same place holds a control again
// (else, a frame later, the nearest control takes it). No ring is drawn until a key has moved the
// focus, so a mouse user's screens stay as they were, and until then every text field has the
// keyboard exactly when its form says.
#pragma once

#include "raylib.h"

// Room for every control one screen shows (a quest list at capacity has 600); those past it take
// presses but no focus.
constexpr int FOCUS_CAP = 4096;

enum FocusKind : unsigned char {
    FOCUS_CONTROL, // Enter and Space work it as a click
    FOCUS_FIELD,   // a text field: with the focus it has the keyboard
};

struct FocusItem {
    Rectangle r;    // in canvas units, as drawn
    Rectangle clip; // the clip it was drawn in (when clipped)
    int group;      // the list or grid it is one of (the arrows move within it); 0 for none
    FocusKind kind;
    bool clipped;
};

enum FocusDir { FOCUS_UP, FOCUS_DOWN, FOCUS_LEFT, FOCUS_RIGHT };

// ---------------------------------------------------------------------------------------------
// Rules (plain functions)
// ---------------------------------------------------------------------------------------------

// Tab's step over count controls: on by one, or back by one, wrapping; from none (-1) to the first or
// the last. -1 when there is nothing to focus.
int FocusStep(int from, int count, bool back);
// The control an arrow moves to from items[from]: the nearest of its group in that direction, the
// distance across the arrow counting twice; -1 when none lies that way.
int FocusNeighbour(const FocusItem *items, int count, int from, FocusDir dir);
// The control whose centre lies nearest to r's: -1 when count is 0.
int FocusNearest(const FocusItem *items, int count, Rectangle r);

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

// Starts a frame (UiBeginFrame calls it): last frame's list settles where the focus is, and this
// frame's starts empty.
void FocusBeginFrame(void);
// The keyboard step's first part: Tab and Shift+Tab, then (with arrows, when the ring is on a control
// of a list or grid) the arrows, Enter or Space on the focused control, a shown confirmation's Enter
// and Escape, and the page keys. typing: a text field has the keyboard, so Home, End, Enter and
// Escape are its own.
void FocusKeys(bool arrows, bool typing);
// Whether this frame's press of the key went to the focus (so nothing else acts on it).
bool FocusTook(int key);
// The start state: nothing focused, no ring.
void FocusReset(void);

// A control registers where it is drawn: pressed, it takes the focus. True when Enter or Space works
// it in this frame.
bool FocusControl(Rectangle r, bool pressed, bool clipped, Rectangle clip, int group);
// A text field registers: wants is whether its form gives it the keyboard, pressed whether a press
// landed on it. Returns whether it has the keyboard: the one the ring is on (it lets go when its form
// stops wanting it); none while the ring is on another control; otherwise the one its form says.
bool FocusField(Rectangle r, bool wants, bool pressed, bool clipped, Rectangle clip, int group);
// The next control to register takes the focus and shows the ring (a screen's own keys chose it).
void FocusNext(void);
// How many controls this frame has registered so far, and whether the focused one is among those
// registered since `from` (a screen learns which of its cards holds the focus).
int FocusMark(void);
bool FocusSince(int from);
// A screen keeps Up and Down for itself in the next frame (it asks each frame it wants them).
void FocusKeepUpDown(void);

// A confirmation is shown (it asks each frame it shows): in the next frame Enter answers yes and
// Escape no, before anything else. Returns this frame's answer: 1 yes, -1 no, 0 none.
int FocusConfirmKeys(void);

// A scrolled list registers its area (in canvas units); returns the key that scrolls it in this frame
// (KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_HOME or KEY_END), else 0. The keys go to the list that holds the
// focus, else the one under the pointer, else the first that has more than it shows (as last frame
// drew them).
int FocusListKeys(Rectangle area, bool overflows, bool hovered);
// Where the control the focus moved to in this frame lay (last frame), when it was one drawn inside
// area's clip: a list scrolls it into sight.
bool FocusMovedInto(Rectangle area, Rectangle *where);

// The ring round the focused control, over everything drawn so far, inside its clip.
void DrawFocusRing(void);

// What the focus holds now, for tests: this frame's controls, the focused one's index (-1 for none),
// and whether the ring shows.
int FocusCount(void);
const FocusItem *FocusItems(void);
int FocusCurrent(void);
bool FocusRingShown(void);
