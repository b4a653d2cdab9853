// chain_actions: the chain register's changes.
#include "chain_actions.h"

#include "chains.h"
#include "commit.h"
#include "history_log.h"
#include "payments.h"
#include "settings.h"
#include "text.h"

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool ValidChain(int c) { return c >= 0 && c < chainCount; }
// The chain index is tested first, so chains[c] is never read outside the register. A chain of 3
// steps accepts steps 0 to 2.
static bool ValidStep(int c, int step) { return ValidChain(c) && step >= 0 && step < chains[c].nodeCount; }

// Starts the history line of a change to chain c (named `name`); detail: the step's name, if any.
static HistoryLine *ChainLine(Change &ch, ChangeKind kind, int c, const char *name, const char *detail = nullptr) {
    // Beginning the line also sets the change's kind and undo label. Without a line the commit
    // step would still save the files but keep no undo step.
    HistoryLine *h = ch.Line(kind, name, detail);
    HistoryInt(h, "chain", c);
    HistoryText(h, "name", name);
    return h;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

ActionOutcome ActChainCreate(const char *name, const StagedStep *steps, int count) {
    return Commit(FileBit(TF_CHAINS), [&](Change &ch) {
        // The rules come before the append because a refusal ends the commit without saving or
        // restoring anything, so the register must still be untouched here.
        if (name[0] == 0) return ActionRefused("Please enter a chain name.");
        if (chainCount >= MAX_CHAINS) return ActionRefused("Chain register is full.");
        if (count == 0) return ActionRefused("Add at least one step.");
        const ChainQuest *c = ChainAppendLinear(name, steps, count);
        if (!c) return ActionIgnored();
        HistoryLine *h = ch.Line(CK_CHAIN_CREATED, c->name);
        // The append puts the chain last and raises the count first: with 4 chains before it,
        // chainCount is now 5 and the index logged is 4.
        HistoryInt(h, "index", chainCount - 1);
        HistoryText(h, "name", c->name);
        HistoryText(h, "record", ChainRecord(c));
        return ActionDoneF("Chain '%s' created!", c->name);
    });
}

ActionOutcome ActChainAddStep(int c, const int *parents, int parentCount, const char *name, const char *desc,
                              const char *cp, const char *xp) {
    return Commit(FileBit(TF_CHAINS), [&](Change &ch) {
        if (!ValidChain(c)) return ActionIgnored();
        if (name[0] == 0) return ActionRefused("Please enter a quest name.");
        ChainQuest *chain = &chains[c];
        ChainNode *n = ChainAppendNode(chain, parents, parentCount);
        if (!n) return ActionRefused("This chain is full.");
        // The copies are bounded by the step's own fields, so the line below logs n->name, the
        // name as kept, and not the text typed.
        safe_strncpy(n->name, name, sizeof n->name);
        safe_strncpy(n->desc, desc, sizeof n->desc);
        n->cp = ParseLeadingInt(cp, nullptr);
        n->xp = ParseLeadingInt(xp, nullptr);
        HistoryLine *h = ChainLine(ch, CK_CHAIN_STEP_ADDED, c, chain->name, n->name);
        // Counted after the append: a chain that had 3 steps now has 4, and the new one is step 3.
        HistoryInt(h, "step", chain->nodeCount - 1);
        HistoryText(h, "record", ChainNodeRecord(n));
        return ActionDoneF("New quest unlocked in the chain!");
    });
}

ActionOutcome ActChainToggleStep(int c, int step) {
    // Where progress is earned, completing a step pays its reward and reopening it takes it back.
    const bool pays = ProgressEarned() && TrackedSheet();
    // The player's file is named up front because the commit step checks its files on disk before
    // the change runs. With both files in one commit, the step and its reward are undone together.
    return Commit(FileBit(TF_CHAINS) | (pays ? FileBit(TF_PLAYER) : 0), [&](Change &ch) {
        if (!ValidStep(c, step)) return ActionIgnored();
        ChainQuest *chain = &chains[c];
        ChainNode *n = &chain->nodes[step];
        // Flips the stored flag and keeps the new state, which decides the kind, the words and the
        // sign of the payment.
        bool done = n->done = !n->done;
        ChangeKind kind = done ? CK_CHAIN_STEP_COMPLETED : CK_CHAIN_STEP_REOPENED;
        HistoryLine *h = ChainLine(ch, kind, c, chain->name, n->name);
        HistoryInt(h, "step", step);
        const char *words = done ? "Quest completed!" : "Quest reopened.";
        if (!pays) return ActionDoneF("%s", words);
        // A step worth 50 XP and 10 CP pays 50 and 10 when completed, -50 and -10 when reopened.
        // Widening before negating keeps the smallest int from overflowing.
        Payment p = PayInChange(ch, done ? n->xp : -(long long)n->xp, done ? n->cp : -(long long)n->cp);
        PaymentFields(h, p);
        char paid[64];
        PaymentWords(p, paid, sizeof paid);
        return ActionDoneF("%s%s", words, paid);
    });
}

ActionOutcome ActChainDeleteStep(int c, int step, bool branch) {
    return Commit(FileBit(TF_CHAINS), [&](Change &ch) {
        if (!ValidStep(c, step)) return ActionIgnored();
        ChainQuest *chain = &chains[c];
        // The chain as it was, whole: deleting renumbers the steps after the one that goes.
        HistoryLine *h = ChainLine(ch, branch ? CK_CHAIN_BRANCH_DELETED : CK_CHAIN_STEP_DELETED, c, chain->name,
                                   chain->nodes[step].name);
        HistoryInt(h, "step", step);
        HistoryText(h, "record", ChainRecord(chain));
        if (branch) ChainDeleteBranch(chain, step);
        else ChainDeleteNode(chain, step);
        // The last step going takes the chain with it.
        ChainDropIfEmpty(c);
        // The words are fixed text: once the chain may have been dropped, its pointer can no
        // longer be relied on for a name.
        return ActionDoneF(branch ? "Step and its branch deleted." : "Step deleted.");
    });
}

ActionOutcome ActChainDelete(int c) {
    return Commit(FileBit(TF_CHAINS), [&](Change &ch) {
        // A chain that still has steps is ignored here; its steps go through ActChainDeleteStep,
        // which drops the chain after the last one.
        if (!ValidChain(c) || chains[c].nodeCount > 0) return ActionIgnored();
        // The line takes the name, index and record before the drop, while slot c still holds this
        // chain.
        HistoryLine *h = ch.Line(CK_CHAIN_DELETED, chains[c].name);
        HistoryInt(h, "index", c);
        HistoryText(h, "name", chains[c].name);
        HistoryText(h, "record", ChainRecord(&chains[c]));
        ChainDropIfEmpty(c);
        return ActionDoneF("Chain deleted.");
    });
}
