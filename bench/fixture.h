// Bench fixture: a data folder with every list at capacity, written through the program's own
// writers: 200 quests with four objectives, 30 chains of 24 nodes, 64 guilds with 40 requirements and
// 50 members, 32 classes with cap 20 and their level files, a full character sheet and the word lists.
#pragma once

// Makes `dir` (which must exist) such a folder; the working folder is `dir` afterwards.
void WriteCapacityData(const char *dir);

// The routines register filled with 64 daily routines marked from 3652 days before `today` to today:
// most days done, some skipped, some missed, the same every run.
void FillTenYearsOfRoutines(long today);
