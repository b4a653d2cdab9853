// frame_loop: draw, present, pace, poll; sleep while nothing can change.
#include "frame_loop.h"

void FrameLoopStart(FrameLoop *loop, const FramePlatform *p, double frameTime) {
    loop->frameTime = frameTime;
    loop->frameStart = p->now();
    loop->dt = 0.0f; // raylib's first frame time, which the program has always started from
    loop->settle = SETTLE_FRAMES;
    loop->presented = 0;
    loop->sleeps = 0;
}

bool FrameLoopStep(FrameLoop *loop, const FramePlatform *p) {
    if (p->shouldClose()) return false;
    p->frame(loop->dt);
    p->present();
    loop->presented++;
    double next = p->nextChange();

    p->sleepUntil(loop->frameStart + loop->frameTime);
    if (p->pollEvents()) loop->settle = SETTLE_FRAMES;
    else if (loop->settle > 0) loop->settle--;
    double now = p->now();

    // Idle only when the next frame, drawn on time, would show nothing new.
    if (loop->settle > 0 || next <= now + loop->frameTime) {
        loop->dt = (float)(now - loop->frameStart);
        loop->frameStart = now;
        return true;
    }
    loop->sleeps++;
    // A wake with neither an event nor the change's time (a stray readable socket) sleeps again.
    for (;;) {
        p->waitForEvent(next);
        if (p->pollEvents()) {
            loop->settle = SETTLE_FRAMES;
            break;
        }
        if (p->now() >= next) break;
    }
    // The frame after a sleep is timed as if the loop had kept drawing: a key pressed after a long
    // idle must not look as if it had been held all that time.
    loop->dt = (float)loop->frameTime;
    loop->frameStart = p->now();
    return true;
}
