// window_wait: sleeping on the window system, for the idle loop of the desktop program.
//
// Owns: no state; the waits on raylib's own X connection. Depends on: raylib's RGFW backend (its X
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
