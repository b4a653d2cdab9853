// The focus's rules apart from a window: Tab's step and the arrows' neighbour.
#include "focus.h"

#include <gtest/gtest.h>

namespace {

FocusItem At(float x, float y, int group = 1) { return FocusItem{{x, y, 20, 10}, {}, group, FOCUS_CONTROL, true}; }

TEST(FocusRules, TabStepsOnAndBackWrappingFromNoneToAnEnd) {
    const struct {
        int from, count;
        bool back;
        int to;
    } cases[] = {
        {-1, 5, false, 0}, {-1, 5, true, 4}, {2, 5, false, 3},  {4, 5, false, 0},
        {0, 5, true, 4},   {7, 5, false, 0}, {0, 0, false, -1}, {-1, 1, true, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(FocusStep(c.from, c.count, c.back), c.to) << c.from << " of " << c.count;
}

// A grid of two rows of three, a control of another list beside it, and one ungrouped.
TEST(FocusRules, AnArrowGoesToTheNearestOfItsOwnListThatWay) {
    const FocusItem items[] = {
        At(0, 0),      At(40, 0),  At(80, 0),  // 0 1 2
        At(0, 30),     At(40, 30), At(80, 30), // 3 4 5
        At(120, 0, 2),                         // 6: another list, right of 2
        At(40, 60, 0),                         // 7: no list
    };
    const int n = (int)(sizeof items / sizeof items[0]);
    const struct {
        int from;
        FocusDir dir;
        int to;
    } cases[] = {
        {4, FOCUS_UP, 1},     {4, FOCUS_LEFT, 3},  {4, FOCUS_RIGHT, 5},
        {1, FOCUS_DOWN, 4},   {4, FOCUS_DOWN, -1},                    // the ungrouped one below is not of the list
        {2, FOCUS_RIGHT, -1},                                         // nor is the other list's
        {0, FOCUS_UP, -1},    {3, FOCUS_RIGHT, 4}, {7, FOCUS_UP, -1}, // an ungrouped control has no list
    };
    for (const auto &c : cases) EXPECT_EQ(FocusNeighbour(items, n, c.from, c.dir), c.to) << c.from << " " << c.dir;
}

TEST(FocusRules, TheNearestControlToAPlace) {
    const FocusItem items[] = {At(0, 0), At(100, 0), At(0, 100)};
    EXPECT_EQ(FocusNearest(items, 3, Rectangle{90, 5, 10, 10}), 1);
    EXPECT_EQ(FocusNearest(items, 3, Rectangle{0, 80, 10, 10}), 2);
    EXPECT_EQ(FocusNearest(items, 0, Rectangle{0, 0, 1, 1}), -1);
}

} // namespace
