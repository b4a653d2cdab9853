// The shell on screen: the chrome at its canvas points, the sidebar, Escape and the exit saves.
#include "harness.h"

#include "app.h"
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

TEST_F(Shell, ExitSavesWriteTheCharacterFiles) {
    Start();
    Frames(2);
    Stop();
    EXPECT_EQ(ReadFile("saves/player_stats.txt"), "4 1673 1650");
    EXPECT_EQ(ReadFile("saves/attributes.txt"), "0 0 0 0 0 0 ");
}

} // namespace
