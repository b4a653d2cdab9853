// history_log: the writing of the change log saves/history.txt.
//
// Owns: the line of the change being made, the one pending line that a held key's run of steps on
// one value becomes (from its first value to its last, written two seconds after its last step, or
// before any other line), the appending of lines to the log, whether a line could not be written
// and whether the user was told, and the records a line carries whole (a quest's block, a chain's,
// a guild's, a class's line, a reward's). The line format is history's. Depends on: history, change_kinds,
// clock, storage (the memory writer), the models' block writers, achievement_watch (which sees each
// line appended). No raylib. Only the actions call it.
#pragma once

#include "change_kinds.h"
#include "history.h"

#include <ctime>

// A line of kind at `when`, for the caller to add fields to; LogWrite writes it. Each begun line
// replaces the one before.
HistoryLine *LogBegin(ChangeKind kind, time_t when);
// Writes the line begun, after the pending line of a run when one waits. False when it could not be
// written: LogFailedUntold says so until it is told.
bool LogWrite(void);

// A held key's run of steps on one value (key names the value): a step at `now` (monotonic seconds)
// joins the pending run when it is on the same value at most two seconds after the run's last step.
bool LogRunJoins(const char *key, double now);
// The run's first value.
int LogRunFrom(void);
// The step joined: the run now ends at `to`.
void LogRunExtend(int to, double now);
// A run of its own begins with this step (the pending one written first): its line names the value
// (index -1: the level, XP or CP, which carry no index or name) and goes from `from` to `to`.
void LogRunStart(ChangeKind kind, const char *key, int index, const char *name, int from, int to, time_t when,
                 double now);
// The pending run's line written now (at the exit, before the log is read, when a save fails).
void LogRunEnd(void);
// Seconds until the pending line is due (0 when it is), or a negative number when none waits.
double LogRunDueIn(void);
// Each frame: the pending line written once its two seconds are up.
void LogTick(void);

// Start of a run: nothing pending, nothing failed.
void LogReset(void);
// Whether a line could not be written and the user has not been told yet; LogTold marks it told (one
// toast per run).
bool LogFailedUntold(void);
void LogTold(void);

// A record as its file holds it, for a line's `record` field (a static buffer, valid until the next call).
struct Quest;
struct ChainQuest;
struct ChainNode;
struct Guild;
struct ClassEntry;
struct Reward;
const char *QuestRecord(const Quest *q);
const char *ChainRecord(const ChainQuest *c);
const char *ChainNodeRecord(const ChainNode *n);
const char *GuildRecord(const Guild *g);
const char *ClassRecord(const ClassEntry *c);
const char *RewardRecord(const Reward *r);
