// chains: the chain register, its link rules, the graph layout, the reader and the writer.
#include "chains.h"

#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

// A longer line arrives in pieces, each read as a line of its own.
constexpr int CHAIN_LINE_CAP = 512;
// Rows are centred in this width; four boxes fill the 660-unit view exactly.
constexpr int CHAIN_ROW_SPAN = 680;

ChainQuest chains[MAX_CHAINS];
int chainCount = 0;

// ---------------------------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------------------------

ChainNodeState ChainNodeStateOf(const ChainQuest *chain, int index) {
    const ChainNode *n = &chain->nodes[index];
    if (n->done) return NODE_DONE;
    for (int j = 0; j < n->parentCount; j++)
        if (!chain->nodes[n->parents[j]].done) return NODE_LOCKED;
    return NODE_OPEN;
}

int ChainDoneCount(const ChainQuest *chain) {
    int d = 0;
    for (int i = 0; i < chain->nodeCount; i++)
        if (chain->nodes[i].done) d++;
    return d;
}

void ChainRebuildChildren(ChainQuest *chain) {
    for (int i = 0; i < chain->nodeCount; i++) chain->nodes[i].childCount = 0;
    for (int i = 0; i < chain->nodeCount; i++) {
        const ChainNode *n = &chain->nodes[i];
        for (int j = 0; j < n->parentCount; j++) {
            ChainNode *p = &chain->nodes[n->parents[j]];
            if (p->childCount < MAX_NODE_CHILDREN) p->children[p->childCount++] = i;
        }
    }
}

ChainQuest *ChainAppend(void) {
    if (chainCount >= MAX_CHAINS) return nullptr;
    ChainQuest *c = &chains[chainCount++];
    memset(c, 0, sizeof *c);
    return c;
}

// A name typed into the chain name box may hold bytes below 32 (the box keeps a character's low
// eight bits); a line break would split the file's name line, so those become spaces.
static void CopyName(char *dst, const char *src) {
    safe_strncpy(dst, src, CHAIN_NAME_CAP);
    for (char *p = dst; *p; p++)
        if ((unsigned char)*p < 32) *p = ' ';
}

ChainQuest *ChainAppendLinear(const char *name, const StagedStep *steps, int count) {
    if (count <= 0) return nullptr;
    ChainQuest *c = ChainAppend();
    if (!c) return nullptr;
    RecordIdNew(c->id); // only the user's new chains come this way
    CopyName(c->name, name);
    if (count > MAX_CHAIN_NODES) count = MAX_CHAIN_NODES;
    for (int i = 0; i < count; i++) {
        int parent = i - 1;
        ChainNode *n = ChainAppendNode(c, &parent, i > 0 ? 1 : 0);
        safe_strncpy(n->name, steps[i].name, sizeof n->name);
        safe_strncpy(n->desc, steps[i].desc, sizeof n->desc);
        n->cp = steps[i].cp;
        n->xp = steps[i].xp;
    }
    return c;
}

ChainNode *ChainAppendNode(ChainQuest *chain, const int *parents, int parentCount) {
    if (chain->nodeCount >= MAX_CHAIN_NODES) return nullptr;
    int self = chain->nodeCount;
    ChainNode *n = &chain->nodes[self];
    memset(n, 0, sizeof *n);
    for (int j = 0; j < parentCount && n->parentCount < MAX_NODE_PARENTS; j++)
        if (parents[j] >= 0 && parents[j] < self) n->parents[n->parentCount++] = parents[j];
    chain->nodeCount++;
    ChainRebuildChildren(chain);
    return n;
}

void ChainDeleteNode(ChainQuest *chain, int k) {
    if (k < 0 || k >= chain->nodeCount) return;
    memmove(&chain->nodes[k], &chain->nodes[k + 1], (size_t)(chain->nodeCount - k - 1) * sizeof chain->nodes[0]);
    chain->nodeCount--;
    for (int i = 0; i < chain->nodeCount; i++) {
        ChainNode *n = &chain->nodes[i];
        int kept = 0;
        for (int j = 0; j < n->parentCount; j++) {
            int p = n->parents[j];
            if (p == k) continue;
            n->parents[kept++] = p > k ? p - 1 : p;
        }
        n->parentCount = kept;
    }
    ChainRebuildChildren(chain);
}

void ChainCollectDescendants(const ChainQuest *chain, int index, bool *marks) {
    if (index < 0 || index >= chain->nodeCount || marks[index]) return;
    marks[index] = true;
    const ChainNode *n = &chain->nodes[index];
    for (int j = 0; j < n->childCount; j++) ChainCollectDescendants(chain, n->children[j], marks);
}

int ChainDeleteBranch(ChainQuest *chain, int index) {
    bool marks[MAX_CHAIN_NODES] = {};
    ChainCollectDescendants(chain, index, marks);
    int deleted = 0;
    // From the highest index down, so the lower marks still name the same nodes.
    for (int i = chain->nodeCount - 1; i >= 0; i--) {
        if (!marks[i]) continue;
        ChainDeleteNode(chain, i);
        deleted++;
    }
    return deleted;
}

void ChainDropIfEmpty(int c) {
    if (c < 0 || c >= chainCount || chains[c].nodeCount > 0) return;
    memmove(&chains[c], &chains[c + 1], (size_t)(chainCount - c - 1) * sizeof chains[0]);
    chainCount--;
}

// ---------------------------------------------------------------------------------------------
// Graph layout
// ---------------------------------------------------------------------------------------------

void ChainComputeLayout(const ChainQuest *chain, int left, int top, int scroll, ChainLayout *out) {
    memset(out, 0, sizeof *out);
    const int n = chain->nodeCount;
    // Relaxation, one pass per node; parents precede their children, so the first pass settles it
    // and the others cost at most 24 x 24 x 4 steps.
    for (int pass = 0; pass < n; pass++) {
        for (int i = 0; i < n; i++) {
            const ChainNode *node = &chain->nodes[i];
            for (int j = 0; j < node->parentCount; j++) {
                int d = out->depth[node->parents[j]] + 1;
                if (d > out->depth[i]) out->depth[i] = d < MAX_CHAIN_NODES ? d : MAX_CHAIN_NODES - 1;
            }
        }
    }
    int deepest = 0;
    for (int i = 0; i < n; i++) {
        out->rowSize[out->depth[i]]++;
        if (out->depth[i] > deepest) deepest = out->depth[i];
    }
    out->height = (deepest + 1) * CHAIN_ROW_STEP;

    int placed[MAX_CHAIN_NODES + 1] = {};
    for (int i = 0; i < n; i++) {
        int d = out->depth[i];
        int span = CHAIN_ROW_SPAN - CHAIN_COL_STEP * out->rowSize[d];
        // A row too wide to centre starts at the left edge and runs past the right one.
        int rowLeft = span > 0 ? left + span / 2 : left;
        out->x[i] = rowLeft + CHAIN_COL_STEP * placed[d]++;
        out->y[i] = top + CHAIN_ROW_STEP * d - scroll;
        if (out->x[i] + CHAIN_BOX_W - left > out->width) out->width = out->x[i] + CHAIN_BOX_W - left;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

enum BlockState { OUTSIDE, IN_HEADER, IN_NODE, IN_SKIPPED_NODE };

// Comma-separated integers appended while fewer than four are held. Indices that name no earlier
// node of the chain are left out: the program never writes them, and everything that walks links
// relies on parents lying below their child. False when something given was left out.
static bool ReadParents(ChainNode *n, int self, const char *s) {
    bool whole = true;
    for (;;) {
        const char *end;
        int p = ParseLeadingInt(s, &end);
        if (end != s && n->parentCount >= MAX_NODE_PARENTS) return false;
        // A place without a number ("parents=" or "1,,2") adds nothing.
        if (end != s) {
            if (p >= 0 && p < self) n->parents[n->parentCount++] = p;
            else whole = false;
        }
        if (*end != ',') return whole && IsBlankLine(end);
        s = end + 1;
    }
}

// One line of a node block; false when some of it was not taken into the node.
static bool ApplyNodeLine(ChainNode *n, int self, const char *line) {
    const char *v;
    int flag;
    if ((v = After(line, "name="))) return CopyWhole(n->name, v, sizeof n->name);
    if ((v = After(line, "desc="))) return CopyWhole(n->desc, v, sizeof n->desc);
    if ((v = After(line, "cp="))) return ParseWholeInt(v, &n->cp);
    if ((v = After(line, "xp="))) return ParseWholeInt(v, &n->xp);
    if ((v = After(line, "done="))) {
        bool whole = ParseWholeInt(v, &flag);
        n->done = flag == 1;
        return whole && (flag == 0 || flag == 1);
    }
    if ((v = After(line, "parents="))) return ReadParents(n, self, v);
    return IsBlankLine(line);
}

bool ChainRead(const char *data, size_t size) {
    chainCount = 0;
    ByteStream in = StreamOf(data, size);
    char line[CHAIN_LINE_CAP];
    BlockState state = OUTSIDE;
    ChainQuest *chain = nullptr;
    bool dropped = false;
    while (StreamGets(&in, line, sizeof line)) {
        size_t len = strlen(line);
        // A longer line arrives in pieces; its first piece keeps the start of what it held.
        if (len > 0 && line[len - 1] != '\n' && !in.eof) dropped = true;
        while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = 0;
        if (line[0] == '#') continue;
        if (strcmp(line, "CHAIN") == 0) {
            // Past the 30th chain the whole block is read as lines outside any chain.
            chain = ChainAppend();
            state = chain ? IN_HEADER : OUTSIDE;
            if (!chain) dropped = true;
            continue;
        }
        if (state == OUTSIDE) {
            if (!IsBlankLine(line)) dropped = true;
            continue;
        }
        if (strcmp(line, "NODE") == 0) {
            state = ChainAppendNode(chain, nullptr, 0) ? IN_NODE : IN_SKIPPED_NODE;
            if (state == IN_SKIPPED_NODE) dropped = true;
        } else if (strcmp(line, "---") == 0) {
            state = IN_HEADER;
        } else if (strcmp(line, "ENDCHAIN") == 0) {
            state = OUTSIDE;
        } else if (state == IN_HEADER) {
            const char *v = After(line, "name="), *id = After(line, "id=");
            if (id  ? !RecordIdTake(id, chain->id)
                : v ? !CopyWhole(chain->name, v, sizeof chain->name)
                    : !IsBlankLine(line))
                dropped = true;
        } else if (state == IN_NODE) {
            int self = chain->nodeCount - 1;
            if (!ApplyNodeLine(&chain->nodes[self], self, line)) dropped = true;
        }
    }
    for (int c = 0; c < chainCount; c++) ChainRebuildChildren(&chains[c]);
    return !dropped;
}

void ChainLoad(void) {
    chainCount = 0;
    StorageLoad(PATH_CHAINS, ChainRead);
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

void ChainWriteNode(SafeWriter *w, const ChainNode *n) {
    SafeWriterPrintf(w, "NODE\nname=%s\ndesc=%s\ncp=%d\nxp=%d\ndone=%d\nparents=", n->name, n->desc, n->cp, n->xp,
                     n->done ? 1 : 0);
    for (int j = 0; j < n->parentCount; j++) SafeWriterPrintf(w, j ? ",%d" : "%d", n->parents[j]);
    SafeWriterPrintf(w, "\n---\n");
}

void ChainWriteBlock(SafeWriter *w, const ChainQuest *chain) {
    SafeWriterPrintf(w, "CHAIN\n");
    RecordIdWrite(w, chain->id);
    SafeWriterPrintf(w, "name=%s\n", chain->name);
    for (int i = 0; i < chain->nodeCount; i++) ChainWriteNode(w, &chain->nodes[i]);
    SafeWriterPrintf(w, "ENDCHAIN\n");
}

void ChainWrite(SafeWriter *w) {
    SafeWriterPrintf(w, "# Kestovar Chain Quests\n");
    for (int c = 0; c < chainCount; c++) ChainWriteBlock(w, &chains[c]);
}

bool ChainSave(void) { return SaveWith(PATH_CHAINS, ChainWrite); }
