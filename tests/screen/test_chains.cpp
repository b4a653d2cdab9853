// The "Chain Quests" page on screen: the chain list's cards, scroll and opening; the graph view's
// node and link colours, completion, merge selection, delete confirmation, scroll limits and back;
// the chain creation modal's growth, refusals, steps, focus and Escape; the add-node modal's
// layouts and refusals; and the page going deaf under a chain modal.
#include "harness.h"

#include "app.h"
#include "chains.h"
#include "common.h"
#include "tab_quests.h"
#include "tab_quests_chains.h"

#include <cstdio>
#include <string>

namespace {

// Canvas points the layout fixes: the list from y 196, the graph's origin (200, 196) with its
// boxes from y 282, a straight chain's boxes at x 455.
constexpr int LIST_Y = 196;
constexpr int GX = 200, GY = 196, GT = GY + 86;
constexpr int LINE_X = GX + 255;
// Cards repeat every 54 units, so card 3 starts at 196 + 162 = 358. This holds for an unscrolled
// list.
int CardTop(int i) { return LIST_Y + 54 * i; }
// Rows of boxes repeat every 110 units, so depth 2 starts at 282 + 220 = 502. This holds while
// graphScroll is 0.
int RowY(int depth) { return GT + 110 * depth; }

// These fills are written out as numbers, so a deliberate change to the page's colours has to be
// made here as well.
constexpr Color DONE_FILL = {20, 45, 24, 255};
constexpr Color CARD_DONE_FILL = {10, 35, 18, 255};
constexpr Color CARD_HOT_FILL = {35, 27, 65, 255};
constexpr Color BUTTON_GREEN = {20, 45, 20, 255};
constexpr Color MODAL_FILL = {15, 11, 32, 255};

// Used both for the files a test starts from and for the text it expects back from a save.
const std::string HEADER = "# Kestovar Chain Quests\n";

// Field order and line breaks must match what the program saves, because tests compare whole
// files. `parents` is a comma-separated list of node indices, such as "0,1,2,3", and is empty for
// a root.
std::string Node(const std::string &name, const std::string &parents, int done = 0) {
    return "NODE\nname=" + name + "\ndesc=\ncp=0\nxp=0\ndone=" + std::to_string(done) + "\nparents=" + parents +
           "\n---\n";
}
// `nodes` is a run of Node() records in index order, since parents refer to steps by position. An
// empty run gives a chain without steps.
std::string Chain(const std::string &name, const std::string &nodes) {
    return "CHAIN\nname=" + name + "\n" + nodes + "ENDCHAIN\n";
}
// A straight chain of n steps, the first `done` of them completed.
std::string Line(const std::string &name, int n, int done = 0) {
    std::string nodes;
    // Step 0 is the root and each later step names the one before it: Line("Three", 3, 1) gives
    // parents "", "0", "1" and done flags 1, 0, 0.
    for (int i = 0; i < n; i++) nodes += Node("Step " + std::to_string(i), i ? std::to_string(i - 1) : "", i < done);
    return Chain(name, nodes);
}

// Shared set-up and probes for the page. StartOnChains comes first in a test: the file has to
// exist before Start reads it, and the page globals are set on the running program. The other
// helpers act on that run.
class ChainPageTest : public ScreenTest {
  protected:
    // Starts on the Quests tab's chain page with the chain file as given.
    void StartOnChains(const std::string &file, int open = -1) {
        // An empty string writes no chain file at all, which is a different start from a file
        // holding just the header.
        if (!file.empty()) WriteFile(PATH_CHAINS, file);
        Start();
        // The page is reached by setting its globals, not by clicking, so a test does not depend
        // on the tab bar. `open` is a chain's index, or -1 for the list.
        activeTab = TAB_QUESTS;
        quest_tab = SUBTAB_CHAINS;
        chainView = open;
        // Parks the pointer in a bottom corner, away from cards and boxes, so that hover colours
        // stay out of the pixel checks.
        MoveMouse(5, 595);
        Frames(1);
    }

    // Opens the chain creation modal from its button and lets it grow to full size.
    void OpenCreateModal() {
        Click(530, 547);
        MoveMouse(5, 595);
        // Later clicks use the modal's final layout, so they must not come while it is still
        // growing.
        Frames(12);
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(ChainCreateFormState()->open);
    }

    // Puts steps straight into the form's array, past its fields and their checks. Nothing here
    // limits the count, so callers must keep the total within MAX_CHAIN_NODES.
    static void Stage(int n) {
        ChainCreateForm *f = ChainCreateFormState();
        for (int i = 0; i < n; i++) {
            // stagedCount is both the slot and the number in the name, so a second call continues
            // the numbering of the first.
            snprintf(f->staged[f->stagedCount].name, CHAIN_NAME_CAP, "Step %d", f->stagedCount);
            f->stagedCount++;
        }
    }

    // Whether a box's outline, drawn just outside it, has the colour along its bottom edge (the top
    // row's top edge lies above the graph's clip).
    bool Outline(int nx, int ny, Color c) { return AnyPixel(nx + 20, ny + 64, 20, 3, c, 3); }
    // A key tap and a frame for its release, so the next tap is a new press.
    void Press(int key) {
        Tap(key);
        Frames(1);
    }
    // The text alone is not enough: a message whose time has run out does not count as shown.
    bool Toasted(const char *text) { return std::string(NotifText()) == text && NotifTimeLeft() > 0.0f; }
};

// ---------------------------------------------------------------------------------------------
// Chain list
// ---------------------------------------------------------------------------------------------

TEST_F(ChainPageTest, CardStylesAndProgress) {
    // One chain for each look: 1 of 2 steps done, 2 of 2, no steps, and a plain one to hover.
    StartOnChains(HEADER + Line("Open", 2, 1) + Line("Done", 2, 2) + Chain("Empty", "") + Line("Hovered", 1));
    // Card 3 starts at 358, so the pointer rests inside it at y 402.
    MoveMouse(500, CardTop(3) + 44);
    Frames(1);
    EXPECT_COLOR(Pixel(500, CardTop(0) + 44), C_PANEL);
    EXPECT_COLOR(Pixel(201, CardTop(0) + 25), Q_GPALE) << "stripe";
    EXPECT_COLOR(Pixel(500, CardTop(1) + 44), CARD_DONE_FILL);
    EXPECT_COLOR(Pixel(201, CardTop(1) + 25), C_GREEN);
    EXPECT_COLOR(Pixel(500, CardTop(2) + 44), C_PANEL) << "no nodes is never complete";
    EXPECT_TRUE(AnyPixel(218, CardTop(2) + 28, 120, 12, Q_TDIM)) << "0 / 0 completed";
    EXPECT_COLOR(Pixel(500, CardTop(3) + 44), CARD_HOT_FILL);
    EXPECT_TRUE(AnyPixel(832, CardTop(3) + 14, 12, 20, C_GOLD_L)) << "the hovered card's arrow";
    EXPECT_FALSE(AnyPixel(832, CardTop(0) + 14, 12, 20, C_GOLD_L));
}

TEST_F(ChainPageTest, ClickingACardOpensItsGraphAndBackReturns) {
    StartOnChains(HEADER + Line("First", 1) + Line("Second", 2));
    // Leftovers of an earlier visit to a graph. Both refer to the chain viewed then, so opening a
    // card has to reset them.
    ChainPage()->graphScroll = 30.0f;
    ChainPage()->deleteConfirmNode = 3;
    Click(500, CardTop(1) + 20);
    EXPECT_EQ(chainView, 1);
    EXPECT_EQ(ChainPage()->graphScroll, 0.0f);
    EXPECT_EQ(ChainPage()->deleteConfirmNode, -1);
    MoveMouse(5, 595);
    Frames(1);
    EXPECT_TRUE(AnyPixel(GX, GY, 100, 20, C_GOLD_L)) << "the chain's name heads the graph";
    EXPECT_COLOR(Pixel(LINE_X + 100, RowY(0) + 56), C_VIOLET) << "its first node, open";

    ChainPage()->mergeMode = true;
    ChainPage()->mergeSelected[0] = true;
    // This point is "< Back". Leaving must drop the picks too, because they are node indices of
    // the chain being left and would mark unrelated nodes in the next one.
    Click(816, GY + 11);
    EXPECT_EQ(chainView, -1);
    EXPECT_FALSE(ChainPage()->mergeMode);
    EXPECT_FALSE(ChainPage()->mergeSelected[0]);
}

TEST_F(ChainPageTest, ListScrollsWithinItsCards) {
    std::string file = HEADER;
    for (int i = 0; i < 8; i++) file += Line("Chain " + std::to_string(i), 1);
    StartOnChains(file);
    MoveMouse(500, 300);
    // Six notches of 22 would reach 132, so it is the limit of 104 that stops the list.
    for (int i = 0; i < 6; i++) Wheel(-1);
    EXPECT_EQ(ChainPage()->listScroll, 104.0f) << "8 x 54 - 328";
    Wheel(1);
    EXPECT_EQ(ChainPage()->listScroll, 82.0f) << "22 a notch";
    // Five more notches would take 82 to -28; the list has to stop at 0.
    for (int i = 0; i < 5; i++) Wheel(1);
    EXPECT_EQ(ChainPage()->listScroll, 0.0f);

    // A card scrolled half under the sub-tabs or the button row opens only where it shows.
    ChainPage()->listScroll = 30.0f;
    // Scrolled by 30, card 0 starts at y 166. The click at 180 is inside the card but above the
    // list's top edge at 196, where the sub-tabs take the pointer.
    Click(600, 180);
    EXPECT_EQ(chainView, -1);
    EXPECT_EQ(quest_tab, 2);
    ChainPage()->listScroll = 0.0f;
    Frames(1);
    // Card 6 starts at 196 + 6 x 54 = 520, while the 328 visible units end at 524, so y 530 hits a
    // part of the card that is not shown.
    Click(500, 530);
    EXPECT_EQ(chainView, -1) << "the card behind \"+ New Chain\"";
    // Shuts the creation modal that a press on the button may have opened, so that it does not
    // cover the list in the steps below.
    ChainCreateFormState()->open = false;

    // A removed chain does not leave the list scrolled past its end.
    ChainPage()->listScroll = 104.0f;
    // ChainDropIfEmpty is given a chain without nodes, so the count is cleared by hand first.
    // Chain 7 is the last one and no other index shifts.
    chains[7].nodeCount = 0;
    ChainDropIfEmpty(7);
    // The scroll is brought back inside the new limit while a frame runs, not by the removal
    // itself.
    Frames(1);
    EXPECT_EQ(ChainPage()->listScroll, 50.0f) << "7 x 54 - 328";
}

TEST_F(ChainPageTest, FewChainsDoNotScroll) {
    StartOnChains(HEADER + Line("A", 1) + Line("B", 1));
    MoveMouse(500, 300);
    // Two cards take 108 of the 328 visible units. The limit must be 0 here and not the negative
    // difference, -220.
    Wheel(-1);
    EXPECT_EQ(ChainPage()->listScroll, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Graph view: colours and completion
// ---------------------------------------------------------------------------------------------

TEST_F(ChainPageTest, NodeAndLinkColoursFollowTheStates) {
    // With the first of three steps done, the chain shows each state once: done, open because its
    // parent is done, and locked because its parent is not.
    StartOnChains(HEADER + Line("Three", 3, 1), 0);
    Frames(1);
    struct {
        int depth;
        Color fill, stripe, outline;
    } rows[] = {
        {0, DONE_FILL, C_GREEN, C_GREEN},
        {1, C_VIOLET, C_GOLD, C_GOLD},
        {2, C_LIFT, C_MUTED, C_BORDER},
    };
    for (auto &r : rows) {
        // Names the depth in a failure message, since the three rows share the same checks.
        SCOPED_TRACE(r.depth);
        int ny = RowY(r.depth);
        EXPECT_COLOR(Pixel(LINE_X + 100, ny + 56), r.fill);
        EXPECT_COLOR(Pixel(LINE_X + 1, ny + 30), r.stripe);
        EXPECT_TRUE(Outline(LINE_X, ny, r.outline));
    }
    EXPECT_TRUE(AnyPixel(LINE_X + 30, RowY(2) + 44, 40, 11, C_MUTED)) << "\"Locked\"";
    EXPECT_COLOR(Pixel(LINE_X + 123, RowY(2) + 50), C_LIFT) << "no completion box on a locked node";
    // Links run from a parent's bottom middle to its child's top middle, coloured by the child.
    EXPECT_TRUE(AnyPixel(LINE_X + 73, RowY(0) + 80, 5, 4, C_GOLD, 3)) << "to the open node";
    EXPECT_TRUE(AnyPixel(LINE_X + 73, RowY(1) + 80, 5, 4, C_BORDER, 3)) << "to the locked node";

    // Completing the open node opens the next one and turns its link gold.
    Click(LINE_X + 132, RowY(1) + 50);
    EXPECT_TRUE(chains[0].nodes[1].done);
    EXPECT_TRUE(Toasted("Quest completed!"));
    // The click saves at once, and the whole file is compared, so a stray change to another step
    // would show as well.
    EXPECT_EQ(ReadFile(PATH_CHAINS), HEADER + Line("Three", 3, 2));
    MoveMouse(5, 595);
    Frames(1);
    EXPECT_TRUE(AnyPixel(LINE_X + 73, RowY(0) + 80, 5, 4, C_GREEN, 3)) << "to the completed node";
    EXPECT_TRUE(AnyPixel(LINE_X + 73, RowY(1) + 80, 5, 4, C_GOLD, 3)) << "to the node now open";
    EXPECT_COLOR(Pixel(LINE_X + 100, RowY(2) + 56), C_VIOLET);

    // Reopening the first node changes nothing else: the completed second node stays completed.
    Click(LINE_X + 132, RowY(0) + 50);
    EXPECT_FALSE(chains[0].nodes[0].done);
    EXPECT_TRUE(Toasted("Quest reopened."));
    // A node's own done flag outranks its parent's state: step 1 counts as done although step 0 is
    // open again.
    EXPECT_EQ(ChainNodeStateOf(&chains[0], 1), NODE_DONE);
}

TEST_F(ChainPageTest, LongNodeNamesStayInsideTheirBox) {
    // Forty wide letters are far more than the 120 units given to a name.
    StartOnChains(HEADER + Chain("Wide", Node(std::string(40, 'W'), "")), 0);
    MoveMouse(5, 595);
    Frames(1);
    const int ny = RowY(0);
    EXPECT_TRUE(AnyPixel(LINE_X + 10, ny + 8, 110, 13, C_TEXT, 3)) << "the name is drawn";
    // A box is 150 wide, as its links leave from the middle at +75. A name starting near +10 and
    // cut at 120 units ends around +130, so text colour from +150 on would be overflow.
    EXPECT_FALSE(AnyPixel(LINE_X + 150, ny + 8, 90, 13, C_TEXT, 3)) << "cut to 120 units, inside the box";
}

TEST_F(ChainPageTest, AFailedSaveIsReportedInsteadOfTheActionsToast) {
    StartOnChains(HEADER + Line("One", 1), 0);
    // MakeReadOnly returns the reason when it cannot protect the folder. The save would then
    // succeed and the test could prove nothing, so it is skipped.
    std::string why = MakeReadOnly("saves");
    if (!why.empty()) GTEST_SKIP() << why;
    Click(LINE_X + 132, RowY(0) + 50);
    EXPECT_TRUE(chains[0].nodes[0].done) << "the change stays in memory";
    EXPECT_TRUE(Toasted("ERROR: Could not save chain quests!"));
    // The previous file must survive whole, neither emptied nor half written by the failed save.
    EXPECT_EQ(ReadFile(PATH_CHAINS), HEADER + Line("One", 1));
}

TEST_F(ChainPageTest, GraphScrollLimits) {
    StartOnChains(HEADER + Line("Three rows", 3) + Line("Two rows", 2), 0);
    struct {
        int chain;
        // Rows take 110 units each. Three make H = 330 and a limit of 330 - 284 = 46; two make
        // 220, less than the 284 visible, so the limit is 0.
        float limit;
    } cases[] = {{0, 46.0f}, {1, 0.0f}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.chain);
        // Switching by the global does not go through a card's click, which would reset the
        // scroll. Each case therefore ends at 0, where the next one begins.
        chainView = c.chain;
        MoveMouse(500, 400);
        // Three notches of 40 ask for 120, beyond both limits.
        Wheel(-3);
        EXPECT_EQ(ChainPage()->graphScroll, c.limit) << "H - 284";
        Wheel(1);
        // One notch back takes 46 to 6. The next would give -34 and has to stop at 0.
        EXPECT_EQ(ChainPage()->graphScroll, c.limit > 40.0f ? c.limit - 40.0f : 0.0f);
        Wheel(1);
        EXPECT_EQ(ChainPage()->graphScroll, 0.0f);
    }
    // The wheel over the header does not scroll.
    chainView = 0;
    MoveMouse(500, GY + 20);
    Wheel(-1);
    EXPECT_EQ(ChainPage()->graphScroll, 0.0f);
}

TEST_F(ChainPageTest, NodesScrolledUnderTheHeaderTakeNoClicks) {
    // Four roots and rows below them, scrolled 70 up: the roots' lower halves lie under the
    // header, clipped away, beside the merge toggle.
    std::string nodes = Node("A", "") + Node("B", "") + Node("C", "") + Node("D", "");
    // R0 to R3 become nodes 4 to 7, each below one root.
    for (int i = 0; i < 4; i++) nodes += Node("R" + std::to_string(i), std::to_string(i));
    // "Deep" hangs under R0 and is node 8, the parent of "Deeper". Four rows make 440 units and a
    // limit of 440 - 284 = 156, so the scroll of 70 set below is within range.
    nodes += Node("Deep", "4") + Node("Deeper", "8");
    StartOnChains(HEADER + Chain("Wide", nodes), 0);
    ChainPage()->graphScroll = 70.0f;
    Frames(1);
    // Root B's box is at (370, 212): its hidden completion box (492, 252) and delete toggle.
    Click(502, 262);
    Click(508, 224);
    EXPECT_EQ(ChainDoneCount(&chains[0]), 0);
    EXPECT_EQ(ChainPage()->deleteConfirmNode, -1);
    // The click positions were worked out for a scroll of 70, so they prove something just as long
    // as it has not moved.
    EXPECT_EQ(ChainPage()->graphScroll, 70.0f);
}

// ---------------------------------------------------------------------------------------------
// Graph view: merge mode
// ---------------------------------------------------------------------------------------------

TEST_F(ChainPageTest, MergeSelectionOutlineAndCreateFromSelection) {
    std::string nodes;
    for (int i = 0; i < 5; i++) nodes += Node("Root " + std::to_string(i), "");
    // Node 5, a child of root 0. It is one more candidate than a new node can take as parents.
    nodes += Node("Below", "0");
    StartOnChains(HEADER + Chain("Roots", nodes), 0);
    // The merge toggle; the same point switches the mode off again at the end of the test.
    Click(275, GY + 63);
    ASSERT_TRUE(ChainPage()->mergeMode);
    MoveMouse(5, 595);
    Frames(1);
    EXPECT_FALSE(AnyPixel(GX + 160, GY + 56, 200, 12, C_GOLD_L)) << "no button before two are picked";
    EXPECT_FALSE(AnyPixel(GX + 4, RowY(0) + 40, 20, 20, C_LIFT)) << "no \"+\" in merge mode";

    // Rows of five start at the left; the fifth box lies past the clip and cannot be picked.
    Click(890, RowY(0) + 30);
    EXPECT_FALSE(ChainPage()->mergeSelected[4]);
    // Picked from right to left, so the ascending parents checked further down must come from the
    // node indices and not from the order of the clicks.
    for (int i = 3; i >= 0; i--) Click(GX + 170 * i + 60, RowY(0) + 30);
    Click(GX + 170 * 2 + 132, RowY(0) + 50); // a completion box selects in merge mode...
    EXPECT_FALSE(chains[0].nodes[2].done);   // ...and completes nothing
    // A pick is a toggle. Root 2 was already selected, so the click on its completion box took it
    // out, and the next one puts it back.
    EXPECT_FALSE(ChainPage()->mergeSelected[2]);
    Click(GX + 170 * 2 + 132, RowY(0) + 50);
    Click(LINE_X + 60, RowY(1) + 30); // the node below, index 5
    MoveMouse(5, 595);
    Frames(1);
    EXPECT_TRUE(Outline(GX, RowY(0), C_BLUE_L)) << "selected outline";
    EXPECT_TRUE(AnyPixel(GX + 470, GY + 50, 190, 26, C_GOLD_L)) << "\"Create From Selection\"";

    Click(GX + 565, GY + 63);
    // Points at the form's live state, so the checks after Escape see the modal close through the
    // same pointer.
    const AddNodeForm *an = AddNodeFormState();
    ASSERT_TRUE(an->open);
    // Picked are 0, 1, 2, 3 and 5. The list of parents holds four, so node 5 is the one left out.
    ASSERT_EQ(an->parentCount, 4) << "the four lowest of five selected";
    EXPECT_EQ(an->parents[0], 0);
    EXPECT_EQ(an->parents[3], 3);
    EXPECT_TRUE(ChainPage()->mergeMode) << "merge mode stays while the node is made";

    // Escape cancels the modal and keeps the selection.
    Press(KEY_ESCAPE);
    EXPECT_FALSE(an->open);
    EXPECT_TRUE(ChainPage()->mergeSelected[5]);
    Click(275, GY + 63);
    EXPECT_FALSE(ChainPage()->mergeMode);
    EXPECT_FALSE(ChainPage()->mergeSelected[5]) << "leaving merge mode clears the selection";
}

// ---------------------------------------------------------------------------------------------
// Graph view: deleting
// ---------------------------------------------------------------------------------------------

TEST_F(ChainPageTest, DeleteConfirmationAndDeletingOneNode) {
    StartOnChains(HEADER + Line("Three", 3), 0);
    // The delete toggle sits 138 right and 12 below the corner of a node's box. Pressing it merely
    // asks; nothing is deleted yet.
    Click(LINE_X + 138, RowY(1) + 12);
    EXPECT_EQ(ChainPage()->deleteConfirmNode, 1);
    MoveMouse(5, 595);
    Frames(1);
    EXPECT_TRUE(AnyPixel(LINE_X + 10, RowY(1) + 26, 40, 11, C_RED_L)) << "\"Delete:\"";
    EXPECT_COLOR(Pixel(LINE_X + 20, RowY(1) + 45), C_RED) << "\"Node\"";
    EXPECT_COLOR(Pixel(LINE_X + 138, RowY(1) + 50), C_RED) << "\"Branch\"";
    Click(LINE_X + 138, RowY(1) + 12);
    EXPECT_EQ(ChainPage()->deleteConfirmNode, -1) << "the toggle takes it back";
    Click(LINE_X + 138, RowY(1) + 12);
    // deleteConfirmNode holds a single index, so asking at step 0 withdraws the question at step
    // 1.
    Click(LINE_X + 138, RowY(0) + 12);
    EXPECT_EQ(ChainPage()->deleteConfirmNode, 0) << "another node's toggle moves it";

    Click(LINE_X + 138, RowY(1) + 12);
    // The "Node" button, which deletes this step and keeps its descendants.
    Click(LINE_X + 38, RowY(1) + 50);
    EXPECT_TRUE(Toasted("Step deleted."));
    EXPECT_EQ(ChainPage()->deleteConfirmNode, -1);
    ASSERT_EQ(chains[0].nodeCount, 2);
    // Step 2 moves down to index 1. Its one parent was the deleted step, and it becomes a root
    // instead of being attached to step 0.
    EXPECT_EQ(ReadFile(PATH_CHAINS), HEADER + Chain("Three", Node("Step 0", "") + Node("Step 2", "")));
}

TEST_F(ChainPageTest, TheDeleteQuestionAnswersEnterWithTheStepAloneAndEscapeWithNothing) {
    // The count tells the answers apart: Escape leaves 3 steps, "Node" leaves 2, and "Branch"
    // would leave 1 by taking step 2 along with step 1.
    const struct {
        int key;
        int nodesAfter;
    } cases[] = {{KEY_ESCAPE, 3}, {KEY_ENTER, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Each case writes the file afresh and starts the program again; the Stop at the end of
        // the loop closes the run before the next Start.
        StartOnChains(HEADER + Line("Three", 3), 0);
        Click(LINE_X + 138, RowY(1) + 12);
        MoveMouse(5, 595);
        Frames(1);
        ASSERT_EQ(ChainPage()->deleteConfirmNode, 1);
        Press(c.key);
        EXPECT_EQ(chains[0].nodeCount, c.nodesAfter);
        EXPECT_EQ(ChainPage()->deleteConfirmNode, -1) << "answered";
        EXPECT_EQ(chainView, 0) << "the chain stays open";
        Stop();
    }
}

TEST_F(ChainPageTest, DeletingTheFirstNodesBranchRemovesTheChain) {
    // Not the last chain: the one after it takes its place, but the page goes back to the list.
    StartOnChains(HEADER + Line("Keep", 1) + Line("Gone", 3) + Line("After", 1), 1);
    Click(LINE_X + 138, RowY(0) + 12);
    // The "Branch" button. The other two steps descend from step 0, so the chain loses all its
    // nodes and is dropped with them.
    Click(LINE_X + 107, RowY(0) + 50);
    EXPECT_TRUE(Toasted("Step and its branch deleted."));
    EXPECT_EQ(chainCount, 2);
    // chainView was 1, and "After" now has that index. Without the reset the page would show the
    // graph of a chain nobody opened.
    EXPECT_EQ(chainView, -1);
    EXPECT_EQ(ReadFile(PATH_CHAINS), HEADER + Line("Keep", 1) + Line("After", 1));
    MoveMouse(5, 595);
    Frames(1);
    EXPECT_COLOR(Pixel(500, CardTop(0) + 44), C_PANEL) << "back on the list";
}

// ---------------------------------------------------------------------------------------------
// Add-node modal
// ---------------------------------------------------------------------------------------------

TEST_F(ChainPageTest, PlusOpensTheAddNodeModalWithoutPressingItsButtons) {
    // Step 0 is done, so step 1 is open and offers its "+".
    StartOnChains(HEADER + Line("Two", 2, 1), 0);
    // The second node's "+" lies over the modal's "Cancel".
    Click(LINE_X + 14, RowY(1) + 50);
    const AddNodeForm *an = AddNodeFormState();
    ASSERT_TRUE(an->open);
    EXPECT_EQ(an->parentCount, 1);
    EXPECT_EQ(an->parents[0], 1);
    // One more frame, in case the press that opened the modal is taken up late by the "Cancel"
    // under the pointer.
    Frames(1);
    EXPECT_TRUE(an->open);
    EXPECT_TRUE(AnyPixel(236, 142, 140, 16, Q_GPALE)) << "\"Unlock New Quest\"";
    EXPECT_TRUE(AnyPixel(240, 202, 100, 13, C_TEXT)) << "the parent's name under \"Requires:\"";

    // While it is open the graph beneath takes no clicks: not the first node's completion box
    // (under the modal's description field) nor "< Back" (under the overlay).
    Click(LINE_X + 132, RowY(0) + 50);
    // Focus 1 is the description field, so the click was taken by the modal.
    EXPECT_EQ(an->focus, 1);
    Click(816, GY + 11);
    EXPECT_EQ(chainView, 0) << "\"< Back\" under the overlay";
    // Step 0 started out completed; a click that got through to its box would have reopened it.
    EXPECT_TRUE(chains[0].nodes[0].done);

    Click(340, 442);
    EXPECT_TRUE(Toasted("Please enter a quest name."));
    EXPECT_TRUE(an->open);

    // The same form through a writable pointer. The texts go straight into its buffers, since
    // typing is not what this test checks.
    AddNodeForm *f = AddNodeFormState();
    snprintf(f->name, sizeof f->name, "Third");
    snprintf(f->cp, sizeof f->cp, "15");
    Click(340, 442);
    EXPECT_FALSE(an->open);
    EXPECT_TRUE(Toasted("New quest unlocked in the chain!"));
    ASSERT_EQ(chains[0].nodeCount, 3);
    EXPECT_EQ(chains[0].nodes[2].cp, 15);
    // Its parent, step 1, is open but not completed, so the new step starts locked.
    EXPECT_EQ(ChainNodeStateOf(&chains[0], 2), NODE_LOCKED);
    EXPECT_EQ(ReadFile(PATH_CHAINS),
              HEADER + Chain("Two", Node("Step 0", "", 1) + Node("Step 1", "0") +
                                        "NODE\nname=Third\ndesc=\ncp=15\nxp=0\ndone=0\nparents=1\n---\n"));
}

TEST_F(ChainPageTest, AddNodeRefusesAFullChainAndFocusFollowsTab) {
    std::string nodes;
    // The chain is filled to exactly MAX_CHAIN_NODES with roots, so one more node is the first
    // that does not fit.
    for (int i = 0; i < MAX_CHAIN_NODES; i++) nodes += Node("N" + std::to_string(i), "");
    StartOnChains(HEADER + Chain("Full", nodes), 0);
    Click(GX + 14, RowY(0) + 50);
    AddNodeForm *f = AddNodeFormState();
    ASSERT_TRUE(f->open);
    EXPECT_EQ(f->focus, 0);
    for (int want : {1, 2, 3}) {
        Press(KEY_TAB);
        EXPECT_EQ(f->focus, want);
    }
    Click(450, 330); // the description field
    EXPECT_EQ(f->focus, 1);
    // With a name entered, the refusal can come from the full chain and not from the check for an
    // empty name.
    snprintf(f->name, sizeof f->name, "One more");
    Click(340, 442);
    EXPECT_TRUE(Toasted("This chain is full."));
    EXPECT_TRUE(f->open);
    // A refusal must not cost the user what was typed.
    EXPECT_STREQ(f->name, "One more");
}

TEST_F(ChainPageTest, FourParentsPushTheButtonsBelowTheFields) {
    std::string nodes;
    for (int i = 0; i < 4; i++) nodes += Node("Root " + std::to_string(i), "");
    StartOnChains(HEADER + Chain("Four", nodes), 0);
    Click(275, GY + 63);
    for (int i = 0; i < 4; i++) Click(GX + 170 * i + 60, RowY(0) + 30);
    Click(GX + 565, GY + 63);
    ASSERT_EQ(AddNodeFormState()->parentCount, 4);
    MoveMouse(5, 595);
    Frames(1);
    EXPECT_TRUE(AnyPixel(236, 142, 200, 16, Q_GPALE)) << "\"New Quest (from selection)\"";
    // Parent lines are 17 units apart. The first is at 202, so the fourth is at 202 + 3 x 17 =
    // 253, and the fields below move down by the same 51.
    EXPECT_TRUE(AnyPixel(240, 253, 100, 13, C_TEXT)) << "the fourth parent line";
    // Fields from b = 253: the rewards at 436..468, the buttons 51 units lower than with one parent.
    EXPECT_COLOR(Pixel(300, 450), (Color{7, 5, 14, 255})) << "CP field";
    EXPECT_COLOR(Pixel(250, 478), BUTTON_GREEN) << "\"Create\"";
    // With one parent "Create" is pressed at y 442; 442 + 51 = 493.
    Click(340, 493);
    EXPECT_TRUE(Toasted("Please enter a quest name.")) << "\"Create\" answers at its new place";

    snprintf(AddNodeFormState()->name, sizeof AddNodeFormState()->name, "Gathering");
    Click(340, 493);
    EXPECT_EQ(ReadFile(PATH_CHAINS), HEADER + Chain("Four", nodes + Node("Gathering", "0,1,2,3")));
    EXPECT_FALSE(AddNodeFormState()->open);
    EXPECT_FALSE(ChainPage()->mergeMode) << "merging ends with the new node";
    for (int i = 0; i < 4; i++) EXPECT_FALSE(ChainPage()->mergeSelected[i]) << "selection " << i << " cleared";
}

// ---------------------------------------------------------------------------------------------
// Chain creation modal
// ---------------------------------------------------------------------------------------------

TEST_F(ChainPageTest, CreationModalGrowsThenTakesInput) {
    StartOnChains("");
    // Clicked here directly, because OpenCreateModal runs on past the growth that this test looks
    // at.
    Click(530, 547);
    ASSERT_TRUE(ChainCreateFormState()->open);
    // The corner is still free while the centre is filled, so the box grows outwards from the
    // middle.
    EXPECT_FALSE(AnyPixel(300, 100, 10, 10, MODAL_FILL)) << "a small box in the opening frame";
    EXPECT_COLOR(Pixel(450, 300), MODAL_FILL);

    // Opened in a long frame the box is whole at once, but the click on "+ New Chain" does not
    // also press the "Cancel" drawn under the pointer.
    ChainCreateFormState()->open = false;
    Frames(1);
    MoveMouse(589, 540);
    // Press and release are separate here so that the frame seeing the press can be the long one.
    MouseDown();
    Frames(1, 0.5f);
    MouseUp();
    Frames(1);
    EXPECT_TRUE(ChainCreateFormState()->open);
    EXPECT_COLOR(Pixel(600, 60), (Color{25, 18, 50, 255})) << "the header bar";
    Click(715, 63);
    EXPECT_FALSE(ChainCreateFormState()->open) << "the close button";
}

TEST_F(ChainPageTest, CreationRefusalsAndCreatingAChain) {
    StartOnChains(HEADER + Line("Old", 1));
    OpenCreateModal();
    ChainCreateForm *f = ChainCreateFormState();

    Click(450, 410);
    EXPECT_TRUE(Toasted("Please enter a step name."));
    Click(311, 533);
    // Name and steps are both missing, yet just the name is asked for: it is checked first.
    EXPECT_TRUE(Toasted("Please enter a chain name."));
    snprintf(f->chainName.text, sizeof f->chainName.text, "The Lost Heir");
    Click(311, 533);
    EXPECT_TRUE(Toasted("Add at least one step."));

    // The columns are name, description, CP and XP. The second step leaves CP empty, which is
    // saved as cp=0 further down.
    const char *steps[][4] = {{"Find the letter", "", "20", "40"}, {"Meet the courier", "At the old mill", "", "50"}};
    for (auto &s : steps) {
        snprintf(f->name, sizeof f->name, "%s", s[0]);
        snprintf(f->desc, sizeof f->desc, "%s", s[1]);
        snprintf(f->cp, sizeof f->cp, "%s", s[2]);
        snprintf(f->xp, sizeof f->xp, "%s", s[3]);
        // Focus starts on another field, so finding it on the name afterwards proves that adding a
        // step moved it there.
        f->focus = FOCUS_XP;
        Click(450, 410);
        EXPECT_STREQ(f->name, "");
        EXPECT_EQ(f->focus, FOCUS_NAME);
    }
    ASSERT_EQ(f->stagedCount, 2);
    MoveMouse(5, 595);
    Frames(1);
    EXPECT_TRUE(AnyPixel(178, 436, 60, 12, C_GREEN_L)) << "\"Steps: 2\"";

    Click(311, 533);
    EXPECT_TRUE(Toasted("Chain 'The Lost Heir' created!"));
    EXPECT_FALSE(f->open);
    // A created chain leaves the form empty; otherwise its steps would turn up again in the next
    // one.
    EXPECT_EQ(f->stagedCount, 0);
    EXPECT_STREQ(f->chainName.text, "");
    EXPECT_EQ(chainView, -1) << "listed, not opened";
    // Steps are linked in the order they were added, so the second gets parents=0. The new chain
    // is saved with an id line, while "Old", loaded without one, is written back without it.
    EXPECT_EQ(ReadFile(PATH_CHAINS),
              HEADER + Line("Old", 1) +
                  "CHAIN\nid=t1\nname=The Lost Heir\n"
                  "NODE\nname=Find the letter\ndesc=\ncp=20\nxp=40\ndone=0\nparents=\n---\n"
                  "NODE\nname=Meet the courier\ndesc=At the old mill\ncp=0\nxp=50\ndone=0\nparents=0\n---\n"
                  "ENDCHAIN\n");
}

TEST_F(ChainPageTest, FullStepListAndFullRegister) {
    std::string file = HEADER;
    // Takes the register to exactly MAX_CHAINS, so that creating one more has to fail.
    for (int i = 0; i < MAX_CHAINS; i++) file += Line("C" + std::to_string(i), 1);
    StartOnChains(file);
    OpenCreateModal();
    ChainCreateForm *f = ChainCreateFormState();
    Stage(MAX_CHAIN_NODES);
    snprintf(f->name, sizeof f->name, "Twenty-fifth");
    Click(450, 410);
    EXPECT_TRUE(Toasted("Chain is full."));
    EXPECT_STREQ(f->name, "Twenty-fifth") << "the entered step stays in its fields";
    EXPECT_EQ(f->stagedCount, MAX_CHAIN_NODES);

    // A name and steps are present now, so the full register is the one reason left to refuse.
    snprintf(f->chainName.text, sizeof f->chainName.text, "One too many");
    Click(311, 533);
    EXPECT_TRUE(Toasted("Chain register is full."));
    EXPECT_TRUE(f->open);
    EXPECT_EQ(f->stagedCount, MAX_CHAIN_NODES);
    EXPECT_EQ(chainCount, MAX_CHAINS);
}

TEST_F(ChainPageTest, StepListScrollsAndRemovesOnlyWhatItShows) {
    StartOnChains("");
    OpenCreateModal();
    ChainCreateForm *f = ChainCreateFormState();
    Stage(4);
    // Row 2 lies below the band, where its "Remove" would be at y 512..534 (from 514 on it is
    // "Cancel"): nothing happens there.
    Click(689, 512);
    // Had the click reached "Cancel", the form would be closed and the rest of the test pointless.
    ASSERT_TRUE(f->open);
    EXPECT_EQ(f->stagedCount, 4);
    MoveMouse(450, 480);
    Wheel(-5);
    // Four rows of 28 make 112 and the band shows 56, so the scroll stops at 112 - 56 = 56,
    // however far the wheel turns.
    EXPECT_EQ(f->stepScroll, 56) << "down to the last two rows";
    // Row 3 is drawn at 454 + 84 - 56 = 482; 13 more units aim inside its "Remove", at y 495.
    Click(689, 454 + 28 * 3 - 56 + 13);
    ASSERT_EQ(f->stagedCount, 3);
    EXPECT_STREQ(f->staged[2].name, "Step 2");
    // Three rows make 84, and 84 - 56 = 28. Keeping 56 would leave an empty row in the band.
    EXPECT_EQ(f->stepScroll, 28) << "kept inside the shorter list";
    // Scrolled by 28, row 1 is the first one shown, at 454, so the click lands at y 467.
    Click(689, 454 + 28 * 1 - 28 + 13);
    ASSERT_EQ(f->stagedCount, 2);
    // The steps after a removed one close the gap, which keeps the array dense for the next step
    // added.
    EXPECT_STREQ(f->staged[1].name, "Step 2");
    EXPECT_EQ(f->stepScroll, 0);
}

TEST_F(ChainPageTest, TabFocusAndKeysReachOnlyTheActiveField) {
    StartOnChains("");
    OpenCreateModal();
    ChainCreateForm *f = ChainCreateFormState();
    EXPECT_TRUE(f->chainName.active) << "the dialog opens with the chain's name to type";
    Press(KEY_TAB);
    // The name box has its own flag beside the focus number, so both are checked; focus 0 alone
    // would not show that the name box has let go.
    EXPECT_FALSE(f->chainName.active);
    EXPECT_EQ(f->focus, 0);
    for (int want : {1, 2, 3}) { // then the form's buttons
        Press(KEY_TAB);
        EXPECT_EQ(f->focus, want);
    }
    Click(450, 290); // the description field
    EXPECT_EQ(f->focus, 1);

    // Both fields hold text, so a Backspace that reaches the wrong one would show.
    snprintf(f->chainName.text, sizeof f->chainName.text, "Chain");
    snprintf(f->desc, sizeof f->desc, "Desc");
    Click(450, 133);
    ASSERT_TRUE(f->chainName.active);
    Press(KEY_BACKSPACE);
    EXPECT_STREQ(f->chainName.text, "Chai");
    EXPECT_STREQ(f->desc, "Desc") << "the step field stays as it was";
    Press(KEY_TAB);
    EXPECT_FALSE(f->chainName.active) << "Tab leaves the name box...";
    EXPECT_EQ(f->focus, 0) << "...for the next field, the step's name";
    // Goes from the step's name on to its description, which then has to be the one field to take
    // the Backspace.
    Press(KEY_TAB);
    Press(KEY_BACKSPACE);
    EXPECT_STREQ(f->desc, "Des");
    EXPECT_STREQ(f->chainName.text, "Chai");
}

TEST_F(ChainPageTest, EscapeClosesTheAddNodeModalFirstAndKeepsTexts) {
    StartOnChains(HEADER + Line("One", 1), 0);
    ChainCreateForm *f = ChainCreateFormState();
    f->open = true;
    // Full size at once, as if the opening growth had already ended.
    f->mscale = 1.0f;
    snprintf(f->name, sizeof f->name, "Kept");
    AddNodeForm *an = AddNodeFormState();
    an->open = true;
    an->parentCount = 1;
    Frames(1);
    // One press may close one modal. Shutting both would lose the creation dialog behind the one
    // being cancelled.
    Press(KEY_ESCAPE);
    EXPECT_FALSE(an->open);
    EXPECT_TRUE(f->open);
    Press(KEY_ESCAPE);
    EXPECT_FALSE(f->open);
    // Escape hides the form without clearing it, unlike adding a step, which empties this field.
    EXPECT_STREQ(f->name, "Kept");
    Frames(1);
    Press(KEY_ESCAPE);
    EXPECT_EQ(chainView, 0) << "no modal left: Escape leaves the graph alone";
}

} // namespace
