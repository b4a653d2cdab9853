// Bench fixture: a data folder with every list at capacity, written through the program's own
// writers: 200 quests with four objectives, 30 chains of 24 nodes, 64 guilds with 40 requirements and
// 50 members, 32 classes with cap 20 and their level files, a full character sheet and the word lists.
#pragma once

#include <ctime>
#include <string>

// Makes `dir` (which must exist) such a folder; the working folder is `dir` afterwards.
void WriteCapacityData(const char *dir);

// The routines register filled with 64 daily routines marked from 3652 days before `today` to today:
// most days done, some skipped, some missed, the same every run.
void FillTenYearsOfRoutines(long today);
// Their rules in turn: every day, Mon Wed Fri, every 3 days, 3 times a week.
void MixRoutineRules(void);

// Ten years of daily use ending at `now`, `lines` changes of the log: the routines' marks most of all,
// held keys on the character's values, quests with their records, chain steps, and now and then an
// undo and a redo of the change before.
std::string TenYearLog(time_t now, int lines);
