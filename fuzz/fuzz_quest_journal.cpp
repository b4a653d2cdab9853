// The quest journal reader: any bytes. What it reads stays inside the record's limits, and once
// written and read back the journal is stable: writing it again gives the same bytes.
#include "fuzz_support.h"
#include "quest_journal.h"

#include <cstdlib>
#include <cstring>

static bool Terminated(const char *text, size_t cap) { return memchr(text, 0, cap) != nullptr; }

static void CheckLimits(void) {
    if (questCount < 0 || questCount > MAX_QUESTS) abort();
    for (int k = 0; k < questCount; k++) {
        const Quest *q = &quests[k];
        if (q->objectiveCount < 0 || q->objectiveCount > MAX_QUEST_OBJECTIVES) abort();
        if (q->rewardItemCount < 0 || q->rewardItemCount > MAX_QUEST_REWARD_ITEMS) abort();
        if (q->diff < 0 || q->diff > QUEST_DIFF_MAX) abort();
        if (!Terminated(q->name, sizeof q->name) || !Terminated(q->desc, sizeof q->desc)) abort();
        for (const QuestObjective &o : q->objectives)
            if (!Terminated(o.typeName, sizeof o.typeName) || !Terminated(o.target, sizeof o.target) ||
                !Terminated(o.customText, sizeof o.customText))
                abort();
        for (const char *item : q->rewardItems)
            if (!Terminated(item, QUEST_WORD_CAP)) abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRoundTrip(data, size, QuestRead, QuestWrite, CheckLimits);
    return 0;
}
