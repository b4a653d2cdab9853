/* Reports each picture a window presents, from the X server's side: the DAMAGE extension tells when
 * the window's contents change. Usage: kv_count_presents WINDOW_ID SECONDS
 * Prints "ready" once it watches, then the time of each present (CLOCK_MONOTONIC seconds, the clock
 * of Python's time.monotonic) on a line of its own, for SECONDS. One present may reach the server in
 * several pieces: damage closer than 4 ms to the previous counts as the same present. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s WINDOW_ID SECONDS\n", argv[0]);
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "cannot open display\n");
        return 1;
    }
    int eventBase, errorBase;
    if (!XDamageQueryExtension(d, &eventBase, &errorBase)) {
        fprintf(stderr, "no DAMAGE extension\n");
        return 1;
    }
    Window w = (Window)strtoul(argv[1], NULL, 0);
    Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
    // A new damage object starts with the whole window damaged: clear it and its report first.
    XSync(d, False);
    XDamageSubtract(d, damage, None, None);
    XSync(d, True);
    printf("ready\n");
    fflush(stdout);

    double end = Now() + atof(argv[2]), last = 0.0;
    while (Now() < end) {
        if (XPending(d) == 0) {
            struct pollfd fd = {ConnectionNumber(d), POLLIN, 0};
            int ms = (int)((end - Now()) * 1000.0) + 1;
            poll(&fd, 1, ms);
            continue;
        }
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type != eventBase + XDamageNotify) continue;
        XDamageSubtract(d, damage, None, None);
        double t = Now();
        if (t - last > 0.004) printf("%.6f\n", t);
        last = t;
        fflush(stdout);
    }
    XDamageDestroy(d, damage);
    XCloseDisplay(d);
    return 0;
}
