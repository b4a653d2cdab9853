// main: the command line, then the loop around AppFrame.
//
// With a raylib built with the program (KV_IDLE_WAIT), raylib leaves presenting and polling to the
// program, and frame_loop sleeps while nothing on screen can change. Any other raylib presents and
// paces every frame inside EndDrawing, so the program draws every frame, as --version says.
#include "app.h"
#include "clock.h"
#include "file_transfer.h"
#include "folder_watch.h"
#include "frame_loop.h"
#include "notify_bus.h"
#include "options.h"
#include "remind_actions.h"

#include "raylib.h"

#if KV_IDLE_WAIT
#include "window_wait.h"
#endif

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#ifdef KV_HAVE_X11
// Xlib's header cannot sit beside raylib's (both name a type Font): the calls, as Xlib declares them.
extern "C" {
struct _XDisplay;
_XDisplay *XOpenDisplay(const char *name);
int XCloseDisplay(_XDisplay *display);
typedef int (*XIOErrorHandler)(_XDisplay *display);
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler);
}

// The check's own connection, held until the window has one: an X server left without clients resets,
// and the window's connection would then land in the reset.
static _XDisplay *heldDisplay = nullptr;
#endif

constexpr int DISPLAY_TRIES = 40; // a refused connection is asked again for about two seconds
constexpr useconds_t DISPLAY_RETRY_US = 50000;

// Ask before raylib's window set-up, which cannot tell a display that is not there from one that is
// resetting.
static bool DisplayAvailable(void) {
#ifdef KV_HAVE_X11
    const char *name = getenv("DISPLAY");
    for (int i = 0; name && *name && i < DISPLAY_TRIES; i++) {
        if ((heldDisplay = XOpenDisplay(nullptr))) return true;
        usleep(DISPLAY_RETRY_US);
    }
#endif
#ifdef KV_X11_ONLY
    return false;
#else
    const char *wayland = getenv("WAYLAND_DISPLAY");
    return wayland && *wayland;
#endif
}

static void LetDisplayGo(void) {
#ifdef KV_HAVE_X11
    if (heldDisplay) XCloseDisplay(heldDisplay);
    heldDisplay = nullptr;
#endif
}

// ---------------------------------------------------------------------------------------------
// The session's end: a signal, or the X server going away
// ---------------------------------------------------------------------------------------------

// SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, a closed terminal) end the loop as the close button
// does. The handler only sets the flag and wakes the wait through the pipe.
static volatile sig_atomic_t quitAsked = 0;
static int quitPipe[2] = {-1, -1};

static void OnQuitSignal(int) {
    quitAsked = 1;
    if (quitPipe[1] >= 0) {
        int saved = errno;
        char c = 1;
        if (write(quitPipe[1], &c, 1) < 0) {
        }
        errno = saved;
    }
}

static void CatchQuitSignals(void) {
    if (pipe2(quitPipe, O_NONBLOCK | O_CLOEXEC) != 0) quitPipe[0] = quitPipe[1] = -1;
    struct sigaction sa = {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

#ifdef KV_HAVE_X11
// Defined by the raylib this program builds (cmake/raylib-patches): the connection of the thread that
// notes each key press as it arrives. Its loss ends only that thread; the window's own connection
// says when the display is gone.
extern "C" int KvKeyWitnessDisplay(void *display) __attribute__((weak));

// The X connection broke: no window is left to close, but the files are written as at the close. Xlib
// ends the process if this returns, so it ends it itself.
static int OnDisplayLost(_XDisplay *display) {
    if (KvKeyWitnessDisplay && KvKeyWitnessDisplay(display)) return 0;
    fputs("kestovar: the display went away; saved and closed\n", stderr);
    AppExitSaves();
    _exit(1);
}
#endif

static void PrintVersion(void) {
    printf("kestovar %s\n", KESTOVAR_VERSION);
    if (KV_RAYLIB_BACKEND[0])
        printf("raylib %s, %s backend, built with the program\n", RAYLIB_VERSION, KV_RAYLIB_BACKEND);
    else printf("raylib %s, installed on the system (its backend is its own)\n", RAYLIB_VERSION);
    if (KV_IDLE_WAIT) printf("idle: sleeps until input, a window event or the next timed change\n");
    else printf("idle: draws every frame (this raylib presents and paces each frame itself)\n");
}

#if KV_IDLE_WAIT
static double Now(void) { return ClockNow(); }
static bool ShouldClose(void) { return quitAsked || WindowShouldClose(); }
static void Present(void) { SwapScreenBuffer(); }
static void SleepUntil(double t) { SleepSeconds(t - ClockNow()); }

static bool PollEvents(void) {
    // Window events that change no input state (an expose, say) still need the picture drawn again,
    // and so does a file changed in the data folders, which the next frame reads again, and a message
    // from the notification service, which the next frame takes in.
    bool windowEvents = WindowEventsPending();
    PollInputEvents();
    return AppInputChanged() || windowEvents || WindowInputHeldBack() || FolderWatchPending() || NotifyPending() ||
           quitAsked;
}

static void WaitForEvent(double t) {
    const int also[3] = {FolderWatchFd(), NotifyFd(), quitPipe[0]};
    double from = ClockNow();
    WaitForWindowEvent(t >= NO_TIMED_CHANGE ? -1.0 : t - ClockNow(), also, 3);
    ClockSlept(ClockNow() - from);
}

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
    while (!quitAsked && !WindowShouldClose()) AppFrame(GetFrameTime());
}
#endif

int main(int argc, char **argv) {
    Options opts = ParseOptions(argc, argv);
    switch (opts.action) {
    case OPTIONS_HELP: {
        static char help[8192];
        OptionsHelpText(help, sizeof help);
        fputs(help, stdout);
        return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    }
    case OPTIONS_VERSION: PrintVersion(); return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    case OPTIONS_USAGE_ERROR:
        fprintf(stderr, "kestovar: %s\n%sTry 'kestovar --help' for more.\n", opts.error, OPTIONS_USAGE);
        return 2;
    case OPTIONS_IMPORT: return RunImport(opts.dataDir, opts.path);
    case OPTIONS_EXPORT: return RunExport(opts.dataDir, opts.path);
    case OPTIONS_RUN:
    case OPTIONS_REMIND: break;
    }
    if (opts.dataDir && chdir(opts.dataDir) != 0) {
        fprintf(stderr, "kestovar: cannot use '%s' as the data folder: %s\n", opts.dataDir, strerror(errno));
        return 1;
    }
    if (opts.action == OPTIONS_REMIND) return RemindRun();
    if (!DisplayAvailable()) {
        fputs("kestovar: cannot open a display\n", stderr);
        return 1;
    }

    // The X input method types what the keyboard layout gives (dead keys, compose) only in the user's
    // character set; what the program stores is UTF-8 whatever it is.
    setlocale(LC_CTYPE, "");
    CatchQuitSignals();
    // raylib's notes on what it found are for --verbose; its warnings and errors always show.
    SetTraceLogLevel(opts.verbose ? LOG_INFO : LOG_WARNING);
    AppOpenWindow();
    LetDisplayGo();
    if (!IsWindowReady()) {
        fputs("kestovar: cannot open a display\n", stderr);
        return 1;
    }
#ifdef KV_HAVE_X11
    XSetIOErrorHandler(OnDisplayLost);
#endif
    AppStart();
    RunLoop();
    AppStop();
    AppCloseWindow();
    return 0;
}
