// history: writing, appending and parsing history lines.
#include "history.h"

#include "device.h"
#include "storage.h"
#include "text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

static void Put(HistoryLine *l, const char *s, size_t n) {
    if (l->overflow || l->len + n + 1 >= sizeof l->text) {
        l->overflow = true;
        return;
    }
    memcpy(l->text + l->len, s, n);
    l->len += n;
    l->text[l->len] = 0;
}

// The offset is what tells apart the two 02:30 of a night the clocks go back.
void HistoryStamp(time_t when, char *out) {
    struct tm t;
    if (!localtime_r(&when, &t) ||
        strftime(out, HISTORY_LOCAL_STAMP_LEN + 1, "%Y-%m-%dT%H:%M:%S", &t) != HISTORY_LOCAL_STAMP_LEN) {
        safe_strncpy(out, "1970-01-01T00:00:00+00:00", HISTORY_STAMP_LEN + 1);
        return;
    }
    long east = t.tm_gmtoff / 60;
    long away = east < 0 ? -east : east;
    snprintf(out + HISTORY_LOCAL_STAMP_LEN, HISTORY_STAMP_LEN - HISTORY_LOCAL_STAMP_LEN + 1, "%c%02ld:%02ld",
             east < 0 ? '-' : '+', away / 60 % 100, away % 60);
}

void HistoryBegin(HistoryLine *l, time_t when, const char *kind) {
    l->len = 0;
    l->overflow = false;
    l->text[0] = 0;
    char stamp[HISTORY_STAMP_LEN + 1];
    HistoryStamp(when, stamp);
    Put(l, stamp, strlen(stamp));
    Put(l, "\t", 1);
    Put(l, kind, strlen(kind));
}

void HistoryTextN(HistoryLine *l, const char *key, const char *value, size_t len) {
    Put(l, "\t", 1);
    Put(l, key, strlen(key));
    Put(l, "=", 1);
    // The escapes keep one change on one line, and a tab inside a value from ending it.
    size_t run = 0;
    for (size_t i = 0; i < len; i++) {
        const char *esc = value[i] == '\\'   ? "\\\\"
                          : value[i] == '\t' ? "\\t"
                          : value[i] == '\n' ? "\\n"
                          : value[i] == '\r' ? "\\r"
                                             : nullptr;
        if (!esc) continue;
        Put(l, value + run, i - run);
        Put(l, esc, 2);
        run = i + 1;
    }
    Put(l, value + run, len - run);
}

void HistoryText(HistoryLine *l, const char *key, const char *value) { HistoryTextN(l, key, value, strlen(value)); }

void HistoryInt(HistoryLine *l, const char *key, long long value) {
    char n[24];
    snprintf(n, sizeof n, "%lld", value);
    HistoryText(l, key, n);
}

bool HistoryAppend(const HistoryLine *l) {
    if (l->overflow) return false;
    char *end = (char *)l->text + l->len; // room for the line break was kept
    *end = '\n';
    bool ok = AppendToFile(HistoryOwnPath(), l->text, l->len + 1);
    *end = 0;
    return ok;
}

const char *HistoryOwnPath(void) {
    static char path[HISTORY_PATH_CAP];
    snprintf(path, sizeof path, HISTORY_FOLDER "/history-%s.txt", DeviceId());
    return path;
}

bool HistoryLogName(const char *name) {
    size_t n = strlen(name);
    return n >= 11 && strncmp(name, "history", 7) == 0 && strcmp(name + n - 4, ".txt") == 0;
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

// Two digits' value, or -1 for anything else. The stamp's fields are read here rather than by a
// call each: a log of half a million lines has three million of them.
static inline int Two(const char *s) {
    unsigned a = (unsigned)(s[0] - '0'), b = (unsigned)(s[1] - '0');
    return a <= 9 && b <= 9 ? (int)(a * 10 + b) : -1;
}

// The bytes a kind is made of: lower-case letters and '_'.
static constexpr struct KindBytes {
    bool on[256];
    constexpr KindBytes() : on() {
        for (int c = 'a'; c <= 'z'; c++) on[c] = true;
        on[(unsigned char)'_'] = true;
    }
    constexpr bool operator[](unsigned char c) const { return on[c]; }
} KIND_BYTE;

// The first tab from p on, or end: eight bytes at a time where the machine reads them in order (a
// byte that is a tab turns its word's lowest high bit on; the bits above it may be wrong, never it).
static const char *FindTab(const char *p, const char *end) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr uint64_t ONES = 0x0101010101010101ULL, TABS = 0x0909090909090909ULL, HIGH = 0x8080808080808080ULL;
    for (; end - p >= 8; p += 8) {
        uint64_t v;
        memcpy(&v, p, 8);
        v ^= TABS;
        uint64_t hit = (v - ONES) & ~v & HIGH;
        if (hit) return p + (__builtin_ctzll(hit) >> 3);
    }
#endif
    while (p < end && *p != '\t') p++;
    return p;
}

// After the local time, its offset from UTC: "+01:00", "-09:30" or "Z"; its length, 0 for none.
static int ParseOffset(const char *s, const char *end, int *minutes) {
    if (s < end && *s == 'Z') {
        *minutes = 0;
        return 1;
    }
    int h, m;
    if (end - s < 6 || (s[0] != '+' && s[0] != '-') || (h = Two(s + 1)) < 0 || s[3] != ':' || (m = Two(s + 4)) < 0 ||
        h > 18 || m > 59)
        return 0;
    *minutes = (s[0] == '-' ? -1 : 1) * (h * 60 + m);
    return 6;
}

// The time a line begins with, into out; the length of the time and the tab after it, or 0 when
// the line begins with no time.
static size_t ParseStamp(const char *line, size_t len, HistoryRecord *out) {
    // "YYYY-MM-DDTHH:MM:SS", its offset when the line has one, and a tab.
    if (len < 21 || line[4] != '-' || line[7] != '-' || line[10] != 'T' || line[13] != ':' || line[16] != ':') return 0;
    int offsetLen = line[19] == '\t' ? 0 : ParseOffset(line + 19, line + len, &out->offsetMinutes);
    out->hasOffset = offsetLen > 0;
    if (!out->hasOffset) out->offsetMinutes = 0;
    out->stampLen = 19 + offsetLen;
    if ((size_t)out->stampLen + 2 > len || line[out->stampLen] != '\t') return 0;
    int century = Two(line), year = Two(line + 2);
    out->month = Two(line + 5), out->day = Two(line + 8);
    out->hour = Two(line + 11), out->minute = Two(line + 14), out->second = Two(line + 17);
    if (century < 0 || year < 0 || out->month < 1 || out->month > 12 || out->day < 1 || out->day > 31 ||
        out->hour < 0 || out->hour > 23 || out->minute < 0 || out->minute > 59 || out->second < 0 || out->second > 60)
        return 0;
    out->year = century * 100 + year;
    return (size_t)out->stampLen + 1;
}

// Lines with an offset are ordered by the moment they name, so that two machines in different zones,
// or the two 02:30 of a night the clocks go back, fall into place; older lines by their local time.
long long HistoryTimeOrder(const HistoryRecord *r) {
    return ((HistoryDayNumber(r->year, r->month, r->day) * 24LL + r->hour) * 60 + r->minute) * 60 + r->second -
           60LL * r->offsetMinutes;
}

bool HistoryLineTime(const char *line, size_t len, long long *order) {
    HistoryRecord r;
    if (!ParseStamp(line, len, &r)) return false;
    *order = HistoryTimeOrder(&r);
    return true;
}

bool HistoryParse(const char *line, size_t len, HistoryRecord *out) {
    size_t stamp = ParseStamp(line, len, out);
    if (!stamp) return false;
    // The kind: lower-case letters and '_', up to the first tab or the end.
    const char *p = line + stamp, *end = line + len, *kindEnd = p;
    while (kindEnd < end && KIND_BYTE[(unsigned char)*kindEnd]) kindEnd++;
    size_t kindLen = (size_t)(kindEnd - p);
    if (kindLen == 0 || kindLen >= sizeof out->kind || (kindEnd < end && *kindEnd != '\t')) return false;
    memcpy(out->kind, p, kindLen);
    out->kind[kindLen] = 0;
    out->fieldCount = 0;
    for (p = kindEnd; p < end;) {
        p++; // the tab
        // A field runs to the next tab; its key, a few letters, to its first '='.
        const char *fieldEnd = FindTab(p, end), *eq = p;
        while (eq < fieldEnd && *eq != '=') eq++;
        if (eq == fieldEnd || eq == p) return false;
        if (out->fieldCount < HISTORY_FIELDS_MAX)
            out->fields[out->fieldCount++] = HistoryField{p, eq + 1, (size_t)(eq - p), (size_t)(fieldEnd - eq - 1)};
        p = fieldEnd;
    }
    return true;
}

const HistoryField *HistoryFindN(const HistoryRecord *r, const char *key, size_t n) {
    for (int i = 0; i < r->fieldCount; i++) {
        const HistoryField *f = &r->fields[i];
        if (f->keyLen != n) continue;
        size_t k = 0; // keys are a few letters: compared here rather than by a call
        while (k < n && f->key[k] == key[k]) k++;
        if (k == n) return f;
    }
    return nullptr;
}

// The field's value unescaped into out, cut to cap - 1 bytes.
static void Unescape(const HistoryField *f, char *out, size_t cap) {
    size_t o = 0;
    for (size_t i = 0; i < f->valueLen && o + 1 < cap; i++) {
        char c = f->value[i];
        if (c == '\\' && i + 1 < f->valueLen) {
            char e = f->value[++i];
            c = e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        }
        out[o++] = c;
    }
    out[o] = 0;
}

bool HistoryGet(const HistoryRecord *r, const char *key, char *out, size_t cap) {
    const HistoryField *f = HistoryFind(r, key);
    if (!f || cap == 0) return false;
    Unescape(f, out, cap);
    return true;
}

// A whole number's text: an optional '-', then digits to the end. Saturates rather than wraps.
static bool WholeNumber(const char *p, const char *end, long long *out) {
    bool neg = p < end && *p == '-';
    if (neg) p++;
    if (p == end || *p < '0' || *p > '9') return false;
    long long v = 0;
    for (; p < end && *p >= '0' && *p <= '9'; p++)
        if (v < 100000000000000000LL) v = v * 10 + (*p - '0');
    if (p != end) return false;
    *out = neg ? -v : v;
    return true;
}

bool HistoryFieldInt(const HistoryField *f, long long *out) {
    // The number's text as HistoryGet gives it, cut to 31 bytes; read in place unless something in it
    // is escaped (never in a line the program writes): a long log asks for two numbers a line.
    char text[32];
    const char *end = f->value + (f->valueLen < sizeof text - 1 ? f->valueLen : sizeof text - 1);
    if (WholeNumber(f->value, end, out)) return true;
    if (!memchr(f->value, '\\', (size_t)(end - f->value))) return false;
    Unescape(f, text, sizeof text);
    return WholeNumber(text, text + strlen(text), out);
}

bool HistoryGetInt(const HistoryRecord *r, const char *key, long long *out) {
    const HistoryField *f = HistoryFind(r, key);
    return f && HistoryFieldInt(f, out);
}

long HistoryDayNumber(int year, int month, int day) {
    // Days from the civil calendar (proleptic Gregorian), 1970-01-01 being day 0.
    long y = year - (month <= 2 ? 1 : 0);
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void HistoryDate(long dayNumber, int *year, int *month, int *day) {
    // The civil calendar from a day count (proleptic Gregorian), the inverse of HistoryDayNumber.
    long z = dayNumber + 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    *day = (int)(doy - (153 * mp + 2) / 5 + 1);
    *month = (int)(mp < 10 ? mp + 3 : mp - 9);
    *year = (int)(yoe + era * 400 + (*month <= 2 ? 1 : 0));
}
