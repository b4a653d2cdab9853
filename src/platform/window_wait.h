// window_wait: sleeping on the window system, for the idle loop of the desktop program.
//
// Owns: no state; the waits on raylib's own X connection, and the one question the program asks of its
// window's frame. Depends on: raylib's RGFW backend (its X
// display) and Xlib. Built only into the program, and only with a raylib built here (KV_IDLE_WAIT).
#pragma once

// Whether the X server has sent events that raylib's next poll will take (reads without blocking).
bool WindowEventsPending(void);
// Whether raylib held input back for its next poll (a press and its release in one frame): the loop
// must draw again, not sleep, as no event from the server may come to wake it.
bool WindowInputHeldBack(void);
// Sleeps until the X server sends an event, one of `count` other descriptors (-1: none) becomes
// readable, or `seconds` have passed; a negative time waits only for an event.
void WaitForWindowEvent(double seconds, const int *also = nullptr, int count = 0);
// Sleeps for `seconds` (nothing when it is 0 or less), without spinning.
void SleepSeconds(double seconds);

// How far the window manager's frame reaches left of and above X window `window` (its
// _NET_FRAME_EXTENTS): a window is placed by its frame's corner. False when there is no frame. Weak:
// only the program has it (null elsewhere).
bool WindowFrameExtents(unsigned long window, int *left, int *top) __attribute__((weak));
