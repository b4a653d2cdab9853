// change_kinds: every kind of change the history records, in one table.
//
// Owns: ChangeKind and one row per kind: the word saves/history.txt holds, the History view's
// sentence for such a line, the phrase the view uses where an undo or redo line names the kind, and
// the label the undo toast and the undo line give one change of the kind. The writer (the actions),
// the reader (history_stats) and the undo toasts all take their words from here. Depends on: storage
// (bounded copies). No raylib.
//
// A new kind is one enum value and one row. The words are a file format: logs already written hold
// them, so an existing word never changes.
#pragma once

#include <cstddef>

enum ChangeKind {
    CK_LEVEL,
    CK_XP,
    CK_CP,
    CK_STAT,
    CK_ATTRIBUTE,
    CK_SKILL,
    CK_QUEST_CREATED,
    CK_QUEST_GENERATED,
    CK_QUEST_COMPLETED,
    CK_QUEST_REOPENED,
    CK_QUEST_DELETED,
    CK_OBJECTIVE_COMPLETED,
    CK_CLASS_ADDED,
    CK_CLASS_DELETED,
    CK_CLASS_XP_GIVEN,
    CK_CLASS_XP_TAKEN,
    CK_CHAIN_CREATED,
    CK_CHAIN_DELETED,
    CK_CHAIN_STEP_ADDED,
    CK_CHAIN_STEP_COMPLETED,
    CK_CHAIN_STEP_REOPENED,
    CK_CHAIN_STEP_DELETED,
    CK_CHAIN_BRANCH_DELETED,
    CK_GUILD_FOUNDED,
    CK_GUILD_DISBANDED,
    CK_GUILD_JOINED,
    CK_GUILD_SWITCHED,
    CK_GUILD_LEFT,
    CK_GUILD_ROSTER,
    CK_GUILD_LEADER,
    CK_LIST_ENTRY_ADDED,
    CK_ROUTINE_CREATED,
    CK_ROUTINE_CHANGED,
    CK_ROUTINE_DELETED,
    CK_ROUTINE_DONE,     // a day marked done; from and to are the character's XP, cpfrom and cpto its CP
    CK_ROUTINE_SKIPPED,  // a day marked skipped (a done day's reward given back)
    CK_ROUTINE_UNMARKED, // a day's mark taken back
    CK_IMPORTED,         // a file of another tracker or an export, joined to the folder
    CK_FILE_RELOADED,    // a file changed outside Kestovar was read again
    CK_FILE_DELETED,     // a file was deleted outside Kestovar (what it held is still shown)
    CK_SETTINGS_CHANGED, // one setting: which, was and now its words
    CK_REWARD_CREATED,
    CK_REWARD_CHANGED,
    CK_REWARD_DELETED,
    CK_REWARD_BOUGHT, // from and to are the character's CP
    CK_MERGED,           // a sync tool's conflict copy of a file merged into it
    CK_UNDO,             // the lines an undo and a redo leave; they name the change they took back or did again
    CK_REDO,
    CK_COUNT
};

struct ChangeKindRow {
    ChangeKind kind;
    const char *word; // in saves/history.txt
    // The History view's sentence: {key} a field's text, {#key} a field that must be a whole number;
    // a line without a field its sentence needs is skipped. Null for the undo and redo kinds.
    const char *sentence;
    // How the view words an undo or redo line of this kind after "Undid: " or "Redid: ". Such a line
    // has only the kind, the time of the change and its label as {name}; null: the label as it is.
    const char *phrase;
    // One change of this kind, for the undo toast ("Undone: deleted quest 'Herbs'") and the undo
    // line's name: {name} the record's name, {detail} a second text (a step's name, a list's file),
    // {from} and {to} a value's ends. Null for the undo and redo kinds.
    const char *label;
};

const ChangeKindRow &ChangeKindOf(ChangeKind kind);
const char *ChangeKindWord(ChangeKind kind);
// The row whose word this is, or null for a word of no kind (a later version's, a hand-made one).
const ChangeKindRow *ChangeKindFind(const char *word);
// Whether a line of the kind has the character's XP before and after it as `from` and `to` (a quest's
// or a chain step's only where progress is earned): the XP per day counts it, or its `gained` where
// the level moved with it (lvfrom and lvto).
bool ChangeKindMovesXp(ChangeKind kind);

// The label of one change of `kind` with its texts in it (null texts are empty), cut at a character
// boundary to fit out's cap bytes.
void ChangeLabel(ChangeKind kind, const char *name, const char *detail, int from, int to, char *out, size_t cap);
// The words of a change as it was undone: a value's ends the other way round ("XP from 1973 to
// 2273" reads "XP back from 2273 to 1973"); any other change's words as they are.
void ChangeUndoneWords(ChangeKind kind, const char *text, char *out, size_t cap);
