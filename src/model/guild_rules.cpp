// guild_rules: requirements, the requirement editor, member counts, founding and scrolling.
#include "guild_rules.h"

#include "name_pool.h"
#include "text.h"

#include <cstring>

// Indexed by ReqCategory, so the order has to match the enum. A category added there without a
// name here would leave a null pointer.
const char *const reqCategoryNames[REQ_CATEGORY_COUNT] = {"Attributes", "Skills", "Stats"};

// ---------------------------------------------------------------------------------------------
// Requirements against the character sheet
// ---------------------------------------------------------------------------------------------

// Every category other than attributes and skills is tested as a stat.
static ReqCategory CategoryOf(int category) {
    // The category comes from the guild file as a plain number; 7, for instance, becomes REQ_STAT,
    // so later code meets only the three real categories.
    return category == REQ_ATTRIBUTE ? REQ_ATTRIBUTE : category == REQ_SKILL ? REQ_SKILL : REQ_STAT;
}

// An index outside its category's table counts as a value of 0, so such a requirement is met only
// when its minimum is 0 or less. Each array must have as many values as ReqCategoryRows gives for
// its category.
int GuildReqPlayerValue(const GuildRequirement *r, const int *attributes, const int *skills, const int *totalStats) {
    ReqCategory cat = CategoryOf(r->category);
    if (r->index < 0 || r->index >= ReqCategoryRows(cat)) return 0;
    return ReqCategoryValues(cat, attributes, skills, totalStats)[r->index];
}

bool GuildReqMet(const GuildRequirement *r, const int *attributes, const int *skills, const int *totalStats) {
    return GuildReqPlayerValue(r, attributes, skills, totalStats) >= r->minimum;
}

// Every requirement has to be met, and reaching the minimum exactly is enough. A guild without
// requirements takes anyone.
bool GuildEligible(const Guild *g, const int *attributes, const int *skills, const int *totalStats) {
    for (int i = 0; i < g->reqCount && i < MAX_GUILD_REQS; i++)
        if (!GuildReqMet(&g->reqs[i], attributes, skills, totalStats)) return false;
    return true;
}

const char *GuildReqName(const GuildRequirement *r) { return ReqRowName(CategoryOf(r->category), r->index); }

// ---------------------------------------------------------------------------------------------
// Requirement editor
// ---------------------------------------------------------------------------------------------

void ReqEditorClear(ReqEditor *ed) { memset(ed, 0, sizeof *ed); }

// The switch names each enumerator and has no default, so a compiler can warn when a new category
// is not handled. REQ_CATEGORY_COUNT falls through to the stats.
int ReqCategoryRows(ReqCategory cat) {
    switch (cat) {
    case REQ_ATTRIBUTE: return ATTRIBUTE_COUNT;
    case REQ_SKILL: return SKILL_COUNT;
    case REQ_STAT:
    case REQ_CATEGORY_COUNT: break;
    }
    return STAT_COUNT;
}

const int *ReqCategoryValues(ReqCategory cat, const int *attributes, const int *skills, const int *totalStats) {
    switch (cat) {
    case REQ_ATTRIBUTE: return attributes;
    case REQ_SKILL: return skills;
    case REQ_STAT:
    case REQ_CATEGORY_COUNT: break;
    }
    return totalStats;
}

// Skills move by 10, or 100 with shift; attributes and stats by 1, or 10 with shift.
int ReqCategoryStep(ReqCategory cat, bool shift) {
    int step = cat == REQ_SKILL ? 10 : 1;
    return shift ? step * 10 : step;
}

int ReqCategoryCap(ReqCategory cat) { return cat == REQ_ATTRIBUTE ? 100 : 1000; }

const int *ReqEditorValues(const ReqEditor *ed, ReqCategory cat) {
    return ReqCategoryValues(cat, ed->newReqAttr, ed->newReqSkill, ed->newReqStat);
}

int *ReqEditorValues(ReqEditor *ed, ReqCategory cat) {
    // The cast to const selects the other overload; without it this function would call itself
    // without end. Casting const away again is valid because the caller's editor is not const.
    return const_cast<int *>(ReqEditorValues((const ReqEditor *)ed, cat));
}

const char *ReqRowName(ReqCategory cat, int row) {
    if (row < 0 || row >= ReqCategoryRows(cat)) return "?";
    switch (cat) {
    case REQ_ATTRIBUTE: return attributes_names[row];
    case REQ_SKILL: return skill_names[row];
    case REQ_STAT:
    case REQ_CATEGORY_COUNT: break;
    }
    return stats_names[row];
}

// Keeps the value between 0 and the category's cap: an attribute at 95 stepped up with shift stops
// at 100, and a skill at 40 stepped down with shift stops at 0. A dir of 0 steps up.
void ReqEditorStep(ReqEditor *ed, ReqCategory cat, int row, int dir, bool shift) {
    if (row < 0 || row >= ReqCategoryRows(cat)) return;
    int *v = &ReqEditorValues(ed, cat)[row];
    int step = ReqCategoryStep(cat, shift);
    if (dir < 0) *v = *v - step < 0 ? 0 : *v - step;
    else *v = *v + step > ReqCategoryCap(cat) ? ReqCategoryCap(cat) : *v + step;
}

int ReqEditorSetCount(const ReqEditor *ed) {
    int n = 0;
    for (int c = 0; c < REQ_CATEGORY_COUNT; c++) {
        ReqCategory cat = (ReqCategory)c;
        const int *v = ReqEditorValues(ed, cat);
        for (int row = 0; row < ReqCategoryRows(cat); row++) n += v[row] > 0;
    }
    return n;
}

// Appends to the guild's requirements, so reqCount must be valid on entry. A row at 0 means no
// requirement and is skipped; the rest go in as attributes, skills, then stats, and those past
// MAX_GUILD_REQS are left out.
void ReqEditorBuild(const ReqEditor *ed, Guild *g) {
    for (int c = 0; c < REQ_CATEGORY_COUNT; c++) {
        ReqCategory cat = (ReqCategory)c;
        const int *v = ReqEditorValues(ed, cat);
        for (int row = 0; row < ReqCategoryRows(cat); row++)
            if (v[row] > 0 && g->reqCount < MAX_GUILD_REQS) g->reqs[g->reqCount++] = GuildRequirement{cat, row, v[row]};
    }
}

// ---------------------------------------------------------------------------------------------
// Member counts
// ---------------------------------------------------------------------------------------------

int MemberStep(bool shift) { return shift ? 10 : 1; }

// A negative count is treated as 0, so one step up from -1 gives 1. The result is clamped: 45 with
// shift gives 50, not 55.
int NewMemberCountStep(int current, int dir, bool shift) {
    int base = current < 0 ? 0 : current;
    int v = dir < 0 ? base - MemberStep(shift) : base + MemberStep(shift);
    return v < 0 ? 0 : v > MAX_GUILD_MEMBERS ? MAX_GUILD_MEMBERS : v;
}

bool RosterCanShrink(const Guild *g) { return g->memberCount >= 1; }
bool RosterCanGrow(const Guild *g) { return g->memberCount <= ROSTER_CAP_YOUR_GUILD - 1; }

// A step that overshoots is cut to the limit, so a roster with fewer than 10 members can still
// shrink with shift, down to 0.
int RosterTarget(const Guild *g, int dir, bool shift) {
    int v = dir < 0 ? g->memberCount - MemberStep(shift) : g->memberCount + MemberStep(shift);
    return v < 0 ? 0 : v > ROSTER_CAP_YOUR_GUILD ? ROSTER_CAP_YOUR_GUILD : v;
}

void RosterResize(Guild *g, int wanted) {
    PopulateRoster(g, wanted);
    // Has to follow the resize, since it checks the leader against the new count: leader 12 in a
    // roster cut to 5 becomes member 0, and in an empty one the player, -1.
    GuildFixLeader(g);
}

// ---------------------------------------------------------------------------------------------
// Founding
// ---------------------------------------------------------------------------------------------

bool GuildNameTaken(const char *typed) {
    char stored[GUILD_NAME_CAP];
    // The typed name is cut as GuildFound will cut it before comparing, so two names that differ
    // only after the 47th character count as the same. Case matters.
    safe_strncpy(stored, typed, sizeof stored);
    for (int i = 0; i < guildCount; i++)
        if (strcmp(guilds[i].name, stored) == 0) return true;
    return false;
}

FoundResult GuildFound(const char *typed, const ReqEditor *ed, int wantedMembers) {
    if (typed[0] == 0) return FOUND_NO_NAME;
    if (guildCount >= MAX_GUILDS) return FOUND_FULL;
    if (GuildNameTaken(typed)) return FOUND_DUPLICATE;
    // The guild is built in the first free slot, which is not part of the register until
    // guildCount goes up at the end.
    Guild *g = &guilds[guildCount];
    // The slot may still hold a guild left by GuildDisband or GuildRegisterClear, which only lower
    // the count. ReqEditorBuild also relies on reqCount starting at 0.
    memset(g, 0, sizeof *g);
    safe_strncpy(g->name, typed, sizeof g->name);
    ReqEditorBuild(ed, g);
    PopulateRoster(g, wantedMembers);
    g->leader = g->memberCount > 0 ? 0 : -1;
    // The new guild is not joined or saved here: joinedGuild stays as it is and GuildSave is not
    // called.
    guildCount++;
    return FOUND_OK;
}
