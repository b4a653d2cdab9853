// tab_quests_chains: the "Chain Quests" sub-tab's page and the chain modals.
//
// Owns: the chain list (scroll, cards, opening a chain), the open chain `chainView` and its graph
// view (layered boxes and links, completing, "+", merge mode, deleting a node or a branch, scroll,
// back), "+ New Chain", the chain creation modal ("New Chain Quest") and the add-node modal, with
// the view and modal state below. Depends on: chains (records, rules, layout), chain_actions (every
// change), report, quest_widgets, text_field, common, text. While a chain modal is open the page
// beneath ignores the mouse.
#pragma once

#include "chains.h"
#include "common.h"
#include "quest_widgets.h"
#include "text_field.h"

// The chain open in the graph view, -1 for none.
extern int chainView;

// The page below the sub-tabs; x, y is the tab's content origin. Shows the graph view at
// (x, y + 74) while a chain is open, else the chain list and "+ New Chain".
void DrawChainQuestsPage(int x, int y);
// The open chain's graph with its header; x, y is its origin.
void DrawChainGraphView(int x, int y);

// Whether a chain modal is open: the tab then sends Escape here and draws them.
bool ChainModalOpen(void);
// Draws the chain creation modal when it is open, else the add-node modal when it is open.
void DrawChainModals(float dt);
// Escape: closes the add-node modal, else the chain creation modal. Entered texts stay.
void ChainHandleEscape(void);

// "+ New Chain": opens the chain creation modal, emptied.
void OpenChainCreate(void);
// Empties the chain creation modal: name, step fields, focus and staged steps.
void ResetChainCreateBuffers(void);

// ---------------------------------------------------------------------------------------------
// State, for tests
// ---------------------------------------------------------------------------------------------

struct ChainPageState {
    float listScroll;   // the chain list's scroll offset
    float graphScroll;  // the graph's vertical scroll offset
    float graphScrollX; // ... and its sideways one, for rows wider than the page
    bool mergeMode;
    bool mergeSelected[MAX_CHAIN_NODES]; // by node index of the open chain
    int deleteConfirmNode;               // the node showing the delete confirmation, -1 for none
};
ChainPageState *ChainPage(void);
// The start state of the page and its modals: the list at the top, no modal, empty forms.
void ChainPageReset(void);
// The chain file was read again (changed outside) or rewritten by an undo: what names steps by index (a
// delete confirmation, a merge selection, the add-step modal's parents) is let go; the open chain,
// found again by name, stays open while it exists.
void ChainPageOnReload(void);

constexpr int CHAIN_NUM_CAP = 8; // CP and XP fields: seven digits

struct ChainCreateForm {
    bool open;
    float mscale; // opening progress 0..1
    TextBox chainName;
    char name[CHAIN_NAME_CAP];
    char desc[CHAIN_DESC_CAP];
    char cp[CHAIN_NUM_CAP];
    char xp[CHAIN_NUM_CAP];
    FormFocus focus; // the step's name, description, CP, XP
    StagedStep staged[MAX_CHAIN_NODES];
    int stagedCount;
    int stepScroll; // the step list shows two rows at a time
};
ChainCreateForm *ChainCreateFormState(void);

struct AddNodeForm {
    bool open;
    int parents[MAX_NODE_PARENTS];
    int parentCount;
    char name[CHAIN_NAME_CAP];
    char desc[CHAIN_DESC_CAP];
    char cp[CHAIN_NUM_CAP];
    char xp[CHAIN_NUM_CAP];
    FormFocus focus;
};
AddNodeForm *AddNodeFormState(void);
