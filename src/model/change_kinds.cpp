// change_kinds: the table of the kinds of change, and the labels made from it.
#include "change_kinds.h"

#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// The table, in the enum's order
// ---------------------------------------------------------------------------------------------

static constexpr ChangeKindRow KINDS[] = {
    {CK_LEVEL, "level", "Level from {#from} to {#to}", nullptr, "level from {from} to {to}"},
    {CK_XP, "xp", "XP from {#from} to {#to}", nullptr, "XP from {from} to {to}"},
    {CK_CP, "cp", "CP from {#from} to {#to}", nullptr, "CP from {from} to {to}"},
    {CK_STAT, "stat", "Stat {name} from {#from} to {#to}", "stat {name}", "{name} from {from} to {to}"},
    {CK_ATTRIBUTE, "attribute", "Attribute {name} from {#from} to {#to}", "attribute {name}",
     "{name} from {from} to {to}"},
    {CK_SKILL, "skill", "Skill {name} from {#from} to {#to}", "skill {name}", "{name} from {from} to {to}"},
    {CK_QUEST_CREATED, "quest_created", "Created quest '{name}'", nullptr, "created quest '{name}'"},
    {CK_QUEST_GENERATED, "quest_generated", "Generated quest '{name}'", nullptr, "generated quest '{name}'"},
    {CK_QUEST_COMPLETED, "quest_completed", "Completed quest '{name}'", nullptr, "completed quest '{name}'"},
    {CK_QUEST_REOPENED, "quest_reopened", "Reopened quest '{name}'", nullptr, "reopened quest '{name}'"},
    {CK_QUEST_DELETED, "quest_deleted", "Deleted quest '{name}'", nullptr, "deleted quest '{name}'"},
    {CK_OBJECTIVE_COMPLETED, "objective_completed", "Objective '{objective}' of quest '{name}' from {#from} to {#to}",
     nullptr, "completed an objective of quest '{name}'"},
    {CK_CLASS_ADDED, "class_added", "Added class '{name}'", nullptr, "added class '{name}'"},
    {CK_CLASS_DELETED, "class_deleted", "Deleted class '{name}'", nullptr, "deleted class '{name}'"},
    {CK_CLASS_XP_GIVEN, "class_xp_given", "Gave class '{name}' XP: from {#from} to {#to}", nullptr,
     "gave XP to class '{name}'"},
    {CK_CLASS_XP_TAKEN, "class_xp_taken", "Took XP from class '{name}': from {#from} to {#to}", nullptr,
     "took XP from class '{name}'"},
    {CK_CHAIN_CREATED, "chain_created", "Created chain '{name}'", nullptr, "created chain '{name}'"},
    {CK_CHAIN_DELETED, "chain_deleted", "Deleted chain '{name}'", nullptr, "deleted chain '{name}'"},
    {CK_CHAIN_STEP_ADDED, "chain_step_added", "Added a step to chain '{name}'", nullptr,
     "added step '{detail}' to chain '{name}'"},
    {CK_CHAIN_STEP_COMPLETED, "chain_step_completed", "Completed a step of chain '{name}'", nullptr,
     "completed step '{detail}' of chain '{name}'"},
    {CK_CHAIN_STEP_REOPENED, "chain_step_reopened", "Reopened a step of chain '{name}'", nullptr,
     "reopened step '{detail}' of chain '{name}'"},
    {CK_CHAIN_STEP_DELETED, "chain_step_deleted", "Deleted a step of chain '{name}'", nullptr,
     "deleted step '{detail}' of chain '{name}'"},
    {CK_CHAIN_BRANCH_DELETED, "chain_branch_deleted", "Deleted a branch of chain '{name}'", nullptr,
     "deleted step '{detail}' and its branch of chain '{name}'"},
    {CK_GUILD_FOUNDED, "guild_founded", "Founded guild '{name}'", nullptr, "founded guild '{name}'"},
    {CK_GUILD_DISBANDED, "guild_disbanded", "Disbanded guild '{name}'", nullptr, "disbanded guild '{name}'"},
    {CK_GUILD_JOINED, "guild_joined", "Joined guild '{name}'", nullptr, "joined guild '{name}'"},
    {CK_GUILD_SWITCHED, "guild_switched", "Switched to guild '{name}'", nullptr, "switched to guild '{name}'"},
    {CK_GUILD_LEFT, "guild_left", "Left guild '{name}'", nullptr, "left guild '{name}'"},
    {CK_GUILD_ROSTER, "guild_roster", "Roster of guild '{name}' from {#from} to {#to} members", nullptr,
     "changed the roster of guild '{name}'"},
    {CK_GUILD_LEADER, "guild_leader", "Changed the leader of guild '{name}'", nullptr,
     "changed the leader of guild '{name}'"},
    {CK_LIST_ENTRY_ADDED, "list_entry_added", "Added '{entry}' to {file}", nullptr, "added '{name}' to {detail}"},
    {CK_ROUTINE_CREATED, "routine_created", "Created routine '{name}'", nullptr, "created routine '{name}'"},
    {CK_ROUTINE_CHANGED, "routine_changed", "Changed routine '{name}'", nullptr, "changed routine '{name}'"},
    {CK_ROUTINE_DELETED, "routine_deleted", "Deleted routine '{name}'", nullptr, "deleted routine '{name}'"},
    {CK_ROUTINE_DONE, "routine_done", "Did routine '{name}' for {day}: XP from {#from} to {#to}", nullptr,
     "marked routine '{name}' done for {detail}"},
    {CK_ROUTINE_SKIPPED, "routine_skipped", "Skipped routine '{name}' for {day}", nullptr,
     "skipped routine '{name}' for {detail}"},
    {CK_ROUTINE_UNMARKED, "routine_unmarked", "Took back the mark of routine '{name}' for {day}", nullptr,
     "took back the mark of routine '{name}' for {detail}"},
    {CK_IMPORTED, "imported",
     "Imported {file}: {#routines} routines, {#marks} marks, {#quests} quests, {#chains} chains", nullptr,
     "imported {name}"},
    {CK_FILE_RELOADED, "file_reloaded", "Read {file} again: it was changed outside Kestovar", nullptr, nullptr},
    {CK_FILE_DELETED, "file_deleted", "{file} was deleted outside Kestovar", nullptr, nullptr},
    {CK_SETTINGS_CHANGED, "settings_changed", "Changed setting {setting} from '{was}' to '{now}'", nullptr,
     "changed {name} to '{detail}'"},
    {CK_REWARD_CREATED, "reward_created", "Created reward '{name}'", nullptr, "created reward '{name}'"},
    {CK_REWARD_CHANGED, "reward_changed", "Changed reward '{name}'", nullptr, "changed reward '{name}'"},
    {CK_REWARD_DELETED, "reward_deleted", "Deleted reward '{name}'", nullptr, "deleted reward '{name}'"},
    {CK_REWARD_BOUGHT, "reward_bought", "Bought '{name}' for {#price} CP", nullptr, "bought '{name}'"},
    {CK_MERGED, "merged", "Merged another device's copy of {file}", nullptr, "merged another device's copy of {name}"},
    {CK_UNDO, "undo", nullptr, nullptr, nullptr},
    {CK_REDO, "redo", nullptr, nullptr, nullptr},
};

// KINDS takes its length from its rows, so a kind added to the enum without a row would still
// compile but for this. With the counts equal, the loop in InEnumOrder also stays inside the
// table.
static_assert(sizeof KINDS / sizeof KINDS[0] == CK_COUNT, "one row for every kind");

// Row i is kind i, checked where it is written down.
static constexpr bool InEnumOrder(void) {
    for (int i = 0; i < CK_COUNT; i++)
        if (KINDS[i].kind != i) return false;
    return true;
}
// The count alone would pass two swapped rows. Every lookup by kind uses the enum value as the
// index, so a swap would give each of the two the other's words.
static_assert(InEnumOrder(), "the rows in the enum's order");

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

const ChangeKindRow &ChangeKindOf(ChangeKind kind) { return KINDS[kind]; }

// The index is not checked: kind has to be a real kind, below CK_COUNT, which is itself one past
// the last row.
const char *ChangeKindWord(ChangeKind kind) { return KINDS[kind].word; }

// A word's slot in the index below.
static unsigned WordHash(const char *word) {
    // FNV-1a in 32 bits: xor a byte in, then multiply. The arithmetic is unsigned, so running over
    // wraps round and is well defined.
    unsigned h = 2166136261u;
    // The cast keeps a byte above 127 from being sign-extended, which would make the hash depend
    // on whether plain char is signed.
    for (; *word; word++) h = (h ^ (unsigned char)*word) * 16777619u;
    return h;
}

// The first call fills the index from KINDS; each call then starts at the word's hashed slot and
// walks on until a row's word matches or an empty slot shows that no kind has it.
const ChangeKindRow *ChangeKindFind(const char *word) {
    // The kinds by their word's hash, open addressed: a log of half a million lines asks for one a line.
    constexpr unsigned SLOTS = 128;
    // Both probe loops stop only at a match or an empty slot, so the index must never fill up. The
    // 48 kinds need 96 slots by this rule; past 64 kinds SLOTS has to grow.
    static_assert(SLOTS >= 2 * CK_COUNT, "room to spare in the index");
    // A slot holds a row's index, or -1 when empty. With at most 64 kinds every index fits a
    // signed char.
    static signed char slots[SLOTS];
    static bool built = false;
    if (!built) {
        // memset works byte by byte, so filling with -1 is right only while a slot is one byte
        // wide.
        memset(slots, -1, sizeof slots);
        for (int k = 0; k < CK_COUNT; k++) {
            // Words that hash to a taken slot move on to the next free one, from 127 round to 0.
            // The lookup has to step the same way, or it would miss the moved ones.
            unsigned i = WordHash(KINDS[k].word) % SLOTS;
            while (slots[i] >= 0) i = (i + 1) % SLOTS;
            slots[i] = (signed char)k;
        }
        built = true;
    }
    // Different words can share a slot, so the text itself decides. No slot is ever emptied again,
    // so the first empty one ends the search.
    for (unsigned i = WordHash(word) % SLOTS; slots[i] >= 0; i = (i + 1) % SLOTS)
        if (strcmp(KINDS[slots[i]].word, word) == 0) return &KINDS[slots[i]];
    return nullptr;
}

// Having a from and a to is not enough to be listed: CK_REWARD_BOUGHT holds CP in them. A new kind
// counts as moving no XP until it is added here.
bool ChangeKindMovesXp(ChangeKind kind) {
    return kind == CK_XP || kind == CK_ROUTINE_DONE || kind == CK_ROUTINE_SKIPPED || kind == CK_ROUTINE_UNMARKED ||
           kind == CK_QUEST_COMPLETED || kind == CK_QUEST_REOPENED || kind == CK_CHAIN_STEP_COMPLETED ||
           kind == CK_CHAIN_STEP_REOPENED;
}

// Appends s to out (of cap bytes, *o used), cut at a character boundary where it does not fit.
static void Append(char *out, size_t cap, size_t *o, const char *s, size_t n) {
    // One byte is kept for the terminator: with cap 8 and 5 used, 2 are left. *o must stay below
    // cap or this would wrap to a huge room; cutting n to the room keeps it so.
    size_t room = cap - 1 - *o;
    if (n > room) n = Utf8Fit(s, room);
    memcpy(out + *o, s, n);
    *o += n;
    out[*o] = 0;
}

// Copies the label piece by piece, the plain text before each {key} and then the key's value.
// CK_STAT with the name MANA, 3 and 5 gives "MANA from 3 to 5".
void ChangeLabel(ChangeKind kind, const char *name, const char *detail, int from, int to, char *out, size_t cap) {
    if (cap == 0) return;
    // Emptied before the label is looked at, so the undo and redo kinds, which have none, leave an
    // empty string.
    out[0] = 0;
    const char *t = KINDS[kind].label;
    if (!t) return;
    size_t o = 0;
    // Only the label is searched for keys, not what was put in, so a brace in a quest's name comes
    // out as it was typed.
    for (const char *open = strchr(t, '{'); open; open = strchr(t, '{')) {
        Append(out, cap, &o, t, (size_t)(open - t));
        const char *close = strchr(open, '}');
        // For {from} the braces are 5 apart, which gives 4. Every '{' in a label needs its '}',
        // since close is used without a check for null.
        size_t keyLen = (size_t)(close - open - 1);
        // The longest int, -2147483648, takes 11 characters and the terminator.
        char number[16];
        // A key that none of the cases below knows keeps this empty text and vanishes from the
        // label.
        const char *value = "";
        if (keyLen == 4 && strncmp(open + 1, "name", 4) == 0) value = name ? name : "";
        else if (keyLen == 6 && strncmp(open + 1, "detail", 6) == 0) value = detail ? detail : "";
        else if (keyLen == 4 && strncmp(open + 1, "from", 4) == 0)
            snprintf(number, sizeof number, "%d", from), value = number;
        else if (keyLen == 2 && strncmp(open + 1, "to", 2) == 0)
            snprintf(number, sizeof number, "%d", to), value = number;
        Append(out, cap, &o, value, strlen(value));
        t = close + 1;
    }
    // What follows the last key, or the whole label when it has no keys.
    Append(out, cap, &o, t, strlen(t));
}

// A label (or a sentence made from one) whose kind ends its label on a value's two ends.
static bool EndsOnValues(ChangeKind kind) {
    // The table's label is tested, not the finished text, so a quest whose name happens to end in
    // "from 1 to 2" is not turned round.
    const char *t = KINDS[kind].label;
    static const char TAIL[] = "from {from} to {to}";
    size_t n = t ? strlen(t) : 0;
    // The length comes first: in a shorter label the comparison would start before its beginning,
    // and a null one has length 0 and stops here too.
    return n >= sizeof TAIL - 1 && strcmp(t + n - (sizeof TAIL - 1), TAIL) == 0;
}

void ChangeUndoneWords(ChangeKind kind, const char *text, char *out, size_t cap) {
    if (cap == 0) return;
    // The plain copy goes in first, so every early return below leaves the words as they are. text
    // is read again afterwards, so out must be a separate buffer.
    safe_strncpy(out, text, cap);
    if (!EndsOnValues(kind)) return;
    // "... from A to B": the last " to " is the value's, and the last "from " before it.
    const char *to = nullptr, *from = nullptr;
    for (const char *p = strstr(text, " to "); p; p = strstr(p + 1, " to ")) to = p;
    if (!to) return;
    // "from " counts only at the start or after a space, not as the end of a longer word. The p ==
    // text test also keeps p[-1] from reading before the text.
    for (const char *p = text; p < to; p++)
        if (strncmp(p, "from ", 5) == 0 && (p == text || p[-1] == ' ')) from = p;
    int a, b;
    char first[16];
    // Without a "from " the length is set to one the next line refuses. In "from to 5" the two
    // matches share a space, so 4 - 5 wraps to a huge size and is refused as well.
    size_t len = from ? (size_t)(to - from - 5) : sizeof first;
    if (len >= sizeof first) return;
    memcpy(first, from + 5, len);
    first[len] = 0;
    if (!ParseWholeInt(first, &a) || !ParseWholeInt(to + 4, &b)) return;
    // Writing starts over at the front of out, replacing the plain copy now that both ends are
    // known to be numbers.
    size_t o = 0;
    Append(out, cap, &o, text, (size_t)(from - text));
    // Two ints of 11 characters and the 14 of fixed text make 36, so the tail is never cut here.
    char tail[48];
    snprintf(tail, sizeof tail, "back from %d to %d", b, a);
    Append(out, cap, &o, tail, strlen(tail));
}
