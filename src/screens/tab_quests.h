// tab_quests: the Quests tab and the two modals of the quest log.
//
// Owns: the tab's title and four sub-tabs, the quest lists of the "Quests" and "Story Quests"
// sub-tabs (scroll, complete and reopen, view, delete), the "Tree Quests" placeholder, the
// story-quest create modal and the quest view modal, and what the shell's row of the tab asks: which
// of the tab's dialogs are open, what Escape closes, the dialogs drawn over the footer. Depends on:
// common, quest_widgets, quest_tab_state (the flags it shares), quest_actions (every change), report,
// quest_journal, quest_gen (objective texts), text, and the two neighbours that own the rest of the
// tab: tab_quests_builder (the builder modal) and tab_quests_chains (the "Chain Quests" page and the
// chain modals), which do not depend on it.
#pragma once

#include "common.h"
#include "quest_journal.h"
#include "quest_tab_state.h"
#include "quest_widgets.h"

void DrawTabQuests(int x, int y, int level);
// The quests of one type in a list 660 wide, with their controls.
// find: the text the rows must hold ("" for every row).
void DrawQuestList(int x, int y, int height, int type, const char *find = "");
void DrawQuestCreateModal(int type, float dt);
void DrawQuestViewModal(void);

// The create modal's working state; "+ New Story-Quest" clears it before each opening.
struct QuestCreateForm {
    char name[QUEST_NAME_CAP];
    char desc[QUEST_DESC_CAP];
    char cp[8];
    char xp[8];
    FormFocus focus;
    float mscale; // opening progress 0..1
};
QuestCreateForm *QuestCreateFormState(void);

// The start state of the tab: the "Quests" sub-tab at the top, no modal, an empty create form.
void QuestTabReset(void);
// The journal was read again (changed outside) or rewritten by an undo: the view modal stays on its
// quest, found again by name, and closes when that quest is gone.
void QuestTabOnReload(void);

// The tab's dialogs, whichever page opened them: the builder or the story-quest modal, the quest's
// view, the chain modals.
bool QuestTabDialogOpen(void);
// A form is being filled in: the builder, the story-quest modal or a chain modal.
bool QuestTabFormOpen(void);
// One Escape: the target picker (the build stays), else the builder or the story-quest modal, else
// the quest's view, else a chain modal.
void QuestTabEscape(void);
// Over the footer: the open dialogs.
void DrawQuestTabDialogs(float dt);
// Another tab is shown: the quest modals (builder, story-quest, view) never stay open behind it.
void CloseQuestModals(void);

// ---------------------------------------------------------------------------------------------
// Rules of these screens, apart from raylib
// ---------------------------------------------------------------------------------------------

// The list row's description line: the whole text up to 44 characters, else its first 44 and "...".
constexpr int QUEST_DESC_LINE_CAP = 44 * 4 + 4; // characters of up to four bytes
void QuestListDescLine(const char *desc, char *out);

// Word wrap of the view modal's description: words are split at spaces (longer than 63 characters:
// after the 63rd; wider than a whole line: where they stop fitting); a word that would make the line wider than
// maxWidth starts the next line. Each finished line goes to emit.
typedef void (*WrapLineFn)(const char *line, void *ctx);
void WrapDescription(const char *text, int maxWidth, int fontSize, TextWidthFn measure, WrapLineFn emit, void *ctx);
