// quest_gen: the quest-type table and objective texts.
#include "quest_gen.h"

#include "storage.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

static const QuestTypeDef defs[] = {
    {"Kill", FORM_COUNT, 0},       {"Collect", FORM_COUNT, 1}, {"Visit", FORM_PLACE, 2},
    {"Deliver", FORM_COUNT, 1},    {"Defend", FORM_TIMED, 8},  {"Escort to", FORM_PLACE, 2},
    {"Boss", FORM_COUNT, POOL_BOSSES}, {"Mine", FORM_COUNT, 6}, {"Fish", FORM_COUNT, 5},
    {"Farm", FORM_COUNT, 4},       {"Custom", FORM_CUSTOM, POOL_NONE},
};

QuestTypeDef genQuestTypeDefs[QUEST_TYPE_CAP];
int genQuestTypeDefCount = 0;

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void QuestGenInit(void) {
    genQuestTypeDefCount = 0;
    for (const QuestTypeDef &d : defs) {
        QuestTypeDef *t = &genQuestTypeDefs[genQuestTypeDefCount++];
        safe_strncpy(t->name, d.name, sizeof t->name);
        t->form = d.form;
        t->pool = d.pool;
    }
}

const QuestTypeDef *FindQuestType(const char *name) {
    for (int i = 0; i < genQuestTypeDefCount; i++)
        if (strcmp(genQuestTypeDefs[i].name, name) == 0) return &genQuestTypeDefs[i];
    return nullptr;
}

void ObjectiveText(const QuestObjective *o, char *out) {
    const size_t cap = OBJECTIVE_TEXT_CAP;
    const QuestTypeDef *t = FindQuestType(o->typeName);
    // Texts longer than the buffer are cut, never refused.
    int n;
    if (!t) n = snprintf(out, cap, "%s %d %s", o->typeName, o->amount, o->target);
    else if (t->form == FORM_CUSTOM) n = snprintf(out, cap, "%s", o->customText);
    else if (t->pool == POOL_BOSSES) n = snprintf(out, cap, "Defeat Boss \"%s\"", o->target);
    else if (t->form == FORM_COUNT) n = snprintf(out, cap, "%s %d %s", o->typeName, o->amount, o->target);
    else if (t->form == FORM_PLACE) n = snprintf(out, cap, "%s %s", o->typeName, o->target);
    else if (o->target[0]) n = snprintf(out, cap, "%s %s for %dh", o->typeName, o->target, o->amount);
    else n = snprintf(out, cap, "%s for %dh", o->typeName, o->amount);
    if (n < 0) out[0] = 0;
}
