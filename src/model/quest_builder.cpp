// quest_builder: the builder's rules, the picker's filter and adding a picker entry.
#include "quest_builder.h"

#include "list_tidy.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// A number as decimal text in one of the builder's 8-byte fields (cut to 7 characters).
static void WriteNumber(char *field, int value) {
    // The longest int, -2147483648, takes 11 characters and the terminator, so the number is
    // complete here and is cut only by the copy into the field.
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    safe_strncpy(field, text, QB_NUMBER_CAP);
}

// ---------------------------------------------------------------------------------------------
// Quest builder
// ---------------------------------------------------------------------------------------------

const QuestTypeDef *QBTypeRow(const QuestBuilder *b) {
    // Null for an index outside the table. The callers cope with it: they fall back on the items
    // pool and the type name "Kill".
    if (b->typeIdx < 0 || b->typeIdx >= genQuestTypeDefCount) return nullptr;
    return FindQuestType(genQuestTypeDefs[b->typeIdx].name);
}

GenList *QBTargetList(const QuestBuilder *b) {
    const QuestTypeDef *t = QBTypeRow(b);
    return PoolList(t ? t->pool : POOL_ITEMS);
}

void QBSuggestRewards(QuestBuilder *b) {
    int xp, cp;
    QuestRewards(b->level, b->diff, &xp, &cp);
    WriteNumber(b->xp, xp);
    WriteNumber(b->cp, cp);
}

// Bosses come singly, so a counted boss type keeps 1, as does any form that is neither counted nor
// timed. A missing type row is treated as counted.
void QBSuggestAmount(QuestBuilder *b) {
    const QuestTypeDef *t = QBTypeRow(b);
    int amount = 1;
    if (!t) amount = CountAmount(b->diff);
    else if (t->form == FORM_COUNT && t->pool != POOL_BOSSES) amount = CountAmount(b->diff);
    else if (t->form == FORM_TIMED) amount = Max(1, TimedHours(b->diff));
    WriteNumber(b->amount, amount);
}

// Has to follow each change of typeIdx: the old index and text belong to the previous type's list.
// An empty or absent list gives the target "Something".
void QBSetTargetForType(QuestBuilder *b) {
    b->targetIdx = 0;
    const GenList *l = QBTargetList(b);
    safe_strncpy(b->target, l && l->entryCount > 0 ? l->entries[0] : "Something", sizeof b->target);
}

void QBSelectTarget(QuestBuilder *b, int index) {
    const GenList *l = QBTargetList(b);
    if (!l || index < 0 || index >= l->entryCount) return;
    b->targetIdx = index;
    safe_strncpy(b->target, l->entries[index], sizeof b->target);
}

void ResetQuestBuilder(QuestBuilder *b, int level) {
    b->name[0] = 0;
    b->newTargetName[0] = 0;
    b->desc[0] = 0;
    b->targetSearch[0] = 0;
    b->customText[0] = 0;
    b->focus = QB_FOCUS_NONE;
    b->level = Clamp(level, 1, QB_LEVEL_MAX);
    b->diff = 1;
    b->typeIdx = 0;
    b->stagedCount = 0;
    b->targetPickerOpen = false;
    b->targetPickerScroll = 0.0f;
    // These three read typeIdx, diff and level, so they come after the assignments above.
    QBSetTargetForType(b);
    QBSuggestAmount(b);
    QBSuggestRewards(b);
}

void QBStepLevel(QuestBuilder *b, int step) {
    // Computed wide: the level is always 1..100, but the step comes from the caller.
    long long v = (long long)b->level + step;
    b->level = (int)(v < 1 ? 1 : v > QB_LEVEL_MAX ? QB_LEVEL_MAX : v);
    // The amount is left alone: its suggestion depends on type and difficulty, not on level.
    QBSuggestRewards(b);
}

void QBSetDifficulty(QuestBuilder *b, int diff) {
    b->diff = Clamp(diff, 0, GEN_DIFFICULTIES - 1);
    QBSuggestAmount(b);
    QBSuggestRewards(b);
}

void QBStepType(QuestBuilder *b, int delta) {
    const int count = genQuestTypeDefCount;
    if (count <= 0) return;
    // Wraps both ways. With 5 types, a step of -1 from index 0 gives -1, then 4. Reducing delta
    // first keeps the sum from overflowing.
    b->typeIdx = ((b->typeIdx + delta % count) % count + count) % count;
    QBSetTargetForType(b);
    QBSuggestAmount(b);
    b->customText[0] = 0;
}

QBAddResult QBAddObjective(QuestBuilder *b) {
    if (b->stagedCount >= MAX_QUEST_OBJECTIVES) return QB_ADD_FULL;
    const QuestTypeDef *t = QBTypeRow(b);
    bool custom = t && t->form == FORM_CUSTOM;
    if (custom && b->customText[0] == 0) return QB_ADD_NO_TEXT;

    QuestObjective *o = &b->staged[b->stagedCount++];
    // The slot may still hold an objective that was removed earlier; clearing it also leaves the
    // target empty for a custom objective.
    memset(o, 0, sizeof *o);
    safe_strncpy(o->typeName, t ? t->name : "Kill", sizeof o->typeName);
    if (custom) {
        safe_strncpy(o->customText, b->customText, sizeof o->customText);
        o->amount = 1;
        b->customText[0] = 0;
        return QB_ADDED;
    }
    safe_strncpy(o->target, b->target, sizeof o->target);
    // The amount field is text, so a number below 1 is raised to 1. For bosses the field is
    // ignored.
    o->amount = t && t->pool == POOL_BOSSES ? 1 : Max(1, ParseLeadingInt(b->amount, nullptr));

    // The next objective of the same type starts from the next target of the list.
    const GenList *l = QBTargetList(b);
    if (l && l->entryCount > 0) {
        // After the last entry comes the first: with 3 entries, index 2 goes to 0.
        b->targetIdx = (b->targetIdx + 1) % l->entryCount;
        safe_strncpy(b->target, l->entries[b->targetIdx], sizeof b->target);
    }
    QBSuggestAmount(b);
    return QB_ADDED;
}

void QBRemoveObjective(QuestBuilder *b, int i) {
    if (i < 0 || i >= b->stagedCount) return;
    // Moves the later objectives down one place, which keeps their order; the quest takes them in
    // that order.
    for (int k = i; k + 1 < b->stagedCount; k++) b->staged[k] = b->staged[k + 1];
    b->stagedCount--;
}

QBCreateResult QBCreateQuest(QuestBuilder *b, Quest **made) {
    *made = nullptr;
    if (b->stagedCount <= 0) return QB_CREATE_NO_OBJECTIVES;
    // Appended only once there is an objective, so a refused call leaves no empty quest in the
    // log.
    Quest *q = QuestAppendNew();
    if (!q) return QB_CREATE_LOG_FULL;
    q->type = QUEST_TYPE_ORDINARY;
    q->gen = true;
    q->lvl = b->level;
    q->diff = b->diff;
    q->objectiveCount = Min(b->stagedCount, MAX_QUEST_OBJECTIVES);
    for (int i = 0; i < q->objectiveCount; i++) q->objectives[i] = b->staged[i];
    q->cp = ParseLeadingInt(b->cp, nullptr);
    q->xp = ParseLeadingInt(b->xp, nullptr);
    // The automatic name is made after the objectives, level and difficulty are in place.
    if (b->name[0]) safe_strncpy(q->name, b->name, sizeof q->name);
    else AutoNameQuest(q->name);
    safe_strncpy(q->desc, b->desc, sizeof q->desc);
    *made = q;
    return QB_CREATED;
}

// Finds search anywhere in entry by trying each starting position, with letters compared through
// FoldAZ. An empty search matches every entry.
bool PickerMatches(const char *entry, const char *search) {
    if (search[0] == 0) return true;
    for (const char *start = entry; *start; start++) {
        const unsigned char *e = (const unsigned char *)start, *s = (const unsigned char *)search;
        while (*s && *e && FoldAZ(*e) == FoldAZ(*s)) e++, s++;
        if (*s == 0) return true;
    }
    return false;
}

int PickerShownEntries(const GenList *list, const char *search, int *out) {
    int n = 0;
    if (!list) return 0;
    // out receives indices into the list, not positions among the matches, and needs room for up
    // to GEN_LIST_CAP of them.
    for (int i = 0; i < list->entryCount && i < GEN_LIST_CAP; i++)
        if (PickerMatches(list->entries[i], search)) out[n++] = i;
    return n;
}

// Defend draws from locations and NPC names; what is added there is a name.
static int FilePool(int pool) { return pool == POOL_DEFEND ? POOL_NPC_NAMES : pool; }

const char *QBListFilePath(const QuestBuilder *b) {
    const QuestTypeDef *t = QBTypeRow(b);
    return GenListPath(FilePool(t ? t->pool : POOL_ITEMS));
}

// Trims the typed name, adds it to the pool's file list and makes it the target if the type's list
// shows it.
QBNewEntryResult QBAddListEntry(QuestBuilder *b) {
    // The entry as the list file will hold it: the tidy-up would trim it anyway.
    char entry[GEN_ENTRY_CAP];
    const char *p = b->newTargetName;
    while (IsBlank((unsigned char)*p)) p++;
    safe_strncpy(entry, p, sizeof entry);
    size_t len = strlen(entry);
    while (len > 0 && IsBlank((unsigned char)entry[len - 1])) entry[--len] = 0;
    if (len == 0) return QB_ENTRY_EMPTY;

    const QuestTypeDef *t = QBTypeRow(b);
    const int pool = t ? t->pool : POOL_ITEMS;
    // On refusal the typed text and the focus stay as they were.
    if (GenListAdd(FilePool(pool), entry) != GEN_ADDED) return QB_ENTRY_REFUSED;
    // For Defend this is the combined list, not the one just added to, so the entry has to be
    // looked up by its text to get the index that QBSelectTarget expects.
    const GenList *shown = PoolList(pool);
    for (int i = 0; i < shown->entryCount; i++) {
        if (DedupeSortStrCmpCI(shown->entries[i], entry) == 0) {
            QBSelectTarget(b, i);
            break;
        }
    }
    b->newTargetName[0] = 0;
    if (b->focus == QB_FOCUS_NEW_TARGET) b->focus = QB_FOCUS_NONE;
    return QB_ENTRY_ADDED;
}
