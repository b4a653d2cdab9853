// clock: the monotonic and wall clocks, their test hook, and the frame clock.
#include "clock.h"

// Gives the program its monotonic seconds, wall time and running frame time. The first two come
// from the test source's functions where these are set; the frame time only adds up what
// ClockFrame and ClockSlept hand in, reading no clock.
static bool started = false;
static double origin = 0.0;
static ClockSource test = {nullptr, nullptr};
static float frameDelta = 0.0f;
static double frameTime = 0.0;

static double Monotonic(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

void ClockStart(void) {
    if (started) return;
    started = true;
    origin = Monotonic();
}

double ClockNow(void) {
    if (test.now) return test.now();
    // The first reading fixes the origin if ClockStart has not.
    ClockStart();
    return Monotonic() - origin;
}

time_t ClockWall(void) { return test.wall ? test.wall() : time(nullptr); }

void ClockFrame(float dt) {
    frameDelta = dt;
    frameTime += dt;
}

void ClockSlept(double seconds) {
    if (seconds > 0.0) frameTime += seconds;
}

float ClockFrameDelta(void) { return frameDelta; }
double ClockFrameTime(void) { return frameTime; }

void ClockSetTest(const ClockSource *source) { test = source ? *source : ClockSource{nullptr, nullptr}; }
