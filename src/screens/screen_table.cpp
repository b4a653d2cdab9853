// screen_table: the rows. A row names its screen's functions; an adapter here only hands a screen
// what it draws from.
#include "screen_table.h"

#include "actions.h"
#include "history_view.h"
#include "import_view.h"
#include "keys_view.h"
#include "routine_page.h"
#include "routines_view.h"
#include "settings_view.h"
#include "tab_achievements.h"
#include "tab_attributes.h"
#include "tab_classes.h"
#include "tab_comingsoon.h"
#include "tab_guild.h"
#include "tab_quests.h"
#include "tab_quests_builder.h"
#include "tab_quests_chains.h"
#include "tab_register.h"
#include "tab_rewards.h"
#include "tab_skills.h"
#include "tab_stats.h"
#include "tracked_files.h"

// Lets the shell run ten tabs and six views through one table of function pointers, SCREENS,
// without knowing each screen's own signatures. The adapters take what a screen needs out of the
// ScreenFrame and pass it on, so a row's pointers all have the same shape. Control mostly runs
// from the shell through a row into a screen, but a press on the sheet comes back the other way:
// drawing stores it and TakeSheetRowPressed collects it. activeTab is also an index into SCREENS,
// which is why the tab rows must come first, a rule checked at compile time.
int activeTab = TAB_STATS;

// ---------------------------------------------------------------------------------------------
// Adapters
// ---------------------------------------------------------------------------------------------

// The row of the sheet's part pressed in this frame, for the shell to select.
static int sheetRowPressed = -1;
// A row's draw function returns nothing, so the pressed row is kept in sheetRowPressed. Each draw
// overwrites it, so a press must be collected before the tab draws again.
static void DrawStats(const ScreenFrame *f) {
    sheetRowPressed =
        DrawTabStats(f->x, f->y, f->sheet->stats, f->sheet->gearStats, f->keys->statSel, f->keys->tabEdit);
}
static void DrawAttributes(const ScreenFrame *f) {
    sheetRowPressed = DrawTabAttributes(f->x, f->y, f->sheet->attributes, f->keys->attrSel, f->keys->tabEdit);
}
// Shares sheetRowPressed with the Stats and Attributes tabs. The number alone doesn't say which of
// the three was pressed; that follows from the tab shown.
static void DrawSkills(const ScreenFrame *f) {
    sheetRowPressed = DrawTabSkills(f->x, f->y, f->sheet->skills, f->keys->skillSel, f->keys->tabEdit);
}

// Hands over the press once. If row 2 was pressed, the first call returns 2 and sets the store
// back to -1, so a second call before the next draw returns -1.
int TakeSheetRowPressed(void) {
    const int row = sheetRowPressed;
    sheetRowPressed = -1;
    return row;
}
static void DrawRegister(const ScreenFrame *f) { DrawTabRegister(f->x, f->y, f->sheet->skills); }
static void DrawAchievements(const ScreenFrame *f) { DrawTabAchievements(f->x, f->y, f->sheet); }
// Only the shown tab draws: its row names the page.
static void DrawSoon(const ScreenFrame *f) { DrawComingSoon(f->x, f->y, SCREENS[activeTab].name); }

// The Gear tab keeps its placeholder until the player has settings or rewards.
static void DrawGear(const ScreenFrame *f) {
    // Asked at each draw, so the page changes over as soon as the answer does. In the other case
    // DrawSoon finds the label "Gear" through activeTab.
    if (RewardsPageShown()) DrawTabRewards(f->x, f->y, f->sheet->cp);
    else DrawSoon(f);
}
static void DrawGearDialogs(const ScreenFrame *) { DrawRewardForm(); }
// The row also uses RewardsPageLetGo as its hidden function, so a reread file and a change of tab
// let go of the same things.
static void GearReread(unsigned) { RewardsPageLetGo(); }

static void DrawClasses(const ScreenFrame *f) { DrawTabClasses(f->x, f->y); }
static void DrawClassDialogs(const ScreenFrame *) {
    // ClassModalOpen also serves as this row's dialogOpen, holdsKeys and formOpen, so the modal is
    // drawn under the same condition that covers the page, takes the keys and makes undo wait.
    if (ClassModalOpen()) DrawClassModal();
}
static void ClassesReread(unsigned) { ClassTabOnReload(); }

static void DrawQuests(const ScreenFrame *f) { DrawTabQuests(f->x, f->y, f->sheet->level); }
static void DrawQuestDialogs(const ScreenFrame *f) { DrawQuestTabDialogs(f->dt); }
// The Quests tab is made of three modules, but a row has one reset. A module added to the tab
// needs its reset called here too, or its state outlives a reset.
static void QuestsReset(void) {
    QuestTabReset();
    QuestBuilderReset();
    ChainPageReset();
}
// files is a set of bits, one per file. The two tests are separate, not an else, because one undo
// may rewrite both files: with both bits set both parts reload, with only TF_QUESTS the chain page
// is left alone.
static void QuestsReread(unsigned files) {
    if (files & FileBit(TF_QUESTS)) QuestTabOnReload();
    if (files & FileBit(TF_CHAINS)) ChainPageOnReload();
}

static void DrawGuild(const ScreenFrame *f) {
    DrawTabGuild(f->x, f->y, f->sheet->attributes, f->sheet->skills, f->sheet->totalStats);
}
static void DrawGuildDialogs(const ScreenFrame *f) {
    if (GuildReqModalOpen()) DrawGuildReqModal(f->sheet->attributes, f->sheet->skills, f->sheet->totalStats);
}
static void GuildReread(unsigned) { GuildScreenOnReload(); }

static void DrawHistory(const ScreenFrame *) { DrawHistoryView(); }
// The view reads the log: a held key's line still waiting for its run to end is written first.
static void OpenHistory(const ScreenFrame *f) {
    ActionsFlushHistory();
    HistoryViewOpen(f->sheet->level);
}
static void HistoryAfterUndo(const ScreenFrame *f) {
    // As on opening, the flush comes before the read, or the list would lack the waiting line.
    ActionsFlushHistory();
    HistoryViewReread(f->sheet->level);
}

static void DrawImport(const ScreenFrame *) { DrawImportView(); }
static void ImportReread(unsigned) { ImportViewRework(); }
// ImportReread answers only for the three files in the row's mask, while this runs after an undo
// or redo of anything while the view is open. An undo that rewrites one of those files can call
// both, so the rework must bear being repeated.
static void ImportAfterUndo(const ScreenFrame *) { ImportViewRework(); }

// A click on a card's name asks for its routine's page, which takes the view's place until Escape.
static void DrawRoutines(const ScreenFrame *) {
    DrawRoutinesView();
    // Asked after drawing, because the click is noticed while the cards are drawn. Taking the
    // index also clears the request, so the page opens once per click.
    int page = RoutinesViewTakePageAsked();
    // Index 0 is the first routine and a valid request; only a negative value means that no name
    // was clicked.
    if (page < 0) return;
    RoutinesViewClose();
    RoutinePageOpen(page);
}
static void OpenRoutines(const ScreenFrame *) { RoutinesViewOpen(); }
static void RoutinesReread(unsigned) { RoutinesViewOnReload(); }

static void DrawPage(const ScreenFrame *) { DrawRoutinePage(); }
// The page holds its routine by index, as the Routines view does, so both rows name TF_ROUTINES
// and each lets its own screen react.
static void PageReread(unsigned) { RoutinePageOnReload(); }

static void DrawSettings(const ScreenFrame *) { DrawSettingsView(); }
static void OpenSettings(const ScreenFrame *) { SettingsViewOpen(); }
static void SettingsReread(unsigned) { SettingsViewOnReload(); }
static void DrawKeys(const ScreenFrame *) { DrawKeysView(); }
static void OpenKeys(const ScreenFrame *) { KeysViewOpen(); }

// ---------------------------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------------------------

// One row a screen, a line a concern: drawing; what is open; Escape and the reset; the files it
// holds by index; then what only tabs or only views have.
// clang-format off
constexpr ScreenRow SCREENS[] = {
    {.kind = SCREEN_TAB, .name = "Stats", .draw = DrawStats, .edits = PART_STATS},
    {.kind = SCREEN_TAB, .name = "Attributes", .draw = DrawAttributes, .edits = PART_ATTRIBUTES},
    {.kind = SCREEN_TAB, .name = "Skills", .draw = DrawSkills, .edits = PART_SKILLS},
    {.kind = SCREEN_TAB, .name = "Classes", .draw = DrawClasses, .drawDialogs = DrawClassDialogs,
     .dialogOpen = ClassModalOpen, .holdsKeys = ClassModalOpen, .formOpen = ClassModalOpen,
     .undoWaits = UNDO_WAITS_FOR_FORM, .escape = ClassTabEscape, .reset = ResetClassTab,
     .rereadFiles = FileBit(TF_CLASSES), .afterReread = ClassesReread},
    {.kind = SCREEN_TAB, .name = "Quests", .draw = DrawQuests, .drawDialogs = DrawQuestDialogs,
     .dialogOpen = QuestTabDialogOpen, .holdsKeys = QuestTabDialogOpen, .formOpen = QuestTabFormOpen,
     .undoWaits = UNDO_WAITS_FOR_FORM, .escape = QuestTabEscape, .reset = QuestsReset,
     .rereadFiles = FileBit(TF_QUESTS) | FileBit(TF_CHAINS), .afterReread = QuestsReread, .hidden = CloseQuestModals},
    {.kind = SCREEN_TAB, .name = "Guild", .draw = DrawGuild, .drawDialogs = DrawGuildDialogs,
     .dialogOpen = GuildReqModalOpen, .holdsKeys = GuildPageOpen, .formOpen = GuildFormOpen,
     .undoWaits = UNDO_WAITS_FOR_FORM, .escape = GuildEscape, .reset = GuildScreenReset,
     .rereadFiles = FileBit(TF_GUILDS), .afterReread = GuildReread},
    {.kind = SCREEN_TAB, .name = "Abilities", .draw = DrawAchievements, .reset = AchievementsTabReset},
    {.kind = SCREEN_TAB, .name = "Gear", .draw = DrawGear, .drawDialogs = DrawGearDialogs,
     .dialogOpen = RewardsFormOpen, .holdsKeys = RewardsFormOpen, .formOpen = RewardsFormOpen,
     .undoWaits = UNDO_WAITS_FOR_FORM, .escape = RewardsPageEscape, .reset = RewardsPageReset,
     .rereadFiles = FileBit(TF_REWARDS), .afterReread = GearReread, .hidden = RewardsPageLetGo},
    {.kind = SCREEN_TAB, .name = "Enhancements", .draw = DrawSoon},
    {.kind = SCREEN_TAB, .name = "Register", .draw = DrawRegister},
    {.kind = SCREEN_VIEW, .name = "History", .draw = DrawHistory,
     .escape = HistoryViewClose, .reset = HistoryViewReset,
     .key = KEY_H, .headerButton = DrawHistoryButton, .isOpen = HistoryViewIsOpen, .show = OpenHistory,
     .ownKeys = HistoryViewKeys, .afterUndo = HistoryAfterUndo},
    {.kind = SCREEN_VIEW, .name = "Routines", .draw = DrawRoutines,
     .formOpen = RoutinesFormOpen, .undoWaits = UNDO_WAITS_FOR_FORM,
     .escape = RoutinesViewEscape, .reset = RoutinesViewReset,
     .rereadFiles = FileBit(TF_ROUTINES), .afterReread = RoutinesReread,
     .key = KEY_R, .headerButton = DrawRoutinesButton, .isOpen = RoutinesViewIsOpen, .show = OpenRoutines,
     .ownKeys = RoutinesViewKeys, .nextChangeIn = RoutinesViewNextDayIn},
    // Opened from a card of the Routines view: no letter, no button of its own.
    {.kind = SCREEN_VIEW, .name = "Routine", .draw = DrawPage,
     .escape = RoutinePageEscape, .reset = RoutinePageReset,
     .rereadFiles = FileBit(TF_ROUTINES), .afterReread = PageReread,
     .isOpen = RoutinePageIsOpen, .ownKeys = RoutinePageKeys, .nextChangeIn = RoutinePageNextDayIn},
    {.kind = SCREEN_VIEW, .name = "Settings", .draw = DrawSettings,
     .escape = SettingsViewEscape, .reset = SettingsViewReset,
     .rereadFiles = FileBit(TF_SETTINGS), .afterReread = SettingsReread,
     .key = KEY_S, .headerButton = DrawSettingsButton, .isOpen = SettingsViewIsOpen, .show = OpenSettings,
     .ownKeys = SettingsViewKeys},
    // Opened by a file dropped onto the window: no letter, no header button.
    {.kind = SCREEN_VIEW, .name = "Import", .draw = DrawImport,
     .escape = ImportViewClose, .reset = ImportViewReset,
     .rereadFiles = FileBit(TF_ROUTINES) | FileBit(TF_QUESTS) | FileBit(TF_CHAINS), .afterReread = ImportReread,
     .isOpen = ImportViewIsOpen, .ownKeys = ImportViewKeys, .afterUndo = ImportAfterUndo},
    {.kind = SCREEN_VIEW, .name = "Keys", .draw = DrawKeys,
     .escape = KeysViewClose, .reset = KeysViewReset,
     .key = KEY_F1, .typed = '?', .isOpen = KeysViewIsOpen, .show = OpenKeys, .ownKeys = KeysViewKeys},
};
// clang-format on
const int SCREEN_COUNT = (int)(sizeof SCREENS / sizeof SCREENS[0]);

// The sidebar's tabs are the first TAB_COUNT rows, and only they.
static constexpr bool TabsFirst(void) {
    // Being a tab and standing below TAB_COUNT must agree for every row. With ten tab rows,
    // TAB_COUNT must be 10: row 9, Register, is a tab and row 10, History, is not. A view placed
    // among the tabs makes the two differ and returns false.
    for (int i = 0; i < (int)(sizeof SCREENS / sizeof SCREENS[0]); i++)
        if ((SCREENS[i].kind == SCREEN_TAB) != (i < TAB_COUNT)) return false;
    return true;
}
// Stops the build when a row is misplaced. Only the kinds are compared, so a tab's row must also
// be kept at its own TAB_ number, by which activeTab finds it.
static_assert(TabsFirst(), "the tabs first, in the sidebar's order, then the views");

// ---------------------------------------------------------------------------------------------
// The tab shown
// ---------------------------------------------------------------------------------------------

void ShowTab(int tab) {
    // tab must be from 0 to TAB_COUNT - 1, since it is used as an index without a check. It is set
    // before the hidden functions run, so they already see the new tab.
    activeTab = tab;
    // Calls hidden on every other tab that has one, not just the tab being left, so such a
    // function must do no harm when nothing is open. Showing Stats calls those of Quests and Gear;
    // showing Gear calls only that of Quests.
    for (int i = 0; i < TAB_COUNT; i++)
        if (i != tab && SCREENS[i].hidden) SCREENS[i].hidden();
}
