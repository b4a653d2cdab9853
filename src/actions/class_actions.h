// class_actions: every change of the class list.
//
// Owns: adding a class (with its starter level file), handing XP to a class and taking it back,
// reading a class's level file again, and deleting a class. Each checks its rule, changes the list and
// begins its line; the commit step saves, logs and keeps the undo step. Depends on: commit,
// history_log (records), classes. No raylib.
#pragma once

#include "actions.h"

// A class named as typed (needed, blanks before it left out; no '|', which separates the save file's
// fields) with a level cap.
ActionOutcome ActClassAdd(const char *typed, int cap);
// The amount is the leading number of the text; nothing happens below 1. Giving hands out at most
// the lifetime XP still available; taking leaves the class no less than 0.
ActionOutcome ActClassGiveXP(int index, const char *amountText);
ActionOutcome ActClassTakeXP(int index, const char *amountText);
// The class's requirements read again from its level file (nothing to save or undo).
ActionOutcome ActClassReload(int index);
// The class's level file stays on disk.
ActionOutcome ActClassDelete(int index);
