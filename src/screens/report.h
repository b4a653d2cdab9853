// report: how a screen tells the user what became of an action.
//
// Owns: ShowOutcome, the one way a screen shows an ActionOutcome. Depends on: common (the toast),
// actions (the outcome).
#pragma once

#include "actions.h"

// The outcome's words in the toast: on green when done, on red when refused, failed or done with a
// warning; nothing when it has no words.
void ShowOutcome(const ActionOutcome &o);
