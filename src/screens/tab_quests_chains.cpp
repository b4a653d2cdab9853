// tab_quests_chains: chain list, graph view, chain creation and add-node modals.
#include "tab_quests_chains.h"

#include "chain_actions.h"
#include "find_bar.h"
#include "quest_widgets.h"
#include "report.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr int PAGE_W = 660;
constexpr int LIST_BOTTOM = 524;
constexpr int CARD_STEP = 54;
constexpr int CARD_H = 50;
constexpr int LIST_WHEEL_STEP = 22;
constexpr int GRAPH_WHEEL_STEP = 40;
constexpr int GRAPH_VIEW_BOTTOM = 566;
constexpr int GRAPH_CLIP_BOTTOM = 570;
// A node's name fits in 120 units of its box.
constexpr int LABEL_MAX_W = 120;

// Chain creation modal: the step list band shows two rows.
constexpr int STEP_BAND_X = 178, STEP_BAND_Y = 454, STEP_BAND_W = 544, STEP_BAND_H = 54;
constexpr int STEP_ROW_STEP = 28, STEP_ROW_H = 26;
// Add-node modal: each parent line past the first moves the fields and buttons down this much.
constexpr int PARENT_LINE_STEP = 17;

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static const ChainPageState PAGE_START = {.listScroll = 0.0f,
                                          .graphScroll = 0.0f,
                                          .graphScrollX = 0.0f,
                                          .mergeMode = false,
                                          .mergeSelected = {},
                                          .deleteConfirmNode = -1};
int chainView = -1;
static ChainPageState page = PAGE_START;
static ChainCreateForm ccs;
static AddNodeForm an;

ChainPageState *ChainPage(void) { return &page; }
ChainCreateForm *ChainCreateFormState(void) { return &ccs; }
AddNodeForm *AddNodeFormState(void) { return &an; }

void ChainPageReset(void) {
    chainView = -1;
    page = PAGE_START;
    memset(&ccs, 0, sizeof ccs);
    memset(&an, 0, sizeof an);
}

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static void ClearSelection(void) { memset(page.mergeSelected, 0, sizeof page.mergeSelected); }

// The name of the open chain, to find it again after its file changed under it.
static char openChainName[CHAIN_NAME_CAP];

void ChainPageOnReload(void) {
    page.deleteConfirmNode = -1;
    page.mergeMode = false;
    ClearSelection();
    an.open = false;
    if (chainView < 0 || (chainView < chainCount && strcmp(chains[chainView].name, openChainName) == 0)) return;
    int found = -1;
    for (int i = 0; i < chainCount && found < 0; i++)
        if (strcmp(chains[i].name, openChainName) == 0) found = i;
    chainView = found;
}

// ---------------------------------------------------------------------------------------------
// Chain list
// ---------------------------------------------------------------------------------------------

// A delete on the open chain, which had `before` chains beside it: one that took its last step took
// the chain, and the page goes back to the list.
static void ShowDeleteOutcome(int before, const ActionOutcome &o) {
    if (ActionChanged(o) && chainCount < before) chainView = -1;
    ShowOutcome(o);
}

static void OpenChain(int i) {
    chainView = i;
    safe_strncpy(openChainName, chains[i].name, sizeof openChainName);
    page.graphScroll = page.graphScrollX = 0.0f;
    page.mergeMode = false;
    ClearSelection();
    page.deleteConfirmNode = -1;
}

static void DrawChainList(int x, int y) {
    const int top = y + 74, h = LIST_BOTTOM - top;
    // The chains the find lets through, by their names or their steps'.
    const char *find = FindBar(FIND_CHAINS, Rect(x + 130, y - 2, 290, 32));
    int shown[MAX_CHAINS], n = 0;
    for (int i = 0; i < chainCount; i++) {
        bool holds = FindHolds(find, chains[i].name);
        for (int k = 0; k < chains[i].nodeCount && !holds; k++) holds = FindHolds(find, chains[i].nodes[k].name);
        if (holds) shown[n++] = i;
    }
    // Kept in range every frame, so a removed chain cannot leave the list scrolled past its end.
    page.listScroll = ScrollBy(page.listScroll, Rect(x, top, PAGE_W, h), (float)LIST_WHEEL_STEP, (float)(CARD_STEP * n),
                               (float)h, true);

    // Cards reaching past the list's edges are clipped, and so is their share of the pointer: a click
    // on a sub-tab or on "+ New Chain" cannot open a hidden card.
    int open = -1;
    BeginClip(x, top, PAGE_W, h);
    if (chainCount == 0) DrawUiText("No chain quests yet \u2014 create one below.", x + 16, y + 94, 14, Q_TDARK);
    else if (n == 0) DrawUiText("No chain here matches the find.", x + 16, y + 94, 14, Q_TDARK);
    for (int row = 0; row < n; row++) {
        int i = shown[row];
        int r = top + CARD_STEP * row - (int)page.listScroll;
        if (r + CARD_STEP < top || r > LIST_BOTTOM) continue;
        const ChainQuest *c = &chains[i];
        Rectangle card = Rect(x, r, PAGE_W, CARD_H);
        bool hovered = UiHover(card);
        int t = c->nodeCount, d = ChainDoneCount(c);
        bool complete = t > 0 && d == t;
        Color fill, outline, stripe, name;
        if (complete) {
            fill = C_DONE_FILL, outline = C_DONE_OUTLINE, stripe = C_GREEN, name = Q_TDIM;
        } else {
            fill = hovered ? C_CARD_HOT : C_PANEL;
            outline = hovered ? Q_BORDER2 : C_BORDER;
            stripe = Q_GPALE, name = Q_GPALE;
        }
        DrawRectangleRounded(card, 0.06f, 4, fill);
        DrawRectangleRoundedLinesEx(card, 0.06f, 4, 1.0f, outline);
        DrawRectangle(x, r, 4, CARD_H, stripe);
        DrawFitText(c->name, x + 18, r + 8, 16, 632 - 10 - 18, name); // up to ">"
        char progress[48];
        snprintf(progress, sizeof progress, "%d / %d completed", d, t);
        DrawUiText(progress, x + 18, r + 28, 12, Q_TDIM);
        DrawUiText(">", x + 632, r + 14, 20, hovered ? C_GOLD_L : C_MUTED);
        if (UiPressed(card)) open = i;
    }
    EndClip();
    DrawScrollThumb(Rect(x + PAGE_W + THUMB_GAP, top, THUMB_W, h), page.listScroll, (float)(CARD_STEP * n), THUMB_MIN);
    if (open >= 0) OpenChain(open);
}

void DrawChainQuestsPage(int x, int y) {
    if (chainView >= chainCount) chainView = -1;
    if (chainView >= 0) {
        DrawChainGraphView(x, y + 74);
        return;
    }
    DrawChainList(x, y);

    if (QuestPageButton(Rect(x, 528, PAGE_W, 38), "+ New Chain", C_PAGE_BUTTON, C_GOLD, C_GOLD_L)) OpenChainCreate();
}

// ---------------------------------------------------------------------------------------------
// Graph view
// ---------------------------------------------------------------------------------------------

enum NodeAction {
    NODE_NONE,
    NODE_DELETE_ONE,
    NODE_DELETE_BRANCH,
    NODE_TOGGLE_DONE,
    NODE_ADD_CHILD,
    NODE_SELECT,
    NODE_DELETE_ASK
};

static void OpenAddNode(const int *parents, int count) {
    memset(&an, 0, sizeof an);
    for (int j = 0; j < count && j < MAX_NODE_PARENTS; j++) an.parents[an.parentCount++] = parents[j];
    an.open = true;
    UiSwallowPress();
}

static Color StateColor(ChainNodeState s) { return s == NODE_DONE ? C_GREEN : s == NODE_OPEN ? C_GOLD : C_BORDER; }

// Draws node i and returns what a click on it asks for.
static NodeAction DrawNode(const ChainQuest *c, int i, int nx, int ny) {
    const ChainNode *n = &c->nodes[i];
    ChainNodeState s = ChainNodeStateOf(c, i);
    bool confirming = page.deleteConfirmNode == i;
    bool merge = page.mergeMode;
    NodeAction action = NODE_NONE;

    Rectangle box = Rect(nx, ny, CHAIN_BOX_W, CHAIN_BOX_H);
    Color fill = s == NODE_DONE ? C_DONE_BOX : s == NODE_OPEN ? C_VIOLET : C_LIFT;
    DrawRectangleRounded(box, 0.1f, 8, fill);
    if (page.mergeSelected[i]) DrawRectangleRoundedLinesEx(box, 0.1f, 8, 2.5f, C_BLUE_L);
    else DrawRectangleRoundedLinesEx(box, 0.1f, 8, 1.5f, StateColor(s));
    DrawRectangle(nx, ny, 4, CHAIN_BOX_H, s == NODE_DONE ? C_GREEN : s == NODE_OPEN ? C_GOLD : C_MUTED);
    DrawFitText(n->name, nx + 10, ny + 8, 13, LABEL_MAX_W, s == NODE_DONE ? Q_TDIM : s == NODE_OPEN ? C_TEXT : C_MUTED);

    if (confirming) {
        DrawUiText("Delete:", nx + 10, ny + 26, 11, C_RED_L);
        if (SmallBtn(Rect(nx + 8, ny + 40, 60, 20), "Node", C_RED, C_TEXT)) action = NODE_DELETE_ONE;
        if (SmallBtn(Rect(nx + 72, ny + 40, 70, 20), "Branch", C_RED, C_TEXT)) action = NODE_DELETE_BRANCH;
        // Enter takes the smaller answer, the step alone; Escape keeps both.
        const ConfirmAnswer key = UiConfirmKeys();
        if (key == CONFIRM_YES) action = NODE_DELETE_ONE;
        if (key == CONFIRM_NO) action = NODE_DELETE_ASK; // asked again: the question goes
    } else {
        char rewards[40];
        snprintf(rewards, sizeof rewards, "%d CP  %d XP", n->cp, n->xp);
        if (MeasureUiText(rewards, 11) > CHAIN_BOX_W - 10 - 8) { // large rewards in their short form
            char cp[16], xp[16];
            FormatCompact(n->cp, cp, sizeof cp);
            FormatCompact(n->xp, xp, sizeof xp);
            snprintf(rewards, sizeof rewards, "%s CP  %s XP", cp, xp);
        }
        DrawUiText(rewards, nx + 10, ny + 26, 11, Q_TDIM);
        if (s == NODE_LOCKED) {
            DrawUiText("Locked", nx + 30, ny + 44, 11, C_MUTED);
        } else {
            Rectangle done = Rect(nx + 122, ny + 40, 20, 20);
            DrawRectangleRec(done, C_FIELD_FILL);
            DrawRectangleLinesEx(done, 1.5f, s == NODE_DONE ? C_GREEN : Q_BORDER2);
            if (s == NODE_DONE) DrawXMark(done, 2.0f, C_GREEN);
            if (!merge && UiPressed(done)) action = NODE_TOGGLE_DONE;
        }
        if (!merge) {
            Rectangle plus = Rect(nx + 4, ny + 40, 20, 20);
            bool hot = UiHover(plus);
            DrawRectangleRounded(plus, 0.3f, 4, hot ? C_GOLD_D : C_LIFT);
            DrawUiText("+", nx + 10, ny + 41, 16, hot ? C_GOLD_L : C_MUTED);
            if (UiPressed(plus)) action = NODE_ADD_CHILD;
        }
    }
    if (merge && UiPressed(box)) action = NODE_SELECT;
    if (!merge) {
        Rectangle del = Rect(nx + 130, ny + 4, 16, 16);
        DrawRectangleRounded(del, 0.3f, 4, UiHover(del) ? C_CLOSE_HOT : C_LIFT);
        DrawXMark(del, 1.5f, C_RED);
        if (UiPressed(del)) action = NODE_DELETE_ASK;
    }
    return action;
}

static void ActOnNode(NodeAction action, int i) {
    switch (action) {
    case NODE_DELETE_ONE:
    case NODE_DELETE_BRANCH: {
        page.deleteConfirmNode = -1;
        int before = chainCount;
        ShowDeleteOutcome(before, ActChainDeleteStep(chainView, i, action == NODE_DELETE_BRANCH));
        break;
    }
    case NODE_TOGGLE_DONE: ShowOutcome(ActChainToggleStep(chainView, i)); break;
    case NODE_ADD_CHILD: OpenAddNode(&i, 1); break;
    case NODE_SELECT: page.mergeSelected[i] = !page.mergeSelected[i]; break;
    case NODE_DELETE_ASK: page.deleteConfirmNode = page.deleteConfirmNode == i ? -1 : i; break;
    case NODE_NONE: break;
    }
}

void DrawChainGraphView(int x, int y) {
    if (chainView < 0 || chainView >= chainCount) return;
    const ChainQuest *c = &chains[chainView];

    DrawFitText(c->name, x, y, 20, 572 - 10, C_GOLD_L); // up to "< Back"
    bool back = SmallBtn(Rect(x + 572, y - 2, 88, 26), "< Back", C_VIOLET, C_MUTED);
    char progress[48];
    snprintf(progress, sizeof progress, "%d / %d completed", ChainDoneCount(c), c->nodeCount);
    DrawUiText(progress, x, y + 24, 13, C_MUTED);
    HDivider(x, y + 42, PAGE_W);

    bool merge = page.mergeMode;
    bool toggleMerge = SmallBtn(Rect(x, y + 50, 150, 26), merge ? "Cancel Merge" : "Combine Quests",
                                merge ? C_GOLD_D : C_VIOLET, merge ? C_GOLD_L : C_MUTED);
    int selected[MAX_CHAIN_NODES];
    int selectedCount = 0;
    for (int i = 0; i < c->nodeCount; i++)
        if (page.mergeSelected[i]) selected[selectedCount++] = i;
    bool fromSelection = false;
    if (merge) {
        DrawUiText(selectedCount < 2 ? "Select at least 2 quests to combine." : "Pick quests, then create the new one.",
                   x + 160, y + 56, 12, C_MUTED);
        if (selectedCount >= 2)
            fromSelection = SmallBtn(Rect(x + 470, y + 50, 190, 26), "Create From Selection", C_GOLD_D, C_GOLD_L);
    }

    const int top = y + 86, viewH = GRAPH_VIEW_BOTTOM - top;
    ChainLayout L;
    ChainComputeLayout(c, x, top, 0, &L);
    // Rows of up to four boxes fit the page; a wider one scrolls sideways with Shift and the wheel.
    // Down and up also by the page keys, and to a step the keys focused.
    const Rectangle view = Rect(x, top, PAGE_W, viewH);
    const bool sideways = UiShiftDown();
    if (sideways) page.graphScrollX -= UiWheel(view) * (float)GRAPH_WHEEL_STEP;
    page.graphScroll =
        ScrollBy(page.graphScroll, view, sideways ? 0.0f : (float)GRAPH_WHEEL_STEP, (float)L.height, (float)viewH);
    page.graphScrollX = ScrollClamp(page.graphScrollX, (float)L.width, (float)PAGE_W);
    for (int i = 0; i < c->nodeCount; i++) {
        L.y[i] -= (int)page.graphScroll;
        L.x[i] -= (int)page.graphScrollX;
    }
    if (L.width > PAGE_W) {
        const char *hint = "Shift + wheel: more steps to the side";
        DrawUiText(hint, x + PAGE_W - MeasureUiText(hint, 12), y + 26, 12, C_MUTED);
        // A thumb along the bottom says where the view is.
        DrawScrollThumb(Rect(x, GRAPH_CLIP_BOTTOM - 3, PAGE_W, 3), page.graphScrollX, (float)L.width, 0.0f);
    }
    DrawScrollThumb(Rect(x + PAGE_W + THUMB_GAP, top, THUMB_W, viewH), page.graphScroll, (float)L.height, THUMB_MIN);

    // Boxes scrolled above the graph area are clipped away, and so is their share of the pointer: a
    // click on the header's buttons cannot reach a hidden node's controls.
    // Two units either side for the outlines of boxes at the page's edges; edges to boxes beyond them
    // end at the page's edge.
    BeginClip(x - 2, top, PAGE_W + 4, GRAPH_CLIP_BOTTOM - top);
    for (int i = 0; i < c->nodeCount; i++) {
        const ChainNode *n = &c->nodes[i];
        Color link = StateColor(ChainNodeStateOf(c, i));
        for (int j = 0; j < n->parentCount; j++) {
            int p = n->parents[j];
            Vector2 from = {(float)(L.x[p] + CHAIN_BOX_W / 2), (float)(L.y[p] + CHAIN_BOX_H)};
            Vector2 to = {(float)(L.x[i] + CHAIN_BOX_W / 2), (float)L.y[i]};
            DrawLineEx(from, to, 2.0f, link);
        }
    }
    NodeAction action = NODE_NONE;
    int target = -1;
    for (int i = 0; i < c->nodeCount; i++) {
        if (L.y[i] + CHAIN_BOX_H < y + 46 || L.y[i] > 606) continue;
        NodeAction a = DrawNode(c, i, L.x[i], L.y[i]);
        if (a != NODE_NONE) action = a, target = i;
    }
    EndClip();

    // A chain without steps (only a hand-edited file holds one) has no node to delete it by.
    bool deleteEmpty = false;
    if (c->nodeCount == 0) {
        DrawUiText("This chain has no steps.", x, top + 10, 14, C_MUTED);
        deleteEmpty = SmallBtn(Rect(x, top + 34, 120, 26), "Delete Chain", C_RED, C_TEXT);
    }

    if (back) {
        chainView = -1;
        page.mergeMode = false;
        ClearSelection();
        page.deleteConfirmNode = -1;
    } else if (deleteEmpty) {
        int before = chainCount;
        ShowDeleteOutcome(before, ActChainDelete(chainView));
    } else if (toggleMerge) {
        page.mergeMode = !page.mergeMode;
        ClearSelection();
        page.deleteConfirmNode = -1;
    } else if (fromSelection) {
        // The lowest four selected nodes; merge mode and the selection stay until the node is made.
        OpenAddNode(selected, selectedCount);
    } else if (action != NODE_NONE) {
        ActOnNode(action, target);
    }
}

// ---------------------------------------------------------------------------------------------
// Chain creation modal
// ---------------------------------------------------------------------------------------------

void ResetChainCreateBuffers(void) {
    memset(&ccs.chainName, 0, sizeof ccs.chainName);
    ccs.name[0] = ccs.desc[0] = ccs.cp[0] = ccs.xp[0] = 0;
    ccs.focus = FOCUS_NAME;
    ccs.stagedCount = 0;
    ccs.stepScroll = 0;
}

void OpenChainCreate(void) {
    ccs.open = true;
    ccs.mscale = 0.0f;
    ResetChainCreateBuffers();
    ccs.chainName.active = true;
    UiSwallowPress();
}

static int StepListMaxScroll(void) {
    int content = STEP_ROW_STEP * ccs.stagedCount - (STEP_ROW_STEP - STEP_ROW_H);
    return content > STEP_BAND_H ? content - STEP_BAND_H : 0;
}

static void AddStep(void) {
    if (ccs.name[0] == 0) {
        ShowError("Please enter a step name.");
        return;
    }
    if (ccs.stagedCount >= MAX_CHAIN_NODES) {
        ShowError("Chain is full.");
        return;
    }
    StagedStep *s = &ccs.staged[ccs.stagedCount++];
    safe_strncpy(s->name, ccs.name, sizeof s->name);
    safe_strncpy(s->desc, ccs.desc, sizeof s->desc);
    s->cp = ParseLeadingInt(ccs.cp, nullptr);
    s->xp = ParseLeadingInt(ccs.xp, nullptr);
    ccs.name[0] = ccs.desc[0] = ccs.cp[0] = ccs.xp[0] = 0;
    ccs.focus = FOCUS_NAME;
    // The newest step is the one to see.
    ccs.stepScroll = StepListMaxScroll();
}

static void RemoveStep(int i) {
    memmove(&ccs.staged[i], &ccs.staged[i + 1], (size_t)(ccs.stagedCount - i - 1) * sizeof ccs.staged[0]);
    ccs.stagedCount--;
    ccs.stepScroll =
        (int)ScrollClamp((float)ccs.stepScroll, (float)(STEP_BAND_H + StepListMaxScroll()), (float)STEP_BAND_H);
}

static void CreateChain(void) {
    ActionOutcome o = ActChainCreate(ccs.chainName.text, ccs.staged, ccs.stagedCount);
    ShowOutcome(o);
    if (!ActionChanged(o)) return;
    page.listScroll = (float)(CARD_STEP * MAX_CHAINS); // the list's clamp brings it to the new card
    ccs.open = false;
    ResetChainCreateBuffers();
}

// Returns the index of the step whose "Remove" was pressed, or -1.
static int DrawStepList(void) {
    ccs.stepScroll =
        (int)ScrollBy((float)ccs.stepScroll, Rect(STEP_BAND_X, STEP_BAND_Y, STEP_BAND_W, STEP_BAND_H),
                      (float)STEP_ROW_STEP, (float)(STEP_BAND_H + StepListMaxScroll()), (float)STEP_BAND_H);
    int removed = -1;
    // A row's button reacts only where the band shows it.
    BeginClip(STEP_BAND_X, STEP_BAND_Y, STEP_BAND_W, STEP_BAND_H);
    for (int i = 0; i < ccs.stagedCount; i++) {
        int ry = STEP_BAND_Y + STEP_ROW_STEP * i - ccs.stepScroll;
        if (ry + STEP_ROW_H < STEP_BAND_Y || ry > STEP_BAND_Y + STEP_BAND_H) continue;
        DrawRectangleRounded(Rect(STEP_BAND_X, ry, STEP_BAND_W, STEP_ROW_H), 0.12f, 6, i % 2 == 0 ? C_LIFT : C_PANEL);
        char text[CHAIN_NAME_CAP + 8];
        snprintf(text, sizeof text, "%d. %s", i + 1, ccs.staged[i].name);
        DrawFitText(text, 186, ry + 5, 13, 662 - 8 - 186, C_TEXT); // up to "Remove"
        if (QButton(Rect(662, ry + 2, 54, 22), "Remove", C_CANCEL_FILL, C_RED)) removed = i;
    }
    EndClip();
    // A thin thumb at the band's right edge says there is more to see.
    DrawScrollThumb(Rect(STEP_BAND_X + STEP_BAND_W - 3, STEP_BAND_Y, 3, STEP_BAND_H), (float)ccs.stepScroll,
                    (float)(STEP_BAND_H + StepListMaxScroll()), 0.0f);
    return removed;
}

static void DrawChainCreateModal(float dt) {
    float e = QuestCreateScale(&ccs.mscale, dt);
    int w = (int)(580.0f * e), h = (int)(520.0f * e);
    bool contents = w > 9 && h > 9 && e >= 0.8f;
    bool closed = ModalFrame(Rect(450 - w / 2, 300 - h / 2, w, h),
                             {.band = Rect(160, 40, 580, 46),
                              .title = "New Chain Quest",
                              .titleX = 178,
                              .titleY = 53,
                              .close = Rect(700, 48, 30, 30)},
                             contents);
    if (!contents) return;

    TBoxField(&ccs.chainName, Rect(178, 116, 544, 34), "Chain Name  -  e.g.  The Lost Heir", CHAIN_NAME_CAP - 1);
    const char *hint = "Add steps below to build the chain, in order.";
    DrawUiText(hint, 722 - MeasureUiText(hint, 12), 170, 12, C_MUTED);

    // Only one field takes keys: the chain name box while it is active, else the focused step
    // field. Tab leaves the name box for the next field.
    bool nameActive = ccs.chainName.active;
    const QuestField fields[] = {
        {Rect(178, 200, 544, 32), "Step Name", ccs.name, (int)sizeof ccs.name, false},
        {Rect(178, 264, 544, 48), "Description", ccs.desc, (int)sizeof ccs.desc, false},
        {Rect(178, 346, 266, 32), "CP Reward", ccs.cp, (int)sizeof ccs.cp, true},
        {Rect(456, 346, 266, 32), "XP Reward", ccs.xp, (int)sizeof ccs.xp, true},
    };
    QuestFields(fields, 4, &ccs.focus, !nameActive);
    if (nameActive && UiKeyPressed(KEY_TAB)) ccs.chainName.active = false;

    bool addStep = QButton(Rect(178, 394, 544, 32), "+ Add Step to Chain", C_OK_FILL, C_GREEN_L);
    char steps[24];
    snprintf(steps, sizeof steps, "Steps: %d", ccs.stagedCount);
    DrawUiText(steps, 178, 436, 12, ccs.stagedCount > 0 ? C_GREEN_L : C_MUTED);
    int removed = DrawStepList();

    bool create = QButton(Rect(178, 514, 266, 38), "Create Chain", C_OK_FILL, C_GREEN);
    bool cancel = QButton(Rect(456, 514, 266, 38), "Cancel", C_CANCEL_FILL, C_RED);

    if (closed || cancel) ccs.open = false;
    else if (addStep) AddStep();
    else if (removed >= 0) RemoveStep(removed);
    else if (create) CreateChain();
    else if (FieldEnterPressed()) {
        // Enter in a step's fields adds it; in the chain's name, or with no step typed, it creates the chain.
        if (!nameActive && (ccs.name[0] || ccs.stagedCount == 0)) AddStep();
        else CreateChain();
    }
}

// ---------------------------------------------------------------------------------------------
// Add-node modal
// ---------------------------------------------------------------------------------------------

static void CreateNode(void) {
    ActionOutcome o = ActChainAddStep(chainView, an.parents, an.parentCount, an.name, an.desc, an.cp, an.xp);
    ShowOutcome(o);
    if (!ActionChanged(o)) return;
    an.open = false;
    page.mergeMode = false;
    ClearSelection();
}

static void DrawAddNodeModal(void) {
    const ChainQuest *c = &chains[chainView];
    // Long parent lists push the fields and buttons down instead of under them.
    int extra = an.parentCount > 1 ? PARENT_LINE_STEP * (an.parentCount - 1) : 0;

    ModalFrame(Rect(220, 130, 460, 340 + extra),
               {.fill = C_PICKER_FILL,
                .outline = Q_GDIM,
                .roundness = 0.07f,
                .band = Rect(220, 130, 460, 44),
                .bandFill = C_PICKER_BAND,
                .title = an.parentCount <= 1 ? "Unlock New Quest" : "New Quest (from selection)",
                .titleX = 236,
                .titleY = 142,
                .titleSize = 16});
    DrawUiText("Requires:", 236, 186, 12, Q_TDIM);
    for (int k = 0; k < an.parentCount; k++) {
        int p = an.parents[k];
        char line[CHAIN_NAME_CAP + 4];
        snprintf(line, sizeof line, "- %s", p >= 0 && p < c->nodeCount ? c->nodes[p].name : "");
        DrawFitText(line, 240, 202 + PARENT_LINE_STEP * k, 13, 680 - 16 - 240, C_TEXT);
    }
    int b = an.parentCount > 0 ? 202 + PARENT_LINE_STEP * (an.parentCount - 1) : 185;
    const QuestField fields[] = {
        {Rect(236, b + 41, 428, 32), "Quest Name", an.name, (int)sizeof an.name, false},
        {Rect(236, b + 105, 428, 44), "Description", an.desc, (int)sizeof an.desc, false},
        {Rect(236, b + 183, 208, 32), "CP Reward", an.cp, (int)sizeof an.cp, true},
        {Rect(456, b + 183, 208, 32), "XP Reward", an.xp, (int)sizeof an.xp, true},
    };
    QuestFields(fields, 4, &an.focus, true);

    bool create = QButton(Rect(236, 424 + extra, 208, 36), "Create", C_OK_FILL, C_GREEN);
    bool cancel = QButton(Rect(456, 424 + extra, 208, 36), "Cancel", C_CANCEL_FILL, C_RED);

    if (cancel) an.open = false;
    else if (create || FieldEnterPressed()) CreateNode();
}

// ---------------------------------------------------------------------------------------------
// Modals
// ---------------------------------------------------------------------------------------------

bool ChainModalOpen(void) { return ccs.open || an.open; }

void DrawChainModals(float dt) {
    if (ccs.open) DrawChainCreateModal(dt);
    else if (an.open && chainView >= 0 && chainView < chainCount) DrawAddNodeModal();
}

void ChainHandleEscape(void) {
    if (an.open) an.open = false;
    else if (ccs.open) ccs.open = false;
}
