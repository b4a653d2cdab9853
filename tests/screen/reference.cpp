/*
 * Captures the frame on screen, draws a reference frame over it with raylib and compares the two
 * inside a rectangle, returning text for the first mismatch.
 */
#include "reference.h"

#include "harness.h"

#include <cstdio>

// The screen image comes back upside down and with red and blue swapped.
static Color At(const Image &img, int x, int y) {
    // In an image 600 high, y 0 reads row 599.
    const unsigned char *p = (const unsigned char *)img.data + 4 * ((img.height - 1 - y) * img.width + x);
    return Color{p[2], p[1], p[0], p[3]};
}

std::string RegionMismatch(int x, int y, int w, int h, Color background, const std::function<void()> &draw) {
    // Has to come before BeginDrawing, since the reference frame replaces this picture.
    Image shown = LoadImageFromScreen();
    BeginDrawing();
    ClearBackground(background);
    draw();
    EndDrawing();
    Image want = LoadImageFromScreen();
    std::string why;
    for (int yy = y; yy < y + h && why.empty(); yy++)
        for (int xx = x; xx < x + w && why.empty(); xx++) {
            // Pixels off the screen are skipped, so a region wholly outside it matches.
            if (xx < 0 || yy < 0 || xx >= shown.width || yy >= shown.height) continue;
            Color a = At(shown, xx, yy), b = At(want, xx, yy);
            if (!SameColor(a, b, 3)) {
                char buf[96];
                snprintf(buf, sizeof buf, "at (%d,%d): shown %s, want %s", xx, yy, ColorText(a).c_str(),
                         ColorText(b).c_str());
                why = buf;
            }
        }
    UnloadImage(shown);
    UnloadImage(want);
    return why;
}
