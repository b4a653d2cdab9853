// notify_bus: desktop notifications through org.freedesktop.Notifications on the session D-Bus.
//
// Owns: the connection to the session bus (sd-bus), the service's answer to what it offers, the
// notifications sent in this run by the tags their sender gave them, and the answers that came back
// (an action chosen, a notification gone). Nothing blocks: calls are sent and their replies taken as
// they come, so the connection's socket is waited on beside the window's and the folder watch's, and
// NotifyWait blocks only for a caller with no window. Depends on: libsystemd's sd-bus (without it,
// every connection fails as if there were no session bus).
#pragma once

enum NotifyState {
    NOTIFY_CLOSED,     // not asked yet
    NOTIFY_ASKING,     // connected; the service's answer has not come yet
    NOTIFY_READY,      // the service answered
    NOTIFY_NO_BUS,     // no session bus to connect to (or it went away)
    NOTIFY_NO_SERVICE, // the bus has no notification service
};

enum NotifyAnswerKind {
    NOTIFY_CHOSE_DONE, // the user chose the "Done" action
    NOTIFY_CHOSE_SKIP, // the "Skip" action
    NOTIFY_GONE,       // closed (dismissed, expired or withdrawn): no answer will come
};

struct NotifyAnswer {
    int tag;
    NotifyAnswerKind kind;
};

// Connects and asks the service what it offers; while connected, only says how it stands.
NotifyState NotifyOpen(void);
NotifyState NotifyStatus(void);
// Whether the service shows actions (the "Done" and "Skip" buttons).
bool NotifyOffersActions(void);
// Shows a notification; its answers come back with `tag` (-1: none wanted). With `actions` it offers
// "Done" and "Skip". False when the service is not ready or the call could not be sent.
bool NotifySend(int tag, const char *summary, const char *body, bool actions);
// Takes a notification with this tag off the screen (its NOTIFY_GONE comes back).
void NotifyWithdraw(int tag);
// Takes in what the bus has sent; the next answer in *a. False when none is waiting.
bool NotifyNextAnswer(NotifyAnswer *a);
// The socket to wait on (-1 while not connected), and whether it has something to take in.
int NotifyFd(void);
bool NotifyPending(void);
// Seconds until the connection needs a look without any input (a reply that is overdue), or -1.
double NotifyTimeoutIn(void);
// Blocks until the bus has something, or `seconds` have passed.
void NotifyWait(double seconds);
// Lets the connection go (the notifications shown stay on the desktop).
void NotifyClose(void);
