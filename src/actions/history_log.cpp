// history_log: the change's line, the pending line of a held key's run, and the records.
#include "history_log.h"

#include "achievement_watch.h"
#include "chains.h"
#include "classes.h"
#include "clock.h"
#include "guild_register.h"
#include "quest_journal.h"
#include "rewards.h"
#include "storage.h"
#include "text.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

constexpr double RUN_SECONDS = 2.0;
// A key must fit in 39 characters and the terminator: LogRunJoins compares the caller's whole key
// with the stored copy, and a shortened copy would never match.
constexpr int RUN_KEY_CAP = 40;
// Room for any record a line can carry: a line itself holds less.
constexpr size_t RECORD_CAP = 1u << 20;

// The line being made, and the one a run's pending line is written from.
static HistoryLine line, runLine;

// The line a run of steps on one value becomes, written when the run ends.
static struct {
    // The other fields mean something while this is true; LogRunFrom and LogRunExtend do not check
    // it, so call them after LogRunJoins has said yes.
    bool open;
    ChangeKind kind;
    char key[RUN_KEY_CAP], name[48];
    int index, from, to;
    time_t when;
    double last;
} run;

// Append sets `failed`, LogTold sets `told`, and both last until LogReset, so later failures stay
// quiet once one has been told.
static bool failed = false, told = false;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// Every line goes through here, so the achievements see each one as it joins the log.
static bool Append(const HistoryLine *l) {
    // The watch is called on both sides of the append, and is told whether the line was written,
    // so a failed line reaches it too.
    AchievementWatchBeforeLine();
    bool written = HistoryAppend(l);
    AchievementWatchAfterLine(l->text, l->len, written);
    if (!written) failed = true;
    return written;
}

// ---------------------------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------------------------

HistoryLine *LogBegin(ChangeKind kind, time_t when) {
    HistoryBegin(&line, when, ChangeKindWord(kind));
    return &line;
}

bool LogWrite(void) {
    // The pending run came first, so its line goes first. It is built in runLine because `line`
    // already holds the change being written. If the run's line fails, the result here does not
    // show it, but `failed` does.
    LogRunEnd();
    return Append(&line);
}

// ---------------------------------------------------------------------------------------------
// A held key's run
// ---------------------------------------------------------------------------------------------

bool LogRunJoins(const char *key, double now) {
    // Exactly two seconds still joins: after a step at 10.0, one at 12.0 joins and one at 12.1
    // does not. LogTick waits for more than two seconds, so the two agree.
    return run.open && strcmp(run.key, key) == 0 && now - run.last <= RUN_SECONDS;
}

int LogRunFrom(void) { return run.from; }

void LogRunExtend(int to, double now) {
    // `from` and `when` stay as the first step set them: steps 5 to 6 and 6 to 7 become one line
    // from 5 to 7, dated at the first.
    run.to = to;
    run.last = now;
}

void LogRunStart(ChangeKind kind, const char *key, int index, const char *name, int from, int to, time_t when,
                 double now) {
    // Must come before the fields are filled, or the waiting run would be overwritten unwritten.
    LogRunEnd();
    run.open = true;
    run.kind = kind;
    safe_strncpy(run.key, key, sizeof run.key);
    safe_strncpy(run.name, name ? name : "", sizeof run.name);
    run.index = index;
    run.from = from;
    run.to = to;
    run.when = when;
    run.last = now;
}

void LogRunEnd(void) {
    if (!run.open) return;
    // Closed before the append, so a run is written once at most, and a line that fails is not
    // tried again.
    run.open = false;
    HistoryBegin(&runLine, run.when, ChangeKindWord(run.kind));
    if (run.index >= 0) {
        HistoryInt(&runLine, "index", run.index);
        HistoryText(&runLine, "name", run.name);
    }
    HistoryInt(&runLine, "from", run.from);
    HistoryInt(&runLine, "to", run.to);
    Append(&runLine);
}

double LogRunDueIn(void) {
    if (!run.open) return -1.0;
    // Counted from the last step, so each joined step puts the line off: with a last step at 10.0,
    // the answer at 11.5 is 0.5, and from 12.0 on it is 0. The -1 above keeps "none waiting" apart
    // from "due now".
    double in = run.last + RUN_SECONDS - ClockNow();
    return in > 0.0 ? in : 0.0;
}

void LogTick(void) {
    if (run.open && ClockNow() - run.last > RUN_SECONDS) LogRunEnd();
}

// ---------------------------------------------------------------------------------------------
// The run's state
// ---------------------------------------------------------------------------------------------

void LogReset(void) {
    // Drops a pending run without writing it; call LogRunEnd first where its line must be kept.
    run.open = false;
    failed = told = false;
}

bool LogFailedUntold(void) { return failed && !told; }
void LogTold(void) { told = true; }

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

static char recordText[RECORD_CAP];

// All the record functions below share recordText, so a guild's record overwrites a quest's; put
// one into its line before asking for the next. The writer gets one byte less than the buffer to
// leave room for the terminator, and when it reports (size_t)-1 the record becomes an empty
// string, not a cut one.
template <typename T> static const char *Record(void (*write)(SafeWriter *, const T *), const T *item) {
    SafeWriter w;
    SafeWriterOpenMemory(&w, recordText, sizeof recordText - 1);
    write(&w, item);
    size_t n = SafeWriterMemoryEnd(&w);
    recordText[n == (size_t)-1 ? 0 : n] = 0;
    return recordText;
}

const char *QuestRecord(const Quest *q) { return Record(QuestWriteBlock, q); }
const char *ChainRecord(const ChainQuest *c) { return Record(ChainWriteBlock, c); }
const char *ChainNodeRecord(const ChainNode *n) { return Record(ChainWriteNode, n); }
const char *GuildRecord(const Guild *g) { return Record(GuildWriteBlock, g); }
const char *ClassRecord(const ClassEntry *c) { return Record(ClassWriteLine, c); }
const char *RewardRecord(const Reward *r) { return Record(RewardWriteBlock, r); }
