// frame_loop: the paced frame loop that sleeps while nothing can change.
//
// Owns: the frame clock (dt for each frame), the pacing to the target frame time, and the choice
// after each frame between drawing the next one and sleeping until a window event or the next timed
// change. Depends on nothing: the window system and the frame come in through FramePlatform, which
// main fills with raylib's and X's calls and tests fill with a scripted clock and input.
#pragma once

// A frame's state is settled this many frames after the last window event: a click acts after its
// frame has drawn, and what it changed shows only in the next frame.
constexpr int SETTLE_FRAMES = 3;
// Returned by a frame's next-change question when only input can change the picture.
constexpr double NO_TIMED_CHANGE = 1e300;

struct FramePlatform {
    double (*now)(void);
    bool (*shouldClose)(void);
    // Draws one frame into the back buffer, dt seconds after the previous one.
    void (*frame)(float dt);
    void (*present)(void);
    // When the picture drawn last changes without input: at once (0 or any past time), at a time,
    // or NO_TIMED_CHANGE.
    double (*nextChange)(void);
    void (*sleepUntil)(double t);
    // Moves the window system's pending events into the input state; whether there were any.
    bool (*pollEvents)(void);
    // Sleeps until the window system has an event or until t, whichever comes first.
    void (*waitForEvent)(double t);
};

struct FrameLoop {
    double frameTime;  // the target time of one frame
    double frameStart; // when the frame about to be drawn began
    float dt;          // what that frame is handed
    int settle;        // frames still to draw after the last window event
    long presented;    // frames presented so far
    long sleeps;       // times the loop slept until an event or a timed change
};

void FrameLoopStart(FrameLoop *loop, const FramePlatform *p, double frameTime);
// One frame: draws and presents it, waits out the rest of its time, gathers input, and when nothing
// can change, sleeps until something can. False, with nothing drawn, once the window should close.
bool FrameLoopStep(FrameLoop *loop, const FramePlatform *p);
