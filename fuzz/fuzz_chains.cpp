// The chain file reader: any bytes. What it reads stays inside the records' limits, every parent
// names an earlier node of its chain, the children agree with the parents, the rules that walk links
// run on it, and once written and read back the register is stable: writing it again gives the same
// bytes.
#include "chains.h"
#include "fuzz_support.h"

#include <cstdlib>
#include <cstring>

static bool Terminated(const char *text, size_t cap) { return memchr(text, 0, cap) != nullptr; }

static void CheckLimits(void) {
    if (chainCount < 0 || chainCount > MAX_CHAINS) abort();
    for (int c = 0; c < chainCount; c++) {
        const ChainQuest *chain = &chains[c];
        if (chain->nodeCount < 0 || chain->nodeCount > MAX_CHAIN_NODES) abort();
        if (!Terminated(chain->name, sizeof chain->name)) abort();
        for (int i = 0; i < chain->nodeCount; i++) {
            const ChainNode *n = &chain->nodes[i];
            if (!Terminated(n->name, sizeof n->name) || !Terminated(n->desc, sizeof n->desc)) abort();
            if (n->parentCount < 0 || n->parentCount > MAX_NODE_PARENTS) abort();
            for (int j = 0; j < n->parentCount; j++)
                if (n->parents[j] < 0 || n->parents[j] >= i) abort();
            if (n->childCount < 0 || n->childCount > MAX_NODE_CHILDREN) abort();
            for (int j = 0; j < n->childCount; j++)
                if (n->children[j] <= i || n->children[j] >= chain->nodeCount) abort();
        }
    }
}

// The layout, the states and a branch delete on a copy must stay inside the tables.
static void WalkLinks(void) {
    static ChainQuest copy;
    for (int c = 0; c < chainCount; c++) {
        ChainLayout layout;
        ChainComputeLayout(&chains[c], 200, 282, 0, &layout);
        for (int i = 0; i < chains[c].nodeCount; i++) (void)ChainNodeStateOf(&chains[c], i);
        if (chains[c].nodeCount == 0) continue;
        copy = chains[c];
        ChainDeleteBranch(&copy, 0);
        ChainDeleteNode(&copy, copy.nodeCount - 1);
    }
}

static void Check(void) {
    CheckLimits();
    WalkLinks();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRoundTrip(data, size, ChainRead, ChainWrite, Check);
    return 0;
}
