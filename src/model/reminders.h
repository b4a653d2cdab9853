// reminders: when a routine asks to be reminded, and which reminders have been shown today.
//
// Owns: the rule that says a reminder is wanted (the routine is due
// today and still open, and its time has come), the count of routines still open today, and the
// record of the reminders shown: one line per routine per day per data folder, in a file of the
// machine's own state folder, shared by every Kestovar of the user (a window, kestovar --remind), so
// that none is shown twice. Depends on: routines, storage, text. No raylib.
#pragma once

#include "routines.h"

#include <cstddef>
#include <ctime>

#define STATE_REMINDED "reminded.txt"

// The minute of the local day that t falls in (0..1439).
int LocalMinute(time_t t);
// When minute `minute` of t's local day comes (on a day the clock skips it, the moment after the gap).
time_t LocalTimeAt(time_t t, int minute);

// Whether today's reminder of r is wanted at `minute` of `today`: it has a time, that time has come,
// and the routine is due today and still to do: neither done nor skipped, and for N times a week the
// week not met yet.
bool RoutineRemindWanted(const Routine *r, long today, int minute);
// How many routines are due today and still open.
int RoutinesOpenToday(long today);
// Whether any routine has a reminder time.
bool RoutinesHaveReminders(void);

// ---------------------------------------------------------------------------------------------
// The record of reminders shown
// ---------------------------------------------------------------------------------------------

constexpr int REMINDED_MAX = 256; // a day's reminders over every data folder of the user

struct Reminded {
    long day;
    unsigned long long folder; // FolderKey of the data folder
    char name[ROUTINE_NAME_CAP];
};

struct RemindedLog {
    Reminded lines[REMINDED_MAX];
    int count;
};

// A data folder's key in the record (its full path's hash: a path may hold any byte).
unsigned long long FolderKey(const char *fullPath);
// The record at path, only the lines of `today` kept (a missing or unreadable file: none).
void RemindedRead(RemindedLog *log, const char *path, long today);
// The same from the file's bytes.
void RemindedReadBytes(RemindedLog *log, const char *data, size_t len, long today);
bool RemindedHas(const RemindedLog *log, long day, unsigned long long folder, const char *name);
// False when the record is full.
bool RemindedAdd(RemindedLog *log, long day, unsigned long long folder, const char *name);
// Through the safe writer: false when it could not be written (the old file stays).
// The record's bytes, into w.
void RemindedWriteTo(SafeWriter *w, const RemindedLog *log);
bool RemindedWrite(const RemindedLog *log, const char *path);
