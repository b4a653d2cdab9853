// app: the application shell around the frame.
//
// Owns: the character sheet and the key-mode state for the whole run, the 900 x 600 canvas (the
// layout's coordinate space, drawn straight onto the window's pixels), start-up and shutdown, the
// per-frame order (F11, canvas fit, files changed outside, keyboard step, drawing, present), the
// header, the sidebar, the content panel and the footer. Every tab and view it reaches through its row
// of screen_table: what it draws, what holds the keys, what Escape closes, what undo waits for, its
// reset, what it does after a file is read again. A file dropped onto the window opens the import's
// preview (import_view). Depends on: screen_table, report, common,
// canvas_view, app_window, actions, sheet_actions, outside, classes (the total XP), history (the
// log's path), folder_lock, folder_watch, storage, rng. main() is a thin loop around AppFrame; headless tests open
// their own window and call AppStart and AppFrame with exact frame times.
//
// The frame is the same whether the loop around it draws every frame or sleeps while idle: it only
// tells, through AppNextChange, when it next needs drawing.
#pragma once

#include "char_sheet.h"
#include "key_modes.h"
#include "screen_table.h"

constexpr int CANVAS_W = 900;
constexpr int CANVAS_H = 600;
constexpr int CONTENT_X = 200;
constexpr int CONTENT_Y = 122;
constexpr int APP_FPS = 60;

// Scale and offset that fit the canvas into a window of sw x sh pixels.
struct CanvasFit {
    float s, ox, oy;
};
CanvasFit FitCanvas(float sw, float sh);

// Start-up steps 1-5: the window itself, as the user left it on this machine (main only; tests open
// their own).
void AppOpenWindow(void);
// After AppStop: the window's place kept for the next run, and the window closed (main only).
void AppCloseWindow(void);
// For the bench: draw the frame into a 900 x 600 texture and stretch that into the window, as
// earlier versions did.
void AppDrawStretched(bool on);
// Start-up steps 6-10: seed, canvas, every file, initial state.
void AppStart(void);
// One frame, dt in seconds: input, drawing into the canvas and presenting it.
void AppFrame(float dt);
// The exit saves, in order, and the canvas unloaded. The window is left to the caller.
void AppStop(void);
// The exit saves alone (the pending history line, then the files that differ), for when the window is
// gone already (the X server went away).
void AppExitSaves(void);

// For the idle loop, after a frame: when the picture next changes without new input (0: at once,
// while a key or mouse button is held or something moves; NO_TIMED_CHANGE: only input changes it).
double AppNextChange(void);
// After raylib's poll: whether it brought any input (a key or button going down or up, the pointer
// or the wheel moving, a resize).
bool AppInputChanged(void);

// Files dropped onto the window (the frame takes raylib's and hands them here): the first opens the
// preview of its import, when nothing open would be covered; several are refused with words.
void AppFilesDropped(const char *const *paths, int count);

// The shell's state, for tests.
CharacterSheet *AppSheet(void);
KeyModes *AppKeys(void);
// Every screen in its start state (the program starts once; tests start it again and again).
void AppResetScreens(void);
