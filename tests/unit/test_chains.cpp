// Chain quests: what the reader takes from written, hand-edited and damaged chain files, the exact
// bytes the writer leaves, the link rules (children, states, append, delete and renumber, branches),
// removing an emptied chain, and the graph's layered layout.
#include "chains.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The writer leaves this as the first line of the file. The reader can do without it: the "no
// header line" case loads the same chain and gets the line back on the next save.
const std::string HEADER = "# Kestovar Chain Quests\n";

// Builds one node block with the keys in the order the writer uses, so the same text serves as
// input and as the expected output. The parents are passed as raw text, which lets a test write a
// list the program would not, such as "1,2," or "7,2,3,-1,1"; done is an int for the same reason,
// so that 2 can be written.
std::string Node(const std::string &name, const std::string &parents, int done = 0, const std::string &desc = "",
                 int cp = 0, int xp = 0) {
    return "NODE\nname=" + name + "\ndesc=" + desc + "\ncp=" + std::to_string(cp) + "\nxp=" + std::to_string(xp) +
           "\ndone=" + std::to_string(done) + "\nparents=" + parents + "\n---\n";
}

// Takes node blocks already joined together; an empty string gives a chain block with no nodes at
// all.
std::string Chain(const std::string &name, const std::string &nodes) {
    return "CHAIN\nname=" + name + "\n" + nodes + "ENDCHAIN\n";
}

// The worked example: a two-step chain whose second step is open.
const std::string EXAMPLE =
    HEADER + Chain("The Lost Heir", Node("Find the letter", "", 1, "", 20, 40) +
                                        Node("Meet the courier", "0", 0, "At the old mill", 25, 50));

// Writes the text to the chain file and reads it through the real loader. Loading replaces the
// register instead of adding to it: a second call in one test counts from zero again.
void Load(const std::string &text) {
    WriteFile(PATH_CHAINS, text);
    ChainLoad();
}

// Copies just the used part of the fixed array, so that one comparison covers the count, the order
// and the values, and a failure prints whole lists.
std::vector<int> Parents(const ChainNode &n) { return std::vector<int>(n.parents, n.parents + n.parentCount); }
std::vector<int> Children(const ChainNode &n) { return std::vector<int>(n.children, n.children + n.childCount); }

// A chain held in memory: node i has the parents listed for it.
ChainQuest MakeChain(const std::vector<std::vector<int>> &parents) {
    // The lists must name earlier nodes, since ChainAppendNode drops other parents, and there may
    // be at most MAX_CHAIN_NODES of them, because the returned pointer is used unchecked. Links
    // are indexes and not pointers, so returning or copying the chain by value keeps them valid.
    ChainQuest c = {};
    for (const std::vector<int> &p : parents) {
        ChainNode *n = ChainAppendNode(&c, p.data(), (int)p.size());
        // nodeCount has already grown, so nodeCount - 1 is the new node's own index. The name
        // keeps that first index, which lets a test tell after a delete which node moved where.
        snprintf(n->name, sizeof n->name, "N%d", c.nodeCount - 1);
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Reader and writer
// ---------------------------------------------------------------------------------------------

TEST(ChainFile, TheExampleLoadsAndIsWrittenBackByteForByte) {
    TempDir dir;
    Load(EXAMPLE);
    ASSERT_EQ(chainCount, 1);
    const ChainQuest &c = chains[0];
    EXPECT_STREQ(c.name, "The Lost Heir");
    ASSERT_EQ(c.nodeCount, 2);
    EXPECT_STREQ(c.nodes[1].name, "Meet the courier");
    EXPECT_STREQ(c.nodes[1].desc, "At the old mill");
    EXPECT_EQ(c.nodes[1].cp, 25);
    EXPECT_EQ(c.nodes[1].xp, 50);
    EXPECT_TRUE(c.nodes[0].done);
    EXPECT_EQ(Parents(c.nodes[1]), std::vector<int>{0});
    EXPECT_EQ(Children(c.nodes[0]), std::vector<int>{1}) << "children follow from the parents";
    // Node 1 has no done mark of its own, and its single parent, node 0, was read with done=1, so
    // nothing locks it.
    EXPECT_EQ(ChainNodeStateOf(&c, 1), NODE_OPEN);
    ASSERT_TRUE(ChainSave());
    // Children and states are worked out in memory and have no key in the file; a byte-for-byte
    // match also shows that saving adds nothing for them.
    EXPECT_EQ(ReadFile(PATH_CHAINS), EXAMPLE);
}

// Each case is loaded, checked on the last node of the first chain, then saved: what the reader
// dropped or cut must also be gone from the rewritten file.
TEST(ChainFile, ReaderToleranceTable) {
    struct Case {
        const char *what;
        std::string file;
        std::vector<int> parentsOfLast; // of the first chain's last node
        bool lastDone;
        std::string rewritten; // the whole file after a save ("" when it equals the input)
    };
    // Enough nodes come before the one under test for its parents to be earlier ones: after three
    // nodes "1,2," names two real parents, and after five the list 0 to 4 is valid throughout, so
    // it is the limit of four that drops the last.
    const std::string three = Node("a", "") + Node("b", "") + Node("c", "");
    const std::string five = Node("a", "") + Node("b", "") + Node("c", "") + Node("d", "") + Node("e", "");
    // Two cases need counting. In "7,2,3,-1,1" the node is number 2: 7 and 3 do not exist before
    // it, 2 is itself, -1 is negative, so 1 remains. In the long line "desc=" and 506 x make
    // exactly 511 characters, so the first piece ends there and the next one starts with
    // "name=Tail", which is read as a key and replaces the name "a"; the description is then cut
    // to 299.
    const Case cases[] = {
        {"trailing comma",
         HEADER + Chain("C", three + Node("d", "1,2,")),
         {1, 2},
         false,
         HEADER + Chain("C", three + Node("d", "1,2"))},
        {"more than four parents",
         HEADER + Chain("C", five + Node("f", "0,1,2,3,4")),
         {0, 1, 2, 3},
         false,
         HEADER + Chain("C", five + Node("f", "0,1,2,3"))},
        {"done=2 is not completed",
         HEADER + Chain("C", Node("a", "", 2)),
         {},
         false,
         HEADER + Chain("C", Node("a", "", 0))},
        {"out of range, self, later and negative parents are dropped",
         HEADER + Chain("C", Node("a", "") + Node("b", "") + Node("c", "7,2,3,-1,1")),
         {1},
         false,
         HEADER + Chain("C", Node("a", "") + Node("b", "") + Node("c", "1"))},
        {"a parent on the first node",
         HEADER + Chain("C", Node("a", "0")),
         {},
         false,
         HEADER + Chain("C", Node("a", ""))},
        {"spaces around a key make it no key",
         HEADER + "CHAIN\nname=C\nNODE\nname=a\n done=1\ndone =1\nparents=\n---\nENDCHAIN\n",
         {},
         false,
         HEADER + Chain("C", Node("a", ""))},
        {"'=' in names and '#' in a description",
         HEADER + Chain("a=b", Node("x=y==", "", 0, "#not a comment # at all")),
         {},
         false,
         ""},
        {"a '#' line inside a block is skipped",
         HEADER + "CHAIN\n#name=Wrong\nname=C\nNODE\n# note\nname=a\n#done=1\ndone=0\nparents=\n---\nENDCHAIN\n",
         {},
         false,
         HEADER + Chain("C", Node("a", ""))},
        {"no header line", Chain("C", Node("a", "")), {}, false, HEADER + Chain("C", Node("a", ""))},
        {"a line over 511 characters is read in pieces",
         HEADER + "CHAIN\nname=C\nNODE\nname=a\ndesc=" + std::string(506, 'x') +
             "name=Tail\ncp=0\nxp=0\ndone=0\nparents=\n---\nENDCHAIN\n",
         {},
         false,
         HEADER + Chain("C", Node("Tail", "", 0, std::string(299, 'x')))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Load(c.file);
        // chains[0] and its last node are indexed next, so an empty result has to stop the test
        // here. An ASSERT leaves the whole function, and the later cases are then not run.
        ASSERT_GE(chainCount, 1);
        const ChainQuest &ch = chains[0];
        ASSERT_GE(ch.nodeCount, 1);
        EXPECT_EQ(Parents(ch.nodes[ch.nodeCount - 1]), c.parentsOfLast);
        EXPECT_EQ(ch.nodes[ch.nodeCount - 1].done, c.lastDone);
        ASSERT_TRUE(ChainSave());
        // An empty rewritten text stands for "unchanged", so such a case is compared with its own
        // input.
        EXPECT_EQ(ReadFile(PATH_CHAINS), c.rewritten.empty() ? c.file : c.rewritten);
    }
}

// Each line end becomes "\r\n". A carriage return left on a value would be saved as part of it,
// for example after "The Lost Heir", and the comparison with the plain text would fail.
TEST(ChainFile, WindowsLineEndsLoadAsPlainOnes) {
    TempDir dir;
    std::string crlf;
    for (char ch : EXAMPLE) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    Load(crlf);
    ASSERT_TRUE(ChainSave());
    EXPECT_EQ(ReadFile(PATH_CHAINS), EXAMPLE);
}

// Names keep 63 characters and descriptions 299. The description line is 405 characters long,
// short enough to be read in one piece, so the cut comes from the field and not from the line
// length. "-12abc" gives -12 and an empty value gives 0.
TEST(ChainFile, LongTextsAreCutAndNumbersReadAsLeadingIntegers) {
    TempDir dir;
    std::string longName(100, 'n'), longDesc(400, 'd');
    Load(HEADER + "CHAIN\nname=" + longName + "\nNODE\nname=" + longName + "\ndesc=" + longDesc +
         "\ncp=-12abc\nxp=\ndone=1\nparents=\n---\nENDCHAIN\n");
    ASSERT_EQ(chainCount, 1);
    EXPECT_EQ(std::string(chains[0].name), std::string(63, 'n'));
    EXPECT_EQ(std::string(chains[0].nodes[0].name), std::string(63, 'n'));
    EXPECT_EQ(std::string(chains[0].nodes[0].desc), std::string(299, 'd'));
    EXPECT_EQ(chains[0].nodes[0].cp, -12);
    EXPECT_EQ(chains[0].nodes[0].xp, 0);
}

TEST(ChainFile, OnlyThirtyChainsAndTwentyFourNodesAreRead) {
    TempDir dir;
    std::string file = HEADER;
    // The blocks are named 0 to 30, so "Chain 30" is the one too many.
    for (int i = 0; i < 31; i++) file += Chain("Chain " + std::to_string(i), Node("n", ""));
    // The 31st block is ignored whole, nodes and all.
    Load(file);
    ASSERT_EQ(chainCount, 30);
    EXPECT_STREQ(chains[29].name, "Chain 29");
    // A count of 1 shows that the ignored block's node was not added to the last chain kept.
    EXPECT_EQ(chains[29].nodeCount, 1);

    std::string nodes;
    // Each step has the one before it as its parent, so "Step 23" must hold parent 22. If the 25th
    // block were written over it, its name would be "Step 24" and its parent 23.
    for (int i = 0; i < 25; i++) nodes += Node("Step " + std::to_string(i), i ? std::to_string(i - 1) : "");
    // The chain after the long one shows that the reader, having skipped the surplus node, still
    // finds the next CHAIN line.
    Load(HEADER + Chain("Long", nodes) + Chain("Next", Node("n", "")));
    ASSERT_EQ(chainCount, 2);
    ASSERT_EQ(chains[0].nodeCount, 24);
    EXPECT_STREQ(chains[0].nodes[23].name, "Step 23") << "the 25th node's lines change nothing";
    EXPECT_EQ(Parents(chains[0].nodes[23]), std::vector<int>{22});
    EXPECT_STREQ(chains[1].name, "Next");
}

TEST(ChainFile, ChainsWithoutNodesAndStrayLines) {
    TempDir dir;
    // The first node block stands before any chain and belongs to none. "Unended" lacks both its
    // "---" and its ENDCHAIN: the next CHAIN line closes it, and the node read so far is kept.
    Load(HEADER + "NODE\nname=stray\n---\n" + Chain("Empty", "") + "junk\n" + "CHAIN\nname=Unended\nNODE\nname=a\n" +
         Chain("After", Node("b", "")));
    ASSERT_EQ(chainCount, 3);
    EXPECT_STREQ(chains[0].name, "Empty");
    EXPECT_EQ(chains[0].nodeCount, 0) << "kept, with no nodes";
    EXPECT_STREQ(chains[1].name, "Unended");
    EXPECT_EQ(chains[1].nodeCount, 1);
    EXPECT_STREQ(chains[2].nodes[0].name, "b");
    ASSERT_TRUE(ChainSave());
    // Saving completes the unfinished block: it gets the missing keys with empty or zero values,
    // its "---" and its ENDCHAIN, while the stray lines disappear.
    EXPECT_EQ(ReadFile(PATH_CHAINS),
              HEADER + Chain("Empty", "") + Chain("Unended", Node("a", "")) + Chain("After", Node("b", "")));
}

TEST(ChainFile, MissingFileGivesAnEmptyRegister) {
    TempDir dir;
    // The register is filled first, so that the zero below can come only from the load without a
    // file. LoadClassState differs here: it leaves its list as it was.
    Load(EXAMPLE);
    remove(PATH_CHAINS);
    ChainLoad();
    EXPECT_EQ(chainCount, 0);
}

TEST(ChainFile, AFailedSaveLeavesTheOldFileAndTheChangeInMemory) {
    TempDir dir;
    Load(EXAMPLE);
    // This change is what a successful save would write, so the file and the memory can be told
    // apart afterwards.
    chains[0].nodes[1].done = true;
    // A non-empty answer is the reason the folder could not be made read-only; the test is then
    // skipped, since the save would not fail as it needs to.
    std::string why = MakeReadOnly("saves");
    if (!why.empty()) GTEST_SKIP() << why;
    EXPECT_FALSE(ChainSave());
    EXPECT_EQ(ReadFile(PATH_CHAINS), EXAMPLE);
    EXPECT_TRUE(chains[0].nodes[1].done);
}

// ---------------------------------------------------------------------------------------------
// Link rules
// ---------------------------------------------------------------------------------------------

TEST(ChainRules, NodeStates) {
    ChainQuest c = MakeChain({{}, {0}, {0, 1}, {}});
    c.nodes[0].done = true;
    EXPECT_EQ(ChainNodeStateOf(&c, 0), NODE_DONE);
    EXPECT_EQ(ChainNodeStateOf(&c, 1), NODE_OPEN);
    EXPECT_EQ(ChainNodeStateOf(&c, 2), NODE_LOCKED) << "one parent still open";
    EXPECT_EQ(ChainNodeStateOf(&c, 3), NODE_OPEN) << "no parents";
    c.nodes[2].done = true;
    EXPECT_EQ(ChainNodeStateOf(&c, 2), NODE_DONE) << "completed wins over its parents";
    c.nodes[1].done = true;
    // Nodes 0, 1 and 2 are marked by now; node 3 is open but not done, so it does not count.
    EXPECT_EQ(ChainDoneCount(&c), 3);
}

TEST(ChainRules, DeletingANodeRenumbersTheLinks) {
    // Node 4 has parents 1, 2, 3; deleting node 2 leaves node 3 (formerly 4) with 1, 2.
    ChainQuest c = MakeChain({{}, {0}, {0}, {1}, {1, 2, 3}});
    ChainDeleteNode(&c, 2);
    ASSERT_EQ(c.nodeCount, 4);
    // The names still carry the first numbers, so "N3" at index 2 shows the shift. Its parent 1
    // lies below the deleted node and keeps its number.
    EXPECT_STREQ(c.nodes[2].name, "N3");
    EXPECT_EQ(Parents(c.nodes[2]), std::vector<int>{1});
    EXPECT_EQ(Parents(c.nodes[3]), (std::vector<int>{1, 2}));
    EXPECT_EQ(Children(c.nodes[0]), std::vector<int>{1}) << "children rebuilt";
    // Node 1 was the parent of nodes 3 and 4, which are now 2 and 3; the child lists have to
    // follow the new numbers as the parent lists do.
    EXPECT_EQ(Children(c.nodes[1]), (std::vector<int>{2, 3}));

    // A node whose only parent goes has none and is open.
    ChainQuest d = MakeChain({{}, {0}});
    ChainDeleteNode(&d, 0);
    ASSERT_EQ(d.nodeCount, 1);
    EXPECT_EQ(d.nodes[0].parentCount, 0);
    EXPECT_EQ(ChainNodeStateOf(&d, 0), NODE_OPEN);
}

TEST(ChainRules, ASeventhChildKeepsItsLinkButIsNoRecordedChild) {
    ChainQuest c = MakeChain({{}, {0}, {0}, {0}, {0}, {0}, {0}, {0}});
    EXPECT_EQ(Children(c.nodes[0]), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Parents(c.nodes[7]), std::vector<int>{0});
    EXPECT_EQ(ChainNodeStateOf(&c, 7), NODE_LOCKED) << "its parent still counts";
    // The rebuild works on a copy, so the lists that appending made stay there to compare with.
    ChainQuest rebuilt = c;
    ChainRebuildChildren(&rebuilt);
    EXPECT_EQ(Children(rebuilt.nodes[0]), Children(c.nodes[0])) << "appending and rebuilding agree";

    bool marks[MAX_CHAIN_NODES] = {};
    ChainCollectDescendants(&c, 0, marks);
    // The start node is marked as well. The walk follows recorded children, of which there are at
    // most six, so node 7 is not reached although node 0 is its parent.
    for (int i = 0; i < 8; i++) EXPECT_EQ(marks[i], i < 7) << "node " << i;

    // The seven marked nodes, 0 to 6, go. N7 stays behind, loses its one parent in the renumbering
    // and so changes from locked to open.
    EXPECT_EQ(ChainDeleteBranch(&c, 0), 7);
    ASSERT_EQ(c.nodeCount, 1);
    EXPECT_STREQ(c.nodes[0].name, "N7");
    EXPECT_EQ(c.nodes[0].parentCount, 0);
    EXPECT_EQ(ChainNodeStateOf(&c, 0), NODE_OPEN);
}

TEST(ChainRules, ABranchIsEverythingReachableOnce) {
    // A diamond under node 1 and an unrelated node 5: the shared child is collected once.
    ChainQuest c = MakeChain({{}, {0}, {1}, {1}, {2, 3}, {0}});
    bool marks[MAX_CHAIN_NODES] = {};
    ChainCollectDescendants(&c, 1, marks);
    EXPECT_EQ(std::vector<bool>(marks, marks + 6), (std::vector<bool>{false, true, true, true, true, false}));
    // The count covers nodes 1 to 4, with node 4 counted once though both 2 and 3 lead to it. N5
    // then moves from index 5 to 1 and keeps its parent 0, which lies outside the branch.
    EXPECT_EQ(ChainDeleteBranch(&c, 1), 4);
    ASSERT_EQ(c.nodeCount, 2);
    EXPECT_STREQ(c.nodes[1].name, "N5");
    EXPECT_EQ(Parents(c.nodes[1]), std::vector<int>{0});
}

TEST(ChainRules, AppendingANodeTakesOnlyEarlierNodesAsParents) {
    ChainQuest c = MakeChain({{}, {}});
    // The new node will be number 2, so 5 and 2 are not earlier nodes and -1 is no node. What is
    // left, 1, 0, 1, keeps its order and its duplicate. The last two are still taken although six
    // were offered, so the limit of four counts accepted parents and not offered ones.
    int parents[] = {1, 5, -1, 2, 0, 1};
    ChainNode *n = ChainAppendNode(&c, parents, 6);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(Parents(*n), (std::vector<int>{1, 0, 1}));

    ChainQuest full = {};
    // No parents may be passed as a null pointer with a count of 0.
    for (int i = 0; i < MAX_CHAIN_NODES; i++) ASSERT_NE(ChainAppendNode(&full, nullptr, 0), nullptr);
    EXPECT_EQ(ChainAppendNode(&full, nullptr, 0), nullptr);
    EXPECT_EQ(full.nodeCount, MAX_CHAIN_NODES);
}

TEST(ChainRules, ALinearChainFromStagedSteps) {
    TempDir dir;
    // The register is shared by the tests of this program, so it is emptied before the counts
    // below mean anything.
    chainCount = 0;
    StagedStep steps[3] = {{"One", "first", 5, 6}, {"Two", "", 0, 0}, {"Three", "", 1, 2}};
    // A name box keeps a typed character's low eight bits; a line break must not reach the file.
    const ChainQuest *c = ChainAppendLinear("Split\nname\rhere", steps, 3);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name, "Split name here");
    ASSERT_EQ(c->nodeCount, 3);
    EXPECT_EQ(c->nodes[0].parentCount, 0);
    EXPECT_EQ(Parents(c->nodes[1]), std::vector<int>{0});
    EXPECT_EQ(Parents(c->nodes[2]), std::vector<int>{1});
    EXPECT_EQ(Children(c->nodes[1]), std::vector<int>{2});
    EXPECT_EQ(ChainNodeStateOf(c, 0), NODE_OPEN);
    EXPECT_EQ(ChainNodeStateOf(c, 1), NODE_LOCKED);
    EXPECT_EQ(ChainNodeStateOf(c, 2), NODE_LOCKED);
    EXPECT_STREQ(c->nodes[0].desc, "first");
    EXPECT_EQ(c->nodes[2].xp, 2);

    // Zero steps give null before anything is added, so the count stays at the one chain made
    // above.
    EXPECT_EQ(ChainAppendLinear("None", steps, 0), nullptr);
    EXPECT_EQ(chainCount, 1);
    while (chainCount < MAX_CHAINS) ChainAppend();
    // With the register full the call gives null and leaves the count alone; a caller has to check
    // the pointer.
    EXPECT_EQ(ChainAppendLinear("Over", steps, 3), nullptr);
    EXPECT_EQ(chainCount, MAX_CHAINS);
}

TEST(ChainRules, AnEmptiedChainLeavesTheRegister) {
    TempDir dir;
    Load(HEADER + Chain("A", Node("a", "")) + Chain("B", Node("b", "") + Node("c", "0")) + Chain("C", Node("d", "")));
    // Deleting nodes does not remove the chain itself: the caller passes its index to
    // ChainDropIfEmpty afterwards, which leaves a chain that still has a node.
    ChainDeleteNode(&chains[1], 1);
    ChainDropIfEmpty(1);
    ASSERT_TRUE(ChainSave());
    EXPECT_EQ(chainCount, 3) << "a chain with a node left stays";
    EXPECT_EQ(ReadFile(PATH_CHAINS),
              HEADER + Chain("A", Node("a", "")) + Chain("B", Node("b", "")) + Chain("C", Node("d", "")));

    EXPECT_EQ(ChainDeleteBranch(&chains[1], 0), 1);
    ChainDropIfEmpty(1);
    ASSERT_TRUE(ChainSave());
    ASSERT_EQ(chainCount, 2);
    // Dropping chain 1 moves the later ones down, so "C" goes from index 2 to 1; indexes and
    // pointers taken before the drop may now mean another chain.
    EXPECT_STREQ(chains[1].name, "C");
    EXPECT_EQ(ReadFile(PATH_CHAINS), HEADER + Chain("A", Node("a", "")) + Chain("C", Node("d", "")));
}

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

constexpr int X = 200, T = 282;

TEST(ChainLayout, DepthsAreLongestParentPaths) {
    struct Case {
        const char *what;
        std::vector<std::vector<int>> parents;
        std::vector<int> depths;
        int height;
    };
    // The height is 110 for each row, and an empty chain still counts as one row. In the fourth
    // case node 3 has parents at depths 0 and 1 and so gets 2; node 4 has parents at 2 and 0 and
    // gets 3, whichever is listed first.
    const Case cases[] = {
        {"no nodes", {}, {}, 110},
        {"a straight line", {{}, {0}, {1}}, {0, 1, 2}, 330},
        {"parents at depths 0 and 2", {{}, {0}, {1}, {0, 2}}, {0, 1, 2, 3}, 440},
        {"a later root and a parent listed before a deeper one", {{}, {0}, {}, {2, 1}, {3, 0}}, {0, 1, 0, 2, 3}, 440},
        {"a diamond", {{}, {0}, {0}, {1, 2}}, {0, 1, 1, 2}, 330},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChainQuest chain = MakeChain(c.parents);
        ChainLayout L;
        ChainComputeLayout(&chain, X, T, 0, &L);
        EXPECT_EQ(std::vector<int>(L.depth, L.depth + chain.nodeCount), c.depths);
        EXPECT_EQ(L.height, c.height);
    }
}

TEST(ChainLayout, RowsAreCentredAndWideRowsStartAtTheLeft) {
    struct Case {
        const char *what;
        std::vector<std::vector<int>> parents;
        std::vector<int> xs, ys;
    };
    // Boxes stand 170 apart and a row is centred as if four filled it: n boxes start (4 - n) * 85
    // right of X, which is 255 for one, 170 for two, 85 for three and 0 for four. Five would start
    // at -85, so the row begins at X and runs on to the right. Within a row the boxes follow node
    // order, and each depth adds 110 to y.
    const Case cases[] = {
        {"one per row", {{}, {0}, {1}}, {X + 255, X + 255, X + 255}, {T, T + 110, T + 220}},
        {"two and three",
         {{}, {}, {0}, {0}, {1}},
         {X + 170, X + 340, X + 85, X + 255, X + 425},
         {T, T, T + 110, T + 110, T + 110}},
        {"four fill the row", {{}, {}, {}, {}}, {X, X + 170, X + 340, X + 510}, {T, T, T, T}},
        {"five run past the right edge",
         {{}, {}, {}, {}, {}},
         {X, X + 170, X + 340, X + 510, X + 680},
         {T, T, T, T, T}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChainQuest chain = MakeChain(c.parents);
        ChainLayout L;
        ChainComputeLayout(&chain, X, T, 0, &L);
        EXPECT_EQ(std::vector<int>(L.x, L.x + chain.nodeCount), c.xs);
        EXPECT_EQ(std::vector<int>(L.y, L.y + chain.nodeCount), c.ys);
    }
    ChainQuest line = MakeChain({{}, {0}});
    ChainLayout L;
    ChainComputeLayout(&line, X, T, 46, &L);
    EXPECT_EQ(L.y[1], T + 110 - 46) << "the scroll moves every box up";
}

TEST(ChainLayout, TheLongestChainFitsItsTables) {
    std::vector<std::vector<int>> parents = {{}};
    // A single line puts each node on a row of its own, the greatest depth a full chain can have:
    // the last depth and the number of rows reach the ends of the layout's tables.
    for (int i = 1; i < MAX_CHAIN_NODES; i++) parents.push_back({i - 1});
    ChainQuest chain = MakeChain(parents);
    ChainLayout L;
    ChainComputeLayout(&chain, X, T, 0, &L);
    EXPECT_EQ(L.depth[MAX_CHAIN_NODES - 1], MAX_CHAIN_NODES - 1);
    EXPECT_EQ(L.height, MAX_CHAIN_NODES * 110);
}

} // namespace
