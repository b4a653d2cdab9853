// The input gate, case by case: the controls' level, the pointer over a control or not, the button
// going down or not, a press already swallowed, a control outside the list's clip -> whether the
// control lights up (UiHover) and whether it acts (UiPressed).
#include "harness.h"

#include "common.h"

namespace {

struct GateCase {
    const char *name;
    UiLevel level;
    bool over, pressed, swallowed, clipped; // clipped: the control lies outside the list's clip
    bool hover, press;                      // what the gate answers
};

const GateCase CASES[] = {
    {"live_press", UI_LIVE, true, true, false, false, true, true},
    {"live_hover_only", UI_LIVE, true, false, false, false, true, false},
    {"live_press_beside", UI_LIVE, false, true, false, false, false, false},
    {"live_swallowed_press", UI_LIVE, true, true, true, false, true, false},
    {"live_clipped_away", UI_LIVE, true, true, false, true, false, false},
    {"disabled_neither", UI_DISABLED, true, true, false, false, false, false},
    {"disabled_hover_only", UI_DISABLED, true, false, false, false, false, false},
};

class InputGate : public ScreenTest {};

TEST_F(InputGate, LevelPointerPressSwallowAndClipDecideHoverAndPress) {
    const Rectangle control = Rect(100, 100, 80, 30);
    for (const GateCase &c : CASES) {
        MoveMouse(c.over ? 120 : 300, c.over ? 110 : 20);
        if (c.pressed) MouseDown();
        else MouseUp();
        BeginDrawing();
        UiBeginFrame();
        UiSetLevel(c.level);
        if (c.swallowed) UiSwallowPress();
        // A list's clip around the control, or one it has been scrolled out of.
        if (c.clipped) BeginClip(400, 400, 100, 100);
        else BeginClip(50, 50, 200, 200);
        bool hover = UiHover(control), press = UiPressed(control);
        EndClip();
        EndDrawing();
        EXPECT_EQ(hover, c.hover) << c.name;
        EXPECT_EQ(press, c.press) << c.name;
    }
    MouseUp();
}

// Clips nested deeper than the gate keeps still end one by one: every EndClip closes its own BeginClip,
// and the outer clips hold until their own end.
TEST_F(InputGate, EveryEndClipClosesItsOwnClip) {
    const Rectangle outside = Rect(500, 500, 20, 20); // outside the outermost clip
    MoveMouse(510, 510);
    BeginDrawing();
    UiBeginFrame();
    const int depth = 6;
    for (int i = 0; i < depth; i++) BeginClip(10 + i, 10 + i, 300 - 2 * i, 300 - 2 * i);
    for (int i = depth; i > 0; i--) {
        EXPECT_FALSE(UiHover(outside)) << i << " clips still open";
        EndClip();
    }
    EXPECT_TRUE(UiHover(outside)) << "every clip closed";
    EndDrawing();
}

} // namespace
