// window_state: how the window was left on this machine, and where the next one opens.
//
// Owns: the record of the window's windowed size, its position and whether it was full screen; its
// file, "window" in the per-machine state folder (state_dir), never in the data folder, which may be
// synced to machines with other screens; and the rule that puts a new window back where it was when
// that place is still on one of the screens, and at the default size and place when it is not.
// Depends on: storage, text.
//
// The file, written when the window closes (lines in any order; anything else is passed over):
//   size 1440 960
//   position 240 120
//   fullscreen no
#pragma once

#include <cstddef>

constexpr const char *WINDOW_STATE_FILE = "window";
// No size or position past this is taken from the file.
constexpr int WINDOW_STATE_MOST = 1 << 15;

struct WindowState {
    int w, h;         // the windowed size (0 x 0: none known)
    bool hasPosition; // x, y: its top-left corner on the desktop
    int x, y;
    bool fullscreen;
};

// A screen's rectangle on the desktop.
struct ScreenArea {
    int x, y, w, h;
};

// Reads the file; false (and *s with no size and no position) when it is missing, unreadable or holds
// no usable size.
bool WindowStateRead(const char *path, WindowState *s);
// The same from the file's bytes.
bool WindowStateReadBytes(const char *data, size_t len, WindowState *s);
// Writes it through the safe writer.
bool WindowStateWrite(const char *path, const WindowState *s);

// Where a window opens, given how the last one was left and the screens there are now: the same
// place and size, full screen or not, when the middle of its top edge is on a screen (the size then
// at most that screen's, the window moved inside it); when its screen is gone, the default size at
// the window system's own place (at most the first screen's size, as is a size left with no place).
// With no screens known, its size alone. Sizes never go below the least.
struct WindowLimits {
    int defaultW, defaultH, leastW, leastH;
};
WindowState WindowPlace(const WindowState *left, const ScreenArea *screens, int count, WindowLimits limits);
