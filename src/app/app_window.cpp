// app_window: opening, full screen and the window's place between runs.
#include "app_window.h"

#include "state_dir.h"
#include "text.h"
#include "window_state.h"
#include "window_wait.h"

#include "raylib.h"

#include <cmath>
#include <cstdint>

constexpr int SCREENS_MOST = 16;

static int rememberedW = 1440, rememberedH = 960; // the windowed size F11 returns to
static Vector2 windowedAt = {0, 0};               // the windowed place, while full screen
static bool windowedAtKnown = false;

// Where the window is, by its frame's corner (what a window is placed by): its own corner, less what
// the window manager's frame adds above and left of it.
static Vector2 FramePosition(void) {
    Vector2 at = GetWindowPosition();
    int left = 0, top = 0;
    if (WindowFrameExtents && WindowFrameExtents((unsigned long)(uintptr_t)GetWindowHandle(), &left, &top)) {
        at.x -= (float)left;
        at.y -= (float)top;
    }
    return at;
}

static int Screens(ScreenArea *out) {
    int n = 0;
    for (int i = 0; i < GetMonitorCount() && n < SCREENS_MOST; i++) {
        Vector2 at = GetMonitorPosition(i);
        ScreenArea a = {(int)at.x, (int)at.y, GetMonitorWidth(i), GetMonitorHeight(i)};
        if (a.w > 0 && a.h > 0) out[n++] = a;
    }
    return n;
}

static void EnterFullscreen(int windowedW, int windowedH, Vector2 at, bool atKnown) {
    rememberedW = windowedW;
    rememberedH = windowedH;
    windowedAt = at;
    windowedAtKnown = atKnown;
    int m = GetCurrentMonitor();
    SetWindowSize(GetMonitorWidth(m), GetMonitorHeight(m));
    ToggleFullscreen();
}

void WindowOpenAsLeft(WindowLook look) {
    char path[4096];
    WindowState left;
    bool known = StateFilePath(WINDOW_STATE_FILE, path, sizeof path, false) && WindowStateRead(path, &left);
    InitWindow(known ? Max(left.w, look.leastW) : look.defaultW, known ? Max(left.h, look.leastH) : look.defaultH,
               look.title);
    if (!IsWindowReady()) return;
    SetWindowMinSize(look.leastW, look.leastH);
    ScreenArea screens[SCREENS_MOST];
    int count = Screens(screens);
    // On a screen of more pixels to the inch (the desktop's scale above 1), a first window as large
    // to the eye as on an ordinary one.
    float density = GetWindowScaleDPI().x;
    if (!(density >= 1.0f && density <= 4.0f)) density = 1.0f;
    WindowLimits limits = {(int)lroundf((float)look.defaultW * density), (int)lroundf((float)look.defaultH * density),
                           look.leastW, look.leastH};
    WindowState p = WindowPlace(known ? &left : nullptr, screens, count, limits);
    if (p.w != GetScreenWidth() || p.h != GetScreenHeight()) SetWindowSize(p.w, p.h);
    if (p.hasPosition) SetWindowPosition(p.x, p.y);
    rememberedW = p.w;
    rememberedH = p.h;
    windowedAtKnown = false;
    if (p.fullscreen) EnterFullscreen(p.w, p.h, Vector2{(float)p.x, (float)p.y}, p.hasPosition);
}

void WindowFullscreenKey(void) {
    if (!IsKeyPressed(KEY_F11)) return;
    if (IsWindowFullscreen()) {
        ToggleFullscreen();
        SetWindowSize(rememberedW, rememberedH);
    } else {
        EnterFullscreen(GetScreenWidth(), GetScreenHeight(), FramePosition(), true);
    }
}

void WindowKeepPlace(void) {
    WindowState s = {};
    s.fullscreen = IsWindowFullscreen();
    s.w = s.fullscreen ? rememberedW : GetScreenWidth();
    s.h = s.fullscreen ? rememberedH : GetScreenHeight();
    Vector2 at = s.fullscreen ? windowedAt : FramePosition();
    s.hasPosition = !s.fullscreen || windowedAtKnown;
    s.x = (int)at.x;
    s.y = (int)at.y;
    char path[4096];
    if (s.w > 0 && s.h > 0 && StateFilePath(WINDOW_STATE_FILE, path, sizeof path, true)) WindowStateWrite(path, &s);
}
