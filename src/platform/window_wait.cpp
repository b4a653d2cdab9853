// window_wait: poll(2) on the X connection raylib's RGFW backend reads its events from.
#include "window_wait.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cerrno>
#include <cmath>
#include <ctime>

// RGFW keeps its display to itself; this accessor is part of its public interface.
extern "C" void *RGFW_getDisplay_X11(void);

// Defined by the raylib this program builds (cmake/raylib-patches); another raylib holds nothing back.
extern "C" bool KvInputHeldBack(void) __attribute__((weak));

static Display *TheDisplay(void) { return (Display *)RGFW_getDisplay_X11(); }

static timespec ToTimespec(double seconds) {
    timespec ts;
    double whole = floor(seconds);
    ts.tv_sec = (time_t)whole;
    ts.tv_nsec = (long)((seconds - whole) * 1e9);
    if (ts.tv_nsec >= 1000000000L) ts.tv_nsec = 999999999L;
    return ts;
}

bool WindowEventsPending(void) {
    Display *d = TheDisplay();
    return d && XEventsQueued(d, QueuedAfterReading) > 0;
}

bool WindowInputHeldBack(void) { return KvInputHeldBack && KvInputHeldBack(); }

void WaitForWindowEvent(double seconds, const int *also, int count) {
    Display *d = TheDisplay();
    // XPending also sends what the program asked for (a new window size, say): the answer to a request
    // still in Xlib's buffer would never come to wake the loop.
    if (!d) {
        SleepSeconds(seconds < 0 ? 0.1 : seconds);
        return;
    }
    if (XPending(d) > 0) return;
    constexpr int MAX_ALSO = 4;
    pollfd fds[1 + MAX_ALSO] = {{ConnectionNumber(d), POLLIN, 0}};
    nfds_t n = 1;
    for (int i = 0; i < count && i < MAX_ALSO; i++)
        if (also[i] >= 0) fds[n++] = pollfd{also[i], POLLIN, 0};
    if (seconds < 0) {
        ppoll(fds, n, nullptr, nullptr);
        return;
    }
    timespec ts = ToTimespec(seconds);
    ppoll(fds, n, &ts, nullptr);
}

void SleepSeconds(double seconds) {
    if (!(seconds > 0)) return;
    timespec ts = ToTimespec(seconds);
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

bool WindowFrameExtents(unsigned long window, int *left, int *top) {
    Display *d = TheDisplay();
    Atom extents = d ? XInternAtom(d, "_NET_FRAME_EXTENTS", True) : None;
    if (!d || !window || extents == None) return false;
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = nullptr;
    bool got = XGetWindowProperty(d, (Window)window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                                  &data) == Success &&
               type == XA_CARDINAL && format == 32 && count == 4 && data;
    if (got) {
        const long *v = (const long *)data; // left, right, top, bottom
        *left = (int)v[0];
        *top = (int)v[2];
    }
    if (data) XFree(data);
    return got;
}
