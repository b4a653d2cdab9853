// tab_classes: the Classes tab and the add-class modal.
//
// Owns: the view state of the tab (selection, the two scroll offsets, the amount box) and of the
// modal (name box, chosen cap). Depends on: common (widgets, toast), text_field (the two boxes),
// classes (the records and rules it shows), class_actions (every change), report, text.
#pragma once

#include "common.h"
#include "text_field.h"

struct ClassTabState {
    int selectedCls;    // the class shown on the right; -1 (or any index past the list) for none
    float sideScroll;   // class list offset, canvas units
    float detailScroll; // detail area offset, canvas units
    TextBox tbDistXP;   // amount box of "Distribute XP"
};

struct ClassModalState {
    TextBox tbNewName;
    int newCap; // 5..20
};

extern bool showModal; // the add-class modal is open
extern ClassTabState clsTab;
extern ClassModalState clsModal;

void DrawTabClasses(int x, int y);
void DrawClassModal(void);
// The add-class modal is open: it covers the tab, holds the keyboard, and undo waits for it.
bool ClassModalOpen(void);
// Escape: the modal closes, its name emptied.
void ClassTabEscape(void);

// The start state of the tab and the modal, for tests.
void ResetClassTab(void);
// The class list was read again (changed outside): the selection follows its class by name, or ends.
void ClassTabOnReload(void);
