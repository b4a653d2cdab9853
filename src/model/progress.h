// progress: the one rule by which XP and CP are paid and taken back, and by which the level follows XP.
//
// Owns: Payment and the rule every payment follows (a quest's or chain step's reward, a routine's
// day, the player edit mode's XP step): XP and CP move by the amount, saturating at the ends of the
// int range and never below 0. When levels follow XP, a payment that brings XP to the level table's
// entry of the level (while it is below 100 and the entry above 0) raises the level by one and takes
// the entry from XP, as often as XP covers; one that takes XP below 0 lowers the level and gives back
// the entry below it, as often as needed. So from XP below its level's entry a payment and its
// reversal leave level and XP as they were. Depends on: char_sheet (the sheet and its level table),
// text (the saturating add). No raylib.
#pragma once

#include "char_sheet.h"

struct Payment {
    int levelFrom, levelTo;
    int xpFrom, xpTo;
    int cpFrom, cpTo;
    // The XP the character gained in all (negative: lost), the entries of the levels passed included:
    // what a history of XP counts.
    long long gained;
};

// Moves the sheet's XP by xp and CP by cp (negative: taken back); with levels, the level follows XP.
Payment PayProgress(CharacterSheet *cs, long long xp, long long cp, bool levels);
// Whether the payment changed anything of the sheet.
bool PaymentMoved(const Payment &p);
// The XP gained in all from (levelFrom, xpFrom) to (levelTo, xpTo): the difference of XP and the
// entries of the levels passed on the way, as a payment counts them.
long long XpAcrossLevels(const CharacterSheet *cs, int levelFrom, int xpFrom, int levelTo, int xpTo);
