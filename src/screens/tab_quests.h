// tab_quests: the Quests tab and the two modals of the quest log.
//
// Owns: the tab's title and four sub-tabs, the quest lists of the "Quests" and "Story Quests"
// sub-tabs (scroll, complete and reopen, view, delete), the "Tree Quests" placeholder, the
// story-quest create modal and the quest view modal, and the flags the shell reads to draw them.
// Depends on: common, quest_widgets, quest_journal, quest_gen (objective texts), and the two
// neighbours that own the rest of the tab: tab_quests_builder (builder and one-click generation)
// and tab_quests_chains (the "Chain Quests" page and the chain modals), which do not depend on it
// but for the modal flags.
#pragma once

#include "common.h"
#include "quest_journal.h"

// The sub-tabs, in their order on screen, as quest_tab holds them.
enum QuestSubTab { SUBTAB_QUESTS, SUBTAB_STORY, SUBTAB_CHAINS, SUBTAB_TREE, SUBTAB_COUNT };
// The quest type whose list a sub-tab shows ("Quests": built and generated ones, "Story Quests": story
// quests); the other sub-tabs show no quest list.
int SubTabQuestType(int subTab);

extern bool quest_create; // the create or builder modal is open; quest_tab says which one
extern int quest_view;    // index of the quest shown in the view modal, -1 for none
extern int quest_tab;     // the selected QuestSubTab
extern int quest_scroll;  // scroll offset of the quest lists, shared by sub-tabs 0 and 1

void DrawTabQuests(int x, int y, float dt, int level);
// The quests of one type in a list 660 wide, with their controls.
void DrawQuestList(int x, int y, int height, int type);
void DrawQuestCreateModal(int type, float dt);
void DrawQuestViewModal(void);

// The create modal's working state; "+ New Story-Quest" clears it before each opening.
struct QuestCreateForm {
    char name[QUEST_NAME_CAP];
    char desc[QUEST_DESC_CAP];
    char cp[8];
    char xp[8];
    int focus;    // a FormFocus
    float mscale; // opening progress 0..1
};
QuestCreateForm *QuestCreateFormState(void);

// Rewrites the journal; on success shows `done` (when given), on failure "ERROR: Could not save
// quests!" instead. Returns whether it saved.
bool QuestSaveAndNotify(const char *done);
// Records a change of quest `index` for the history and undo: kind and verb ("deleted"), the quest as
// it is (as it was, for a deletion), and with `record` its whole block in the line.
void RecordQuestChange(const char *kind, const char *verb, int index, const Quest *q, bool record);

// The start state of the tab: the "Quests" sub-tab at the top, no modal, an empty create form.
void QuestTabReset(void);

// ---------------------------------------------------------------------------------------------
// Rules of these screens, apart from raylib
// ---------------------------------------------------------------------------------------------

// The list row's description line: the whole text up to 44 characters, else its first 44 and "...".
constexpr int QUEST_DESC_LINE_CAP = 48;
void QuestListDescLine(const char *desc, char *out);
// The quest list shows its last quest in the next frame (one was just added).
void QuestListShowLast(void);
// quest_scroll after a delete: one row less when it is past the first row.
int QuestScrollAfterDelete(int scroll);

// Word wrap of the view modal's description: words are split at spaces (longer than 63 characters:
// after the 63rd; wider than a whole line: where they stop fitting); a word that would make the line wider than
// maxWidth starts the next line. Each finished line goes to emit.
typedef void (*WrapLineFn)(const char *line, void *ctx);
void WrapDescription(const char *text, int maxWidth, int fontSize, TextWidthFn measure, WrapLineFn emit, void *ctx);
