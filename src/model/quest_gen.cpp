// quest_gen: quest types, the shared rules, objective texts and one-click generation.
#include "quest_gen.h"

#include "rng.h"
#include "text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr int TYPE_DRAWS_MAX = 20; // draws for a type other than "Custom" before "Custom" stands

// The form decides how an objective is worded and what its amount means, the pool which list its
// target comes from. Boss is a counted form too, so code that treats it apart tests its pool. Rows
// are drawn by index, so reordering them changes what a given random sequence generates.
static const QuestTypeDef defs[] = {
    {"Kill", FORM_COUNT, POOL_MOBS},     {"Collect", FORM_COUNT, POOL_ITEMS}, {"Visit", FORM_PLACE, POOL_LOCATIONS},
    {"Deliver", FORM_COUNT, POOL_ITEMS}, {"Defend", FORM_TIMED, POOL_DEFEND}, {"Escort to", FORM_PLACE, POOL_LOCATIONS},
    {"Boss", FORM_COUNT, POOL_BOSSES},   {"Mine", FORM_COUNT, POOL_MINING},   {"Fish", FORM_COUNT, POOL_FISHING},
    {"Farm", FORM_COUNT, POOL_FARMING},  {"Custom", FORM_CUSTOM, POOL_NONE},
};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

QuestTypeDef genQuestTypeDefs[QUEST_TYPE_CAP];
int genQuestTypeDefCount = 0;
// Holds the last number given out, not the next one.
int genQuestCounter = 0;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// Appends as much of src as fits in dst (cap bytes), which holds *len characters.
static void AppendBounded(char *dst, size_t cap, size_t *len, const char *src) {
    while (*src && *len + 1 < cap) dst[(*len)++] = *src++;
    // The loop stops at cap - 1 characters, which leaves room for this terminator; further appends
    // to a full buffer then add nothing.
    dst[*len] = 0;
}

// The cast drops the fraction: 18 at Normal is 28.8 and gives 28.
static int ScaledByDifficulty(int base, int diff) { return (int)((float)base * DifficultyMultiplier(diff)); }

// ---------------------------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------------------------

void QuestGenInit(void) {
    GenListsInit();
    // Starting from zero makes a repeated call refill the table instead of adding the rows a
    // second time.
    genQuestTypeDefCount = 0;
    for (const QuestTypeDef &d : defs) {
        QuestTypeDef *t = &genQuestTypeDefs[genQuestTypeDefCount++];
        safe_strncpy(t->name, d.name, sizeof t->name);
        t->form = d.form;
        t->pool = d.pool;
    }
    // With 12 quests held and one named "Quest 30: ...", the counter starts at 12, is raised to
    // 30, and the next automatic name gets 31.
    genQuestCounter = questCount;
    QuestGenFollowJournal();
}

void QuestGenFollowJournal(void) {
    for (int k = 0; k < questCount; k++) {
        const char *p = quests[k].name;
        if (strncmp(p, "Quest ", 6) != 0) continue;
        long n = 0;
        for (p += 6; *p >= '0' && *p <= '9' && n < 1000000000L; p++) n = n * 10 + (*p - '0');
        // Without the colon right after the digits the name counts as the user's own and leaves
        // the counter alone.
        if (*p == ':' && n > genQuestCounter) genQuestCounter = (int)n;
    }
}

const QuestTypeDef *FindQuestType(const char *name) {
    for (int i = 0; i < genQuestTypeDefCount; i++)
        if (strcmp(genQuestTypeDefs[i].name, name) == 0) return &genQuestTypeDefs[i];
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Shared rules
// ---------------------------------------------------------------------------------------------

float DifficultyMultiplier(int diff) { return (float)diff * 0.6f + 1.0f; }

// The random part is added after scaling, so difficulty does not widen it. Level 10 at Normal
// gives 144 plus 0..19 XP and 80 plus 0..14 CP.
void QuestRewards(int level, int diff, int *xp, int *cp) {
    int L = Max(level, 1);
    *xp = ScaledByDifficulty(8 * L + 10, diff) + RandomBelow(L + 10);
    *cp = ScaledByDifficulty(4 * L + 10, diff) + RandomBelow(L / 2 + 10);
}

// The draw is scaled, not the range, so Normal gives 4..16 with gaps between the possible amounts.
int CountAmount(int diff) { return Max(1, ScaledByDifficulty(3 + RandomBelow(8), diff)); }

// Easy gives 30..89 hours, Legendary 102..302.
int TimedHours(int diff) { return ScaledByDifficulty(30 + RandomBelow(60), diff); }

void ObjectiveText(const QuestObjective *o, char *out) {
    const size_t cap = OBJECTIVE_TEXT_CAP;
    const QuestTypeDef *t = FindQuestType(o->typeName);
    // Texts longer than the buffer are cut, never refused.
    int n;
    // A type missing from the table, as a loaded journal may hold, is worded like a counted one.
    // The boss test must stay ahead of the FORM_COUNT test, or bosses would read as "Boss 1 ...".
    if (!t) n = snprintf(out, cap, "%s %d %s", o->typeName, o->amount, o->target);
    else if (t->form == FORM_CUSTOM) n = snprintf(out, cap, "%s", o->customText);
    else if (t->pool == POOL_BOSSES) n = snprintf(out, cap, "Defeat Boss \"%s\"", o->target);
    else if (t->form == FORM_COUNT) n = snprintf(out, cap, "%s %d %s", o->typeName, o->amount, o->target);
    else if (t->form == FORM_PLACE) n = snprintf(out, cap, "%s %s", o->typeName, o->target);
    else if (o->target[0]) n = snprintf(out, cap, "%s %s for %dh", o->typeName, o->target, o->amount);
    else n = snprintf(out, cap, "%s for %dh", o->typeName, o->amount);
    // After a failed snprintf the buffer's contents can't be relied on, so the text becomes empty.
    if (n < 0) out[0] = 0;
}

void BuildQuestDesc(Quest *q) {
    char text[QUEST_DESC_CAP];
    size_t len = 0;
    text[0] = 0;
    // The count bounds a walk over a fixed array, so it is clamped here whatever the record holds.
    int count = Clamp(q->objectiveCount, 0, MAX_QUEST_OBJECTIVES);
    for (int i = 0; i < count; i++) {
        char line[OBJECTIVE_TEXT_CAP];
        ObjectiveText(&q->objectives[i], line);
        if (i > 0) AppendBounded(text, sizeof text, &len, "  +  ");
        AppendBounded(text, sizeof text, &len, line);
    }
    safe_strncpy(q->desc, text, sizeof q->desc);
}

void AutoNameQuest(char *out) {
    genQuestCounter++;
    const char *title = "Quest";
    if (genTitles.entryCount > 0) title = genTitles.entries[RandomBelow(genTitles.entryCount)];
    // QuestGenFollowJournal reads this "Quest <n>:" prefix back, so the two must change together.
    // A long title is cut at the capacity.
    snprintf(out, QUEST_NAME_CAP, "Quest %d: %s", genQuestCounter, title);
}

// ---------------------------------------------------------------------------------------------
// One-click generation
// ---------------------------------------------------------------------------------------------

void QuestLevelWindow(int L, int *lo, int *hi) {
    // Past these ends the window no longer moves; clamping keeps the arithmetic in range.
    L = Clamp(L, -10, 200);
    int a, z;
    if (L < 20) {
        a = Max(1, L - 5);
        z = Max(L + 5, a);
    } else if (L < 25) {
        // Slides from the low-level shape to the high-level one.
        float t = (float)(L - 20) / 5.0f, u = 1.0f - t;
        // The blend cancels the level's own rise, so the window is 15..25 for each level from 20
        // to 24, meeting both neighbouring shapes. Rounding matters: truncation could turn a float
        // just under 15 into 14.
        a = (int)lroundf((float)(L - 5) * u + (float)(L - 10) * t);
        z = (int)lroundf((float)(L + 5) * u + (float)L * t);
        a = Max(1, a);
        z = Max(z, a);
    } else {
        a = L - 10;
        z = L;
    }
    // Level 105 gives 95..100, and level 200 gives 100..100 because the low end is pulled down
    // too. With the floors of 1 above, 1 <= lo <= hi holds, which GenerateQuest needs for its
    // draw.
    z = Min(z, QB_LEVEL_MAX);
    *lo = Min(a, z);
    *hi = z;
}

// A random entry of the pool's list, or "Something" when it has none.
static void DrawTarget(QuestObjective *o, int pool) {
    const GenList *l = PoolList(pool);
    if (!l || l->entryCount <= 0) safe_strncpy(o->target, "Something", sizeof o->target);
    else safe_strncpy(o->target, l->entries[RandomBelow(l->entryCount)], sizeof o->target);
}

static void GenerateObjective(QuestObjective *o, int diff) {
    memset(o, 0, sizeof *o);
    const int count = genQuestTypeDefCount;
    if (count <= 0) return;
    const QuestTypeDef *row = &genQuestTypeDefs[RandomBelow(count)];
    // The first draw counts, so at most 20 are made. If Custom still stands, the objective keeps
    // only its type name.
    for (int draws = 1; row->form == FORM_CUSTOM && count > 1 && draws < TYPE_DRAWS_MAX; draws++)
        row = &genQuestTypeDefs[RandomBelow(count)];
    safe_strncpy(o->typeName, row->name, sizeof o->typeName);
    // Looked up by name, as ObjectiveText does, so the amount and the wording follow the same row.
    const QuestTypeDef *t = FindQuestType(o->typeName);
    if (!t) return;
    switch (t->form) {
    case FORM_COUNT:
        DrawTarget(o, t->pool);
        // A boss takes no amount draw, so the number of random draws varies with the type.
        o->amount = t->pool == POOL_BOSSES ? 1 : CountAmount(diff);
        break;
    case FORM_PLACE:
        DrawTarget(o, t->pool);
        o->amount = 1;
        break;
    case FORM_TIMED:
        if (t->pool != POOL_NONE) DrawTarget(o, t->pool);
        o->amount = TimedHours(diff);
        break;
    default: break;
    }
}

Quest *GenerateQuest(int playerLevel) {
    // Appending comes first, so a full journal returns before any random number is drawn or a name
    // number used.
    Quest *q = QuestAppendNew();
    if (!q) return nullptr;
    q->gen = true;
    q->type = QUEST_TYPE_ORDINARY;
    int lo, hi;
    QuestLevelWindow(playerLevel, &lo, &hi);
    q->lvl = lo + RandomBelow(hi - lo + 1);
    // Drawn before the objectives and rewards because both scale with it.
    q->diff = RandomBelow(GEN_DIFFICULTIES);
    q->objectiveCount = 1 + RandomBelow(MAX_QUEST_OBJECTIVES);
    for (int i = 0; i < q->objectiveCount; i++) GenerateObjective(&q->objectives[i], q->diff);
    QuestRewards(Max(1, q->lvl), q->diff, &q->xp, &q->cp);
    q->rewardItemCount = 0;
    AutoNameQuest(q->name);
    // Must follow the objective loop, since it joins their finished texts.
    BuildQuestDesc(q);
    return q;
}
