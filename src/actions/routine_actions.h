// routine_actions: every change of the routines.
//
// Owns: creating, changing and deleting a routine, and marking one of its days done or skipped (or
// taking the mark back). A day marked done hands the routine's XP and CP to the character by the
// payments' rule (never below 0, never wrapping; where progress is earned the level follows XP, else
// it stays the user's to set); taking the mark back takes them back. Each checks its rule, changes
// the register and the sheet and begins its line; the commit step saves, logs and keeps the undo
// step. Depends on: commit, payments, routines, tracked_files (the sheet in use). No raylib.
#pragma once

#include "actions.h"
#include "routines.h"

// What a changed rule changes, said by the form before it is saved and by the toast after.
constexpr const char *ROUTINE_RULE_MOVED = "The new rule counts from the first day: streaks are worked out again.";

// A routine as the form holds it: the rewards and the reminder time as typed.
struct RoutineForm {
    char name[ROUTINE_NAME_CAP];
    char note[ROUTINE_NOTE_CAP];
    RoutineRule rule;
    unsigned weekdays; // RULE_WEEKDAYS: bit 0 Monday
    int every;         // RULE_EVERY: days; RULE_WEEKLY: times a week
    char xp[12], cp[12];
    char remind[8]; // "21:00", or blank for none
    char start[16]; // its first day, "2026-12-07": blank for today (a new routine) or as it was
};

// The form filled from routine i (an empty one for a new routine when i is -1).
void RoutineFormFrom(int i, RoutineForm *f);
// A new routine from its first day on: any day from ROUTINE_YEARS_BACK years ago to today.
ActionOutcome ActRoutineCreate(const RoutineForm *f, long today);
// Name, note, rule, rewards, reminder time and first day from the form; its marks stay on their days,
// so the first day goes no later than the first marked one. The streaks count the new rule from the
// first day, and the words say so.
ActionOutcome ActRoutineChange(int index, const RoutineForm *f);
// Its marks go with it; what they gave the character stays.
ActionOutcome ActRoutineDelete(int index);
// Marks a day of the last seven (today included) done, skipped or nothing.
ActionOutcome ActRoutineMark(int index, long day, DayMark mark, long today);
