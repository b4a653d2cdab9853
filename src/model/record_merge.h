// record_merge: another device's version of a file's records merged into the ones held, record by record.
//
// Owns: the rules that take a sync tool's conflict copy into the real file without losing or doubling
// anything. Two versions are the same record when they carry the same id (record_id), or, where
// neither carries one, when their content is the same apart from what completing and marking change
// (done, an objective's progress, a routine's marks); guilds and classes, which carry none, are the
// same by their name, which their registers keep unique, and so are rewards without one. A record
// only in the other version is added at the end. Of two versions of one record: completion wins (a
// quest, objective or chain step done in either is done), a routine's marks are the union of both
// (done over skipped, a mark over none), so are a reward's purchases (RewardsMerge), and whatever else
// differs stays as it is here: the record is counted as kept, its other version left in the copy.
// Each merge works on its register in memory (quests, chains, ...) and changes nothing when the
// records it would add do not fit. Depends on: the models. No raylib.
#pragma once

#include "chains.h"
#include "classes.h"
#include "guild_register.h"
#include "list_tidy.h"
#include "quest_journal.h"
#include "rewards.h"
#include "routines.h"

constexpr int MERGE_NAME_CAP = 64;

// What a merge brought in, and what it left.
struct MergeTally {
    int added;                     // records only in the other version, now here
    int completed;                 // quests, objectives and chain steps done there, now done here too
    int marks;                     // routine days marked there, now marked (or marked done) here
    int purchases;                 // rewards bought there, now counted here
    int kept;                      // records whose other version differs in more than that: this one stays
    char keptName[MERGE_NAME_CAP]; // the first of those
    bool tooMany;                  // what would be added does not fit the register: nothing was changed
};

// Whether the merge changed anything here (something to save, log and undo).
bool MergeChanged(const MergeTally *t);

void QuestsMerge(const Quest *theirs, int count, MergeTally *t);
void ChainsMerge(const ChainQuest *theirs, int count, MergeTally *t);
void RoutinesMerge(const Routine *theirs, int count, MergeTally *t);
// A reward's purchases are united by their days: each day's purchases are the larger number of the
// two versions, and the count grows by the purchases one version's days show and the other's lack.
void RewardsMerge(const Reward *theirs, int count, MergeTally *t);
void GuildsMerge(const Guild *theirs, int count, MergeTally *t);
void ClassesMerge(const ClassEntry *theirs, int count, MergeTally *t);
// The entries of a word list's other version that this one lacks (as the tidy-up compares them: by
// their letters, A-Z as a-z), each once, into added; their number, at most cap.
int ListMissing(const char (*mine)[LIST_WORD_CAP], int mineCount, const char (*theirs)[LIST_WORD_CAP], int theirCount,
                char (*added)[LIST_WORD_CAP], int cap);
