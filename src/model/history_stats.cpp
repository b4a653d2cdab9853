// history_stats: one pass over the change log, into the figures and sentences of the History view.
#include "history_stats.h"

#include "change_kinds.h"
#include "change_trail.h"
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

// ---------------------------------------------------------------------------------------------
// State of one read
// ---------------------------------------------------------------------------------------------

// The XP and level lines, for the undo and redo lines that point back at them; slot for slot with
// the trail, what each changed and in which column.
static ChangeTrail trail;
struct Tracked {
    int from, to;
    long long xp; // an XP line's net XP (its `gained` where the level moved with it)
    int col;      // -1 outside the range
    bool moved;   // an XP line that moved the level too, from lvFrom to lvTo
    int lvFrom, lvTo;
};
static Tracked tracked[CHANGE_TRAIL_MAX];
// The range's columns as they are filled: column 0 is the earliest the range can hold (for the
// months, 40 years before the last day's month; the months before the log's first are cut at the end).
static long slotDay;     // the first day of column 0
static int slotMonth;    // the months: year * 12 + month - 1 of column 0
static long earliestDay; // of the readable changes up to the last day, the earliest
static bool listLater;   // the lines dated after the last day go into the list too
// The level changes, folded in as they come: the earliest one's level before it in the range, each
// column's last level after, and the earliest one after the range's level before it.
static long firstLevelDay, afterLevelDay;
static int firstLevelBefore, afterLevelBefore;
static bool colHasLevel[HISTORY_COLUMNS_MAX];
static int colLevel[HISTORY_COLUMNS_MAX];
// Where the newest readable lines of the range are in the log, slot for slot with HistoryStats::changes.
static long long changeAt[HISTORY_CHANGES_MAX];
static size_t changeLen[HISTORY_CHANGES_MAX];

// ---------------------------------------------------------------------------------------------
// Sentences
// ---------------------------------------------------------------------------------------------

// The row of a kind the view has a sentence for, or null.
static const ChangeKindRow *FindKind(const char *word) {
    const ChangeKindRow *k = ChangeKindFind(word);
    return k && k->sentence ? k : nullptr;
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

// What a sentence's template needs of a line: its fields, and which of them must be whole numbers.
// Worked out once per template: every line of a long log asks.
constexpr int NEEDS_MAX = 8;
struct Needs {
    bool known;
    int count;
    struct {
        char key[24];
        size_t keyLen;
        bool number;
    } field[NEEDS_MAX];
    int fromAt, toAt; // the needs that are `from` and `to` as numbers, or -1
};
static Needs needs[CK_COUNT][2]; // a kind's own sentence, and its phrase in an undo or redo line

static const Needs *NeedsOf(ChangeKind kind, bool undone, const char *t) {
    Needs *n = &needs[kind][undone ? 1 : 0];
    if (n->known) return n;
    n->count = 0;
    n->fromAt = n->toAt = -1;
    for (const char *open = strchr(t, '{'); open && n->count < NEEDS_MAX; open = strchr(open + 1, '{')) {
        auto *f = &n->field[n->count];
        Placeholder(open, f->key, sizeof f->key, &f->number);
        f->keyLen = strlen(f->key);
        if (f->number && strcmp(f->key, "from") == 0) n->fromAt = n->count;
        if (f->number && strcmp(f->key, "to") == 0) n->toAt = n->count;
        n->count++;
    }
    n->known = true;
    return n;
}

// Whether the record has every field the template needs, without making its sentence; the `from`
// and `to` it read on the way, when it needs them.
static bool HasFields(const Needs *n, const HistoryRecord *r, HistoryFromTo *fromTo) {
    long long number[NEEDS_MAX];
    for (int i = 0; i < n->count; i++) {
        const HistoryField *f = HistoryFindN(r, n->field[i].key, n->field[i].keyLen);
        if (!f || (n->field[i].number && !HistoryFieldInt(f, &number[i]))) return false;
    }
    if (fromTo && n->fromAt >= 0 && n->toAt >= 0) *fromTo = HistoryFromTo{true, number[n->fromAt], number[n->toAt]};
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
// a field its sentence needs. own is the row of the line's kind (null for a kind of no row). An undo
// or redo line holds the label of the change it took back or did again as its name: it reads as
// "Undid: " or "Redid: " and its kind's phrase of that label.
static bool Describe(const HistoryRecord *r, const ChangeKindRow *own, HistoryChange *c,
                     HistoryFromTo *fromTo = nullptr) {
    bool undo = own && own->kind == CK_UNDO, redo = own && own->kind == CK_REDO;
    char kind[HISTORY_KIND_CAP];
    if ((undo || redo) && !FieldText(r, "kind", false, kind, sizeof kind)) return false;
    const char *word = undo || redo ? kind : r->kind;
    const ChangeKindRow *k = undo || redo ? FindKind(kind) : own && own->sentence ? own : nullptr;
    const char *t = !k                ? nullptr
                    : !(undo || redo) ? k->sentence
                    : !k->label       ? nullptr
                    : k->phrase       ? k->phrase
                                      : "{name}";
    if (t && !HasFields(NeedsOf(k->kind, undo || redo, t), r, fromTo)) return false;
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
// Lines
// ---------------------------------------------------------------------------------------------

static bool ValidDate(const HistoryRecord *r) {
    static const int DAYS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (r->year % 4 == 0 && r->year % 100 != 0) || r->year % 400 == 0;
    return r->day <= DAYS[r->month - 1] && (r->month != 2 || r->day <= 28 || leap);
}

// A line as the reader takes it: a history line, of a real date, without a zero byte (the writer never
// writes one, and it would end a field's text early), that its sentence can be made of.
bool HistoryLineReadable(const char *line, size_t len, HistoryRecord *r, const ChangeKindRow **own,
                         HistoryFromTo *fromTo) {
    if (fromTo) *fromTo = HistoryFromTo{false, 0, 0};
    if (len >= (size_t)HISTORY_LINE_CAP || memchr(line, 0, len) || !HistoryParse(line, len, r) || !ValidDate(r))
        return false;
    *own = ChangeKindFind(r->kind);
    return Describe(r, *own, nullptr, fromTo);
}

// ---------------------------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------------------------

static int MonthIndex(int year, int month) { return year * 12 + month - 1; }

static long MonthFirstDay(int index) {
    return HistoryDayNumber(index >= 0 ? index / 12 : (index - 11) / 12, (index % 12 + 12) % 12 + 1, 1);
}

// The Monday of the day's week (1970-01-01, day 0, was a Thursday).
static long MondayOf(long day) { return day - ((day + 3) % 7 + 7) % 7; }

static int SlotCount(HistoryRange range) {
    return range == HISTORY_RANGE_DAYS ? HISTORY_DAYS : range == HISTORY_RANGE_WEEKS ? HISTORY_WEEKS : HISTORY_MONTHS;
}

// The column a day falls in, or -1 outside the range (before its first column, after its last day).
static int ColumnOf(const HistoryStats *s, long day) {
    if (day < slotDay || day > s->lastDay) return -1;
    switch (s->range) {
    case HISTORY_RANGE_DAYS: return (int)(day - slotDay);
    case HISTORY_RANGE_WEEKS: return (int)((day - slotDay) / 7);
    case HISTORY_RANGE_MONTHS:
    case HISTORY_RANGE_COUNT: break;
    }
    int y, m, d;
    HistoryDate(day, &y, &m, &d);
    return MonthIndex(y, m) - slotMonth;
}

long HistoryColumnDay(const HistoryStats *s, int i) {
    switch (s->range) {
    case HISTORY_RANGE_DAYS: return s->firstDay + i;
    case HISTORY_RANGE_WEEKS: return s->firstDay + 7L * i;
    case HISTORY_RANGE_MONTHS:
    case HISTORY_RANGE_COUNT: break;
    }
    int y, m, d;
    HistoryDate(s->firstDay, &y, &m, &d);
    return MonthFirstDay(MonthIndex(y, m) + i);
}

long HistoryRangeLater(HistoryRange range, long lastDay) {
    if (range == HISTORY_RANGE_DAYS) return lastDay + HISTORY_DAYS;
    if (range == HISTORY_RANGE_WEEKS) return MondayOf(lastDay) + 7L * HISTORY_WEEKS + 6;
    int y, m, d;
    HistoryDate(lastDay, &y, &m, &d);
    return MonthFirstDay(MonthIndex(y, m) + HISTORY_MONTHS + 1) - 1;
}

// ---------------------------------------------------------------------------------------------
// Figures
// ---------------------------------------------------------------------------------------------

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

// The level went from `before` to `after` on that day, in column col (-1 outside the range).
static void LevelChange(const HistoryStats *s, long day, int col, int before, int after) {
    if (col < 0) {
        if (day > s->lastDay && day < afterLevelDay) afterLevelDay = day, afterLevelBefore = before;
        return;
    }
    if (day < firstLevelDay) firstLevelDay = day, firstLevelBefore = before;
    colHasLevel[col] = true;
    colLevel[col] = after;
}

static void AddXp(HistoryStats *s, int col, long long change) {
    if (col >= 0) s->xp[col] = AddSaturating(s->xp[col], change);
}

// An undo line takes back the XP or level change it points at, a redo line does it again: XP on the
// change's own day, the level on the day of the undo (it was the other level until then).
static void UndoOrRedo(HistoryStats *s, const HistoryRecord *r, long day, int col, bool redo) {
    char word[HISTORY_KIND_CAP];
    if (!HistoryGet(r, "kind", word, sizeof word)) return;
    const ChangeKindRow *k = ChangeKindFind(word);
    if (!k || (k->kind != CK_LEVEL && !ChangeKindMovesXp(k->kind))) return;
    char at[HISTORY_STAMP_LEN + 2];
    if (!HistoryGet(r, "at", at, sizeof at)) return;
    int slot = ChangeTrailUndo(&trail, k->kind, at, redo);
    if (slot < 0) return;
    const Tracked *t = &tracked[slot];
    if (k->kind == CK_LEVEL) LevelChange(s, day, col, redo ? t->from : t->to, redo ? t->to : t->from);
    else AddXp(s, t->col, redo ? t->xp : t->xp == LLONG_MIN ? LLONG_MAX : -t->xp);
    if (t->moved) LevelChange(s, day, col, redo ? t->lvFrom : t->lvTo, redo ? t->lvTo : t->lvFrom);
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

// The first pass takes each line's figures and keeps where the range's newest readable ones are; the
// second makes sentences of those alone, which is most of a line's cost.
static void TakeLine(HistoryStats *s, const LogLine *l) {
    if (l->overlong) {
        s->lines++, s->skipped++;
        return;
    }
    if (l->len == 0) return;
    s->lines++;
    HistoryRecord r;
    const ChangeKindRow *own;
    HistoryFromTo numbers;
    if (!HistoryLineReadable(l->text, l->len, &r, &own, &numbers)) {
        s->skipped++;
        return;
    }
    long day = HistoryDayNumber(r.year, r.month, r.day);
    if (day < s->logFirstDay) s->logFirstDay = day;
    if (day <= s->lastDay && day < earliestDay) earliestDay = day;
    if (day > s->logLastDay) s->logLastDay = day;
    int col = ColumnOf(s, day);
    if (col >= 0 || (listLater && day > s->lastDay)) {
        changeAt[s->changeNext] = l->at;
        changeLen[s->changeNext] = l->len;
        s->changeNext = (s->changeNext + 1) % HISTORY_CHANGES_MAX;
        if (s->changeCount < HISTORY_CHANGES_MAX) s->changeCount++;
    }
    if (!own) return;
    bool level = own->kind == CK_LEVEL;
    long long from = numbers.from, to = numbers.to;
    if ((level || ChangeKindMovesXp(own->kind)) &&
        (numbers.known || (HistoryGetInt(&r, "from", &from) && HistoryGetInt(&r, "to", &to)))) {
        // A payment that moved the level names both ends and the XP it gained in all.
        long long lvFrom = 0, lvTo = 0, gained = 0;
        bool moved = !level && HistoryGetInt(&r, "lvfrom", &lvFrom) && HistoryGetInt(&r, "lvto", &lvTo) &&
                     HistoryGetInt(&r, "gained", &gained);
        long long xp = moved ? gained : Difference(from, to);
        if (level) LevelChange(s, day, col, ClampToInt(from), ClampToInt(to));
        else AddXp(s, col, xp);
        if (moved) LevelChange(s, day, col, ClampToInt(lvFrom), ClampToInt(lvTo));
        tracked[ChangeTrailAdd(&trail, own->kind, l->text)] =
            Tracked{ClampToInt(from), ClampToInt(to), xp, col, moved, ClampToInt(lvFrom), ClampToInt(lvTo)};
    } else if (own->kind == CK_UNDO || own->kind == CK_REDO) {
        UndoOrRedo(s, &r, day, col, own->kind == CK_REDO);
    }
}

// Reads the range's newest readable lines again, at the places the first pass kept, into their sentences.
static void MakeSentences(HistoryStats *s, LogLines *log) {
    for (int i = 0; i < s->changeCount; i++) {
        HistoryChange *c = &s->changes[i];
        const char *line = log->again(log, changeAt[i], changeLen[i]);
        HistoryRecord r;
        const ChangeKindRow *own;
        if (!line || !HistoryLineReadable(line, changeLen[i], &r, &own, nullptr) ||
            !Describe(&r, own, c)) // the log changed meanwhile
            c->when[0] = c->text[0] = 0;
    }
}

static void Begin(HistoryStats *s, HistoryRange range, long lastDay) {
    s->range = range;
    s->lastDay = lastDay;
    s->columns = SlotCount(range);
    if (range == HISTORY_RANGE_DAYS) {
        slotDay = lastDay - (HISTORY_DAYS - 1);
    } else if (range == HISTORY_RANGE_WEEKS) {
        slotDay = MondayOf(lastDay) - 7L * (HISTORY_WEEKS - 1);
    } else {
        int y, m, d;
        HistoryDate(lastDay, &y, &m, &d);
        slotMonth = MonthIndex(y, m) - (HISTORY_MONTHS - 1);
        slotDay = MonthFirstDay(slotMonth);
    }
    s->firstDay = slotDay;
    s->changeCount = s->changeNext = 0;
    s->lines = s->skipped = 0;
    s->logFirstDay = LONG_MAX;
    s->logLastDay = LONG_MIN;
    for (int i = 0; i < HISTORY_COLUMNS_MAX; i++) {
        s->xp[i] = 0;
        colHasLevel[i] = false;
    }
    ChangeTrailClear(&trail);
    earliestDay = LONG_MAX;
    firstLevelDay = afterLevelDay = LONG_MAX;
}

// The months before the log's first are no columns: the range starts at its first month, or 40 years
// before its last when that is later.
static void CutEmptyMonths(HistoryStats *s) {
    int cut = HISTORY_MONTHS - 1;
    if (earliestDay != LONG_MAX) {
        int y, m, d;
        HistoryDate(earliestDay, &y, &m, &d);
        cut = Clamp(MonthIndex(y, m) - slotMonth, 0, HISTORY_MONTHS - 1);
    }
    if (cut == 0) return;
    s->columns = HISTORY_MONTHS - cut;
    memmove(s->xp, s->xp + cut, sizeof s->xp[0] * (size_t)s->columns);
    memmove(colHasLevel, colHasLevel + cut, sizeof colHasLevel[0] * (size_t)s->columns);
    memmove(colLevel, colLevel + cut, sizeof colLevel[0] * (size_t)s->columns);
    for (int i = s->columns; i < HISTORY_COLUMNS_MAX; i++) s->xp[i] = 0, colHasLevel[i] = false;
    s->firstDay = MonthFirstDay(slotMonth + cut);
}

// Before the range's first level change, the level it changed from; with none in the range, the level
// before the first one after it, or the current level when none came after either.
static void FillLevels(HistoryStats *s, int currentLevel) {
    int level = firstLevelDay != LONG_MAX   ? firstLevelBefore
                : afterLevelDay != LONG_MAX ? afterLevelBefore
                                            : currentLevel;
    for (int i = 0; i < HISTORY_COLUMNS_MAX; i++) {
        if (i < s->columns && colHasLevel[i]) level = colLevel[i];
        s->level[i] = level;
    }
}

void HistoryStatsScan(HistoryStats *s, LogLines *log, HistoryRange range, long lastDay, int currentLevel, bool later) {
    Begin(s, range, lastDay);
    listLater = later;
    LogLine l;
    while (log->state == READ_OK && log->next(log, &l)) TakeLine(s, &l);
    if (range == HISTORY_RANGE_MONTHS) CutEmptyMonths(s);
    FillLevels(s, currentLevel);
    if (log->state == READ_OK) MakeSentences(s, log);
    s->state = log->state;
}

void HistoryStatsReadRange(HistoryStats *s, const char *folder, HistoryRange range, long lastDay, int currentLevel,
                           bool later) {
    LogLines log;
    LogMergedOpen(&log, folder);
    HistoryStatsScan(s, &log, range, lastDay, currentLevel, later);
    s->state = LogMergedClose(&log); // a read error on the way shows only now
    if (s->state != READ_OK) s->changeCount = s->changeNext = 0;
}

void HistoryStatsRead(HistoryStats *s, const char *folder, int year, int month, int day, int currentLevel) {
    HistoryStatsReadRange(s, folder, HISTORY_RANGE_DAYS, HistoryDayNumber(year, month, day), currentLevel, true);
}

const HistoryChange *HistoryStatsChange(const HistoryStats *s, int i) {
    if (i < 0 || i >= s->changeCount) return nullptr;
    return &s->changes[(s->changeNext - 1 - i + 2 * HISTORY_CHANGES_MAX) % HISTORY_CHANGES_MAX];
}
