// The idle loop's own rules with a fake window system and a frame that draws nothing: when it sleeps,
// what wakes it, when the next frame comes and what dt it gets. (The real frame in the loop: the
// screen test test_idle_loop.)
#include "frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double FRAME = 1.0 / 60.0;

struct Fake {
    double clock = 0.0;
    std::vector<double> events; // times of window events, in order
    size_t nextEvent = 0;
    bool moving = false;                  // something on screen moves: every frame counts
    double timedChange = NO_TIMED_CHANGE; // a change due at this time, until it has been drawn
    double closeAt = 10.0;
    bool strayWake = false;                      // the next wait returns halfway, with nothing to read
    std::vector<std::pair<double, float>> drawn; // (time, dt)
};
Fake fake;

double Now(void) { return fake.clock; }
bool ShouldClose(void) { return fake.clock >= fake.closeAt - 1e-9; }
void Frame(float dt) { fake.drawn.push_back({fake.clock, dt}); }
void Present(void) {}
double NextChange(void) {
    if (fake.moving) return 0.0;
    return fake.clock < fake.timedChange ? fake.timedChange : NO_TIMED_CHANGE;
}
void SleepUntil(double t) { fake.clock = std::max(fake.clock, t); }
// The close request is a window event too.
bool Poll(void) {
    bool any = ShouldClose();
    while (fake.nextEvent < fake.events.size() && fake.events[fake.nextEvent] <= fake.clock + 1e-9) {
        fake.nextEvent++;
        any = true;
    }
    return any;
}
void Wait(double t) {
    double event = fake.nextEvent < fake.events.size() ? fake.events[fake.nextEvent] : NO_TIMED_CHANGE;
    double until = std::min({event, t, fake.closeAt});
    if (fake.strayWake) {
        fake.strayWake = false;
        until = fake.clock + (until - fake.clock) / 2;
    }
    fake.clock = std::max(fake.clock, until);
}

const FramePlatform PLATFORM = {Now, ShouldClose, Frame, Present, NextChange, SleepUntil, Poll, Wait};

std::vector<std::pair<double, float>> RunLoop(FrameLoop *loop) {
    FrameLoopStart(loop, &PLATFORM, FRAME);
    while (FrameLoopStep(loop, &PLATFORM)) {
    }
    return fake.drawn;
}

class FrameLoopRules : public ::testing::Test {
  protected:
    void SetUp() override { fake = Fake(); }
    FrameLoop loop;
};

TEST_F(FrameLoopRules, AfterStartUpItSettlesThenSleepsUntilClosed) {
    auto drawn = RunLoop(&loop);
    ASSERT_EQ(drawn.size(), (size_t)SETTLE_FRAMES);
    EXPECT_EQ(drawn[0].second, 0.0f) << "the first frame's dt, as raylib's first frame time";
    EXPECT_FLOAT_EQ(drawn[1].second, (float)FRAME);
    EXPECT_EQ(loop.sleeps, 1);
}

TEST_F(FrameLoopRules, AnEventWakesItAtOnceAndTheFramesAfterSettle) {
    fake.events = {2.5};
    auto drawn = RunLoop(&loop);
    ASSERT_EQ(drawn.size(), (size_t)(2 * SETTLE_FRAMES));
    EXPECT_DOUBLE_EQ(drawn[SETTLE_FRAMES].first, 2.5) << "drawn when the event came";
    EXPECT_FLOAT_EQ(drawn[SETTLE_FRAMES].second, (float)FRAME) << "not the 2.5 s it slept";
    EXPECT_NEAR(drawn.back().first, 2.5 + (SETTLE_FRAMES - 1) * FRAME, 1e-9) << "then on the frame grid";
}

TEST_F(FrameLoopRules, ATimedChangeIsDrawnAtItsTimeAndAStrayWakeDrawsNothing) {
    fake.timedChange = 3.0;
    fake.closeAt = 3.5;
    fake.strayWake = true;
    auto drawn = RunLoop(&loop);
    ASSERT_EQ(drawn.size(), (size_t)SETTLE_FRAMES + 1);
    EXPECT_DOUBLE_EQ(drawn.back().first, 3.0);
    EXPECT_FLOAT_EQ(drawn.back().second, (float)FRAME);
}

TEST_F(FrameLoopRules, ANearChangeKeepsItDrawingOnTheGrid) {
    fake.moving = true;
    fake.closeAt = 0.5;
    auto drawn = RunLoop(&loop);
    EXPECT_EQ(drawn.size(), (size_t)30);
    EXPECT_EQ(loop.sleeps, 0);
}

TEST_F(FrameLoopRules, ClosingWhileAsleepDrawsNoMoreFrames) {
    fake.closeAt = 4.0;
    auto drawn = RunLoop(&loop);
    EXPECT_EQ(drawn.size(), (size_t)SETTLE_FRAMES);
    EXPECT_GE(fake.clock, 4.0);
}

} // namespace
