// remind_actions: reminders shown, answered and timed, for the window and for --remind.
#include "remind_actions.h"

#include "actions.h"
#include "char_sheet.h"
#include "clock.h"
#include "folder_lock.h"
#include "notify_bus.h"
#include "reminders.h"
#include "routine_actions.h"
#include "routines.h"
#include "state_dir.h"
#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

constexpr int SHOWN_MAX = 128;       // two days of every routine
constexpr double SERVICE_WAIT = 6.0; // --remind: how long the service may take to answer at first
constexpr int STATE_PATH_CAP = 4096;

struct Shown {
    int tag; // the notification's, -1 when another Kestovar showed it
    long day;
    char name[ROUTINE_NAME_CAP];
    bool waiting; // its "Done" or "Skip" may still come
};

static struct {
    Shown shown[SHOWN_MAX];
    int shownCount;
    int nextTag;
    RemindedLog record;
    unsigned long long folder;
    unsigned checkedVersion; // the routines' version when open reminders were last checked
    bool unavailableTold;
    // What the routines ask for at this minute, worked out again only when they, the minute or the
    // reminders shown change: the window asks every frame.
    struct {
        bool valid;
        unsigned version;
        long day;
        int minute, shown;
        bool due;      // a reminder is wanted now and not yet shown
        bool any;      // a routine has a reminder time
        time_t wakeAt; // the next reminder time today, else the next midnight
    } plan;
} rm;

static time_t Now(void) { return ClockWall(); }

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static int RoutineNamed(const char *name) {
    for (int i = 0; i < routineCount; i++)
        if (strcmp(routines[i].name, name) == 0) return i;
    return -1;
}

static Shown *ShownAs(long day, const char *name) {
    for (int i = 0; i < rm.shownCount; i++)
        if (rm.shown[i].day == day && strcmp(rm.shown[i].name, name) == 0) return &rm.shown[i];
    return nullptr;
}

static Shown *ShownByTag(int tag) {
    for (int i = 0; i < rm.shownCount; i++)
        if (rm.shown[i].tag == tag) return &rm.shown[i];
    return nullptr;
}

static bool AnyWaiting(void) {
    for (int i = 0; i < rm.shownCount; i++)
        if (rm.shown[i].waiting) return true;
    return false;
}

// A place for one more: those of days gone by that wait for nothing are forgotten first.
static Shown *NewShown(long today) {
    if (rm.shownCount == SHOWN_MAX) {
        int kept = 0;
        for (int i = 0; i < rm.shownCount; i++)
            if (rm.shown[i].day >= today || rm.shown[i].waiting) rm.shown[kept++] = rm.shown[i];
        rm.shownCount = kept;
    }
    return rm.shownCount < SHOWN_MAX ? &rm.shown[rm.shownCount++] : nullptr;
}

// "every day, streak 7": what the routine asks and how far it has come.
static void ReminderBody(const Routine *r, long today, char *out, size_t cap) {
    char rule[64];
    RoutineRuleText(r, rule, sizeof rule);
    snprintf(out, cap, "%s, streak %d", rule, RoutineStreaks(r, today).current);
}

static void Plan(time_t now) {
    const long today = LocalDay(now);
    const int minute = LocalMinute(now);
    auto &p = rm.plan;
    if (p.valid && p.version == RoutinesVersion() && p.day == today && p.minute == minute && p.shown == rm.shownCount)
        return;
    p = {true, RoutinesVersion(), today, minute, rm.shownCount, false, false, 0};
    int soonest = -1; // the earliest reminder time still to come today
    for (int i = 0; i < routineCount; i++) {
        const Routine *r = &routines[i];
        if (r->remind == REMIND_NONE) continue;
        p.any = true;
        if (RoutineDayState(r, today, today) != DAY_OPEN || ShownAs(today, r->name)) continue;
        if (r->remind <= minute) p.due = true;
        else if (soonest < 0 || r->remind < soonest) soonest = r->remind;
    }
    p.wakeAt = NextLocalMidnight(now); // a new day brings new reminders
    if (soonest >= 0) {
        time_t at = LocalTimeAt(now, soonest);
        if (at > now && at < p.wakeAt) p.wakeAt = at;
    }
}

// Every routine whose reminder is wanted now and not yet shown by any Kestovar today is shown, and
// the record says so before any other Kestovar looks.
static void ShowDue(time_t now) {
    Plan(now);
    if (!rm.plan.due) return;
    const long today = rm.plan.day;
    const int minute = rm.plan.minute;
    char path[STATE_PATH_CAP];
    bool kept = StateFilePath(STATE_REMINDED, path, sizeof path, true);
    if (kept) RemindedRead(&rm.record, path, today);
    else rm.record.count = 0;
    bool added = false;
    for (int i = 0; i < routineCount; i++) {
        const Routine *r = &routines[i];
        if (!RoutineRemindWanted(r, today, minute) || ShownAs(today, r->name)) continue;
        Shown *s = NewShown(today);
        if (!s) return;
        *s = Shown{-1, today, {}, false};
        safe_strncpy(s->name, r->name, sizeof s->name);
        if (RemindedHas(&rm.record, today, rm.folder, r->name)) continue; // shown by another Kestovar
        char body[128];
        ReminderBody(r, today, body, sizeof body);
        s->tag = rm.nextTag++;
        // One try: a call that cannot even be sent is not tried again every frame.
        if (!NotifySend(s->tag, r->name, body, true)) continue;
        s->waiting = NotifyOffersActions();
        added = RemindedAdd(&rm.record, today, rm.folder, r->name) || added;
    }
    if (kept && added) RemindedWrite(&rm.record, path);
}

// A reminder whose routine was marked, deleted or met its week meanwhile is taken off the desktop.
static void WithdrawSettled(void) {
    if (rm.checkedVersion == RoutinesVersion()) return;
    rm.checkedVersion = RoutinesVersion();
    for (int i = 0; i < rm.shownCount; i++) {
        Shown *s = &rm.shown[i];
        if (!s->waiting) continue;
        int k = RoutineNamed(s->name);
        if (k >= 0 && RoutineDayState(&routines[k], s->day, s->day) == DAY_OPEN) continue;
        NotifyWithdraw(s->tag);
        s->waiting = false;
    }
}

// The answer's mark, as a click in the view makes it, on a day still open.
static ActionOutcome MarkAnswer(const Shown *s, NotifyAnswerKind kind, long today) {
    int k = RoutineNamed(s->name);
    if (k < 0 || RoutineMarkOf(&routines[k], s->day) != MARK_NONE) return ActionIgnored();
    return ActRoutineMark(k, s->day, kind == NOTIFY_CHOSE_DONE ? MARK_DONE : MARK_SKIP, today);
}

// The next answer that asks for a mark, in *s and *kind; a notification gone waits for nothing more.
static bool NextChoice(Shown **s, NotifyAnswerKind *kind) {
    NotifyAnswer a;
    while (NotifyNextAnswer(&a)) {
        Shown *found = ShownByTag(a.tag);
        if (!found || !found->waiting) continue;
        found->waiting = false;
        if (a.kind == NOTIFY_GONE) continue;
        *s = found;
        *kind = a.kind;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------------

void RemindersReset(void) {
    NotifyClose();
    memset(&rm, 0, sizeof rm);
    char here[STATE_PATH_CAP];
    rm.folder = FolderKey(getcwd(here, sizeof here) ? here : ".");
    rm.checkedVersion = RoutinesVersion();
}

ActionOutcome RemindersStep(void) {
    ActionOutcome told = ActionIgnored();
    // No routine asks for a reminder: the bus is not even asked.
    if (NotifyStatus() == NOTIFY_CLOSED && !RoutinesHaveReminders()) return told;
    NotifyOpen();
    const time_t now = Now();
    Shown *s;
    NotifyAnswerKind kind;
    while (NextChoice(&s, &kind)) {
        ActionOutcome o = MarkAnswer(s, kind, LocalDay(now));
        if (o.result != ACTION_REFUSED || o.words[0]) told = o;
    }
    if (NotifyStatus() == NOTIFY_READY) ShowDue(now);
    WithdrawSettled();
    return told;
}

double RemindersNextIn(void) {
    const time_t now = Now();
    Plan(now);
    if (!rm.plan.any) return -1.0;
    double next = (double)(rm.plan.wakeAt - now), bus = NotifyTimeoutIn();
    return bus >= 0 && bus < next ? bus : next;
}

bool RemindersTakeUnavailable(void) {
    NotifyState st = NotifyStatus();
    if (rm.unavailableTold || (st != NOTIFY_NO_BUS && st != NOTIFY_NO_SERVICE) || !RoutinesHaveReminders())
        return false;
    rm.unavailableTold = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// --remind
// ---------------------------------------------------------------------------------------------

// A mark asked for while no window is open: the folder is taken for the moment of the change, read
// as it is now, marked, and let go.
static void MarkWhileClosed(const Shown *s, NotifyAnswerKind kind) {
    if (FolderLockTake() == LOCK_BUSY) {
        NotifySend(-1, s->name, "Kestovar is open on this folder: mark it there.", false);
        return;
    }
    static CharacterSheet sheet;
    StorageForget();
    CharacterSheetDefaults(&sheet);
    LoadCharacterSheet(&sheet);
    RoutinesClear();
    RoutinesLoad();
    ActionsLoadSettings(); // how the day's reward is paid, and where its week begins
    ActionsStart(&sheet);
    ActionOutcome o = MarkAnswer(s, kind, LocalDay(Now()));
    ActionsFlushHistory();
    FolderLockRelease();
    if (!o.words[0]) return;
    if (o.result == ACTION_DONE && !o.warning) {
        printf("kestovar: %s\n", o.words);
        fflush(stdout);
    } else {
        fprintf(stderr, "kestovar: %s\n", o.words);
        NotifySend(-1, s->name, o.words, false);
    }
}

int RemindRun(void) {
    RemindersReset();
    if (FolderLockHeldElsewhere()) return 0; // the window there reminds
    NotifyState st = NotifyOpen();
    for (double give = ClockNow() + SERVICE_WAIT; st == NOTIFY_ASKING && ClockNow() <= give;) {
        NotifyWait(1.0);
        st = NotifyStatus();
    }
    if (st != NOTIFY_READY) {
        fputs(st == NOTIFY_NO_BUS ? "kestovar: reminders need a notification service, and there is no session bus\n"
                                  : "kestovar: reminders need a notification service, and none answers on the session "
                                    "bus\n",
              stderr);
        NotifyClose();
        return 1;
    }
    StorageForget();
    RoutinesClear();
    RoutinesLoad();
    ActionsLoadSettings();
    const time_t dayEnd = NextLocalMidnight(Now());
    for (;;) {
        ShowDue(Now());
        Shown *s;
        NotifyAnswerKind kind;
        while (NextChoice(&s, &kind)) MarkWhileClosed(s, kind);
        WithdrawSettled();
        if (!AnyWaiting() || NotifyStatus() != NOTIFY_READY) break;
        double wait = RemindersNextIn(), left = (double)(dayEnd - Now());
        if (left <= 0) break;
        NotifyWait(wait >= 0 && wait < left ? wait : left);
        // A window that took the folder meanwhile reminds from now on.
        if (FolderLockHeldElsewhere()) break;
        if (StorageOutsideChange(PATH_ROUTINES) != OUTSIDE_NONE) {
            RoutinesClear();
            RoutinesLoad();
        }
    }
    // Buttons that nobody will be there to answer are not left on the desktop.
    for (int i = 0; i < rm.shownCount; i++)
        if (rm.shown[i].waiting) NotifyWithdraw(rm.shown[i].tag);
    NotifyClose();
    return 0;
}
