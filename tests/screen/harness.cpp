#include "harness.h"

#include "app.h"

#include <cstdio>
#include <cstdlib>

// raylib keeps its automation event numbers private to rcore.c; these mirror raylib 6.0's.
enum {
    INPUT_KEY_UP = 1,
    INPUT_KEY_DOWN = 2,
    INPUT_MOUSE_BUTTON_UP = 5,
    INPUT_MOUSE_BUTTON_DOWN = 6,
    INPUT_MOUSE_POSITION = 7,
    INPUT_MOUSE_WHEEL_MOTION = 8,
};

static void Play(int type, int p0 = 0, int p1 = 0) {
    AutomationEvent e = {};
    e.type = (unsigned int)type;
    e.params[0] = p0;
    e.params[1] = p1;
    PlayAutomationEvent(e);
}

// The software renderer takes a scissor rectangle's y from the top, where raylib (like OpenGL) hands
// it over from the bottom, so clipped lists showed only a band of their rows. kv_screen links with
// --wrap=BeginScissorMode and this puts the rectangle back where the desktop build clips. Screens
// clip only inside the canvas, whose height is the canvas's.
extern "C" void __real_BeginScissorMode(int x, int y, int width, int height);
extern "C" void __wrap_BeginScissorMode(int x, int y, int width, int height) {
    __real_BeginScissorMode(x, CANVAS_H - y - height, width, height);
}

void ScreenTest::SetUp() {
    // The Memory platform reads stdin for an Escape byte that would close the window.
    if (!freopen("/dev/null", "r", stdin)) FAIL() << "stdin";
    SetTraceLogLevel(LOG_WARNING);
    InitWindow(winW_, winH_, "kestovar test");
    SetExitKey(KEY_NULL);
}

void ScreenTest::TearDown() { CloseWindow(); }

void ScreenTest::Start() {
    AppStart();
    started_ = true;
}

void ScreenTest::Stop() { AppStop(); }

void ScreenTest::Frames(int n, float dt) {
    for (int i = 0; i < n; i++) AppFrame(dt);
}

void ScreenTest::KeyDown(int key) { Play(INPUT_KEY_DOWN, key); }
void ScreenTest::KeyUp(int key) { Play(INPUT_KEY_UP, key); }

void ScreenTest::Tap(int key) {
    KeyDown(key);
    Frames(1);
    KeyUp(key);
}

void ScreenTest::MoveMouse(int x, int y) { Play(INPUT_MOUSE_POSITION, x, y); }
void ScreenTest::MouseDown() { Play(INPUT_MOUSE_BUTTON_DOWN, MOUSE_BUTTON_LEFT); }
void ScreenTest::MouseUp() { Play(INPUT_MOUSE_BUTTON_UP, MOUSE_BUTTON_LEFT); }

void ScreenTest::Click(int x, int y) {
    MoveMouse(x, y);
    MouseDown();
    Frames(1);
    MouseUp();
}

void ScreenTest::Wheel(int notches) {
    Play(INPUT_MOUSE_WHEEL_MOTION, 0, notches);
    Frames(1);
    Play(INPUT_MOUSE_WHEEL_MOTION, 0, 0);
}

// The screen image comes back upside down and with red and blue swapped; both are undone here.
Color ScreenTest::Pixel(int x, int y) {
    Image img = LoadImageFromScreen();
    Color c = {0, 0, 0, 0};
    if (x >= 0 && y >= 0 && x < img.width && y < img.height) {
        const unsigned char *p = (const unsigned char *)img.data + 4 * ((img.height - 1 - y) * img.width + x);
        c = Color{p[2], p[1], p[0], p[3]};
    }
    UnloadImage(img);
    return c;
}

bool ScreenTest::AnyPixel(int x, int y, int w, int h, Color want, int tolerance) {
    Image img = LoadImageFromScreen();
    bool found = false;
    for (int yy = y; yy < y + h && !found; yy++)
        for (int xx = x; xx < x + w && !found; xx++) {
            if (xx < 0 || yy < 0 || xx >= img.width || yy >= img.height) continue;
            const unsigned char *p = (const unsigned char *)img.data + 4 * ((img.height - 1 - yy) * img.width + xx);
            found = SameColor(Color{p[2], p[1], p[0], p[3]}, want, tolerance);
        }
    UnloadImage(img);
    return found;
}

bool SameColor(Color a, Color b, int tolerance) {
    return abs(a.r - b.r) <= tolerance && abs(a.g - b.g) <= tolerance && abs(a.b - b.b) <= tolerance;
}

std::string ColorText(Color c) {
    char buf[48];
    snprintf(buf, sizeof buf, "(%d,%d,%d,%d)", c.r, c.g, c.b, c.a);
    return buf;
}
