// The idle loop around the real frame, on a scripted clock: the program's own loop (frame_loop)
// runs AppFrame with a clock and input that the test plays, and the same script is played through a
// loop that draws every frame at 60 fps, as the program did before it could sleep. The idle loop must
// stop drawing without input, wake in the very frame an event comes, and draw every change the
// every-frame loop draws, at the same time, with the same frame time and the same result.
#include "harness.h"

#include "app.h"
#include "clock.h"
#include "common.h"
#include "frame_loop.h"
#include "tab_quests.h"
#include "text_field.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr double SAME_TIME = 1e-9;
// Every case's first event comes at frame 30: the loop has settled and slept by then. (Every frame of
// the every-frame loop is drawn by the software renderer: the cases keep their runs short.)
constexpr int EVENT_FRAME = 30;
constexpr double EVENT_TIME = EVENT_FRAME * FRAME;

enum EventKind { KEY_GOES_DOWN, KEY_GOES_UP, POINTER_AT, BUTTON_DOWN, BUTTON_UP, WINDOW_EVENT, SHOW_TOAST };

struct ScriptEvent {
    int frame; // due at frame / 60 s
    EventKind kind;
    int a, b;
};

// One drawn frame: when, with which dt, and what the case's probe read after it.
struct Drawn {
    double t;
    float dt;
    double probe;
};

class IdleLoop : public ScreenTest {
  protected:
    std::vector<ScriptEvent> script;
    std::function<void()> setup = [] {};
    std::function<double()> probe = [] { return 0.0; };

    // The idle loop with FramePlatform hooks that play the script on a clock of the test's own.
    std::vector<Drawn> RunIdle(double seconds) {
        BeginRun(seconds);
        const FramePlatform p = {Now, ShouldClose, FrameHook, Present, NextChange, SleepUntil, Poll, Wait};
        FrameLoop loop;
        FrameLoopStart(&loop, &p, FRAME);
        while (FrameLoopStep(&loop, &p)) {
        }
        sleeps_ = loop.sleeps;
        return drawn_;
    }

    // The loop as it was: a frame every 1/60 s, the input polled between frames.
    std::vector<Drawn> RunEveryFrame(double seconds) {
        BeginRun(seconds);
        for (int k = 0; k * FRAME < seconds; k++) {
            clock_ = k * FRAME;
            if (k > 0) ApplyDue();
            Frame(k == 0 ? 0.0f : (float)FRAME);
        }
        return drawn_;
    }

    // Both loops over the same script, each from a fresh start-up.
    void RunBoth(double seconds) {
        Start();
        setup();
        every_ = RunEveryFrame(seconds);
        Stop();
        Start();
        setup();
        idle_ = RunIdle(seconds);
    }

    static const Drawn *At(const std::vector<Drawn> &frames, double t) {
        for (const Drawn &d : frames)
            if (fabs(d.t - t) < SAME_TIME) return &d;
        return nullptr;
    }

    // Every frame of the idle loop is one the every-frame loop drew at that time, with the same dt
    // and the same result; every change the every-frame loop drew is drawn by the idle loop too.
    void ExpectSameChanges() {
        for (const Drawn &d : idle_) {
            const Drawn *e = At(every_, d.t);
            ASSERT_NE(e, nullptr) << "idle loop drew off the 60 fps grid at " << d.t;
            EXPECT_EQ(d.dt, e->dt) << "at " << d.t;
            EXPECT_EQ(d.probe, e->probe) << "at " << d.t;
        }
        for (size_t i = 1; i < every_.size(); i++) {
            if (every_[i].probe == every_[i - 1].probe) continue;
            EXPECT_NE(At(idle_, every_[i].t), nullptr) << "the change at " << every_[i].t << " was not drawn";
        }
    }

    static int DrawnBetween(const std::vector<Drawn> &frames, double from, double to) {
        return (int)std::count_if(frames.begin(), frames.end(),
                                  [&](const Drawn &d) { return d.t >= from - SAME_TIME && d.t < to - SAME_TIME; });
    }

    std::vector<Drawn> idle_, every_;
    long sleeps_ = 0;

  private:
    static IdleLoop *running_;
    double clock_ = 0.0, end_ = 0.0;
    size_t next_ = 0;
    std::vector<Drawn> drawn_;

    void BeginRun(double seconds) {
        running_ = this;
        clock_ = 0.0;
        end_ = seconds;
        next_ = 0;
        drawn_.clear();
        std::stable_sort(script.begin(), script.end(),
                         [](const ScriptEvent &x, const ScriptEvent &y) { return x.frame < y.frame; });
    }

    void Apply(const ScriptEvent &e) {
        switch (e.kind) {
        case KEY_GOES_DOWN: KeyDown(e.a); break;
        case KEY_GOES_UP: KeyUp(e.a); break;
        case POINTER_AT: MoveMouse(e.a, e.b); break;
        case BUTTON_DOWN: MouseDown(); break;
        case BUTTON_UP: MouseUp(); break;
        case WINDOW_EVENT: break; // an expose or a resize: no input, but the picture must be drawn again
        case SHOW_TOAST: ShowNotif("Saved"); break;
        }
    }

    bool ApplyDue() {
        bool any = false;
        while (next_ < script.size() && script[next_].frame * FRAME <= clock_ + SAME_TIME) {
            Apply(script[next_++]);
            any = true;
        }
        return any;
    }

    void Frame(float dt) {
        Frames(1, dt);
        drawn_.push_back(Drawn{clock_, dt, probe()});
    }

    static double Now(void) { return running_->clock_; }
    static bool ShouldClose(void) { return running_->clock_ >= running_->end_ - SAME_TIME; }
    static void FrameHook(float dt) { running_->Frame(dt); }
    static void Present(void) {}
    static double NextChange(void) { return AppNextChange(); }
    static void SleepUntil(double t) { running_->clock_ = std::max(running_->clock_, t); }
    static bool Poll(void) { return running_->ApplyDue(); }
    // Sleeps to the next scripted event or to t, whichever comes first (past the end: the loop closes).
    static void Wait(double t) {
        IdleLoop *r = running_;
        double event = r->next_ < r->script.size() ? r->script[r->next_].frame * FRAME : NO_TIMED_CHANGE;
        r->clock_ = std::max(r->clock_, std::min(event, t));
    }
};

IdleLoop *IdleLoop::running_ = nullptr;

TEST_F(IdleLoop, StopsDrawingWithoutInput) {
    Start();
    std::vector<Drawn> idle = RunIdle(2.0);
    EXPECT_LE((int)idle.size(), SETTLE_FRAMES + 1) << "a few frames after start-up, then none";
    EXPECT_EQ(DrawnBetween(idle, 1.0, 2.0), 0);
    EXPECT_EQ(sleeps_, 1);
}

// An event wakes the loop at its time, and the frame drawn then already shows what it did.
struct WakeCase {
    const char *name;
    std::vector<ScriptEvent> events; // the first one is due at EVENT_FRAME
    int wantTab;
};

class IdleLoopWakes : public IdleLoop, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(IdleLoopWakes, InTheFrameOfTheEvent) {
    const WakeCase &c = GetParam();
    script = c.events;
    probe = [] { return (double)activeTab; };
    RunBoth(EVENT_TIME + 1.0);
    const Drawn *woken = At(idle_, EVENT_TIME);
    ASSERT_NE(woken, nullptr) << "no frame at the event's time";
    EXPECT_FLOAT_EQ(woken->dt, (float)FRAME) << "timed as if the loop had kept drawing";
    EXPECT_EQ(woken->probe, c.wantTab);
    EXPECT_EQ(DrawnBetween(idle_, 0.1, EVENT_TIME), 0) << "asleep before";
    EXPECT_EQ(DrawnBetween(idle_, EVENT_TIME + 0.5, EVENT_TIME + 1.0), 0) << "asleep again after";
    ExpectSameChanges();
}

INSTANTIATE_TEST_SUITE_P(Events, IdleLoopWakes,
                         ::testing::Values(WakeCase{"KeyPress",
                                                    {{EVENT_FRAME, KEY_GOES_DOWN, KEY_DOWN, 0},
                                                     {EVENT_FRAME + 3, KEY_GOES_UP, KEY_DOWN, 0}},
                                                    1},
                                           WakeCase{"Click",
                                                    {{EVENT_FRAME, POINTER_AT, 100, 118 + 46 * 2 + 20},
                                                     {EVENT_FRAME, BUTTON_DOWN, 0, 0},
                                                     {EVENT_FRAME + 1, BUTTON_UP, 0, 0}},
                                                    2},
                                           WakeCase{"WindowEventWithoutInput", {{EVENT_FRAME, WINDOW_EVENT, 0, 0}}, 0}),
                         [](const ::testing::TestParamInfo<WakeCase> &i) { return std::string(i.param.name); });

// Held keys keep the loop drawing, and their repeats come at the same frames as before.
struct HoldCase {
    const char *name;
    std::function<void()> setup;
    std::function<double()> probe;
    int heldFrames;
};

class IdleLoopHolds : public IdleLoop, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(IdleLoopHolds, RepeatAtTheSameFrames) {
    const HoldCase &c = GetParam();
    setup = c.setup;
    probe = c.probe;
    script = {{EVENT_FRAME, KEY_GOES_DOWN, KEY_RIGHT, 0}, {EVENT_FRAME + c.heldFrames, KEY_GOES_UP, KEY_RIGHT, 0}};
    double heldUntil = EVENT_TIME + c.heldFrames * FRAME;
    RunBoth(heldUntil + 0.3);
    ExpectSameChanges();
    EXPECT_EQ(DrawnBetween(idle_, EVENT_TIME, heldUntil), DrawnBetween(every_, EVENT_TIME, heldUntil))
        << "every frame while held";
    EXPECT_GE(every_.back().probe - every_.front().probe, 3) << "the hold repeated";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, IdleLoopHolds,
    ::testing::Values(
        // Tab edit: the press, then a repeat at 0.45 s and one every 0.05 s.
        HoldCase{"SkillInTabEdit",
                 [] {
                     activeTab = TAB_SKILLS;
                     AppKeys()->tabEdit = true;
                     AppSheet()->skills[0] = 0;
                 },
                 [] { return (double)AppSheet()->skills[0]; }, 40},
        // Player edit: the press, then a step every frame from 0.6 s (the later speed-ups are the same
        // rule at later times: the key-mode unit tests go through them with exact frame times).
        HoldCase{"XpInPlayerEdit",
                 [] {
                     AppKeys()->playerEdit = true;
                     AppKeys()->playerField = FIELD_XP;
                     AppSheet()->xp = 0;
                 },
                 [] { return (double)AppSheet()->xp; }, 48}),
    [](const ::testing::TestParamInfo<HoldCase> &i) { return std::string(i.param.name); });

TEST_F(IdleLoop, ToastSlidesAndFadesOverItsTwoAndAHalfSeconds) {
    script = {{EVENT_FRAME, SHOW_TOAST, 0, 0}};
    // The time left, from the toast's start to its end (what the every-frame run left over is 0).
    probe = [] { return std::max(0.0, (double)NotifTimeLeft()); };
    RunBoth(EVENT_TIME + 3.0);
    ExpectSameChanges();
    EXPECT_EQ(DrawnBetween(idle_, EVENT_TIME, EVENT_TIME + 2.5), DrawnBetween(every_, EVENT_TIME, EVENT_TIME + 2.5))
        << "every frame of the toast";
    EXPECT_LE(idle_.back().probe, 0.0) << "the last frame drawn shows it gone";
    EXPECT_EQ(DrawnBetween(idle_, EVENT_TIME + 2.6, EVENT_TIME + 3.0), 0) << "asleep once it is gone";
    EXPECT_COLOR(Pixel(870, 530), C_PANEL) << "no toast left on screen";
}

TEST_F(IdleLoop, ModalGrowsAtTheSameFramesAsBefore) {
    setup = [] {
        activeTab = TAB_QUESTS;
        quest_tab = SUBTAB_STORY;
        quest_create = false;
    };
    // "+ New Story-Quest"
    script = {
        {EVENT_FRAME, POINTER_AT, 800, 547}, {EVENT_FRAME, BUTTON_DOWN, 0, 0}, {EVENT_FRAME + 1, BUTTON_UP, 0, 0}};
    probe = [] { return quest_create ? (double)QuestCreateFormState()->mscale : -1.0; };
    RunBoth(EVENT_TIME + 0.4);
    ExpectSameChanges();
    EXPECT_EQ(idle_.back().probe, 1.0) << "grown to full size";
}

// The caret's blink is a change without input: a focused field asks for the frame of its next blink.
TEST_F(IdleLoop, AFocusedFieldWantsTheFrameOfItsNextBlink) {
    auto wanted = [](const std::function<void()> &draw) {
        BeginDrawing();
        ResetWantedFrame();
        draw();
        double w = WantedFrame();
        EndDrawing();
        return w;
    };
    Rectangle r = {100, 100, 300, 40};
    TextBox box = {"W", true};
    char w[4] = "W";
    const FieldStyle labelled = {.look = LOOK_LABELLED, .label = "Name"};
    // The caret turns on the frame clock's half seconds; the wake is asked in the loop's clock.
    static const ClockSource fixed = {[] { return 100.0; }, nullptr};
    ClockSetTest(&fixed);
    ClockFrame(0.3f);
    double t = ClockFrameTime(), turn = (floor(2.0 * t) + 1.0) / 2.0;
    EXPECT_NEAR(wanted([&] { TBoxField(&box, r, "Name..."); }), 100.0 + (turn - t), 1e-9);
    EXPECT_NEAR(wanted([&] { TextField(r, w, sizeof w, labelled, true); }), 100.0 + (turn - t), 1e-9);
    ClockSetTest(nullptr);

    box.active = false;
    EXPECT_EQ(wanted([&] { TBoxField(&box, r, "Name..."); }), NO_TIMED_CHANGE);
    EXPECT_EQ(wanted([&] { TextField(r, w, sizeof w, labelled, false); }), NO_TIMED_CHANGE);
}

} // namespace
