// history: the change log, one file per machine under saves/.
//
// Owns: the line format, appending a line, reading a line back, and which files are logs. Each
// machine appends only to a log of its own, saves/history-<device>.txt (device's id), so that two
// machines sharing a folder through a sync tool never write the same file; every reader reads all
// the logs merged by time (log_lines). saves/history.txt, the one log of earlier versions, is read as
// one more log and never appended to. A log is plain UTF-8 text, one change per line, only ever
// appended to: the local date and time to the second with its offset from UTC in ISO 8601
// ("2026-12-15T14:03:07+01:00"; lines of earlier versions have no offset), a tab, a kind word, then
// tab-separated key=value fields. A value escapes backslash, tab, carriage return and line feed as
// \\, \t, \r and \n. The kinds and their fields are listed in the README. Depends on: storage, device.
// No raylib.
#pragma once

#include <cstddef>
#include <ctime>

// The folder of the logs, and the log of versions before one log per machine (read, never appended to).
#define HISTORY_FOLDER "saves"
#define PATH_HISTORY "saves/history.txt"
constexpr int HISTORY_PATH_CAP = 96; // "saves/history-" + a device id + ".txt"

// A line can carry a whole chain as it was; longer lines are not written.
constexpr int HISTORY_LINE_CAP = 65536;
constexpr int HISTORY_KIND_CAP = 32;
constexpr int HISTORY_FIELDS_MAX = 16;
constexpr int HISTORY_STAMP_LEN = 25;       // "2026-12-15T14:03:07+01:00"
constexpr int HISTORY_LOCAL_STAMP_LEN = 19; // "2026-12-15T14:03:07": the local time alone, as older lines hold it

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

struct HistoryLine {
    char text[HISTORY_LINE_CAP];
    size_t len;
    bool overflow; // a field did not fit: the line is not written
};

// `when` in local time as a line starts with it; out holds HISTORY_STAMP_LEN + 1 bytes.
void HistoryStamp(time_t when, char *out);
// Starts a line: the time `when` (local time) and the kind.
void HistoryBegin(HistoryLine *l, time_t when, const char *kind);
void HistoryText(HistoryLine *l, const char *key, const char *value);
void HistoryTextN(HistoryLine *l, const char *key, const char *value, size_t len);
void HistoryInt(HistoryLine *l, const char *key, long long value);
// Appends the line and its line break to this machine's log in one write: the file is never
// rewritten. False when it could not be written (a missing saves folder included).
bool HistoryAppend(const HistoryLine *l);
// This machine's log: saves/history-<device id>.txt.
const char *HistoryOwnPath(void);
// Whether a file of saves/ (a plain name) is a log: "history" ... ".txt" (a sync tool's copy of one
// included; its backups and temporaries are not).
bool HistoryLogName(const char *name);

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

// One field as the line holds it (still escaped).
struct HistoryField {
    const char *key, *value;
    size_t keyLen, valueLen;
};

struct HistoryRecord {
    int year, month, day, hour, minute, second;
    bool hasOffset;    // the line says its offset from UTC (older lines do not)
    int offsetMinutes; // east of UTC: +01:00 is 60
    int stampLen;      // the bytes of the time at the line's start
    char kind[HISTORY_KIND_CAP];
    int fieldCount;
    HistoryField fields[HISTORY_FIELDS_MAX];
};

// Parses one line (without its line break); false when it is no history line: a bad time, no kind,
// or a field without '='. The fields point into the line. Fields past HISTORY_FIELDS_MAX are ignored.
bool HistoryParse(const char *line, size_t len, HistoryRecord *out);
// The time a line begins with, as HistoryParse reads it, as a number that orders lines by time (the
// logs of several machines are merged by it); false when the line begins with no time.
bool HistoryLineTime(const char *line, size_t len, long long *order);
// The order of a parsed line's time: the one place a time becomes a number lines are merged by.
long long HistoryTimeOrder(const HistoryRecord *r);
// A field's value, unescaped and cut to cap - 1 bytes; false when the line has no such field.
bool HistoryGet(const HistoryRecord *r, const char *key, char *out, size_t cap);
// A field's whole-number value; false when absent or not a number.
bool HistoryGetInt(const HistoryRecord *r, const char *key, long long *out);
// The field of that key (the first, if the line holds two), or null; and its whole-number value
// as HistoryGetInt reads it.
const HistoryField *HistoryFindN(const HistoryRecord *r, const char *key, size_t keyLen);
// Inline, so that a key written out has its length counted where it is compiled.
inline const HistoryField *HistoryFind(const HistoryRecord *r, const char *key) {
    return HistoryFindN(r, key, __builtin_strlen(key));
}
bool HistoryFieldInt(const HistoryField *f, long long *out);
// Days from 1970-01-01 to the record's date: whole days between two records.
long HistoryDayNumber(int year, int month, int day);
// The date of a day number, the inverse of HistoryDayNumber.
void HistoryDate(long dayNumber, int *year, int *month, int *day);
