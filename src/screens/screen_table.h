// screen_table: every tab and view of the program, one row each, and the tab shown.
//
// Owns: the table SCREENS (the sidebar's ten tabs in their order, then the views), the tab shown
// `activeTab`, and the tab indices. Depends on: screen_row (the row), every tab and view module (what
// its row names), actions (the pending history line, written before the History view reads the log),
// tracked_files (the files a row holds by index). The shell reads the screens only through the rows.
#pragma once

#include "screen_row.h"

// The sidebar's tabs, top to bottom.
enum TabIndex : int {
    TAB_STATS,
    TAB_ATTRIBUTES,
    TAB_SKILLS,
    TAB_CLASSES,
    TAB_QUESTS,
    TAB_GUILD,
    TAB_ABILITIES,
    TAB_GEAR,
    TAB_ENHANCEMENTS,
    TAB_REGISTER,
    TAB_COUNT
};

// Tabs first, row i being tab i; then the views, in the order of their header buttons.
extern const ScreenRow SCREENS[];
extern const int SCREEN_COUNT;

// The tab the sidebar shows selected and the content panel draws.
extern int activeTab;
// Shows tab i: every other tab lets go of what must not stay open behind it.
void ShowTab(int tab);
// The row of the shown tab's sheet part (its `edits`) pressed in this frame, -1 for none; taken once.
int TakeSheetRowPressed(void);
