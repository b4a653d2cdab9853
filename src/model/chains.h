// chains: chain quest records and the chain file saves/chain_quests.txt.
//
// Owns: ChainNode and ChainQuest, the register `chains` with its count, the rules that keep parent
// and child links consistent (children, node states, append, delete and renumber, branch
// collection), the graph's layered layout, the reader ChainRead of the file's bytes and ChainLoad of
// the file, and the writer ChainSave (through the safe writer). Depends on: storage, text (the byte
// stream). No raylib: the actions save it and say when a save fails.
//
// Every held chain keeps each node's parents valid and below the node's own index: the reader
// drops any other parent index, so the layout, the deletes and the branch walk can trust them.
#pragma once

#include "record_id.h"

#include <cstddef>

constexpr int MAX_CHAINS = 30;
constexpr int MAX_CHAIN_NODES = 24;
constexpr int MAX_NODE_PARENTS = 4;
constexpr int MAX_NODE_CHILDREN = 6;
constexpr int CHAIN_NAME_CAP = 64;
constexpr int CHAIN_DESC_CAP = 300;

#define PATH_CHAINS "saves/chain_quests.txt"

struct ChainNode {
    char name[CHAIN_NAME_CAP];
    char desc[CHAIN_DESC_CAP];
    int cp;
    int xp;
    bool done;
    int parents[MAX_NODE_PARENTS];
    int parentCount;
    // Derived from every node's parents, never stored: the first six nodes naming this one.
    int children[MAX_NODE_CHILDREN];
    int childCount;
};

struct ChainQuest {
    char name[CHAIN_NAME_CAP];
    ChainNode nodes[MAX_CHAIN_NODES];
    int nodeCount;
    char id[RECORD_ID_CAP]; // its identity (record_id); empty in a chain of an older file
};

// One step collected by the chain creation modal before the chain exists.
struct StagedStep {
    char name[CHAIN_NAME_CAP];
    char desc[CHAIN_DESC_CAP];
    int cp;
    int xp;
};

extern ChainQuest chains[MAX_CHAINS];
extern int chainCount;

// ---------------------------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------------------------

enum ChainNodeState { NODE_LOCKED, NODE_OPEN, NODE_DONE };

// Completed when done; open when every parent is completed (or there is none); else locked.
ChainNodeState ChainNodeStateOf(const ChainQuest *chain, int index);
int ChainDoneCount(const ChainQuest *chain);

void ChainRebuildChildren(ChainQuest *chain);

// A cleared chain appended to the register, or nullptr when 30 are held. Does not save.
ChainQuest *ChainAppend(void);
// Appends a chain named `name` (with a new id) whose node i is step i and requires step i - 1. nullptr when the
// register is full or there is no step. Does not save.
ChainQuest *ChainAppendLinear(const char *name, const StagedStep *steps, int count);
// Appends a cleared node with these parents (indices of existing nodes; any other is left out) and
// records it as a child of each parent that has room. nullptr when the chain holds 24 nodes. Does
// not save.
ChainNode *ChainAppendNode(ChainQuest *chain, const int *parents, int parentCount);

// Removes node k, renumbers every parent link and rebuilds the children. Does not save.
void ChainDeleteNode(ChainQuest *chain, int k);
// Sets marks[index] and the mark of every node reachable from it through recorded children.
// marks holds MAX_CHAIN_NODES flags, cleared by the caller.
void ChainCollectDescendants(const ChainQuest *chain, int index, bool *marks);
// Deletes the node and its collected branch, highest index first. Returns how many went.
int ChainDeleteBranch(ChainQuest *chain, int index);
// After deletes on chain c: removes it when no node is left. Does not save.
void ChainDropIfEmpty(int c);

// ---------------------------------------------------------------------------------------------
// Graph layout
// ---------------------------------------------------------------------------------------------

constexpr int CHAIN_BOX_W = 150;
constexpr int CHAIN_BOX_H = 64;
constexpr int CHAIN_COL_STEP = 170;
constexpr int CHAIN_ROW_STEP = 110;

// Node i's depth is its longest parent path; its box is placed on that depth's row, rows centred
// in 680 units from left (never left of it), and moved up by the scroll. Boxes are CHAIN_BOX_W x
// CHAIN_BOX_H at (x[i], y[i]).
struct ChainLayout {
    int depth[MAX_CHAIN_NODES];
    int rowSize[MAX_CHAIN_NODES + 1];
    int x[MAX_CHAIN_NODES];
    int y[MAX_CHAIN_NODES];
    int height; // (deepest row + 1) rows; one row for a chain without nodes
    int width;  // from left to the right edge of the widest row's last box
};
void ChainComputeLayout(const ChainQuest *chain, int left, int top, int scroll, ChainLayout *out);

// ---------------------------------------------------------------------------------------------
// File
// ---------------------------------------------------------------------------------------------

// Replaces the register with the chains of a chain file's bytes (the first 30, each with its first
// 24 nodes); no chain is open. False when some of them could not be taken: the next save would lose
// them.
bool ChainRead(const char *data, size_t len);
// The register read from its file. A missing or unreadable file gives an empty register.
void ChainLoad(void);
// Rewrites the file from the whole register. False when it could not be written; the old file
// then stays as it was.
bool ChainSave(void);
// What ChainSave writes, into any writer, and one chain's or one node's block of it.
struct SafeWriter;
void ChainWrite(SafeWriter *w);
void ChainWriteBlock(SafeWriter *w, const ChainQuest *chain);
void ChainWriteNode(SafeWriter *w, const ChainNode *n);
