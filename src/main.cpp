// main: the entry point. Everything it runs lives in app; this is only the loop.
#include "app.h"

#include "raylib.h"

#include <cstdio>
#include <cstdlib>

#ifdef KV_HAVE_X11
// Xlib's header cannot sit beside raylib's (both name a type Font): the two calls, as Xlib declares them.
extern "C" {
struct _XDisplay;
_XDisplay *XOpenDisplay(const char *name);
int XCloseDisplay(_XDisplay *display);
}
#endif

// raylib's window set-up crashes without a display instead of failing: ask first.
static bool DisplayAvailable(void) {
#ifdef KV_HAVE_X11
    if (_XDisplay *d = XOpenDisplay(nullptr)) {
        XCloseDisplay(d);
        return true;
    }
#endif
#ifdef KV_X11_ONLY
    return false;
#else
    const char *wayland = getenv("WAYLAND_DISPLAY");
    return wayland && *wayland;
#endif
}

int main(void) {
    if (!DisplayAvailable()) {
        fputs("kestovar: cannot open a display\n", stderr);
        return 1;
    }
    AppOpenWindow();
    AppStart();
    while (!WindowShouldClose()) AppFrame(GetFrameTime());
    AppStop();
    CloseWindow();
    return 0;
}
