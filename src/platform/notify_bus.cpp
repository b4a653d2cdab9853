// notify_bus: the notification service's calls and signals through sd-bus.
//
// sd-bus rather than libnotify: its connection is one socket (sd_bus_get_fd) that the program's own
// poll waits on beside the X connection and the folder watch, and every call can be sent and its
// reply taken without blocking. libnotify delivers its actions only through a running GLib main loop
// and waits for each call's reply. libsystemd0 is on every Debian system already.
#include "notify_bus.h"

#include "text.h"

#include <cstdint>
#include <cstring>

#ifdef KV_HAVE_SDBUS
#include <poll.h>
#include <systemd/sd-bus.h>
#include <time.h>
#endif

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

constexpr int SENT_MAX = 128;   // notifications of this run whose answers may still come
constexpr int ANSWERS_MAX = 64; // answers taken in but not yet handed out
constexpr int UNIQUE_NAME_CAP = 128;

struct Sent {
    int tag;
    uint32_t id; // the service's id, 0 until its reply comes
};

static NotifyState state = NOTIFY_CLOSED;
static bool offersActions = false;
static Sent sent[SENT_MAX];
static int sentCount = 0;
static NotifyAnswer answers[ANSWERS_MAX];
static int answerHead = 0, answerCount = 0;
// Only the service's own connection may answer: no other program on the bus can mark a day.
static char service[UNIQUE_NAME_CAP];

static void Forget(void) {
    sentCount = 0;
    answerHead = answerCount = 0;
    offersActions = false;
    service[0] = 0;
}

static void Answer(int tag, NotifyAnswerKind kind) {
    if (tag < 0 || answerCount == ANSWERS_MAX) return;
    answers[(answerHead + answerCount++) % ANSWERS_MAX] = NotifyAnswer{tag, kind};
}

static Sent *SentById(uint32_t id) {
    for (int i = 0; i < sentCount; i++)
        if (sent[i].id == id && id != 0) return &sent[i];
    return nullptr;
}

static void DropSent(Sent *s) { *s = sent[--sentCount]; }

#ifdef KV_HAVE_SDBUS

static sd_bus *bus = nullptr;

static const char *const DEST = "org.freedesktop.Notifications";
static const char *const PATH = "/org/freedesktop/Notifications";
static const char *const IFACE = "org.freedesktop.Notifications";
constexpr uint64_t CALL_TIMEOUT_US = 5000000; // a service that does not answer in 5 s is not there

static bool FromService(sd_bus_message *m) {
    const char *sender = sd_bus_message_get_sender(m);
    return service[0] && sender && strcmp(sender, service) == 0;
}

static int OnCapabilities(sd_bus_message *m, void *, sd_bus_error *) {
    if (sd_bus_message_is_method_error(m, nullptr)) {
        state = NOTIFY_NO_SERVICE;
        return 0;
    }
    const char *sender = sd_bus_message_get_sender(m);
    if (!sender || strlen(sender) >= sizeof service) {
        state = NOTIFY_NO_SERVICE;
        return 0;
    }
    memcpy(service, sender, strlen(sender) + 1);
    if (sd_bus_message_enter_container(m, 'a', "s") >= 0) {
        const char *cap;
        while (sd_bus_message_read(m, "s", &cap) > 0)
            if (strcmp(cap, "actions") == 0) offersActions = true;
    }
    state = NOTIFY_READY;
    return 0;
}

static int OnNotifyReply(sd_bus_message *m, void *userdata, sd_bus_error *) {
    int tag = (int)(intptr_t)userdata;
    uint32_t id = 0;
    if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "u", &id) <= 0 || id == 0) {
        Answer(tag, NOTIFY_GONE); // never shown: no answer will come
        return 0;
    }
    if (tag < 0) return 0;
    if (sentCount == SENT_MAX) {
        Answer(tag, NOTIFY_GONE);
        return 0;
    }
    sent[sentCount++] = Sent{tag, id};
    return 0;
}

static int OnActionInvoked(sd_bus_message *m, void *, sd_bus_error *) {
    uint32_t id;
    const char *key;
    if (!FromService(m) || sd_bus_message_read(m, "us", &id, &key) <= 0) return 0;
    Sent *s = SentById(id);
    if (!s) return 0;
    if (strcmp(key, "done") == 0) Answer(s->tag, NOTIFY_CHOSE_DONE);
    else if (strcmp(key, "skip") == 0) Answer(s->tag, NOTIFY_CHOSE_SKIP);
    else return 0;
    // One answer a notification: whatever the service does with it afterwards.
    Answer(s->tag, NOTIFY_GONE);
    DropSent(s);
    return 0;
}

static int OnClosed(sd_bus_message *m, void *, sd_bus_error *) {
    uint32_t id, reason;
    if (!FromService(m) || sd_bus_message_read(m, "uu", &id, &reason) <= 0) return 0;
    Sent *s = SentById(id);
    if (!s) return 0;
    Answer(s->tag, NOTIFY_GONE);
    DropSent(s);
    return 0;
}

static void Disconnect(NotifyState to) {
    if (bus) sd_bus_flush_close_unref(bus);
    bus = nullptr;
    // Whatever was shown can no longer be answered.
    for (int i = 0; i < sentCount; i++) Answer(sent[i].tag, NOTIFY_GONE);
    sentCount = 0;
    state = to;
}

NotifyState NotifyOpen(void) {
    if (state != NOTIFY_CLOSED) return state;
    Forget();
    if (sd_bus_open_user(&bus) < 0) {
        bus = nullptr;
        return state = NOTIFY_NO_BUS;
    }
    // The service's signals, whoever sends them: the handlers keep only the service's own.
    if (sd_bus_match_signal_async(bus, nullptr, nullptr, PATH, IFACE, "ActionInvoked", OnActionInvoked, nullptr,
                                  nullptr) < 0 ||
        sd_bus_match_signal_async(bus, nullptr, nullptr, PATH, IFACE, "NotificationClosed", OnClosed, nullptr,
                                  nullptr) < 0) {
        Disconnect(NOTIFY_NO_BUS);
        return state;
    }
    sd_bus_message *m = nullptr;
    bool asked = sd_bus_message_new_method_call(bus, &m, DEST, PATH, IFACE, "GetCapabilities") >= 0 &&
                 sd_bus_call_async(bus, nullptr, m, OnCapabilities, nullptr, CALL_TIMEOUT_US) >= 0;
    sd_bus_message_unref(m);
    if (!asked) {
        Disconnect(NOTIFY_NO_BUS);
        return state;
    }
    return state = NOTIFY_ASKING;
}

static void TakeIn(void) {
    if (!bus) return;
    int r;
    while ((r = sd_bus_process(bus, nullptr)) > 0) {
    }
    if (r < 0) Disconnect(NOTIFY_NO_BUS); // the session ended, or the bus went away
}

// D-Bus carries valid UTF-8 only: a byte of another encoding (a hand-edited file) becomes '?'.
static const char *ValidUtf8(const char *s, char *out, size_t cap) {
    size_t o = 0;
    while (*s && o + 5 <= cap) {
        int len, c = Utf8Decode(s, &len);
        if (c < 0) out[o++] = '?';
        else memcpy(out + o, s, (size_t)len), o += (size_t)len;
        s += len;
    }
    out[o] = 0;
    return out;
}

bool NotifySend(int tag, const char *summary, const char *body, bool actions) {
    if (state != NOTIFY_READY || !bus) return false;
    char title[256], text[512];
    summary = ValidUtf8(summary, title, sizeof title);
    body = ValidUtf8(body, text, sizeof text);
    static const char *const withActions[] = {"done", "Done", "skip", "Skip", nullptr};
    static const char *const none[] = {nullptr};
    sd_bus_message *m = nullptr;
    bool ok = sd_bus_message_new_method_call(bus, &m, DEST, PATH, IFACE, "Notify") >= 0 &&
              sd_bus_message_append(m, "susss", "Kestovar", 0u, "kestovar", summary, body) >= 0 &&
              sd_bus_message_append_strv(m, (char **)(actions && offersActions ? withActions : none)) >= 0 &&
              sd_bus_message_append(m, "a{sv}", 1, "desktop-entry", "s", "org.kestovar.Kestovar") >= 0 &&
              sd_bus_message_append(m, "i", -1) >= 0 &&
              sd_bus_call_async(bus, nullptr, m, OnNotifyReply, (void *)(intptr_t)tag, CALL_TIMEOUT_US) >= 0;
    sd_bus_message_unref(m);
    return ok;
}

void NotifyWithdraw(int tag) {
    if (!bus) return;
    for (int i = 0; i < sentCount; i++)
        if (sent[i].tag == tag)
            sd_bus_call_method_async(bus, nullptr, DEST, PATH, IFACE, "CloseNotification", nullptr, nullptr, "u",
                                     sent[i].id);
}

int NotifyFd(void) { return bus ? sd_bus_get_fd(bus) : -1; }

bool NotifyPending(void) {
    if (!bus) return false;
    uint64_t at;
    if (sd_bus_get_timeout(bus, &at) >= 0 && at == 0) return true; // taken in already, not yet processed
    pollfd p = {sd_bus_get_fd(bus), POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

double NotifyTimeoutIn(void) {
    uint64_t at;
    if (!bus || sd_bus_get_timeout(bus, &at) < 0 || at == UINT64_MAX) return -1.0;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t now = (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
    return at <= now ? 0.0 : (double)(at - now) / 1e6;
}

void NotifyWait(double seconds) {
    if (!bus) return;
    TakeIn();
    if (!bus || answerCount > 0 || state == NOTIFY_NO_SERVICE) return;
    sd_bus_wait(bus, seconds > 0 ? (uint64_t)(seconds * 1e6) : 0);
}

void NotifyClose(void) {
    if (bus) Disconnect(NOTIFY_CLOSED);
    Forget();
    state = NOTIFY_CLOSED;
}

#else // no sd-bus: there is never a bus to connect to

NotifyState NotifyOpen(void) { return state = NOTIFY_NO_BUS; }
static void TakeIn(void) {}
bool NotifySend(int, const char *, const char *, bool) { return false; }
void NotifyWithdraw(int) {}
int NotifyFd(void) { return -1; }
bool NotifyPending(void) { return false; }
double NotifyTimeoutIn(void) { return -1.0; }
void NotifyWait(double) {}
void NotifyClose(void) {
    Forget();
    state = NOTIFY_CLOSED;
}

#endif

NotifyState NotifyStatus(void) {
    TakeIn();
    return state;
}

bool NotifyOffersActions(void) { return offersActions; }

bool NotifyNextAnswer(NotifyAnswer *a) {
    TakeIn();
    if (answerCount == 0) return false;
    *a = answers[answerHead];
    answerHead = (answerHead + 1) % ANSWERS_MAX;
    answerCount--;
    return true;
}
