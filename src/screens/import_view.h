// import_view: the preview of a file dropped onto the window, and its import.
//
// Owns: the view's state: the file, the plan read from it and its merge worked out on the folder as
// it stands (nothing is changed until Import), the report's lines as the list shows them (wrapped to
// its width), and the list's scroll. Import (or Enter) joins the plan as one change, one history line
// and one undo step (ActImport); Cancel, Escape and the close box leave everything as it was. A file
// that cannot be imported (damaged, of no known kind, past a limit, more than the registers hold) is
// refused with the command line's words and only a Close button; so is one that brings nothing new.
// Depends on: common (the kit), import_source, import_plan, import_actions, report, tab_quests (the
// word wrap), clock (today).
#pragma once

#include "common.h"

// The modal and the list of the report's lines, in canvas units, for tests.
constexpr Rectangle IMPORT_PANEL = {130, 50, 640, 500};
constexpr Rectangle IMPORT_LIST = {150, 112, 600, 366};
constexpr Rectangle IMPORT_BUTTON = {150, 494, 180, 38};
constexpr Rectangle IMPORT_CANCEL = {346, 494, 180, 38};
constexpr int IMPORT_ROW_H = 20;

// Reads the file or folder at path and opens the preview of its import.
void ImportViewOpenFile(const char *path);
void ImportViewReset(void);
void ImportViewClose(void);
bool ImportViewIsOpen(void);
// Whether the file is refused (or brings nothing new): the preview offers only Close.
bool ImportViewRefused(void);
// The lines the list shows, for tests: how many, and each (without its indent).
int ImportViewRowCount(void);
const char *ImportViewRow(int i);
// While open, the keys besides Escape: Enter imports (or closes a refusal), the arrows and Page Up /
// Page Down scroll.
void ImportViewKeys(void);
// The folder's routines, quests or chains changed (read again, or an undo): the merge is worked out
// again on what they hold now.
void ImportViewRework(void);

void DrawImportView(void);
