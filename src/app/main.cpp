// main: the command line, then the loop around AppFrame.
//
// With a raylib built with the program (KV_IDLE_WAIT), raylib leaves presenting and polling to the
// program, and frame_loop sleeps while nothing on screen can change. Any other raylib presents and
// paces every frame inside EndDrawing, so the program draws every frame, as --version says.
#include "app.h"
#include "folder_watch.h"
#include "frame_loop.h"
#include "options.h"

#include "raylib.h"

#if KV_IDLE_WAIT
#include "window_wait.h"
#endif

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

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

static void PrintVersion(void) {
    printf("kestovar %s\n", KESTOVAR_VERSION);
    if (KV_RAYLIB_BACKEND[0])
        printf("raylib %s, %s backend, built with the program\n", RAYLIB_VERSION, KV_RAYLIB_BACKEND);
    else printf("raylib %s, installed on the system (its backend is its own)\n", RAYLIB_VERSION);
    if (KV_IDLE_WAIT) printf("idle: sleeps until input, a window event or the next timed change\n");
    else printf("idle: draws every frame (this raylib presents and paces each frame itself)\n");
}

#if KV_IDLE_WAIT
static double Now(void) { return GetTime(); }
static bool ShouldClose(void) { return WindowShouldClose(); }
static void Present(void) { SwapScreenBuffer(); }
static void SleepUntil(double t) { SleepSeconds(t - GetTime()); }

static bool PollEvents(void) {
    // Window events that change no input state (an expose, say) still need the picture drawn again,
    // and so does a file changed in the data folders, which the next frame reads again.
    bool windowEvents = WindowEventsPending();
    PollInputEvents();
    return AppInputChanged() || windowEvents || FolderWatchPending();
}

static void WaitForEvent(double t) { WaitForWindowEvent(t >= NO_TIMED_CHANGE ? -1.0 : t - GetTime(), FolderWatchFd()); }

static void RunLoop(void) {
    const FramePlatform platform = {Now,           ShouldClose, AppFrame,   Present,
                                    AppNextChange, SleepUntil,  PollEvents, WaitForEvent};
    FrameLoop loop;
    FrameLoopStart(&loop, &platform, 1.0 / APP_FPS);
    while (FrameLoopStep(&loop, &platform)) {
    }
}
#else
static void RunLoop(void) {
    while (!WindowShouldClose()) AppFrame(GetFrameTime());
}
#endif

int main(int argc, char **argv) {
    Options opts = ParseOptions(argc, argv);
    switch (opts.action) {
    case OPTIONS_HELP: fputs(OPTIONS_HELP_TEXT, stdout); return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    case OPTIONS_VERSION: PrintVersion(); return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    case OPTIONS_USAGE_ERROR:
        fprintf(stderr, "kestovar: %s\n%sTry 'kestovar --help' for more.\n", opts.error, OPTIONS_USAGE);
        return 2;
    case OPTIONS_RUN: break;
    }
    if (opts.dataDir && chdir(opts.dataDir) != 0) {
        fprintf(stderr, "kestovar: cannot use '%s' as the data folder: %s\n", opts.dataDir, strerror(errno));
        return 1;
    }
    if (!DisplayAvailable()) {
        fputs("kestovar: cannot open a display\n", stderr);
        return 1;
    }

    // The X input method types what the keyboard layout gives (dead keys, compose) only in the user's
    // character set; what the program stores is UTF-8 whatever it is.
    setlocale(LC_CTYPE, "");
    AppOpenWindow();
    AppStart();
    RunLoop();
    AppStop();
    CloseWindow();
    return 0;
}
