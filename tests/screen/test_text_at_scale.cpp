// Text drawn at the window's own resolution: on a headless window of the scaled size, the canvas laid
// over it, glyph edges stay sharp, "X" never reads as "H", and letters of another script stand as tall
// and as heavy as the pixel font's beside them.
#include "harness.h"

#include "canvas_view.h"
#include "glyph_cache.h"
#include "text.h"
#include "ui_text.h"

#include <algorithm>
#include <functional>

namespace {

struct Window {
    const char *name;
    int w, h;
    float scale;
};

const Window WINDOWS[] = {
    {"canvas_size", 900, 600, 1.0f},
    {"default_1440x960", 1440, 960, 1.6f},
    {"double_1800x1200", 1800, 1200, 2.0f},
    {"hidpi_2880x1920", 2880, 1920, 3.2f},
};

// A glyph's ink on the window: white on black, so red is the coverage.
struct Ink {
    std::vector<Color> px;
    int w;
    int At(int x, int y) const { return px[(size_t)y * (size_t)w + (size_t)x].r; }
};

class TextAtScale : public ScreenTest, public ::testing::WithParamInterface<Window> {
  protected:
    TextAtScale() {
        winW_ = GetParam().w;
        winH_ = GetParam().h;
    }

    float S() const { return GetParam().scale; }

    // One text at canvas point (x, y) as a frame draws it.
    Ink Shot(const char *text, int size, int x = 100, int y = 100) {
        BeginDrawing();
        ClearBackground(BLACK);
        CanvasViewBegin(S(), 0, 0, GetRenderWidth(), GetRenderHeight());
        DrawUiText(text, x, y, size, WHITE);
        CanvasViewEnd();
        EndDrawing();
        return Ink{Pixels(), winW_};
    }

    // The window pixels around a text of `size` at canvas (100, 100).
    void Box(int size, int *x0, int *y0, int *x1, int *y1) const {
        *x0 = (int)(96 * S()), *y0 = (int)(96 * S());
        *x1 = (int)((104 + 3 * size) * S()), *y1 = (int)((104 + size) * S());
    }
};

// The rows with ink (at least half a pixel's worth) and the widest run of it in the middle of them.
struct Shape {
    int top = -1, bottom = -1, stem = 0;
};

Shape Measure(const Ink &ink, int x0, int y0, int x1, int y1) {
    Shape s;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (ink.At(x, y) >= 128) {
                if (s.top < 0) s.top = y;
                s.bottom = y;
            }
    // The left stem, a third of the way down the capital (clear of any bar across it).
    int y = s.top + (s.bottom - s.top) / 3;
    for (int x = x0, run = 0; x < x1 && s.top >= 0; x++) {
        run = ink.At(x, y) >= 128 ? run + 1 : 0;
        if (run) s.stem = std::max(s.stem, run);
        else if (s.stem) break;
    }
    return s;
}

// How many partly inked pixels lie between an unlit pixel and a fully inked one, at most, along a
// line of pixels (at(i) the coverage of its i-th): an edge drawn soft over more than one pixel (a
// stretched, filtered picture) shows as two or more.
int WidestEdge(int n, const std::function<int(int)> &at) {
    int widest = 0, from = -1, soft = 0; // the last unlit or full pixel's level, and the soft ones since
    for (int i = 0; i < n; i++) {
        int level = at(i) <= 12 ? 0 : at(i) >= 243 ? 2 : 1;
        if (level == 1) {
            soft++;
            continue;
        }
        if (from >= 0 && from != level) widest = std::max(widest, soft);
        from = level, soft = 0;
    }
    return widest;
}

// Across the stems (rows a quarter and three quarters of the way down) and across the bars (the
// middle column) of an H from the pixel font and a П from the built-in one.
TEST_P(TextAtScale, GlyphEdgesAreOnePixelWideAtMost) {
    Start();
    for (int size : {10, 13, 14, 16, 18, 20, 28}) {
        // Where a pixel-font pixel is less than two screen pixels, a one-pixel stroke can fall on two
        // partly covered pixels whatever the drawing: nothing to check there.
        if (size * S() / 10.0f < 2.0f) continue;
        int x0, y0, x1, y1;
        Box(size, &x0, &y0, &x1, &y1);
        for (const char *text : {"H", "\u041f"}) {
            Ink ink = Shot(text, size);
            Shape shape = Measure(ink, x0, y0, x1, y1);
            ASSERT_GE(shape.top, 0) << text << " drew";
            int left = x1, right = x0;
            for (int y = shape.top; y <= shape.bottom; y++)
                for (int x = x0; x < x1; x++)
                    if (ink.At(x, y) >= 128) left = std::min(left, x), right = std::max(right, x);
            for (int y : {shape.top + (shape.bottom - shape.top) / 4, shape.bottom - (shape.bottom - shape.top) / 4})
                EXPECT_LE(WidestEdge(x1 - x0, [&](int i) { return ink.At(x0 + i, y); }), 1)
                    << text << " at size " << size << ", across the stems";
            EXPECT_LE(WidestEdge(y1 - y0, [&](int i) { return ink.At((left + right) / 2, y0 + i); }), 1)
                << text << " at size " << size << ", across the bars";
        }
    }
}

// "X" is "H" with the two end pixels of its middle row left out: those must show.
TEST_P(TextAtScale, XIsToldFromH) {
    Start();
    for (int size : {10, 14, 20}) {
        int x0, y0, x1, y1;
        Box(size, &x0, &y0, &x1, &y1);
        Ink x = Shot("X", size), h = Shot("H", size);
        bool apart = false;
        for (int yy = y0; yy < y1 && !apart; yy++)
            for (int xx = x0; xx < x1 && !apart; xx++) apart = h.At(xx, yy) >= 230 && x.At(xx, yy) <= 25;
        EXPECT_TRUE(apart) << "a pixel inked in H and dark in X, at size " << size;
    }
}

// The built-in font's capital En beside the pixel font's H: the same top, the same line, the same
// stem weight, each within a pixel.
TEST_P(TextAtScale, AnotherScriptStandsAsTallAndAsHeavy) {
    Start();
    for (int size : {14, 20}) {
        int x0, y0, x1, y1;
        Box(size, &x0, &y0, &x1, &y1);
        Shape pixel = Measure(Shot("H", size), x0, y0, x1, y1);
        Shape other = Measure(Shot("\u041d", size), x0, y0, x1, y1); // Н
        ASSERT_GE(other.top, 0) << "the letter drew";
        EXPECT_NEAR(other.top, pixel.top, 1) << "capital height, size " << size;
        EXPECT_NEAR(other.bottom, pixel.bottom, 1) << "baseline, size " << size;
        EXPECT_NEAR(other.stem, pixel.stem, 1) << "stem width, size " << size;
    }
}

// The real frame's text is drawn so too: the header's "XP" line (size 14, the palette's text colour on
// the header's) has no edge softer than a pixel, as a stretched picture's would be.
TEST_P(TextAtScale, TheFramesTextIsSharpToo) {
    Start();
    Frames(1);
    const std::vector<Color> px = Pixels();
    const Color bg = {14, 14, 28, 255}, ink = {224, 218, 196, 255}; // C_HEADER, C_TEXT
    auto cover = [&](int x, int y) {
        int v = (px[(size_t)y * (size_t)winW_ + (size_t)x].r - bg.r) * 255 / (ink.r - bg.r);
        return v < 0 ? 0 : v > 255 ? 255 : v;
    };
    const int x0 = (int)(200 * S()), x1 = (int)(300 * S()), y0 = (int)(44 * S()), y1 = (int)(62 * S());
    int widest = 0;
    for (int y = y0; y < y1; y++)
        widest = std::max(widest, WidestEdge(x1 - x0, [&](int i) { return cover(x0 + i, y); }));
    for (int x = x0; x < x1; x++)
        widest = std::max(widest, WidestEdge(y1 - y0, [&](int i) { return cover(x, y0 + i); }));
    EXPECT_LE(widest, 1);
}

// The glyph pages are bounded: when more glyphs are needed than they hold, all are forgotten and made
// again, and a text drawn after that is the picture it was before.
class FullAtlas : public ScreenTest {
  protected:
    FullAtlas() {
        winW_ = 2880;
        winH_ = 1920;
    }
    std::vector<Color> Shot(const char *text) {
        BeginDrawing();
        ClearBackground(BLACK);
        CanvasViewBegin(3.2f, 0, 0, winW_, winH_);
        DrawUiText(text, 100, 100, 28, WHITE);
        CanvasViewEnd();
        EndDrawing();
        return Pixels();
    }
};

TEST_F(FullAtlas, TextDrawsTheSameOnceThePagesFilledUp) {
    Start();
    if (!UiTextHasGlyph(0x6771)) GTEST_SKIP() << "no font on this system has Chinese characters";
    const char *name = "\u6771\u4eac \uc11c\uc6b8 Quest"; // 東京 서울
    const std::vector<Color> before = Shot(name);
    char line[40 * 4 + 1];
    const long pagesFull = (long)GLYPH_PAGES * GLYPH_PAGE_SIZE * GLYPH_PAGE_SIZE * 2;
    int made = 0;
    for (int c = 0x4E01; made < 1500; made += 40) { // about 120 glyphs this large fill a page
        int n = 0;
        for (int i = 0; i < 40; i++) n += Utf8Encode(c++, line + n);
        line[n] = 0;
        Shot(line);
        ASSERT_LE(UiTextAtlasBytes(), pagesFull);
    }
    EXPECT_LT(UiTextGlyphsMade(), made) << "the pages were forgotten and filled again";
    EXPECT_EQ(DiffersOutside(before, Shot(name), {}), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, TextAtScale, ::testing::ValuesIn(WINDOWS),
                         [](const ::testing::TestParamInfo<Window> &i) { return std::string(i.param.name); });

} // namespace
