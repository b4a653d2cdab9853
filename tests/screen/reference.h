// Reference pictures: draw what a region should show with raylib straight onto the screen, and
// compare it with the same region of the last frame the program presented. Lets a test check text
// and its exact position without hand-picking glyph pixels.
#pragma once

#include "raylib.h"

#include <functional>
#include <string>

// Empty when the region matches, otherwise the first differing pixel. The reference is drawn on a
// screen cleared to `background`. It presents a frame of its own, so the screen shows the reference
// afterwards: probe pixels before it, and call it with no key event waiting for the next frame.
// The canvas's trip through the render texture may move a channel by a step or two; a glyph or an
// edge in the wrong place differs by far more.
std::string RegionMismatch(int x, int y, int w, int h, Color background, const std::function<void()> &draw);

#define EXPECT_REGION(x, y, w, h, background, draw)                                                                    \
    EXPECT_EQ(RegionMismatch((x), (y), (w), (h), (background), (draw)), "")
