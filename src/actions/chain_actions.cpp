// chain_actions: the chain register's changes.
#include "chain_actions.h"

#include "chains.h"
#include "outside.h"
#include "text.h"
#include "undo.h"

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool ValidChain(int c) { return c >= 0 && c < chainCount; }
static bool ValidStep(int c, int step) { return ValidChain(c) && step >= 0 && step < chains[c].nodeCount; }

// Starts the history line of a change to chain c (named `name`).
static HistoryLine *BeginChainLine(ChangeKind kind, int c, const char *name) {
    HistoryLine *h = ChangeBegin(kind);
    HistoryInt(h, "chain", c);
    HistoryText(h, "name", name);
    return h;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

ActionOutcome ActChainCreate(const char *name, const StagedStep *steps, int count) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_CHAINS), &stale)) return stale;
    if (name[0] == 0) return ActionRefused("Please enter a chain name.");
    if (chainCount >= MAX_CHAINS) return ActionRefused("Chain register is full.");
    if (count == 0) return ActionRefused("Add at least one step.");
    const ChainQuest *c = ChainAppendLinear(name, steps, count);
    if (!c) return ActionIgnored();
    ActionOutcome o = ActionSaveF(TF_CHAINS, "Chain '%s' created!", c->name);
    HistoryLine *h = ChangeBegin(CK_CHAIN_CREATED);
    HistoryInt(h, "index", chainCount - 1);
    HistoryText(h, "name", c->name);
    HistoryText(h, "record", ChainRecord(c));
    ChangeEnd(FileBit(TF_CHAINS), c->name);
    return o;
}

ActionOutcome ActChainAddStep(int c, const int *parents, int parentCount, const char *name, const char *desc,
                              const char *cp, const char *xp) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_CHAINS), &stale)) return stale;
    if (!ValidChain(c)) return ActionIgnored();
    if (name[0] == 0) return ActionRefused("Please enter a quest name.");
    ChainQuest *chain = &chains[c];
    ChainNode *n = ChainAppendNode(chain, parents, parentCount);
    if (!n) return ActionRefused("This chain is full.");
    safe_strncpy(n->name, name, sizeof n->name);
    safe_strncpy(n->desc, desc, sizeof n->desc);
    n->cp = ParseLeadingInt(cp, nullptr);
    n->xp = ParseLeadingInt(xp, nullptr);
    ActionOutcome o = ActionSaveF(TF_CHAINS, "New quest unlocked in the chain!");
    HistoryLine *h = BeginChainLine(CK_CHAIN_STEP_ADDED, c, chain->name);
    HistoryInt(h, "step", chain->nodeCount - 1);
    HistoryText(h, "record", ChainNodeRecord(n));
    ChangeEnd(FileBit(TF_CHAINS), chain->name, n->name);
    return o;
}

ActionOutcome ActChainToggleStep(int c, int step) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_CHAINS), &stale)) return stale;
    if (!ValidStep(c, step)) return ActionIgnored();
    ChainQuest *chain = &chains[c];
    bool done = chain->nodes[step].done = !chain->nodes[step].done;
    ActionOutcome o = ActionSaveF(TF_CHAINS, done ? "Quest completed!" : "Quest reopened.");
    HistoryInt(BeginChainLine(done ? CK_CHAIN_STEP_COMPLETED : CK_CHAIN_STEP_REOPENED, c, chain->name), "step", step);
    ChangeEnd(FileBit(TF_CHAINS), chain->name, chain->nodes[step].name);
    return o;
}

ActionOutcome ActChainDeleteStep(int c, int step, bool branch) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_CHAINS), &stale)) return stale;
    if (!ValidStep(c, step)) return ActionIgnored();
    ChainQuest *chain = &chains[c];
    // The chain as it was, whole: deleting renumbers the steps after the one that goes.
    HistoryLine *h = BeginChainLine(branch ? CK_CHAIN_BRANCH_DELETED : CK_CHAIN_STEP_DELETED, c, chain->name);
    HistoryInt(h, "step", step);
    HistoryText(h, "record", ChainRecord(chain));
    char chainName[CHAIN_NAME_CAP], stepName[CHAIN_NAME_CAP];
    safe_strncpy(chainName, chain->name, sizeof chainName);
    safe_strncpy(stepName, chain->nodes[step].name, sizeof stepName);
    if (branch) ChainDeleteBranch(chain, step);
    else ChainDeleteNode(chain, step);
    // The last step going takes the chain with it.
    ChainDropIfEmpty(c);
    ActionOutcome o = ActionSaveF(TF_CHAINS, branch ? "Step and its branch deleted." : "Step deleted.");
    ChangeEnd(FileBit(TF_CHAINS), chainName, stepName);
    return o;
}

ActionOutcome ActChainDelete(int c) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_CHAINS), &stale)) return stale;
    if (!ValidChain(c) || chains[c].nodeCount > 0) return ActionIgnored();
    HistoryLine *h = ChangeBegin(CK_CHAIN_DELETED);
    HistoryInt(h, "index", c);
    HistoryText(h, "name", chains[c].name);
    HistoryText(h, "record", ChainRecord(&chains[c]));
    char name[CHAIN_NAME_CAP];
    safe_strncpy(name, chains[c].name, sizeof name);
    ChainDropIfEmpty(c);
    ActionOutcome o = ActionSaveF(TF_CHAINS, "Chain deleted.");
    ChangeEnd(FileBit(TF_CHAINS), name);
    return o;
}
