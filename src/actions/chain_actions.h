// chain_actions: every change of the chain register.
//
// Owns: creating a chain from staged steps, adding a step under its parents, completing and
// reopening a step (which pay the step's reward and take it back where progress is earned), deleting
// a step or its whole branch (an emptied chain goes with it), and deleting a chain that has no step.
// Each checks its rule, changes the register and begins its line; the commit step saves, logs and
// keeps the undo step. Depends on: commit, history_log (records), payments, settings, chains. No
// raylib.
#pragma once

#include "actions.h"

struct StagedStep;

// A chain named `name` whose steps follow one another in order.
ActionOutcome ActChainCreate(const char *name, const StagedStep *steps, int count);
// A step of chain c requiring the given steps, from the add-step modal's fields: name (needed),
// description, and CP and XP as the leading numbers of their texts.
ActionOutcome ActChainAddStep(int c, const int *parents, int parentCount, const char *name, const char *desc,
                              const char *cp, const char *xp);
ActionOutcome ActChainToggleStep(int c, int step);
// Deletes the step, and with `branch` every step that leads on from it.
ActionOutcome ActChainDeleteStep(int c, int step, bool branch);
// Deletes a chain without steps (only a hand-edited file holds one).
ActionOutcome ActChainDelete(int c);
