// remind_actions: the desktop's reminders of the routines due today, from the open window and, while
// it is closed, from kestovar --remind.
//
// Owns: the reminders shown in this run (routine, day, whether an answer may still come), the
// window's step each frame (the answers from the desktop marked as a click in the Routines view marks
// the day; the reminders whose time has come shown, one per routine per day over every Kestovar of
// the user, as the record in the state folder says), when the window must next wake for one, and
// the --remind run. Depends on: routines, reminders, routine_actions, actions, notify_bus, state_dir,
// folder_lock, storage. No raylib.
#pragma once

#include "outcome.h"

#include <ctime>

// A run on the working folder begins: nothing shown yet, the bus let go.
void RemindersReset(void);
// Each frame of a window that holds the folder: the desktop's answers marked (the outcome to show)
// and the reminders whose time has come shown. Connects to the bus once a routine has a time.
ActionOutcome RemindersStep(void);
// Seconds until the window must look again (the next reminder time today, or the day's end while a
// routine has a time, or the bus's own deadline), or -1 for never.
double RemindersNextIn(void);
// True once a run: reminders cannot be shown (no session bus, or no notification service on it)
// while a routine has a reminder time.
bool RemindersTakeUnavailable(void);
// kestovar --remind on the working folder: what is due and not yet reminded today is shown; with the
// service's actions it stays for the answers (and the reminders due later today) until every one is
// answered or closed, or the day ends, or a window takes the folder. Writes no data file unless an
// answer marks a day. The exit status: 0, or 1 when there is no notification service (said on
// stderr in one line).
int RemindRun(void);
