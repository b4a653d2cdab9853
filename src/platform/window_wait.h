// window_wait: sleeping on the window system, for the idle loop of the desktop program.
//
// Owns: no state; the waits on raylib's own X connection. Depends on: raylib's RGFW backend (its X
// display) and Xlib. Built only into the program, and only with a raylib built here (KV_IDLE_WAIT).
#pragma once

// Whether the X server has sent events that raylib's next poll will take (reads without blocking).
bool WindowEventsPending(void);
// Sleeps until the X server sends an event, `also` (another descriptor, -1 for none) becomes readable,
// or `seconds` have passed; a negative time waits only for an event.
void WaitForWindowEvent(double seconds, int also = -1);
// Sleeps for `seconds` (nothing when it is 0 or less), without spinning.
void SleepSeconds(double seconds);
