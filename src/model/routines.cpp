// routines: the register of routines, their rules, marks and streaks, and saves/routines.txt.
#include "routines.h"

#include "clock.h"
#include "history.h"
#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstring>

Routine routines[MAX_ROUTINES];
int routineCount = 0;
static unsigned version = 0;
static int weekFirst = 0; // the weekday weeks start on: 0 Monday .. 6 Sunday

unsigned RoutinesVersion(void) { return version; }
void RoutinesTouched(void) { version++; }

static const char *const WEEKDAY_NAMES[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr int TOKENS_PER_LINE = 8; // dates and ranges on one done= or skipped= line

// ---------------------------------------------------------------------------------------------
// The calendar
// ---------------------------------------------------------------------------------------------

long LocalDay(time_t t) {
    struct tm tm = {};
    if (!localtime_r(&t, &tm)) return 0;
    return HistoryDayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

time_t NextLocalMidnight(time_t t) {
    struct tm tm = {};
    if (!localtime_r(&t, &tm)) return t + 86400;
    tm.tm_mday += 1;
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    tm.tm_isdst = -1; // whatever the clock says on that day
    time_t next = mktime(&tm);
    return next > t ? next : t + 86400;
}

int Weekday(long day) { return (int)(((day + 3) % 7 + 7) % 7); }

const char *WeekdayName(int weekday) { return WEEKDAY_NAMES[((weekday % 7) + 7) % 7]; }

long WeekStart(long day) { return day - WeekRow(day); }

int WeekRow(long day) { return (Weekday(day) - weekFirst + 7) % 7; }

void RoutinesSetWeekStart(int weekday) {
    weekday = ((weekday % 7) + 7) % 7;
    if (weekday == weekFirst) return;
    weekFirst = weekday;
    version++; // every week, streak and grid is counted afresh
}

int RoutinesWeekStart(void) { return weekFirst; }

void FormatDay(long day, char *out, size_t cap) {
    int y, m, d;
    HistoryDate(day, &y, &m, &d);
    snprintf(out, cap, "%04d-%02d-%02d", y, m, d);
}

bool ParseDay(const char *s, long *day, const char **end) {
    int y, m, d;
    if (!FixedDigits(s, 4, &y) || s[4] != '-' || !FixedDigits(s + 5, 2, &m) || s[7] != '-' ||
        !FixedDigits(s + 8, 2, &d))
        return false;
    static const int DAYS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > DAYS[m - 1] || (m == 2 && d == 29 && !leap)) return false;
    *day = HistoryDayNumber(y, m, d);
    if (end) *end = s + 10;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Rules and marks
// ---------------------------------------------------------------------------------------------

bool RoutineDue(const Routine *r, long day) {
    if (day < r->start) return false;
    switch (r->rule) {
    case RULE_DAILY:
    case RULE_WEEKLY: return true;
    case RULE_WEEKDAYS: return (r->weekdays >> Weekday(day)) & 1u;
    case RULE_EVERY: return r->every > 0 && (day - r->start) % r->every == 0;
    case RULE_COUNT: break;
    }
    return false;
}

DayMark RoutineMarkOf(const Routine *r, long day) {
    long at = day - r->start;
    if (at < 0 || at >= ROUTINE_SPAN) return MARK_NONE;
    return (DayMark)((r->marks[at / 4] >> (2 * (at % 4))) & 3u);
}

bool RoutineSetMark(Routine *r, long day, DayMark m) {
    long at = day - r->start;
    if (at < 0 || at >= ROUTINE_SPAN) return false;
    unsigned char *b = &r->marks[at / 4];
    int shift = (int)(2 * (at % 4));
    *b = (unsigned char)((*b & ~(3u << shift)) | ((unsigned)m << shift));
    version++;
    return true;
}

// The last day that holds a mark, or start - 1 when none does.
static long LastMarked(const Routine *r) {
    for (int i = ROUTINE_SPAN / 4 - 1; i >= 0; i--) {
        if (!r->marks[i]) continue;
        for (int k = 3; k >= 0; k--)
            if ((r->marks[i] >> (2 * k)) & 3u) return r->start + 4L * i + k;
    }
    return r->start - 1;
}

bool RoutineMarkedDays(const Routine *r, long *first, long *last) {
    long end = LastMarked(r);
    if (end < r->start) return false;
    int i = 0;
    while (!r->marks[i]) i++;
    int k = 0;
    while (!((r->marks[i] >> (2 * k)) & 3u)) k++;
    *first = r->start + 4L * i + k;
    *last = end;
    return true;
}

bool RoutineMoveStart(Routine *r, long start) {
    long first, last;
    bool marked = RoutineMarkedDays(r, &first, &last);
    if (marked && (first < start || last >= start + ROUTINE_SPAN)) return false;
    static Routine moved;
    moved = *r;
    memset(moved.marks, 0, sizeof moved.marks);
    moved.start = start;
    if (marked)
        for (long d = first; d <= last; d++) RoutineSetMark(&moved, d, RoutineMarkOf(r, d));
    memcpy(r->marks, moved.marks, sizeof r->marks);
    r->start = start;
    version++;
    return true;
}

long RoutineEarliestStart(long today) {
    int y, m, d;
    HistoryDate(today, &y, &m, &d);
    if (m == 2 && d == 29) d = 28; // no 29 February forty years before a leap year's
    return HistoryDayNumber(y - ROUTINE_YEARS_BACK, m, d);
}

// N times a week: what the week of `weekStart` asks for; fewer in a first week that began late.
static int WeekQuota(const Routine *r, long weekStart) {
    long from = weekStart > r->start ? weekStart : r->start;
    int days = (int)(weekStart + 7 - from);
    return r->every < days ? r->every : days;
}

int RoutineWeekQuota(const Routine *r, long weekStart) { return WeekQuota(r, weekStart); }

int RoutineWeekDone(const Routine *r, long day, int *skipped) {
    long ws = WeekStart(day);
    int done = 0, skips = 0;
    for (long d = ws; d < ws + 7; d++) {
        DayMark m = RoutineMarkOf(r, d);
        done += m == MARK_DONE;
        skips += m == MARK_SKIP;
    }
    if (skipped) *skipped = skips;
    return done;
}

DayState RoutineDayState(const Routine *r, long day, long today) {
    if (day < r->start) return DAY_NOT_DUE;
    DayMark m = RoutineMarkOf(r, day);
    if (m == MARK_DONE) return DAY_DONE;
    if (m == MARK_SKIP) return DAY_SKIPPED;
    if (r->rule == RULE_WEEKLY) {
        long ws = WeekStart(day), thisWeek = WeekStart(today);
        int skips = 0, done = RoutineWeekDone(r, day, &skips);
        bool met = done >= WeekQuota(r, ws);
        if (ws > thisWeek || (ws == thisWeek && day > today)) return met ? DAY_NOT_DUE : DAY_TO_COME;
        if (ws == thisWeek) return day == today && !met ? DAY_OPEN : DAY_NOT_DUE;
        return met || skips > 0 ? DAY_NOT_DUE : DAY_MISSED;
    }
    if (!RoutineDue(r, day)) return DAY_NOT_DUE;
    if (day > today) return DAY_TO_COME;
    return day == today ? DAY_OPEN : DAY_MISSED;
}

RoutineStreak RoutineStreaks(const Routine *r, long today) {
    RoutineStreak s = {0, 0};
    long last = r->start + ROUTINE_SPAN - 1;
    if (today < last) last = today;
    int run = 0;
    if (r->rule == RULE_WEEKLY) {
        long thisWeek = WeekStart(today);
        for (long ws = WeekStart(r->start); ws <= thisWeek; ws += 7) {
            int skips = 0, done = RoutineWeekDone(r, ws, &skips);
            if (done >= WeekQuota(r, ws)) run++;
            else if (ws < thisWeek && skips == 0) run = 0;
            if (run > s.best) s.best = run;
        }
    } else {
        for (long d = r->start; d <= last; d++) {
            if (!RoutineDue(r, d)) continue;
            DayMark m = RoutineMarkOf(r, d);
            if (m == MARK_DONE) run++;
            else if (m == MARK_NONE && d < today) run = 0;
            if (run > s.best) s.best = run;
        }
    }
    s.current = run;
    return s;
}

void RoutineRuleText(const Routine *r, char *out, size_t cap) {
    char text[64] = "";
    switch (r->rule) {
    case RULE_DAILY: safe_strncpy(text, "every day", sizeof text); break;
    case RULE_WEEKDAYS: {
        size_t o = 0;
        for (int i = 0; i < 7; i++) {
            if (!((r->weekdays >> i) & 1u)) continue;
            if (o) text[o++] = ' ';
            memcpy(text + o, WEEKDAY_NAMES[i], 3);
            o += 3;
        }
        text[o] = 0;
        if (!o) safe_strncpy(text, "no day", sizeof text);
        break;
    }
    case RULE_EVERY: snprintf(text, sizeof text, "every %d days", r->every); break;
    case RULE_WEEKLY:
        if (r->every == 1) safe_strncpy(text, "once a week", sizeof text);
        else if (r->every == 2) safe_strncpy(text, "twice a week", sizeof text);
        else snprintf(text, sizeof text, "%d times a week", r->every);
        break;
    case RULE_COUNT: break;
    }
    safe_strncpy(out, text, cap);
}

void FormatRemindTime(int minute, char *out, size_t cap) {
    if (minute < 0 || minute >= 24 * 60) safe_strncpy(out, "", cap);
    else snprintf(out, cap, "%02d:%02d", minute / 60, minute % 60);
}

bool ParseRemindTime(const char *s, int *minute) {
    while (IsBlank(*s)) s++;
    if (IsBlankLine(s)) {
        *minute = REMIND_NONE;
        return true;
    }
    int h, m;
    const char *colon = s[1] == ':' ? s + 1 : s + 2;
    if (!FixedDigits(s, (int)(colon - s), &h) || *colon != ':' || !FixedDigits(colon + 1, 2, &m) ||
        !IsBlankLine(colon + 3) || h > 23 || m > 59)
        return false;
    *minute = h * 60 + m;
    return true;
}

// How many bytes at p separate two words of a rule: blanks, and what people type between days
// ("Mon, Wed, Fri", "Mon/Wed & Fri"), a no-break space from a pasted text among them; 0 for none.
static int SeparatorAt(const char *p) {
    if (IsSpace(*p) || *p == ',' || *p == ';' || *p == '/' || *p == '&') return 1;
    if ((unsigned char)p[0] == 0xc2 && (unsigned char)p[1] == 0xa0) return 2;
    return 0;
}

// The next word of s, lower-cased into w; s moves past it. False at the end.
static bool NextWord(const char **s, char *w, size_t cap) {
    const char *p = *s;
    for (int n; (n = SeparatorAt(p)) > 0;) p += n;
    if (!*p) return false;
    size_t n = 0;
    while (*p && !SeparatorAt(p)) {
        char c = *p++;
        if (n + 1 < cap) w[n++] = c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
    }
    w[n] = 0;
    *s = p;
    return true;
}

// A day's name, its three-letter or two-letter short form ("Mo We Fr") or any start of it from two
// letters on ("Thurs"); -1 for none. Two letters already tell the seven days apart.
static int WeekdayOfWord(const char *w) {
    static const char *const FULL[7] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    size_t n = strlen(w);
    if (n < 2) return -1;
    for (int i = 0; i < 7; i++)
        if (strncmp(FULL[i], w, n) == 0) return i;
    return -1;
}

bool RoutineParseRule(const char *text, Routine *r) {
    constexpr int MAX_WORDS = 16; // seven days with an "and" between each two fit
    char words[MAX_WORDS][16];
    int count = 0;
    const char *p = text;
    char w[16];
    while (NextWord(&p, w, sizeof w)) {
        if (count == MAX_WORDS) return false;
        safe_strncpy(words[count++], w, sizeof words[0]);
    }
    if (count == 0) return false;
    int n = 0;
    auto number = [&](const char *word, int lo, int hi) { return ParseWholeInt(word, &n) && n >= lo && n <= hi; };
    if ((count == 2 && !strcmp(words[0], "every") && !strcmp(words[1], "day")) ||
        (count == 1 && !strcmp(words[0], "daily"))) {
        r->rule = RULE_DAILY;
        return true;
    }
    if (count == 3 && !strcmp(words[0], "every") && number(words[1], ROUTINE_EVERY_MIN, ROUTINE_EVERY_MAX) &&
        !strcmp(words[2], "days")) {
        r->rule = RULE_EVERY, r->every = n;
        return true;
    }
    if (count == 3 && (!strcmp(words[0], "once") || !strcmp(words[0], "twice")) && !strcmp(words[1], "a") &&
        !strcmp(words[2], "week")) {
        r->rule = RULE_WEEKLY, r->every = words[0][0] == 'o' ? 1 : 2;
        return true;
    }
    if (count == 4 && number(words[0], 1, 7) && (!strcmp(words[1], "times") || !strcmp(words[1], "time")) &&
        !strcmp(words[2], "a") && !strcmp(words[3], "week")) {
        r->rule = RULE_WEEKLY, r->every = n;
        return true;
    }
    unsigned days = 0;
    for (int i = 0; i < count; i++) {
        if (!strcmp(words[i], "and")) continue; // "Mon, Wed and Fri"
        int d = WeekdayOfWord(words[i]);
        if (d < 0) return false;
        days |= 1u << d;
    }
    if (!days) return false;
    r->rule = RULE_WEEKDAYS, r->weekdays = days;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The register
// ---------------------------------------------------------------------------------------------

Routine *RoutineAppend(long start) {
    if (routineCount >= MAX_ROUTINES) return nullptr;
    Routine *r = &routines[routineCount++];
    memset(r, 0, sizeof *r);
    r->rule = RULE_DAILY;
    r->every = ROUTINE_EVERY_MIN;
    r->remind = REMIND_NONE;
    r->start = start;
    version++;
    return r;
}

bool RoutineDelete(int i) {
    if (i < 0 || i >= routineCount) return false;
    memmove(&routines[i], &routines[i + 1], sizeof routines[0] * (size_t)(routineCount - 1 - i));
    routineCount--;
    version++;
    return true;
}

void RoutinesClear(void) {
    routineCount = 0;
    version++;
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

// The marks of the block being read, as ranges of days: its first day may come after them.
struct MarkRun {
    long from, to;
    DayMark mark;
    int line; // of the file, from 1
};
constexpr int BLOCK_RUNS = 8192;
static MarkRun runs[BLOCK_RUNS];
static int runCount;

// The first thing the reader could not keep, for the report at start-up: its line, the routine it
// belongs to (-1 none) and what the line said.
constexpr int UNREAD_TEXT_BYTES = 40;
static struct {
    int line, routine;
    bool rule;
    char text[UNREAD_TEXT_BYTES + 4];
} unread;

static void NoteUnread(int line, int routine, bool rule, const char *text) {
    if (unread.line) return;
    unread.line = line, unread.routine = routine, unread.rule = rule;
    size_t n = Utf8Fit(text, UNREAD_TEXT_BYTES);
    memcpy(unread.text, text, n);
    safe_strncpy(unread.text + n, text[n] ? "..." : "", 4);
}

// The dates and ranges of a done= or skipped= line. False when some of it could not be read.
static bool ReadMarks(const char *v, DayMark mark, int line) {
    bool whole = true;
    const char *p = v;
    for (;;) {
        while (IsBlank(*p)) p++;
        if (!*p) break;
        long from, to;
        const char *end;
        if (!ParseDay(p, &from, &end)) {
            whole = false;
            while (*p && !IsBlank(*p)) p++; // the next token
            continue;
        }
        to = from;
        if (end[0] == '.' && (end[1] != '.' || !ParseDay(end + 2, &to, &end))) whole = false;
        p = end;
        if (*p && !IsBlank(*p)) {
            whole = false;
            while (*p && !IsBlank(*p)) p++;
            continue;
        }
        if (to < from || to - from >= ROUTINE_SPAN || runCount == BLOCK_RUNS) {
            whole = false;
            continue;
        }
        runs[runCount++] = MarkRun{from, to, mark, line};
    }
    return whole;
}

// A reward from 0 to its top: a number outside is brought inside, and noted.
static bool ReadReward(const char *v, int *out) {
    int n;
    if (!ParseWholeInt(v, &n)) return false;
    *out = Clamp(n, 0, ROUTINE_REWARD_MAX);
    return *out == n;
}

// The block's marks put on its days. A mark before the first day (or a block without one) moves
// the first day back to the earliest mark, as far as the span lets the latest stay; every N days
// moves back by whole steps, so that the days it asks for stay the same.
static bool EndBlock(Routine *r, bool hadStart) {
    if (runCount > 0) {
        long first = runs[0].from, last = runs[0].to;
        for (int i = 1; i < runCount; i++) {
            if (runs[i].from < first) first = runs[i].from;
            if (runs[i].to > last) last = runs[i].to;
        }
        if (first < last - (ROUTINE_SPAN - 1)) first = last - (ROUTINE_SPAN - 1);
        if (!hadStart) {
            r->start = first;
        } else if (first < r->start) {
            long back = r->start - first;
            if (r->rule == RULE_EVERY && r->every > 0) back = (back + r->every - 1) / r->every * r->every;
            r->start -= back;
        }
    }
    bool whole = true;
    for (int i = 0; i < runCount; i++)
        for (long d = runs[i].from; d <= runs[i].to; d++) {
            DayMark had = RoutineMarkOf(r, d);
            if (!RoutineSetMark(r, d, runs[i].mark) || (had != MARK_NONE && had != runs[i].mark)) {
                if (whole) {
                    char day[16], text[32];
                    FormatDay(d, day, sizeof day);
                    snprintf(text, sizeof text, "%s%s", runs[i].mark == MARK_DONE ? "done=" : "skipped=", day);
                    NoteUnread(runs[i].line, (int)(r - routines), false, text);
                }
                whole = false;
            }
        }
    runCount = 0;
    return whole;
}

// What the report at start-up says of the first line not kept: its routine, its line and its words.
static void ReportUnread(void) {
    char what[192], rule[64] = "";
    int i = unread.routine;
    if (unread.rule && i >= 0) {
        RoutineRuleText(&routines[i], rule, sizeof rule);
        if (rule[0]) {
            char read[80];
            snprintf(read, sizeof read, ", read as %s", rule);
            safe_strncpy(rule, read, sizeof rule);
        }
    }
    if (i >= 0)
        snprintf(what, sizeof what, "routine '%s', line %d \"%s\"%s", routines[i].name, unread.line, unread.text, rule);
    else snprintf(what, sizeof what, "line %d \"%s\"", unread.line, unread.text);
    StorageNoteDroppedWhat(PATH_ROUTINES, what);
}

bool RoutinesRead(const char *data, size_t size) {
    RoutinesClear();
    ByteStream in = StreamOf(data, size);
    const long today = LocalDay(ClockWall());
    Routine *cur = nullptr;
    bool hadStart = false, dropped = false;
    runCount = 0;
    memset(&unread, 0, sizeof unread);
    static char line[ROUTINE_LINE_CAP];
    bool cut;
    for (int number = 1;; number++) {
        bool more = ReadTextLine(&in, line, sizeof line, &cut);
        if (!more) break;
        size_t len = strlen(line);
        while (len > 0 && line[len - 1] == '\r') line[--len] = 0;
        const char *v;
        bool whole = !cut, isRule = false;
        if (line[0] == '#') {
            if (!whole) NoteUnread(number, cur ? (int)(cur - routines) : -1, false, line);
            dropped = dropped || !whole;
            continue;
        }
        // A block whose end finds a mark it cannot keep names that mark itself.
        bool ending = false;
        if (strcmp(line, "ROUTINE") == 0) {
            if (cur) ending = !EndBlock(cur, hadStart);
            cur = RoutineAppend(today);
            hadStart = false;
            if (!cur) whole = false;
        } else if (!cur) {
            whole = whole && IsBlankLine(line); // outside a routine, or in one past the register's end
        } else if (strcmp(line, "---") == 0) {
            ending = !EndBlock(cur, hadStart);
            cur = nullptr;
        } else if ((v = After(line, "name="))) {
            whole = CopyWhole(cur->name, v, sizeof cur->name) && whole;
        } else if ((v = After(line, "id="))) {
            whole = RecordIdTake(v, cur->id) && whole;
        } else if ((v = After(line, "note="))) {
            whole = CopyWhole(cur->note, v, sizeof cur->note) && whole;
        } else if ((v = After(line, "rule="))) {
            isRule = !RoutineParseRule(v, cur);
            whole = whole && !isRule;
        } else if ((v = After(line, "remind="))) {
            whole = ParseRemindTime(v, &cur->remind) && whole;
        } else if ((v = After(line, "xp="))) {
            whole = ReadReward(v, &cur->xp) && whole;
        } else if ((v = After(line, "cp="))) {
            whole = ReadReward(v, &cur->cp) && whole;
        } else if ((v = After(line, "start="))) {
            const char *end;
            long day;
            bool ok = ParseDay(v, &day, &end) && IsBlankLine(end);
            if (ok) cur->start = day, hadStart = true;
            whole = whole && ok;
        } else if ((v = After(line, "done="))) {
            whole = ReadMarks(v, MARK_DONE, number) && whole;
        } else if ((v = After(line, "skipped="))) {
            whole = ReadMarks(v, MARK_SKIP, number) && whole;
        } else {
            whole = whole && IsBlankLine(line);
        }
        if (!whole) NoteUnread(number, cur ? (int)(cur - routines) : -1, isRule, line);
        dropped = dropped || !whole || ending;
    }
    if (cur && !EndBlock(cur, hadStart)) dropped = true;
    // A routine still without a name cannot be told apart from the others.
    for (int i = 0; i < routineCount; i++)
        if (!routines[i].name[0]) safe_strncpy(routines[i].name, "Routine", sizeof routines[i].name);
    // The first line not kept is named in the start-up report; the reading itself tells storage.
    if (dropped && unread.line) ReportUnread();
    return !dropped;
}

void RoutinesLoad(void) { StorageLoad(PATH_ROUTINES, RoutinesRead); }

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

// One key's marks as runs of days, a few to a line.
static void WriteMarks(SafeWriter *w, const Routine *r, DayMark mark, const char *key, long last) {
    int onLine = 0;
    for (long d = r->start; d <= last; d++) {
        if (RoutineMarkOf(r, d) != mark) continue;
        long end = d;
        while (end + 1 <= last && RoutineMarkOf(r, end + 1) == mark) end++;
        char from[16], to[16];
        FormatDay(d, from, sizeof from);
        SafeWriterPrintf(w, "%s%s", onLine == 0 ? key : " ", from);
        if (end > d) {
            FormatDay(end, to, sizeof to);
            SafeWriterPrintf(w, "..%s", to);
        }
        if (++onLine == TOKENS_PER_LINE) {
            SafeWriterPrintf(w, "\n");
            onLine = 0;
        }
        d = end;
    }
    if (onLine) SafeWriterPrintf(w, "\n");
}

void RoutinesWrite(SafeWriter *w) {
    SafeWriterPrintf(w, "# Kestovar Routines\n\n");
    for (int i = 0; i < routineCount; i++) {
        const Routine *r = &routines[i];
        char rule[64], start[16];
        RoutineRuleText(r, rule, sizeof rule);
        FormatDay(r->start, start, sizeof start);
        SafeWriterPrintf(w, "ROUTINE\n");
        RecordIdWrite(w, r->id);
        SafeWriterPrintf(w, "name=%s\nnote=%s\nrule=%s\n", r->name, r->note, rule);
        // Only a routine that has a reminder time says so: a file without one stays as it was.
        if (r->remind != REMIND_NONE) {
            char remind[REMIND_TEXT_CAP];
            FormatRemindTime(r->remind, remind, sizeof remind);
            SafeWriterPrintf(w, "remind=%s\n", remind);
        }
        SafeWriterPrintf(w, "xp=%d\ncp=%d\nstart=%s\n", r->xp, r->cp, start);
        long last = LastMarked(r);
        WriteMarks(w, r, MARK_DONE, "done=", last);
        WriteMarks(w, r, MARK_SKIP, "skipped=", last);
        SafeWriterPrintf(w, "---\n");
    }
}

bool RoutinesSave(void) { return SaveWith(PATH_ROUTINES, RoutinesWrite); }
