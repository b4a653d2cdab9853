// achievement_watch: the run's tally of the log, and the achievements judged from it.
#include "achievement_watch.h"

#include "history.h"

static_assert(ACH_COUNT <= 32, "one bit an achievement");

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static AchievementLog tally;
static Achievement table[ACH_COUNT];
static bool started, haveRead, judged, changed;

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void AchievementWatchReset(void) {
    started = haveRead = judged = changed = false;
    for (Achievement &a : table) a = Achievement{false, ACHIEVEMENT_NO_DAY, 0};
}

void AchievementWatchStart(void) { started = true; }
bool AchievementWatchStarted(void) { return started; }

void AchievementWatchRead(void) {
    if (!started || haveRead) return;
    AchievementLogRead(&tally, HISTORY_FOLDER); // an unreadable log is no change: the files still judge
    haveRead = changed = true;
}

bool AchievementWatchHasRead(void) { return haveRead; }
bool AchievementWatchPending(void) { return haveRead && changed; }

void AchievementWatchBeforeLine(void) { AchievementWatchRead(); }

void AchievementWatchAfterLine(const char *line, size_t len, bool written) {
    if (!haveRead) return; // read later, with this line in it
    if (written) AchievementLogTake(&tally, line, len);
    changed = true; // the files changed too, written line or not
}

unsigned AchievementWatchJudge(int currentLevel, long long lifetimeXp, long today) {
    if (!AchievementWatchPending()) return 0;
    Achievement now[ACH_COUNT];
    AchievementsJudge(&tally, currentLevel, lifetimeXp, today, now);
    unsigned earned = 0;
    for (int i = 0; i < ACH_COUNT; i++) {
        if (judged && now[i].earned && !table[i].earned) earned |= 1u << i;
        table[i] = now[i];
    }
    judged = true;
    changed = false;
    return earned;
}

const Achievement *AchievementWatchTable(void) { return table; }
