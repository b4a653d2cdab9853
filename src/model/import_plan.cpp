// import_plan: building a plan, joining it to the registers, and the report.
#include "import_plan.h"

#include "history.h"
#include "text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr int NAMES_NAMED_MAX = 12; // names a refusal lists before "and N more"
constexpr int SUFFIX_MAX = 999;     // "Run (999)"

// Indexed by ImportFormat, so the words must stay in the order of its values.
static const char *const FORMAT_WORDS[] = {"unknown", "loop_backup", "loop_csv", "habitica", "kestovar"};

// A value outside the known formats gives "unknown" instead of reading past the table.
const char *ImportFormatWord(ImportFormat f) {
    return f >= IMPORT_UNKNOWN && f <= IMPORT_KESTOVAR ? FORMAT_WORDS[f] : FORMAT_WORDS[0];
}

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// Appends to a bounded text, cutting at a character boundary.
static void Append(char *out, size_t cap, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
static void Append(char *out, size_t cap, const char *fmt, ...) {
    // out must already be a terminated text; what is added goes after it.
    size_t len = strlen(out);
    // Once the text is full, further pieces are dropped without a sign. This also keeps cap - len
    // below at 2 or more: room for at least one byte and the terminator.
    if (len + 1 >= cap) return;
    char piece[IMPORT_ERROR_CAP];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(piece, sizeof piece, fmt, ap);
    va_end(ap);
    CopyUtf8(out + len, piece, cap - len);
}

static void FormatCount(long long n, char *out, size_t cap) { FormatThousands(n, out, cap); }

// ---------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------

void ImportPlanClear(ImportPlan *p) { memset(p, 0, sizeof *p); }

void ImportRefuse(ImportPlan *p, const char *fmt, ...) {
    // The first refusal wins: later failures are often its consequences, and readers use p->error
    // to stop.
    if (p->error[0]) return;
    char text[IMPORT_ERROR_CAP];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    CopyUtf8(p->error, text, sizeof p->error);
}

void ImportNoteF(ImportPlan *p, ImportNoteKind kind, const char *fmt, ...) {
    // Notes past the limit are counted instead of kept, and the report ends with how many were not
    // shown.
    if (p->noteCount >= IMPORT_NOTES_MAX) {
        p->notesUntold++;
        return;
    }
    // Twice the size of a note, so the cut to length is normally left to CopyUtf8 rather than to
    // vsnprintf, which may split a character.
    char text[IMPORT_NOTE_CAP * 2];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    ImportNote *n = &p->notes[p->noteCount++];
    n->kind = kind;
    CopyUtf8(n->text, text, sizeof n->text);
}

// Trims blanks at both ends and turns control characters inside into spaces. Returns false only
// when the text was cut: with a cap of 4, "  a<tab>b " gives "a b" and true, and "abcd" gives
// "abc" and false.
bool ImportText(char *dst, size_t cap, const char *src, size_t len) {
    if (cap == 0) return len == 0;
    size_t a = 0, b = len;
    // Everything up to the space counts as blank, control characters included. Taking the byte as
    // unsigned keeps UTF-8 letters out of that range.
    auto blank = [](unsigned char c) { return c <= ' ' || c == 127; };
    while (a < b && blank((unsigned char)src[a])) a++;
    while (b > a && blank((unsigned char)src[b - 1])) b--;
    size_t n = 0;
    bool whole = true;
    for (size_t i = a; i < b; i++) {
        // One byte is held back for the terminator, which is written on every path with room.
        if (n + 1 >= cap) {
            whole = false;
            break;
        }
        unsigned char c = (unsigned char)src[i];
        dst[n++] = (char)(c < ' ' || c == 127 ? ' ' : c);
    }
    dst[n] = 0;
    // The cut may have fallen inside a character, so Utf8Fit gives the length that ends on a whole
    // one. A text that fitted needs no such step.
    if (!whole) dst[Utf8Fit(dst, n)] = 0;
    return whole;
}

// Unlike ImportText it trims nothing and changes only line breaks, each into one space, so that
// names from Kestovar's own export still match the records they came from.
bool ImportTextExact(char *dst, size_t cap, const char *src, size_t len) {
    if (cap == 0) return len == 0;
    size_t n = 0;
    for (; n < len && n + 1 < cap; n++) dst[n] = src[n] == '\n' || src[n] == '\r' ? ' ' : src[n];
    dst[n] = 0;
    if (n == len) return true;
    dst[Utf8Fit(dst, n)] = 0;
    return false;
}

// The name as a record holds it, told apart from the names already taken: "Run", "Run (2)", ...
template <typename Taken>
static void UniqueName(ImportPlan *p, char *out, size_t cap, const char *name, size_t len, const char *what,
                       const char *fallback, Taken taken) {
    // cap is the size of the record's field but also bounds what is written here, so it must not
    // be more than 128.
    char base[128];
    if (!(p->exactTexts ? ImportTextExact : ImportText)(base, cap, name, len))
        ImportNoteF(p, NOTE_ADAPTED, "The name of %s '%s...' was cut to %d bytes.", what, base, (int)cap - 1);
    // Kestovar's own records come back as they were, names held twice or empty included.
    if (p->exactTexts) return safe_strncpy(out, base, cap);
    // A name of nothing but blanks becomes "Routine" or "Quest", and takes part in the numbering
    // below like any other.
    if (!base[0]) safe_strncpy(base, fallback, sizeof base);
    safe_strncpy(out, base, cap);
    // Each try starts from base again, so the suffixes do not pile up as "Run (2) (3)".
    for (int n = 2; taken(out) && n <= SUFFIX_MAX; n++) {
        char suffix[16];
        snprintf(suffix, sizeof suffix, " (%d)", n);
        // The suffix must survive, so the name gives way. In a field of 32 bytes " (2)" takes 4
        // and the terminator 1, which leaves 27 for the name, less if byte 27 falls inside a
        // character.
        size_t room = cap - 1 - strlen(suffix);
        size_t keep = Utf8Fit(base, Min((int)strlen(base), (int)room));
        snprintf(out, cap, "%.*s%s", (int)keep, base, suffix);
    }
    // Compared with base, so a name that was merely cut or replaced by the fallback is not
    // reported as a double.
    if (strcmp(out, base) != 0)
        ImportNoteF(p, NOTE_ADAPTED, "Two of the file's %ss are named '%s': this one is '%s'.", what, base, out);
}

ImportedRoutine *ImportAddRoutine(ImportPlan *p, const char *name, size_t len, const char *what) {
    // The readers that know their totals refuse earlier with a list of names; this stops the rest
    // from writing past the array.
    if (p->routineCount >= MAX_ROUTINES) {
        ImportRefuse(p, "The file holds more %ss than the %d routines Kestovar keeps.", what, MAX_ROUTINES);
        return nullptr;
    }
    ImportedRoutine *ir = &p->routines[p->routineCount];
    memset(ir, 0, sizeof *ir);
    // Zero would be a reminder at midnight, so "none" needs a value of its own after the memset.
    ir->remindMinutes = -1;
    Routine *r = &ir->routine;
    // A caller that sets no rule still gets a valid one: daily, with the smallest step and no
    // reminder. The zeroed marks stay empty until ImportFinishRoutine.
    r->rule = RULE_DAILY;
    r->every = ROUTINE_EVERY_MIN;
    r->remind = REMIND_NONE;
    UniqueName(p, r->name, sizeof r->name, name, len, what, "Routine", [p](const char *n) {
        for (int i = 0; i < p->routineCount; i++)
            if (strcmp(p->routines[i].routine.name, n) == 0) return true;
        return false;
    });
    // Counted after the naming, so the new record is not compared with itself. The pointer
    // returned is the slot in the plan, to be filled in place.
    p->routineCount++;
    return ir;
}

Quest *ImportAddQuest(ImportPlan *p, const char *name, size_t len, const char *what) {
    // Works as ImportAddRoutine does; the record starts zeroed, so a quest is not done until the
    // caller says so.
    if (p->questCount >= MAX_QUESTS) {
        ImportRefuse(p, "The file holds more %ss than the %d quests Kestovar keeps.", what, MAX_QUESTS);
        return nullptr;
    }
    Quest *q = &p->quests[p->questCount];
    memset(q, 0, sizeof *q);
    UniqueName(p, q->name, sizeof q->name, name, len, what, "Quest", [p](const char *n) {
        for (int i = 0; i < p->questCount; i++)
            if (strcmp(p->quests[i].name, n) == 0) return true;
        return false;
    });
    p->questCount++;
    return q;
}

void ImportRefuseTooMany(ImportPlan *p, const char *what, int total, int cap, const char *const *names, int count) {
    char text[IMPORT_ERROR_CAP];
    snprintf(text, sizeof text, "The file holds %d %ss, more than the %d Kestovar keeps; these do not fit:", total,
             what, cap);
    int named = 0;
    // Names start at index cap, the first that does not fit. With a cap of 64 and 80 names, 12 are
    // listed from index 64 on and the line below adds "and 4 more".
    for (int i = cap; i < count && named < NAMES_NAMED_MAX; i++, named++)
        Append(text, sizeof text, "%s '%s'", named ? "," : "", names[i]);
    if (count - cap > named) Append(text, sizeof text, " and %d more", count - cap - named);
    Append(text, sizeof text, ". Nothing was imported.");
    // Passed through "%s" because a name in the text may hold a percent sign.
    ImportRefuse(p, "%s", text);
}

unsigned ImportWeekdaysFromSaturday(unsigned mask) {
    // Bit 0 of the result is Monday. Loop's Saturday alone (1) becomes bit 5 (32), its Monday (4)
    // becomes bit 0 (1), and all seven (127) stay 127.
    unsigned out = 0;
    // Loop's bit i is Calendar's day i + 1 modulo 7: 0 Saturday, 1 Sunday, 2 Monday, ... 6 Friday.
    for (int monday0 = 0; monday0 < 7; monday0++)
        if (mask & (1u << ((monday0 + 2) % 7))) out |= 1u << monday0;
    return out;
}

// Sets a rule in every case and returns whether it says exactly the same. The order of the tests
// matters: 7 in 7 is taken as daily before the weekly test, and 1 in 7 as weekly before the test
// for every N days.
bool ImportFrequencyRule(int num, int den, Routine *r) {
    // Any equal pair above 0 is daily, 3 in 3 as much as 1 in 1. every is left as it was.
    if (num > 0 && num == den) {
        r->rule = RULE_DAILY;
        return true;
    }
    if (den == 7 && num >= 1 && num <= 7) {
        r->rule = RULE_WEEKLY;
        r->every = num;
        return true;
    }
    if (num == 1 && den >= ROUTINE_EVERY_MIN && den <= ROUTINE_EVERY_MAX) {
        r->rule = RULE_EVERY;
        r->every = den;
        return true;
    }
    // Everything else becomes a number of times a week. Zero or negative input cannot be scaled
    // and ends as 7.
    r->rule = RULE_WEEKLY;
    // 10 times in 30 days: (140 + 30) / 60 is 2, for 2.33 a week. 2 in 30 comes to 0 and is raised
    // to 1 below, and 20 in 10 comes to 14 and is lowered to 7. The long long keeps large numbers
    // from overflowing.
    long long n = num > 0 && den > 0 ? (7LL * num * 2 + den) / (2LL * den) : 7; // rounded half up
    r->every = (int)(n < 1 ? 1 : n > 7 ? 7 : n);
    return false;
}

int ImportCountMarks(const Routine *r, DayMark m) {
    int n = 0;
    // Adds 1 for each day of the span whose mark equals m, so it costs a full walk over
    // ROUTINE_SPAN per call.
    for (long d = 0; d < ROUTINE_SPAN; d++) n += RoutineMarkOf(r, r->start + d) == m;
    return n;
}

bool ImportDayInRange(long day) {
    // Worked out once, on the first call. Both end days are in range.
    static const long FIRST = HistoryDayNumber(1900, 1, 1), LAST = HistoryDayNumber(9999, 12, 31);
    return day >= FIRST && day <= LAST;
}

// Turns the loose list of days into the routine's marks. The list may be unsorted, hold a day
// twice or be empty; it is left sorted.
void ImportFinishRoutine(ImportPlan *p, ImportedRoutine *ir, ImportDays *days, long today) {
    Routine *r = &ir->routine;
    ImportDays &list = *days;
    std::sort(list.begin(), list.end(), [](const ImportDay &a, const ImportDay &b) { return a.day < b.day; });
    memset(r->marks, 0, sizeof r->marks);
    // The earliest day becomes the first, so no day in the list lies before it. This must be set
    // before any mark is written, since marks are placed relative to start.
    r->start = list.empty() ? today : list.front().day;
    int outside = 0;
    long lastKept = r->start;
    for (const ImportDay &d : list) {
        // The days are sorted, so once one falls past the span all later ones do too; the loop
        // goes on just to count them.
        if (d.day - r->start >= ROUTINE_SPAN) {
            outside++;
            continue;
        }
        // Done wins over skip when a day is listed twice. That also makes the result independent
        // of the order std::sort leaves equal days in.
        if (RoutineMarkOf(r, d.day) != MARK_DONE) RoutineSetMark(r, d.day, d.mark);
        lastKept = d.day;
    }
    if (outside) {
        char last[16];
        FormatDay(lastKept, last, sizeof last);
        ImportNoteF(p, NOTE_LEFT_OUT, "%d marks of '%s' after %s: a routine keeps %d years of marks from its first.",
                    outside, r->name, last, ROUTINE_SPAN / 366);
    }
}

void ImportFinishRoutines(ImportPlan *p, ImportDays *days, long today) {
    // days must have an entry for each routine of the plan, in the same order; a routine with an
    // empty list starts today.
    for (int i = 0; i < p->routineCount; i++) ImportFinishRoutine(p, &p->routines[i], &days[i], today);
    // Kestovar's own export is exempt from this note, and a plan without routines has no need of
    // it.
    if (p->routineCount > 0 && p->format != IMPORT_KESTOVAR)
        ImportNoteF(p, NOTE_ADAPTED,
                    "New routines give 0 XP and 0 CP for a done day (set their rewards with Edit in Routines); the "
                    "marks imported add nothing to the character.");
}

// ---------------------------------------------------------------------------------------------
// Merging
// ---------------------------------------------------------------------------------------------

// The register's record a planned one joins: the n-th of its name for the plan's n-th of that name, so
// that records held twice under one name (Kestovar's own export keeps them) each find their own.
template <typename PlanName, typename HeldName>
static int NthOfName(int index, PlanName planName, int held, HeldName heldName) {
    const char *name = planName(index);
    // Counts the earlier records of the plan with this name. For the second "Run" it is 1, so the
    // loop below passes one held "Run" and returns the next; with just one held the answer is -1
    // and the record is new.
    int nth = 0;
    for (int i = 0; i < index; i++) nth += strcmp(planName(i), name) == 0;
    for (int i = 0; i < held; i++)
        if (strcmp(heldName(i), name) == 0 && nth-- == 0) return i;
    return -1;
}

static int FindRoutine(const ImportPlan *p, int i) {
    auto planName = [p](int k) -> const char * { return p->routines[k].routine.name; };
    return NthOfName(i, planName, routineCount, [](int k) -> const char * { return routines[k].name; });
}

static int FindQuest(const ImportPlan *p, int i) {
    auto planName = [p](int k) -> const char * { return p->quests[k].name; };
    return NthOfName(i, planName, questCount, [](int k) -> const char * { return quests[k].name; });
}

static int FindChain(const ImportPlan *p, int i) {
    auto planName = [p](int k) -> const char * { return p->chains[k].name; };
    return NthOfName(i, planName, chainCount, [](int k) -> const char * { return chains[k].name; });
}

// The held routine's last marked day, or start - 1.
static long LastMark(const Routine *r) {
    // Searched from the end of the span backwards. The result of start - 1 for a routine without
    // marks puts no limit on EarliestStart beyond a full span.
    for (long d = ROUTINE_SPAN - 1; d >= 0; d--)
        if (RoutineMarkOf(r, r->start + d) != MARK_NONE) return r->start + d;
    return r->start - 1;
}

// The first day a held routine can move back to for marks from `earliest` on: never so far that its
// own last mark leaves its span, and for every N days by whole steps of N, so its due days stay.
static long EarliestStart(const Routine *held, long earliest) {
    if (earliest >= held->start) return held->start;
    // With this start the last mark falls on the last day of the span; any earlier and it would be
    // lost.
    long bound = LastMark(held) - ROUTINE_SPAN + 1;
    long want = earliest > bound ? earliest : bound;
    if (held->rule != RULE_EVERY || held->every < 1) return want;
    // Steps are rounded up to reach want or go past it. With N = 3, a start of 100 and want = 95,
    // two steps give 94. If 94 is below the bound, the last line goes back one step to 97, and the
    // days before 97 stay outside.
    long steps = (held->start - want + held->every - 1) / held->every;
    long start = held->start - steps * held->every;
    return start < bound ? start + held->every : start;
}

// Fills res the same way whether or not it applies, so a dry run foretells the real one. A mark
// the routine already has stays, even where the file says otherwise.
static void JoinRoutine(const Routine *from, Routine *held, ImportRoutineResult *res, bool apply) {
    // Stays at the held start when the planned routine has no marks, in which case nothing moves.
    long earliest = held->start;
    for (long d = 0; d < ROUTINE_SPAN; d++)
        if (RoutineMarkOf(from, from->start + d) != MARK_NONE) {
            earliest = from->start + d;
            break;
        }
    long start = EarliestStart(held, earliest);
    // The move is prepared in a copy, as it may turn out that no mark can be added and the held
    // routine must then stay untouched.
    Routine moved;
    Routine *into = held;
    if (apply && start < held->start) {
        moved = *held;
        moved.start = start;
        // Marks are stored relative to start, so after the move they are cleared and written again
        // day by day.
        memset(moved.marks, 0, sizeof moved.marks);
        for (long d = 0; d < ROUTINE_SPAN; d++)
            RoutineSetMark(&moved, held->start + d, RoutineMarkOf(held, held->start + d));
        into = &moved;
    }
    for (long d = 0; d < ROUTINE_SPAN; d++) {
        long day = from->start + d;
        DayMark m = RoutineMarkOf(from, day);
        if (m == MARK_NONE) continue;
        // start is the first day after the move even in a dry run, so this count is the same in
        // both.
        if (day < start || day - start >= ROUTINE_SPAN) {
            res->outside++;
            continue;
        }
        // Read from held, which still has its old start and marks; days before that start count as
        // unmarked.
        DayMark had = day >= held->start ? RoutineMarkOf(held, day) : MARK_NONE;
        if (had == MARK_NONE) {
            res->added++;
            if (apply) RoutineSetMark(into, day, m);
        } else if (had != m) {
            // The two disagree and the held mark stands. Equal marks are not counted at all.
            res->kept++;
        }
    }
    // Without a new mark the routine keeps its first day, and any prepared copy is dropped.
    if (res->added == 0) return;
    if (start < held->start) res->moved = true, res->movedFrom = held->start, res->movedTo = start;
    if (into != held) *held = moved;
    if (apply) RoutinesTouched();
}

// Refuses a merge for new records past a register's room, naming the ones that do not fit.
template <typename NameOf>
static bool Fits(ImportResult *r, const char *what, int held, int cap, int fresh, const ImportFate *fates, int count,
                 NameOf nameOf) {
    if (held + fresh <= cap) return true;
    // The first records that are new, in the plan's order, would still fit. With 60 of 64 held and
    // 7 new, room is 4 and the last 3 are named.
    int room = cap - held;
    snprintf(r->error, sizeof r->error, "%s holds %d of its %d; the file brings %d new: these do not fit:", what, held,
             cap, fresh);
    int seen = 0, named = 0;
    for (int i = 0; i < count; i++) {
        // seen goes up for new records alone, because || stops at the first test for the others.
        if (fates[i] != FATE_NEW || seen++ < room) continue;
        if (named < NAMES_NAMED_MAX) Append(r->error, sizeof r->error, "%s '%s'", named ? "," : "", nameOf(i));
        // Goes on counting past the names listed, which is what "and N more" is worked out from.
        named++;
    }
    if (named > NAMES_NAMED_MAX) Append(r->error, sizeof r->error, " and %d more", named - NAMES_NAMED_MAX);
    Append(r->error, sizeof r->error, ". Nothing was imported.");
    return false;
}

// Works in three steps: decide each record's fate, check that the new ones fit, then count and,
// with apply, write. Nothing is written before all three registers have passed, so a refusal
// leaves them as they were. It does not look at p->error; a refused plan must be stopped before
// this call.
bool ImportMerge(const ImportPlan *p, ImportResult *r, bool apply) {
    memset(r, 0, sizeof *r);
    int newRoutines = 0, newQuests = 0, newChains = 0;
    for (int i = 0; i < p->routineCount; i++) {
        // Matched before anything is appended, or a record just added could be taken for one that
        // was there.
        int t = FindRoutine(p, i);
        // FATE_SAME is provisional: it becomes FATE_JOINED further down if the routine turns out
        // to gain a mark.
        r->routines[i].fate = t < 0 ? FATE_NEW : FATE_SAME;
        r->routines[i].target = t;
        newRoutines += t < 0;
    }
    for (int i = 0; i < p->questCount; i++) {
        int t = FindQuest(p, i);
        // Done travels one way: a quest done in the file completes the held one, but an open quest
        // in the file does not reopen it.
        r->quests[i] = t < 0 ? FATE_NEW : p->quests[i].done && !quests[t].done ? FATE_JOINED : FATE_SAME;
        newQuests += t < 0;
    }
    for (int i = 0; i < p->chainCount; i++) {
        r->chains[i] = FindChain(p, i) < 0 ? FATE_NEW : FATE_SAME;
        newChains += r->chains[i] == FATE_NEW;
    }
    // Routines' fates sit inside their results: gathered for the check.
    ImportFate routineFates[MAX_ROUTINES];
    for (int i = 0; i < p->routineCount; i++) routineFates[i] = r->routines[i].fate;
    if (!Fits(r, "Routines", routineCount, MAX_ROUTINES, newRoutines, routineFates, p->routineCount,
              [p](int i) { return p->routines[i].routine.name; }) ||
        !Fits(r, "The quest journal", questCount, MAX_QUESTS, newQuests, r->quests, p->questCount,
              [p](int i) { return p->quests[i].name; }) ||
        !Fits(r, "Chain quests", chainCount, MAX_CHAINS, newChains, r->chains, p->chainCount,
              [p](int i) { return p->chains[i].name; }))
        return false;

    for (int i = 0; i < p->routineCount; i++) {
        ImportRoutineResult *res = &r->routines[i];
        const Routine *from = &p->routines[i].routine;
        if (res->fate == FATE_NEW) {
            // In a new routine every done or skipped day counts as added.
            res->added = ImportCountMarks(from, MARK_DONE) + ImportCountMarks(from, MARK_SKIP);
            r->routinesAdded++;
            res->target = routineCount + r->routinesAdded - 1;
            if (apply) {
                Routine *to = RoutineAppend(from->start);
                *to = *from;
                // A peer's reminder comes along (its days aside: a routine reminds on its due days).
                if (p->routines[i].remindMinutes >= 0) to->remind = p->routines[i].remindMinutes;
                RoutinesTouched();
            }
        } else {
            // res->target is the held routine's index, found in the first step.
            JoinRoutine(from, &routines[res->target], res, apply);
            if (res->added) res->fate = FATE_JOINED, r->routinesJoined++;
            r->marksKept += res->kept;
        }
        r->marksAdded += res->added;
    }
    for (int i = 0; i < p->questCount; i++) {
        if (r->quests[i] == FATE_NEW) {
            r->questsAdded++;
            // Fits has made sure there is room for this record.
            if (apply) *QuestAppend() = p->quests[i];
        } else if (r->quests[i] == FATE_JOINED) {
            r->questsCompleted++;
            // Looked up again because quests keep just their fate. Quests appended meanwhile stand
            // after the held ones, so the same record is found.
            if (apply) quests[FindQuest(p, i)].done = true;
        } else {
            r->questsSame++;
        }
    }
    for (int i = 0; i < p->chainCount; i++) {
        if (r->chains[i] == FATE_SAME) {
            // A chain is matched by name alone: steps that differ in the file are not brought
            // over.
            r->chainsSame++;
            continue;
        }
        r->chainsAdded++;
        if (apply) {
            ChainQuest *c = ChainAppend();
            *c = p->chains[i];
            // Called on the register's copy, after the assignment, which would otherwise overwrite
            // what it builds.
            ChainRebuildChildren(c);
        }
    }
    return true;
}

bool ImportChangesAnything(const ImportResult *r) {
    // Days kept or left out do not count: they change nothing. Completed quests do, although they
    // add no record.
    return r->routinesAdded + r->marksAdded + r->questsAdded + r->questsCompleted + r->chainsAdded > 0;
}

// ---------------------------------------------------------------------------------------------
// The report
// ---------------------------------------------------------------------------------------------

struct Out {
    // The caller's function and its own pointer, passed together to the helpers that write the
    // report.
    void (*line)(const char *, void *);
    void *ctx;
};

static void Say(const Out &o, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void Say(const Out &o, const char *fmt, ...) {
    char text[IMPORT_ERROR_CAP];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    // The text lives in a local buffer, so a receiver that wants to keep a line must copy it. A
    // line longer than the buffer is cut.
    o.line(text, o.ctx);
}

static void Reminder(const ImportedRoutine *ir, char *out, size_t cap) {
    // Left empty when there is no reminder, so the caller can print it in every case.
    out[0] = 0;
    if (ir->remindMinutes < 0) return;
    char days[64] = "";
    if ((ir->remindDays & 127u) == 127u) safe_strncpy(days, "every day", sizeof days);
    // Bit 0 is Monday, as ImportWeekdaysFromSaturday leaves it. The loop does not run when all
    // seven are set, since "every day" is already there.
    for (int d = 0; d < 7 && (ir->remindDays & 127u) != 127u; d++)
        if (ir->remindDays & (1u << d)) Append(days, sizeof days, "%s%s", days[0] ? " " : "", WeekdayName(d));
    // 450 minutes is told as 07:30.
    snprintf(out, cap, "; reminder at %02d:%02d on %s", ir->remindMinutes / 60, ir->remindMinutes % 60,
             days[0] ? days : "no day");
}

static void RoutineLines(const Out &o, const ImportPlan *p, const ImportResult *r, ImportFate fate,
                         const char *heading) {
    int n = 0;
    // Counted first, because the heading carries the number and is left out when there is none.
    for (int i = 0; i < p->routineCount; i++) n += r->routines[i].fate == fate;
    if (!n) return;
    Say(o, "%s (%d):", heading, n);
    for (int i = 0; i < p->routineCount; i++) {
        const ImportRoutineResult &res = r->routines[i];
        if (res.fate != fate) continue;
        const ImportedRoutine *ir = &p->routines[i];
        const Routine *from = &ir->routine;
        // Rule, first day and counts describe the routine in the file, not the one in the
        // register.
        char rule[64], first[16], done[32], skipped[32], remind[96];
        RoutineRuleText(from, rule, sizeof rule);
        FormatDay(from->start, first, sizeof first);
        FormatCount(ImportCountMarks(from, MARK_DONE), done, sizeof done);
        FormatCount(ImportCountMarks(from, MARK_SKIP), skipped, sizeof skipped);
        Reminder(ir, remind, sizeof remind);
        if (fate == FATE_NEW) {
            Say(o, "  + %s (%s): %s days done, %s skipped, from %s%s", from->name, rule, done, skipped, first, remind);
            continue;
        }
        char line[IMPORT_ERROR_CAP];
        if (fate == FATE_JOINED) snprintf(line, sizeof line, "  ~ %s: %d marks added", from->name, res.added);
        else snprintf(line, sizeof line, "  = %s", from->name);
        // These parts are added for unchanged routines as well: one that gained nothing may still
        // have days that differ or fell outside.
        if (res.kept) Append(line, sizeof line, "; %d days kept as they were marked here", res.kept);
        if (res.outside) Append(line, sizeof line, "; %d marks left out (past the routine's 40 years)", res.outside);
        if (res.moved) {
            char was[16], now[16];
            FormatDay(res.movedFrom, was, sizeof was);
            FormatDay(res.movedTo, now, sizeof now);
            Append(line, sizeof line, "; its first day moved from %s to %s", was, now);
        }
        // The finished line goes out directly, since Say would read a percent sign in a name as a
        // format.
        o.line(line, o.ctx);
    }
}

// Reads only the plan and the result, so it can follow a dry run as well as an applied merge. The
// receiver gets one line per call.
void ImportReport(const ImportPlan *p, const ImportResult *r, void (*line)(const char *text, void *ctx), void *ctx) {
    const Out o = {line, ctx};
    Say(o, "From %s:", p->source);
    RoutineLines(o, p, r, FATE_NEW, "Routines added");
    RoutineLines(o, p, r, FATE_JOINED, "Routines already here, given the marks they lacked");
    RoutineLines(o, p, r, FATE_SAME, "Routines already here that lacked nothing");
    // Indexed by fate: new, joined, same. The order must follow ImportFate.
    static const char *const QUEST_HEADINGS[] = {"Quests added", "Quests already here, now completed",
                                                 "Quests already here, left as they are"};
    // The middle heading is empty because ImportMerge gives a chain no fate but new or same.
    static const char *const CHAIN_HEADINGS[] = {"Chains added", "", "Chains already here, left as they are"};
    for (int fate = FATE_NEW; fate <= FATE_SAME; fate++) {
        int n = 0;
        for (int i = 0; i < p->questCount; i++) n += r->quests[i] == fate;
        if (n) Say(o, "%s (%d):", QUEST_HEADINGS[fate], n);
        for (int i = 0; i < p->questCount; i++)
            if (r->quests[i] == fate)
                Say(o, "  %s %s%s",
                    fate == FATE_NEW      ? "+"
                    : fate == FATE_JOINED ? "~"
                                          : "=",
                    p->quests[i].name, p->quests[i].done && fate == FATE_NEW ? " (done)" : "");
        n = 0;
        for (int i = 0; i < p->chainCount; i++) n += r->chains[i] == fate;
        if (n) Say(o, "%s (%d):", CHAIN_HEADINGS[fate], n);
        for (int i = 0; i < p->chainCount; i++)
            if (r->chains[i] == fate)
                Say(o, "  %s %s (%d steps)", fate == FATE_NEW ? "+" : "=", p->chains[i].name, p->chains[i].nodeCount);
    }
    // Indexed by ImportNoteKind: left out first, then adapted.
    static const char *const NOTE_HEADINGS[] = {"Left out:", "Changed to fit:"};
    for (int kind = NOTE_LEFT_OUT; kind <= NOTE_ADAPTED; kind++) {
        bool any = false;
        for (int i = 0; i < p->noteCount; i++) {
            if (p->notes[i].kind != kind) continue;
            // Printed with the first note of its kind, so a kind without notes has no heading.
            if (!any) o.line(NOTE_HEADINGS[kind], o.ctx);
            any = true;
            Say(o, "  - %s", p->notes[i].text);
        }
    }
    if (p->notesUntold) Say(o, "(%d more notes not shown)", p->notesUntold);
}
