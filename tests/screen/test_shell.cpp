// The shell on screen: the chrome at its canvas points, the sidebar, Escape and the exit saves.
#include "harness.h"

#include "app.h"
#include "canvas_view.h"
#include "common.h"

namespace {

class Shell : public ScreenTest {};

TEST_F(Shell, HeaderStripAndActiveRowAtTheirPoints) {
    Start();
    Frames(1);
    EXPECT_COLOR(Pixel(880, 100), C_HEADER);                 // header bar, right of everything drawn on it
    EXPECT_COLOR(Pixel(2, 60), C_GOLD);                      // accent strip
    EXPECT_COLOR_NEAR(Pixel(450, 108), C_BORDER);            // the header's bottom line
    EXPECT_COLOR(Pixel(150, 150), C_VIOLET);                 // row 0 (Stats) is active
    EXPECT_COLOR(Pixel(2, 130), C_GOLD);                     // its gold bar
    EXPECT_COLOR(Pixel(150, 150 + 46), C_PANEL);             // row 1, not hovered
    EXPECT_COLOR(Pixel(450, 590), C_HEADER);                 // footer
    EXPECT_COLOR(Pixel(800, 300), (Color{20, 24, 48, 255})); // Stats tab: gear cell of row 4
    EXPECT_TRUE(AnyPixel(22, 14, 120, 28, C_GOLD_L)) << "the name in gold";
}

TEST_F(Shell, SidebarHoverAndClickChangeTheTab) {
    Start();
    MoveMouse(150, 118 + 46 * 2 + 20);
    Frames(1);
    EXPECT_COLOR(Pixel(150, 118 + 46 * 2 + 30), C_LIFT) << "hovered row";
    Click(150, 118 + 46 * 2 + 20);
    Frames(1);
    EXPECT_EQ(activeTab, 2);
    EXPECT_COLOR(Pixel(150, 118 + 46 * 2 + 30), C_VIOLET);
}

// The frame whose press picks a tab already draws that tab's page.
TEST_F(Shell, AClickedTabIsDrawnInTheFrameOfTheClick) {
    Start();
    MoveMouse(SidebarRow(9));
    Frames(1);
    const Color statsGearCell = {20, 24, 48, 255};
    ASSERT_TRUE(SameColor(Pixel(800, 300), statsGearCell));
    MouseDown();
    Frames(1);
    MouseUp();
    EXPECT_EQ(activeTab, 9);
    EXPECT_FALSE(SameColor(Pixel(800, 300), statsGearCell)) << "the Stats page in the click's frame";
}

TEST_F(Shell, UpAndDownWrapAroundTheTabs) {
    Start();
    Tap(KEY_UP);
    EXPECT_EQ(activeTab, 9);
    Tap(KEY_DOWN);
    Tap(KEY_DOWN);
    EXPECT_EQ(activeTab, 1);
}

// A window taller than 3:2 gets bars above and below; the mouse is mapped back into canvas units.
class TallWindow : public ScreenTest {
  protected:
    TallWindow() { winH_ = 700; }
};

TEST_F(TallWindow, LetterboxesTheCanvasAndMapsTheMouse) {
    Start();
    Frames(1);
    EXPECT_COLOR(Pixel(450, 10), (Color{4, 4, 10, 255})) << "window clear colour in the bar";
    EXPECT_COLOR(Pixel(880, 50 + 100), C_HEADER) << "canvas moved down by 50";
    Click(150, 50 + 118 + 46 * 2 + 20);
    EXPECT_EQ(activeTab, 2);
}

// A larger window is drawn at its own resolution: the canvas scaled into it (letterboxed where its
// shape differs), the pointer mapped back, clips on the pixels their canvas rectangles cover.
struct Larger {
    const char *name;
    int w, h;
    float s, ox, oy;
};

class LargerWindow : public ScreenTest, public ::testing::WithParamInterface<Larger> {
  protected:
    LargerWindow() {
        winW_ = GetParam().w;
        winH_ = GetParam().h;
    }
    // The window pixel of a canvas point (its middle).
    int X(float cx) const { return (int)(GetParam().ox + (cx + 0.5f) * GetParam().s); }
    int Y(float cy) const { return (int)(GetParam().oy + (cy + 0.5f) * GetParam().s); }
};

TEST_P(LargerWindow, TheCanvasFillsItsPlaceAndTheBarsTheRest) {
    Start();
    Frames(1);
    EXPECT_COLOR(Pixel(X(880), Y(100)), C_HEADER);
    EXPECT_COLOR(Pixel(X(2), Y(60)), C_GOLD);
    EXPECT_COLOR(Pixel(X(150), Y(150)), C_VIOLET) << "the active row";
    EXPECT_COLOR(Pixel(X(450), Y(590)), C_HEADER) << "the footer";
    EXPECT_TRUE(AnyPixel(X(22), Y(14), X(142) - X(22), Y(42) - Y(14), C_GOLD_L)) << "the name in gold";
    if (GetParam().ox > 0) {
        EXPECT_COLOR(Pixel(X(-1), Y(300)), (Color{4, 4, 10, 255})) << "the left bar";
        EXPECT_COLOR(Pixel(X(900), Y(300)), (Color{4, 4, 10, 255})) << "the right bar";
    }
}

TEST_P(LargerWindow, AClickAtTheScaledRowChangesTheTab) {
    Start();
    Click(X(150), Y(118 + 46 * 2 + 20));
    Frames(1);
    EXPECT_EQ(activeTab, 2);
    EXPECT_COLOR(Pixel(X(150), Y(118 + 46 * 2 + 30)), C_VIOLET);
}

TEST_P(LargerWindow, AClipLetsDrawOnlyInsideItsRectangle) {
    Start();
    BeginDrawing();
    ClearBackground(BLACK);
    CanvasViewBegin(GetParam().s, (int)GetParam().ox, (int)GetParam().oy, winW_, winH_);
    UiBeginOffset(50, 20); // a moved part of a page clips where it is drawn
    BeginClip(100, 100, 200, 100);
    DrawRectangle(0, 0, 900, 600, WHITE);
    EndClip();
    UiEndOffset();
    CanvasViewEnd();
    EndDrawing();
    EXPECT_COLOR(Pixel(X(151), Y(121)), WHITE) << "just inside its top-left corner";
    EXPECT_COLOR(Pixel(X(348), Y(218)), WHITE) << "just inside its bottom-right corner";
    EXPECT_COLOR(Pixel(X(149), Y(150)), BLACK) << "left of it";
    EXPECT_COLOR(Pixel(X(250), Y(119)), BLACK) << "above it";
    EXPECT_COLOR(Pixel(X(351), Y(150)), BLACK) << "right of it";
    EXPECT_COLOR(Pixel(X(250), Y(221)), BLACK) << "below it";
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargerWindow,
                         ::testing::Values(Larger{"default_1440x960", 1440, 960, 1.6f, 0, 0},
                                           Larger{"wide_2000x900", 2000, 900, 1.5f, 325, 0},
                                           Larger{"hidpi_2880x1920", 2880, 1920, 3.2f, 0, 0}),
                         [](const ::testing::TestParamInfo<Larger> &i) { return std::string(i.param.name); });

TEST_F(Shell, ExitSavesWriteTheCharacterFiles) {
    Start();
    Frames(2);
    Stop();
    EXPECT_EQ(ReadFile("saves/player_stats.txt"), "4 1673 1650");
    EXPECT_EQ(ReadFile("saves/attributes.txt"), "0 0 0 0 0 0 ");
}

} // namespace
