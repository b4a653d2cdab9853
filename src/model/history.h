// history: the change log saves/history.txt.
//
// Owns: the line format, appending a line, and reading a line back. The file is plain UTF-8 text, one
// change per line, only ever appended to: the local date and time to the second in ISO 8601
// ("2026-12-15T14:03:07"), a tab, a kind word, then tab-separated key=value fields. A value escapes
// backslash, tab, carriage return and line feed as \\, \t, \r and \n. The kinds and their fields are
// listed in the README. Depends on: storage. No raylib.
#pragma once

#include <cstddef>
#include <ctime>

#define PATH_HISTORY "saves/history.txt"

// A line can carry a whole chain as it was; longer lines are not written.
constexpr int HISTORY_LINE_CAP = 65536;
constexpr int HISTORY_KIND_CAP = 32;
constexpr int HISTORY_FIELDS_MAX = 16;
constexpr int HISTORY_STAMP_LEN = 19; // "2026-12-15T14:03:07"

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
// Appends the line and its line break to the history file in one write: the file is never
// rewritten. False when it could not be written (a missing saves folder included).
bool HistoryAppend(const HistoryLine *l);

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
    char kind[HISTORY_KIND_CAP];
    int fieldCount;
    HistoryField fields[HISTORY_FIELDS_MAX];
};

// Parses one line (without its line break); false when it is no history line: a bad time, no kind,
// or a field without '='. The fields point into the line. Fields past HISTORY_FIELDS_MAX are ignored.
bool HistoryParse(const char *line, size_t len, HistoryRecord *out);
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
