// payments: what a change pays the character, by progress's one rule, and what its line says of it.
//
// Owns: the payment of a change (a routine's day always; a quest's or a chain step's reward where
// progress is earned), made on the tracked sheet with the level following XP where progress is
// earned; the fields a paying line carries; and the level the last payments raised the character to,
// for the header to show. Depends on: commit (the change, whose player's file goes unsaved when
// nothing moved), progress, settings, tracked_files (the sheet in use). No raylib.
#pragma once

#include "commit.h"
#include "progress.h"

// Pays xp and cp (negative: takes them back) to the tracked sheet within change c: the level follows
// XP where progress is earned. When nothing of the sheet moved, c no longer saves the player's file.
Payment PayInChange(Change &c, long long xp, long long cp);
// A paying line's fields: from and to (XP), cpfrom and cpto; where the level moved, lvfrom, lvto and
// gained (the XP gained in all, the entries of the levels passed included).
void PaymentFields(HistoryLine *h, const Payment &p);
// The payment's words after a toast's own: " +150 XP, +30 CP" (what moved, XP counted in all).
void PaymentWords(const Payment &p, char *out, size_t cap);
// A payment raised the level: the highest level reached since the last call, or 0.
void PaymentsNoteRise(const Payment &p);
int PaymentsTakeRise(void);
