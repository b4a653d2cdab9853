// guild_rules: what guild membership asks of the character, and the rules of the Guild pages that
// change the register.
//
// Owns: testing requirements against the character sheet, the requirement editor's values with
// their steps and caps, founding a guild, the member-count steps of the Your Guild and Create Guild
// pages. Depends on: guild_register, name_pool, char_sheet
// (the name tables). No raylib.
#pragma once

#include "char_sheet.h"
#include "guild_register.h"

constexpr int ROSTER_CAP_YOUR_GUILD = 49; // with the player, a full guild of 50
constexpr int NEW_MEMBERS_RANDOM = -1;

// ---------------------------------------------------------------------------------------------
// Requirements against the character sheet
// ---------------------------------------------------------------------------------------------

// The character's value a requirement is tested against; 0 for an index outside its table.
int GuildReqPlayerValue(const GuildRequirement *r, const int *attributes, const int *skills, const int *totalStats);
bool GuildReqMet(const GuildRequirement *r, const int *attributes, const int *skills, const int *totalStats);
// Every requirement met; a guild without requirements is open to all.
bool GuildEligible(const Guild *g, const int *attributes, const int *skills, const int *totalStats);
// The requirement's label, or "?" for an index outside its table.
const char *GuildReqName(const GuildRequirement *r);

// ---------------------------------------------------------------------------------------------
// Requirement editor
// ---------------------------------------------------------------------------------------------

struct ReqEditor {
    ReqCategory createCat;
    int newReqAttr[ATTRIBUTE_COUNT];
    int newReqSkill[SKILL_COUNT];
    int newReqStat[STAT_COUNT];
    float createScroll;
};

extern const char *const reqCategoryNames[REQ_CATEGORY_COUNT];

void ReqEditorClear(ReqEditor *ed);
// Rows, step and cap of a category.
int ReqCategoryRows(ReqCategory cat);
// The character's values a category is tested against.
const int *ReqCategoryValues(ReqCategory cat, const int *attributes, const int *skills, const int *totalStats);
int ReqCategoryStep(ReqCategory cat, bool shift);
int ReqCategoryCap(ReqCategory cat);
// The minimums of a category and their labels.
int *ReqEditorValues(ReqEditor *ed, ReqCategory cat);
const int *ReqEditorValues(const ReqEditor *ed, ReqCategory cat);
const char *ReqRowName(ReqCategory cat, int row);
// One press of "-" (dir < 0) or "+" on a row.
void ReqEditorStep(ReqEditor *ed, ReqCategory cat, int row, int dir, bool shift);
// Minimums above 0 over all three categories.
int ReqEditorSetCount(const ReqEditor *ed);
// Appends every minimum above 0 to g: attributes, then skills, then stats, each in index order.
void ReqEditorBuild(const ReqEditor *ed, Guild *g);

// ---------------------------------------------------------------------------------------------
// Member counts
// ---------------------------------------------------------------------------------------------

int MemberStep(bool shift);
// The Create Guild count after "-" (dir < 0) or "+": Random counts as 0; 0..50.
int NewMemberCountStep(int current, int dir, bool shift);
// The Your Guild page's "-" and "+": whether each is enabled, and the roster size it asks for.
bool RosterCanShrink(const Guild *g);
bool RosterCanGrow(const Guild *g);
int RosterTarget(const Guild *g, int dir, bool shift);
// Regenerates the roster at the new size and hands a leader beyond it back.
void RosterResize(Guild *g, int wanted);

// ---------------------------------------------------------------------------------------------
// Founding
// ---------------------------------------------------------------------------------------------

enum FoundResult {
    FOUND_OK,
    FOUND_NO_NAME,   // "Enter a guild name first."
    FOUND_FULL,      // "Guild register is full."
    FOUND_DUPLICATE, // "A guild with that name exists."
};

// Whether a guild has this name as it would be stored (cut to 47 characters), case-sensitive.
bool GuildNameTaken(const char *typed);
// Founds a guild at the end of the register from the typed name, the editor and the wanted member
// count (NEW_MEMBERS_RANDOM for 8 to 49). Does not save.
FoundResult GuildFound(const char *typed, const ReqEditor *ed, int wantedMembers);
