// app_window: the window itself: opened as the user left it, full screen on F11, its place kept.
//
// Owns: the windowed size F11 returns to, the place the window had before it went full screen, and
// window_state's file read when the window opens and written before it closes. Depends on: raylib,
// window_state, state_dir.
#pragma once

struct WindowLook {
    int defaultW, defaultH; // a first window's size, on a screen of ordinary density
    int leastW, leastH;
    const char *title;
};

// Opens the window (raylib's flags set before) as the last run on this machine left it: its size and
// place, full screen or not, when its screen is still there; else at the default size, made larger
// on a screen of more than ordinary density.
void WindowOpenAsLeft(WindowLook look);
// F11: full screen on the window's screen; again: back to the size it had.
void WindowFullscreenKey(void);
// How the window is now (its windowed size and place, full screen or not), kept for the next run.
void WindowKeepPlace(void);
