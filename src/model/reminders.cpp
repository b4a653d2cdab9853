// reminders: reminder times, the rule of a reminder wanted, and the record of those shown.
#include "reminders.h"

#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// "2026-12-15 0123456789abcdef Read before bed": the day, the folder's key, the routine's name.
constexpr int KEY_DIGITS = 16;
// The day, the key, the two blanks and a full-length name come to ROUTINE_NAME_CAP + 27
// characters, so a line of this program's making fits with room for its terminator; one reported
// as cut is skipped by the reader.
constexpr int LINE_CAP = 16 + KEY_DIGITS + ROUTINE_NAME_CAP + 8;

// ---------------------------------------------------------------------------------------------
// Times
// ---------------------------------------------------------------------------------------------

int LocalMinute(time_t t) {
    struct tm tm = {};
    if (!localtime_r(&t, &tm)) return 0;
    // 09:30 gives 9 * 60 + 30 = 570; a time that cannot be converted counts as midnight.
    return tm.tm_hour * 60 + tm.tm_min;
}

time_t LocalTimeAt(time_t t, int minute) {
    struct tm tm = {};
    if (!localtime_r(&t, &tm)) return t;
    tm.tm_hour = minute / 60;
    tm.tm_min = minute % 60;
    tm.tm_sec = 0;
    // The flag from t may not hold at the new clock time on a day the clocks change, so mktime is
    // left to work out whether summer time applies.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// ---------------------------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------------------------

bool RoutineRemindWanted(const Routine *r, long today, int minute) {
    // A negative remind means no time is set. With remind at 540 this is false at 539 and true
    // from 540 on for as long as the day stays open, so the rule alone does not stop a repeat:
    // that takes the record below.
    return r->remind >= 0 && minute >= r->remind && RoutineDayState(r, today, today) == DAY_OPEN;
}

int RoutinesOpenToday(long today) {
    int n = 0;
    for (int i = 0; i < routineCount; i++) n += RoutineDayState(&routines[i], today, today) == DAY_OPEN;
    return n;
}

bool RoutinesHaveReminders(void) {
    // Minute 0 is midnight, a real time, so the test is for 0 or more.
    for (int i = 0; i < routineCount; i++)
        if (routines[i].remind >= 0) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------------

unsigned long long FolderKey(const char *fullPath) {
    unsigned long long h = 14695981039346656037ULL; // FNV-1a
    // Without the cast, a byte above 127 would be sign-extended where char is signed, and the same
    // path would get another key there. The product wraps at 64 bits, as the hash intends.
    for (const char *p = fullPath; *p; p++) h = (h ^ (unsigned char)*p) * 1099511628211ULL;
    return h;
}

// Takes exactly KEY_DIGITS lower-case digits, as FormatKey writes them. The terminator is no
// digit, so a short line ends the loop before anything past it is read, and key is set only on
// success.
static bool ParseKey(const char *s, unsigned long long *key) {
    unsigned long long k = 0;
    for (int i = 0; i < KEY_DIGITS; i++) {
        char c = s[i];
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) return false;
        k = k << 4 | (unsigned)v;
    }
    *key = k;
    return true;
}

static void FormatKey(unsigned long long key, char *out) {
    static const char DIGITS[] = "0123456789abcdef";
    // Filled from the last digit back, which keeps the leading zeros: key 31 becomes fourteen
    // zeros and then 1f.
    for (int i = KEY_DIGITS - 1; i >= 0; i--, key >>= 4) out[i] = DIGITS[key & 15];
    out[KEY_DIGITS] = 0;
}

void RemindedRead(RemindedLog *log, const char *path, long today) {
    FileBytes bytes = StorageRead(path);
    if (bytes.state == READ_OK) RemindedReadBytes(log, bytes.data, bytes.len, today);
    else log->count = 0;
}

void RemindedReadBytes(RemindedLog *log, const char *data, size_t len, long today) {
    log->count = 0;
    ByteStream in = StreamOf(data, len);
    char line[LINE_CAP];
    bool cut;
    while (ReadTextLine(&in, line, sizeof line, &cut)) {
        long day;
        const char *end;
        unsigned long long key;
        // The order matters: end is set only once ParseDay succeeds, and end[1 + KEY_DIGITS] lies
        // within the line only once ParseKey has found all its digits.
        if (cut || !ParseDay(line, &day, &end) || day != today || *end != ' ' || !ParseKey(end + 1, &key) ||
            end[1 + KEY_DIGITS] != ' ')
            continue; // another day's, or not of this program's making: the next write leaves it out
        // Past the blank, the key and the second blank; the name is the rest of the line, so it
        // may hold blanks itself.
        const char *name = end + 2 + KEY_DIGITS;
        if (!name[0] || strlen(name) >= ROUTINE_NAME_CAP) continue;
        RemindedAdd(log, day, key, name);
    }
}

bool RemindedHas(const RemindedLog *log, long day, unsigned long long folder, const char *name) {
    for (int i = 0; i < log->count; i++)
        if (log->lines[i].day == day && log->lines[i].folder == folder && strcmp(log->lines[i].name, name) == 0)
            return true;
    return false;
}

bool RemindedAdd(RemindedLog *log, long day, unsigned long long folder, const char *name) {
    // Tested before the room, so a reminder already recorded gives true even in a full record.
    // True therefore means it is in the record, not that it is new: ask RemindedHas before adding
    // to learn that.
    if (RemindedHas(log, day, folder, name)) return true;
    if (log->count >= REMINDED_MAX) return false;
    Reminded *r = &log->lines[log->count++];
    r->day = day;
    r->folder = folder;
    safe_strncpy(r->name, name, sizeof r->name);
    return true;
}

void RemindedWriteTo(SafeWriter *w, const RemindedLog *log) {
    SafeWriterPrintf(w, "# Kestovar: the reminders shown today (the day, the data folder's key, the routine)\n");
    for (int i = 0; i < log->count; i++) {
        const Reminded *r = &log->lines[i];
        char day[16], key[KEY_DIGITS + 1];
        FormatDay(r->day, day, sizeof day);
        FormatKey(r->folder, key);
        // RemindedReadBytes expects these single blanks in these places; change the two together.
        SafeWriterPrintf(w, "%s %s %s\n", day, key, r->name);
    }
}

// SaveWith is given a function that takes only the writer, so the log reaches WriteLog through
// this pointer. It is set just for the length of one RemindedWrite, and two of those must not
// overlap.
static const RemindedLog *writing;
static void WriteLog(SafeWriter *w) { RemindedWriteTo(w, writing); }

bool RemindedWrite(const RemindedLog *log, const char *path) {
    writing = log;
    bool ok = SaveWith(path, WriteLog);
    writing = nullptr;
    return ok;
}
