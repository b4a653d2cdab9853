#include "harness.h"

#include "app.h"
#include "ui_text.h"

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

// raylib's Memory platform moves only keys below 260 into its "previous" key state, so for the arrows,
// F11 and the modifiers IsKeyPressed would stay true for as long as the key is held. kv_screen links
// with --wrap=IsKeyPressed: for those keys the answer comes from the key events played here.
constexpr int TRACKED_FROM = 260;
constexpr int TRACKED_TO = 512;
static bool keyNow[TRACKED_TO];
static bool keyBefore[TRACKED_TO];

extern "C" bool __real_IsKeyPressed(int key);
extern "C" bool __wrap_IsKeyPressed(int key) {
    if (key < TRACKED_FROM || key >= TRACKED_TO) return __real_IsKeyPressed(key);
    return keyNow[key] && !keyBefore[key];
}

// The Memory platform never fills raylib's character queue; kv_screen links with
// --wrap=GetCharPressed so that a test can type: its queue first, then raylib's own.
constexpr int TYPED_CAP = 256;
static int typed[TYPED_CAP];
static int typedNext = 0, typedCount = 0;

extern "C" int __real_GetCharPressed(void);
extern "C" int __wrap_GetCharPressed(void) {
    if (typedNext < typedCount) return typed[typedNext++];
    typedNext = typedCount = 0;
    return __real_GetCharPressed();
}

void ScreenTest::TypeChars(const char *utf8) {
    for (int n; *utf8 && typedCount < TYPED_CAP; utf8 += n) typed[typedCount++] = GetCodepointNext(utf8, &n);
}

static void Play(int type, int p0 = 0, int p1 = 0) {
    AutomationEvent e = {};
    e.type = (unsigned int)type;
    e.params[0] = p0;
    e.params[1] = p1;
    PlayAutomationEvent(e);
}

void ScreenTest::SetUp() {
    // The Memory platform reads stdin for an Escape byte that would close the window.
    if (!freopen("/dev/null", "r", stdin)) FAIL() << "stdin";
    // No test reaches the desktop's notification service: there is no session bus here.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestovar-test-bus", 1);
    SetTraceLogLevel(LOG_WARNING);
    for (int k = 0; k < TRACKED_TO; k++) keyNow[k] = keyBefore[k] = false;
    typedNext = typedCount = 0;
    InitWindow(winW_, winH_, "kestovar test");
    SetExitKey(KEY_NULL);
}

void ScreenTest::TearDown() {
    UiTextStop(); // its font goes with the window
    CloseWindow();
}

void ScreenTest::Start() {
    AppStart();
    started_ = true;
}

void ScreenTest::Stop() { AppStop(); }

void ScreenTest::Frames(int n, float dt) {
    for (int i = 0; i < n; i++) {
        AppFrame(dt);
        for (int k = 0; k < TRACKED_TO; k++) keyBefore[k] = keyNow[k];
    }
}

void ScreenTest::KeyDown(int key) {
    Play(INPUT_KEY_DOWN, key);
    if (key >= 0 && key < TRACKED_TO) keyNow[key] = true;
}
void ScreenTest::KeyUp(int key) {
    Play(INPUT_KEY_UP, key);
    if (key >= 0 && key < TRACKED_TO) keyNow[key] = false;
}

void ScreenTest::Tap(int key) {
    KeyDown(key);
    Frames(1);
    KeyUp(key);
    Frames(1);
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

std::vector<Color> ScreenTest::Pixels() {
    Image img = LoadImageFromScreen();
    std::vector<Color> out((size_t)img.width * (size_t)img.height);
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            const unsigned char *p = (const unsigned char *)img.data + 4 * ((img.height - 1 - y) * img.width + x);
            out[(size_t)y * (size_t)img.width + (size_t)x] = Color{p[2], p[1], p[0], p[3]};
        }
    UnloadImage(img);
    return out;
}

int DiffersOutside(const std::vector<Color> &a, const std::vector<Color> &b, const std::vector<Rectangle> &boxes) {
    const int w = 900;
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) {
        Vector2 p = {(float)(i % w), (float)(i / w)};
        bool inside = false;
        for (const Rectangle &r : boxes) inside = inside || CheckCollisionPointRec(p, r);
        if (!inside && !SameColor(a[i], b[i])) {
            if (getenv("KV_DEBUG_DIFF") && n < 10) fprintf(stderr, "differs at %d,%d\n", (int)p.x, (int)p.y);
            n++;
        }
    }
    return n;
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

int SidebarRowTop(int tab) { return 118 + 46 * tab; }
Vector2 SidebarRow(int tab) { return Vector2{100, (float)(SidebarRowTop(tab) + 19)}; }
Vector2 SubTab(int subTab) { return Vector2{(float)(200 + 166 * subTab + 80), 122 + 50}; }
