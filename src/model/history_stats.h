// history_stats: what the History view shows, read from the change log saves/history.txt.
//
// Owns: the reading of the whole log in one streaming pass when the view opens (lines that are no
// history line, or lack the fields their kind needs, are skipped one by one), the net XP of each
// of the last 30 days, the character's level at the end of each of them, and the newest changes as
// sentences a person reads. Depends on: history (the line format), storage (ReaderOpen). No raylib.
#pragma once

#include "storage.h"

constexpr int HISTORY_DAYS = 30;
constexpr int HISTORY_CHANGES_MAX = 200; // the newest changes kept for the list
constexpr int HISTORY_WHEN_CAP = 32;     // "2026-12-15 14:03 +01:00"
constexpr int HISTORY_SENTENCE_CAP = 192;

struct HistoryChange {
    char when[HISTORY_WHEN_CAP];
    char text[HISTORY_SENTENCE_CAP];
};

struct HistoryStats {
    ReadState state; // of the log: missing and unreadable logs leave everything empty
    long firstDay;   // the window's oldest day (HistoryDayNumber), column 0; the last column is today
    // The net XP of each day, oldest first: what the character's XP rose less what it fell, by the
    // `xp` lines and the routines' marks, the undone ones left out. 0 on a day without any; negative
    // on a day that lost more than it gained.
    long long xp[HISTORY_DAYS];
    int level[HISTORY_DAYS]; // the level at the end of each day
    // The newest changes, a ring in the order the log holds them; read them with HistoryStatsChange.
    HistoryChange changes[HISTORY_CHANGES_MAX];
    int changeCount; // at most HISTORY_CHANGES_MAX
    int changeNext;  // the slot the next change takes
    long lines;      // lines read, blank ones aside
    long skipped;    // of those, the ones that could not be read
};

// Reads the log at path for the 30 days ending on the given local date. currentLevel is the level
// shown where the window holds no level change.
void HistoryStatsRead(HistoryStats *s, const char *path, int year, int month, int day, int currentLevel);
// The i-th newest change (0: the newest), or null past the last.
const HistoryChange *HistoryStatsChange(const HistoryStats *s, int i);
