// achievement_watch: the achievements of the window's run, judged from the log and the files as they
// stand, never stored.
//
// Owns: the log's tally (read once the window has shown its first frame, or before the run's first
// line joins the log, whichever comes first; then every line the run appends folded in as it is
// written), the table as last judged, and whether anything changed since. A command-line run (an
// import, --remind) never reads it: the watch waits until the window starts it. Depends on:
// achievements, history (the log's path). No raylib.
#pragma once

#include "achievements.h"

#include <cstddef>

// A run's start: nothing read, not started.
void AchievementWatchReset(void);
// The window is past its first frame: from now on the log is read when first needed.
void AchievementWatchStart(void);
bool AchievementWatchStarted(void);
// Reads the log now, when started and not read yet.
void AchievementWatchRead(void);
bool AchievementWatchHasRead(void);
// Whether anything changed since the last judging (the log read, a line appended).
bool AchievementWatchPending(void);

// history_log, around every line it appends: before, so that the log is read as it stood; after,
// with whether the line was written, so that it is folded in and the achievements judged again.
void AchievementWatchBeforeLine(void);
void AchievementWatchAfterLine(const char *line, size_t len, bool written);

// Judges every achievement again when anything changed since the last judging (the log read, a
// line appended): the character's level and lifetime XP now, today for the streaks. Returns the ones
// earned by this judging that the last one did not have, a bit each (1u << id): none on the first,
// whose achievements were earned before the run looked.
unsigned AchievementWatchJudge(int currentLevel, long long lifetimeXp, long today);
// The table as last judged (every one unearned before the first judging).
const Achievement *AchievementWatchTable(void);
