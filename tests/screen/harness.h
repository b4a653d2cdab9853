// Headless screen harness: the real frame function on raylib's Memory platform.
//
// Each test gets a private data folder, a 900 x 600 window (so canvas units are pixels), exact frame
// times, input through raylib's automation events, and pixel probes at canvas points. (Probes and
// mouse positions are window pixels, which are canvas units in the default 900 x 600 window.) The Memory
// platform never moves the mouse buttons' or the wheel's state into "previous", so a click is the
// button held for one frame and released, and a wheel notch is undone after its frame.
#pragma once

#include "raylib.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loads every file of the data folder, as start-up does. Write the files first.
    void Start();
    // The exit saves, as closing the window does.
    void Stop();
    void Frames(int n, float dt = 1.0f / 60.0f);

    void KeyDown(int key);
    void KeyUp(int key);
    // Down for one frame, then up for one frame, so that the next tap of the same key is a new press.
    void Tap(int key);
    void MoveMouse(int x, int y);
    void MoveMouse(Vector2 p) { MoveMouse((int)p.x, (int)p.y); }
    // Moves there, holds the left button for one frame and lets it go.
    void Click(int x, int y);
    void Click(Vector2 p) { Click((int)p.x, (int)p.y); }
    void MouseDown();
    void MouseUp();
    // One wheel notch (positive is up) for one frame.
    void Wheel(int notches);
    // Characters that the next frames' GetCharPressed hands out, in order, as typing would.
    void TypeChars(const char *utf8);

    // The colour at a canvas point in the last presented frame.
    Color Pixel(int x, int y);
    // Whether any pixel in the rectangle has the colour (within tolerance); for text probes.
    bool AnyPixel(int x, int y, int w, int h, Color c, int tolerance = 0);
    // Every pixel of the last presented frame, row by row in canvas units.
    std::vector<Color> Pixels();

    TempDir dir_;
    // The window's size; a fixture may change it in its constructor to test the letterbox.
    int winW_ = 900, winH_ = 600;

  private:
    bool started_ = false;
};

// Points a test clicks to reach a sidebar row or a quest sub-tab: inside it, clear of its label. The
// sidebar row of tab i starts at SidebarRowTop(i) and is 38 high.
int SidebarRowTop(int tab);
Vector2 SidebarRow(int tab);
Vector2 SubTab(int subTab);

bool SameColor(Color a, Color b, int tolerance = 0);
// How many pixels of two screens of the default 900 x 600 window differ outside all of the boxes.
int DiffersOutside(const std::vector<Color> &a, const std::vector<Color> &b, const std::vector<Rectangle> &boxes);
std::string ColorText(Color c);

// EXPECT_COLOR(pixel, expected): compares RGB, printing both. Fills are exact; lines are blended by the
// software renderer, so EXPECT_COLOR_NEAR allows a few steps per channel.
#define EXPECT_COLOR(actual, expected)                                                                                 \
    EXPECT_TRUE(SameColor((actual), (expected))) << "got " << ColorText(actual) << ", want " << ColorText(expected)
#define EXPECT_COLOR_NEAR(actual, expected)                                                                            \
    EXPECT_TRUE(SameColor((actual), (expected), 3)) << "got " << ColorText(actual) << ", want " << ColorText(expected)
