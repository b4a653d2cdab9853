// clock: the program's time, from one place.
//
// Owns: the monotonic clock (seconds that never jump: what waits, timers and a held key's two-second
// run count in), the wall clock (what dates, "today" and the log's times are read from), the one test
// hook that stands in for both, and the frame clock: each frame's dt in, one running time out, as
// Dear ImGui's DeltaTime and Time. Depends on the C library's clocks. No raylib.
#pragma once

#include <ctime>

// Seconds on the monotonic clock, counted from ClockStart (or from its first reading).
double ClockNow(void);
// Seconds since the epoch, as time() gives them.
time_t ClockWall(void);
// Starts the monotonic clock at 0 unless a reading has already started it: the app calls it as its
// window opens, so that it runs beside raylib's own timer, which starts there too.
void ClockStart(void);

// The frame clock. ClockFrame takes each frame's dt, once, at its start; ClockFrameTime is the sum of
// every dt taken so far: what a caret's blink or a toast's fade is timed on, so that a frame replayed
// with the same dts shows the same picture. It stands still while the loop sleeps.
void ClockFrame(float dt);
// The loop slept this long while idle: no frame's dt covers it, so the running time takes it here and
// keeps pace with the monotonic clock (a caret blinks on time after a sleep).
void ClockSlept(double seconds);
float ClockFrameDelta(void);
double ClockFrameTime(void);

// Tests: clocks of their own. Either function may be null (that clock stays the system's); a null
// source gives both back.
struct ClockSource {
    double (*now)(void);
    time_t (*wall)(void);
};
void ClockSetTest(const ClockSource *source);
