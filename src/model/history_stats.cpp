// history_stats: one pass over the change log, into the figures and sentences of the History view.
#include "history_stats.h"

#include "change_kinds.h"
#include "history.h"
#include "text.h"

#include <climits>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and tables
// ---------------------------------------------------------------------------------------------

// A field's text as a sentence shows it: names are short, and a longer one is cut.
constexpr int VALUE_CAP = 128;
// XP and level changes remembered for the undo and redo lines that name them: as many as there are
// undo steps.
constexpr int TRACKED_MAX = 256;

// ---------------------------------------------------------------------------------------------
// State of one read
// ---------------------------------------------------------------------------------------------

// An XP or level line, for the undo and redo lines that point back at it by its time.
struct Tracked {
    char stamp[HISTORY_STAMP_LEN];
    int stampLen;
    bool level;
    int from, to;
    long day;
    bool undone;
    long undoneAt; // the order of undos, so that a redo takes back the last one
};

static Tracked tracked[TRACKED_MAX]; // a ring of the newest
static int trackedCount, trackedNext;
static long undoCounter;
// The level changes inside the window, folded in as they come: the earliest one's level before it,
// and each day's last level after.
static long firstLevelDay;
static int firstLevelBefore;
static bool dayHasLevel[HISTORY_DAYS];
static int dayLevel[HISTORY_DAYS];
// Where the newest readable lines are in the log, slot for slot with HistoryStats::changes.
static long changeAt[HISTORY_CHANGES_MAX];
static size_t changeLen[HISTORY_CHANGES_MAX];

// ---------------------------------------------------------------------------------------------
// Sentences
// ---------------------------------------------------------------------------------------------

// The row of a kind the view has a sentence for, or null.
static const ChangeKindRow *FindKind(const char *word) {
    const ChangeKindRow *k = ChangeKindFind(word);
    return k && k->sentence ? k : nullptr;
}

// Whether a line's kind word is that of `kind`.
static bool IsKind(const char *word, ChangeKind kind) { return strcmp(word, ChangeKindWord(kind)) == 0; }

// A line whose `from` and `to` are the character's XP (a change of XP, a routine's mark).
static bool MovesXp(const char *word) {
    const ChangeKindRow *k = ChangeKindFind(word);
    return k && ChangeKindMovesXp(k->kind);
}

// Appends s to out (of cap bytes, o used), cut at a character boundary when it does not fit.
static void Append(char *out, size_t cap, size_t *o, const char *s, size_t n) {
    size_t room = cap - 1 - *o;
    if (n > room) n = Utf8Fit(s, room);
    memcpy(out + *o, s, n);
    *o += n;
    out[*o] = 0;
}

// A field's text on one line: the line breaks and tabs its escapes gave back become spaces.
static bool FieldText(const HistoryRecord *r, const char *key, bool number, char *out, size_t cap) {
    if (number) {
        long long v;
        return HistoryGetInt(r, key, &v) && snprintf(out, cap, "%lld", v) > 0;
    }
    if (!HistoryGet(r, key, out, cap)) return false;
    for (char *c = out; *c; c++)
        if ((unsigned char)*c < 32 || *c == 127) *c = ' ';
    out[Utf8Fit(out, cap - 1)] = 0; // a cut name may end inside a character
    return true;
}

// The key of the placeholder at `brace` ("{key}" or "{#key}"); returns the placeholder's end.
static const char *Placeholder(const char *brace, char *key, size_t cap, bool *number) {
    *number = brace[1] == '#';
    const char *from = brace + 1 + (*number ? 1 : 0), *close = strchr(brace, '}');
    size_t n = (size_t)(close - from) < cap ? (size_t)(close - from) : cap - 1;
    memcpy(key, from, n);
    key[n] = 0;
    return close + 1;
}

// Whether the record has every field the template needs, without making its sentence.
static bool HasFields(const char *t, const HistoryRecord *r) {
    for (const char *open = strchr(t, '{'); open; open = strchr(open + 1, '{')) {
        char key[24], none[1];
        bool number;
        Placeholder(open, key, sizeof key, &number);
        long long v;
        if (number ? !HistoryGetInt(r, key, &v) : !HistoryGet(r, key, none, sizeof none)) return false;
    }
    return true;
}

// The template with the record's fields in it (HasFields has said they are there).
static void Expand(const char *t, const HistoryRecord *r, char *out, size_t cap) {
    size_t o = 0;
    out[0] = 0;
    for (const char *open = strchr(t, '{'); open; open = strchr(t, '{')) {
        Append(out, cap, &o, t, (size_t)(open - t));
        char key[24], value[VALUE_CAP];
        bool number;
        t = Placeholder(open, key, sizeof key, &number);
        if (FieldText(r, key, number, value, sizeof value)) Append(out, cap, &o, value, strlen(value));
    }
    Append(out, cap, &o, t, strlen(t));
}

// A kind the table does not know (a later version's, a hand-made one) reads as its words and name.
static void Generic(const char *kind, const HistoryRecord *r, char *out, size_t cap) {
    size_t o = 0;
    out[0] = 0;
    Append(out, cap, &o, kind, strlen(kind));
    for (char *c = out; *c; c++)
        if (*c == '_') *c = ' ';
    char name[VALUE_CAP];
    if (FieldText(r, "name", false, name, sizeof name)) {
        Append(out, cap, &o, " '", 2);
        Append(out, cap, &o, name, strlen(name));
        Append(out, cap, &o, "'", 1);
    }
}

// Makes the record's sentence in c; with c null only says whether it can: false when the line lacks
// a field its sentence needs. An undo or redo line holds the label of the change it took back or did
// again as its name: it reads as "Undid: " or "Redid: " and its kind's phrase of that label.
static bool Describe(const HistoryRecord *r, HistoryChange *c) {
    bool undo = IsKind(r->kind, CK_UNDO), redo = !undo && IsKind(r->kind, CK_REDO);
    char kind[HISTORY_KIND_CAP];
    if ((undo || redo) && !FieldText(r, "kind", false, kind, sizeof kind)) return false;
    const char *word = undo || redo ? kind : r->kind;
    const ChangeKindRow *k = FindKind(word);
    const char *t = !k                ? nullptr
                    : !(undo || redo) ? k->sentence
                    : !k->label       ? nullptr
                    : k->phrase       ? k->phrase
                                      : "{name}";
    if (t && !HasFields(t, r)) return false;
    if (!c) return true;

    int away = r->offsetMinutes < 0 ? -r->offsetMinutes : r->offsetMinutes;
    if (r->hasOffset)
        snprintf(c->when, sizeof c->when, "%04d-%02d-%02d %02d:%02d %c%02d:%02d", r->year, r->month, r->day, r->hour,
                 r->minute, r->offsetMinutes < 0 ? '-' : '+', away / 60, away % 60);
    else snprintf(c->when, sizeof c->when, "%04d-%02d-%02d %02d:%02d", r->year, r->month, r->day, r->hour, r->minute);
    char body[HISTORY_SENTENCE_CAP];
    if (t) Expand(t, r, body, sizeof body);
    else Generic(word, r, body, sizeof body);
    if (undo || redo) {
        // A value undone went back the other way: its ends are told so.
        char back[HISTORY_SENTENCE_CAP];
        const char *said = body;
        if (undo && k) ChangeUndoneWords(k->kind, body, back, sizeof back), said = back;
        const char *head = undo ? "Undid: " : "Redid: ";
        size_t h = strlen(head);
        memcpy(c->text, head, h);
        CopyUtf8(c->text + h, said, sizeof c->text - h);
    } else {
        if (body[0] >= 'a' && body[0] <= 'z') body[0] = (char)(body[0] - 'a' + 'A');
        safe_strncpy(c->text, body, sizeof c->text);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Figures
// ---------------------------------------------------------------------------------------------

static bool ValidDate(const HistoryRecord *r) {
    static const int DAYS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (r->year % 4 == 0 && r->year % 100 != 0) || r->year % 400 == 0;
    return r->day <= DAYS[r->month - 1] && (r->month != 2 || r->day <= 28 || leap);
}

// a + b, stopped at the ends of the range instead of wrapping.
static long long AddSaturating(long long a, long long b) {
    long long sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? LLONG_MAX : LLONG_MIN;
}

static long long Difference(long long from, long long to) {
    long long d;
    if (!__builtin_sub_overflow(to, from, &d)) return d;
    return to > from ? LLONG_MAX : LLONG_MIN;
}

// A change of XP on that day: a rise counts up, a fall down.
static void AddXp(HistoryStats *s, long day, long long change) {
    long col = day - s->firstDay;
    if (col < 0 || col >= HISTORY_DAYS) return;
    s->xp[col] = AddSaturating(s->xp[col], change);
}

// The level went from `before` to `after` on that day.
static void LevelChange(const HistoryStats *s, long day, int before, int after) {
    long col = day - s->firstDay;
    if (col < 0 || col >= HISTORY_DAYS) return;
    if (day < firstLevelDay) {
        firstLevelDay = day;
        firstLevelBefore = before;
    }
    dayHasLevel[col] = true;
    dayLevel[col] = after;
}

static void Track(const char *line, int stampLen, bool level, long day, long long from, long long to) {
    Tracked *t = &tracked[trackedNext];
    trackedNext = (trackedNext + 1) % TRACKED_MAX;
    if (trackedCount < TRACKED_MAX) trackedCount++;
    memcpy(t->stamp, line, (size_t)stampLen);
    t->stampLen = stampLen;
    t->level = level;
    t->from = ClampToInt(from);
    t->to = ClampToInt(to);
    t->day = day;
    t->undone = false;
    t->undoneAt = 0;
}

// The tracked change an undo line (undone false) or a redo line (undone true) points at: for an
// undo the newest one still standing, for a redo the one undone last.
// The time is matched with its offset where both have one, else by the local time alone.
static Tracked *FindTracked(bool level, const char *at, size_t atLen, bool undone) {
    Tracked *best = nullptr;
    for (int i = 1; i <= trackedCount; i++) {
        Tracked *t = &tracked[(trackedNext - i + TRACKED_MAX) % TRACKED_MAX];
        size_t n = (size_t)t->stampLen == atLen ? atLen : HISTORY_LOCAL_STAMP_LEN;
        if (t->level != level || t->undone != undone || memcmp(t->stamp, at, n) != 0) continue;
        if (!undone) return t;
        if (!best || t->undoneAt > best->undoneAt) best = t;
    }
    return best;
}

static void UndoOrRedo(HistoryStats *s, const HistoryRecord *r, long day, bool undo) {
    char kind[HISTORY_KIND_CAP];
    if (!HistoryGet(r, "kind", kind, sizeof kind)) return;
    bool level = IsKind(kind, CK_LEVEL);
    if (!level && !MovesXp(kind)) return;
    char at[HISTORY_STAMP_LEN + 2];
    if (!HistoryGet(r, "at", at, sizeof at)) return;
    size_t atLen = strlen(at);
    if (atLen != HISTORY_STAMP_LEN && atLen != HISTORY_LOCAL_STAMP_LEN) return;
    Tracked *t = FindTracked(level, at, atLen, !undo);
    if (!t) return;
    t->undone = undo;
    if (undo) t->undoneAt = ++undoCounter;
    if (level) LevelChange(s, day, undo ? t->to : t->from, undo ? t->from : t->to);
    else AddXp(s, t->day, undo ? Difference(t->to, t->from) : Difference(t->from, t->to));
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

// A line as the reader takes it: a history line, of a real date, without a zero byte (the writer never
// writes one, and it would end a field's text early).
static bool ParseLine(const char *line, size_t len, HistoryRecord *r) {
    return len < (size_t)HISTORY_LINE_CAP && !memchr(line, 0, len) && HistoryParse(line, len, r) && ValidDate(r);
}

// The first pass takes each line's figures and keeps where the newest readable ones are; the second
// makes sentences of those alone, which is most of a line's cost.
static void TakeLine(HistoryStats *s, const char *line, size_t len, long at) {
    if (len > 0 && line[len - 1] == '\r') len--; // a log edited by hand elsewhere
    if (len == 0) return;
    s->lines++;
    HistoryRecord r;
    if (!ParseLine(line, len, &r) || !Describe(&r, nullptr)) {
        s->skipped++;
        return;
    }
    changeAt[s->changeNext] = at;
    changeLen[s->changeNext] = len;
    s->changeNext = (s->changeNext + 1) % HISTORY_CHANGES_MAX;
    if (s->changeCount < HISTORY_CHANGES_MAX) s->changeCount++;

    long day = HistoryDayNumber(r.year, r.month, r.day);
    bool level = IsKind(r.kind, CK_LEVEL);
    long long from = 0, to = 0;
    if ((level || MovesXp(r.kind)) && HistoryGetInt(&r, "from", &from) && HistoryGetInt(&r, "to", &to)) {
        if (level) LevelChange(s, day, ClampToInt(from), ClampToInt(to));
        else AddXp(s, day, Difference(from, to));
        Track(line, r.stampLen, level, day, from, to);
    } else if (IsKind(r.kind, CK_UNDO) || IsKind(r.kind, CK_REDO)) {
        UndoOrRedo(s, &r, day, r.kind[0] == 'u');
    }
}

// Reads the newest readable lines again, at the places the first pass kept, into their sentences.
static void MakeSentences(HistoryStats *s, FILE *f, char *buf) {
    for (int i = 0; i < s->changeCount; i++) {
        HistoryChange *c = &s->changes[i];
        HistoryRecord r;
        if (fseek(f, changeAt[i], SEEK_SET) != 0 || fread(buf, 1, changeLen[i], f) != changeLen[i] ||
            !ParseLine(buf, changeLen[i], &r) || !Describe(&r, c)) // the log changed meanwhile
            c->when[0] = c->text[0] = 0;
    }
}

void HistoryStatsRead(HistoryStats *s, const char *path, int year, int month, int day, int currentLevel) {
    long today = HistoryDayNumber(year, month, day);
    s->firstDay = today - (HISTORY_DAYS - 1);
    s->changeCount = s->changeNext = 0;
    s->lines = s->skipped = 0;
    for (int i = 0; i < HISTORY_DAYS; i++) {
        s->xp[i] = 0;
        dayHasLevel[i] = false;
    }
    trackedCount = trackedNext = 0;
    undoCounter = 0;
    firstLevelDay = LONG_MAX;
    firstLevelBefore = currentLevel;

    FileReader fr;
    if (ReaderPeek(&fr, path)) {
        // The longest line there is and as much again, so that a line is always whole in it once the
        // rest moves to the front (function-static: 128 KB).
        static char buf[2 * HISTORY_LINE_CAP];
        size_t start = 0, fill = 0;
        long bufAt = 0;        // where in the file buf begins
        bool overlong = false; // skipping the rest of a line longer than any history line
        for (;;) {
            char *nl = (char *)memchr(buf + start, '\n', fill - start);
            if (nl) {
                if (!overlong) TakeLine(s, buf + start, (size_t)(nl - buf) - start, bufAt + (long)start);
                overlong = false;
                start = (size_t)(nl - buf) + 1;
                continue;
            }
            if (fill - start >= (size_t)HISTORY_LINE_CAP) {
                if (!overlong) s->lines++, s->skipped++;
                overlong = true;
                start = fill;
            }
            memmove(buf, buf + start, fill - start);
            fill -= start;
            bufAt += (long)start;
            start = 0;
            size_t n = fread(buf + fill, 1, sizeof buf - fill, fr.f);
            if (n == 0) break;
            fill += n;
        }
        if (!overlong && fill > start) TakeLine(s, buf + start, fill - start, bufAt + (long)start); // unended
        if (!ferror(fr.f)) MakeSentences(s, fr.f, buf);
    }
    s->state = ReaderClose(&fr);
    if (s->state != READ_OK) s->changeCount = s->changeNext = 0;

    int level = firstLevelBefore;
    for (int i = 0; i < HISTORY_DAYS; i++) {
        if (dayHasLevel[i]) level = dayLevel[i];
        s->level[i] = level;
    }
}

const HistoryChange *HistoryStatsChange(const HistoryStats *s, int i) {
    if (i < 0 || i >= s->changeCount) return nullptr;
    return &s->changes[(s->changeNext - 1 - i + 2 * HISTORY_CHANGES_MAX) % HISTORY_CHANGES_MAX];
}
