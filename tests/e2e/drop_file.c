/* Drops files onto a window as a file manager does, through the X drag-and-drop protocol (XDND 5):
 * enter, position, drop, then hands over the list of URIs when the window asks for it and waits for
 * its "finished". Usage: kv_drop_file WINDOW_ID X Y URI...  (X, Y in the window's own pixels).
 * Exit status 0 when the window took the drop, 1 when it refused it or did not answer in 5 s. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/time.h>

/* Plays the source's side of one drop over a single X connection: main opens the display, creates
   the source window and interns the atoms, sends the first two messages, then reacts to whatever
   the target sends back. Send and NextEvent work on these statics, so main fills them before its
   first call to either. */
static Display *d;
static Window source, target;
static Atom aEnter, aPosition, aStatus, aDrop, aFinished, aSelection, aCopy, aUriList;

/* The source window always goes in l[0], so the target knows whom to answer; the callers give only
   the other four values. */
static void Send(Atom type, long l1, long l2, long l3, long l4) {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = target;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)source;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    XSendEvent(d, target, False, NoEventMask, &ev);
    XFlush(d);
}

static double Now(void) {
    struct timeval tv;
    gettimeofday(&tv, NULL);
    return (double)tv.tv_sec + (double)tv.tv_usec / 1e6;
}

/* The next event, or 0 when none came before the deadline. */
static int NextEvent(XEvent *ev, double deadline) {
    /* Xlib may already have read events into its own queue, where select on the socket would not
       see them, so the queue is checked before each wait. */
    while (!XPending(d)) {
        double left = deadline - Now();
        if (left <= 0) return 0;
        int fd = ConnectionNumber(d);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        /* Splits the time left into whole seconds and microseconds: 2.25 s becomes 2 and 250000. */
        struct timeval tv = {(time_t)left, (suseconds_t)((left - (double)(time_t)left) * 1e6)};
        select(fd + 1, &set, NULL, NULL, &tv);
    }
    XNextEvent(d, ev);
    return 1;
}

int main(int argc, char **argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s WINDOW_ID X Y URI...\n", argv[0]);
        return 2;
    }
    d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "cannot open display\n");
        return 1;
    }
    target = (Window)strtoul(argv[1], NULL, 0);
    int wx = atoi(argv[2]), wy = atoi(argv[3]), rx, ry;
    Window child;
    /* XdndPosition carries root window coordinates: point 10,20 in a window whose corner is at
       100,50 becomes 110,70. */
    XTranslateCoordinates(d, target, DefaultRootWindow(d), wx, wy, &rx, &ry, &child);

    char list[65536] = "";
    for (int i = 4; i < argc; i++) {
        strncat(list, argv[i], sizeof list - strlen(list) - 3);
        strncat(list, "\r\n", sizeof list - strlen(list) - 1);
    }

    /* Never mapped: it only owns the selection and receives the target's messages. */
    source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    aEnter = XInternAtom(d, "XdndEnter", False);
    aPosition = XInternAtom(d, "XdndPosition", False);
    aStatus = XInternAtom(d, "XdndStatus", False);
    aDrop = XInternAtom(d, "XdndDrop", False);
    aFinished = XInternAtom(d, "XdndFinished", False);
    aSelection = XInternAtom(d, "XdndSelection", False);
    aCopy = XInternAtom(d, "XdndActionCopy", False);
    aUriList = XInternAtom(d, "text/uri-list", False);
    XSetSelectionOwner(d, aSelection, source, CurrentTime);

    /* The protocol version sits in the top byte; bit 0 stays clear because the types fit in the
       message itself. */
    Send(aEnter, 5L << 24, (long)aUriList, None, None);
    /* x goes in the high 16 bits and y in the low ones: 110,70 gives 7209030. The mask keeps a
       negative y from overwriting x. */
    Send(aPosition, 0, ((long)rx << 16) | (ry & 0xffff), CurrentTime, (long)aCopy);

    /* One deadline covers both the answer and the finish; the drop does not restart it. */
    double deadline = Now() + 5.0;
    int dropped = 0;
    XEvent ev;
    while (NextEvent(&ev, deadline)) {
        /* A target may send more than one status; once dropped is set, later ones are ignored. */
        if (ev.type == ClientMessage && ev.xclient.message_type == aStatus && !dropped) {
            if (!(ev.xclient.data.l[1] & 1)) {
                fprintf(stderr, "the window does not take the drop\n");
                Send(XInternAtom(d, "XdndLeave", False), 0, 0, 0, 0);
                return 1;
            }
            Send(aDrop, 0, CurrentTime, 0, 0);
            dropped = 1;
        } else if (ev.type == SelectionRequest) {
            XSelectionRequestEvent *rq = &ev.xselectionrequest;
            XEvent reply;
            memset(&reply, 0, sizeof reply);
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = rq->requestor;
            reply.xselection.selection = rq->selection;
            reply.xselection.target = rq->target;
            reply.xselection.time = rq->time;
            /* None tells the requestor that the conversion was refused, which stays the answer for
               any type but the URI list. */
            reply.xselection.property = None;
            if (rq->target == aUriList) {
                /* The data must be in place before the notify below, since the requestor reads the
                   property on receiving it. */
                XChangeProperty(d, rq->requestor, rq->property, aUriList, 8, PropModeReplace,
                                (const unsigned char *)list, (int)strlen(list));
                reply.xselection.property = rq->property;
            }
            XSendEvent(d, rq->requestor, False, NoEventMask, &reply);
            XFlush(d);
        } else if (ev.type == ClientMessage && ev.xclient.message_type == aFinished) {
            XCloseDisplay(d);
            return 0;
        }
    }
    fprintf(stderr, dropped ? "the window did not finish the drop\n" : "the window did not answer\n");
    return 1;
}
