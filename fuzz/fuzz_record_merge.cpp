// Another device's version of a file merged into this one's: any two files' contents (split at the
// input's first NUL byte; its first byte picks the journal, the chain file, the routines or the
// rewards). Whatever
// they hold, the records held stay where they were, only records of the other version are added, a
// merge that does not fit changes nothing, and merging the same version again brings nothing: two
// machines merging one copy settle.
#include "chains.h"
#include "fuzz_support.h"
#include "quest_journal.h"
#include "record_merge.h"
#include "rewards.h"
#include "routines.h"

#include <cstdlib>
#include <cstring>

static union Registers {
    Quest quests[MAX_QUESTS];
    ChainQuest chains[MAX_CHAINS];
    Routine routines[MAX_ROUTINES];
    Reward rewards[MAX_REWARDS];
} mine, theirs;

template <typename R>
static void Check(R *reg, int *count, int cap, R *held, R *other, bool (*read)(const char *, size_t),
                  void (*merge)(const R *, int, MergeTally *), const char *a, size_t an, const char *b, size_t bn) {
    read(b, bn);
    int otherCount = *count;
    memcpy(other, reg, sizeof reg[0] * (size_t)otherCount);
    read(a, an);
    int heldCount = *count;
    memcpy(held, reg, sizeof reg[0] * (size_t)heldCount);
    MergeTally t = {};
    merge(other, otherCount, &t);
    if (t.tooMany) {
        if (*count != heldCount || memcmp(reg, held, sizeof reg[0] * (size_t)heldCount) != 0) abort();
        return;
    }
    if (*count != heldCount + t.added || *count > cap) abort();
    for (int i = 0; i < heldCount; i++)
        if (strcmp(reg[i].name, held[i].name) != 0 || strcmp(reg[i].id, held[i].id) != 0) abort();
    MergeTally again = {};
    merge(other, otherCount, &again);
    if (MergeChanged(&again)) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const char *text = (const char *)data + 1;
    size_t len = size - 1;
    const char *cut = (const char *)memchr(text, 0, len);
    size_t an = cut ? (size_t)(cut - text) : len / 2;
    const char *b = cut ? cut + 1 : text + an;
    size_t bn = len - (size_t)(b - text);
    FuzzEnterFolder();
    switch (data[0] % 4) {
    case 0:
        Check(quests, &questCount, MAX_QUESTS, mine.quests, theirs.quests, QuestRead, QuestsMerge, text, an, b, bn);
        break;
    case 1:
        Check(chains, &chainCount, MAX_CHAINS, mine.chains, theirs.chains, ChainRead, ChainsMerge, text, an, b, bn);
        break;
    case 3:
        Check(rewards, &rewardCount, MAX_REWARDS, mine.rewards, theirs.rewards, RewardsRead, RewardsMerge, text, an, b,
              bn);
        break;
    default:
        Check(routines, &routineCount, MAX_ROUTINES, mine.routines, theirs.routines, RoutinesRead, RoutinesMerge, text,
              an, b, bn);
        break;
    }
    FuzzLeaveFolder();
    return 0;
}
