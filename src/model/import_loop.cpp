// import_loop: Loop's backup (SQLite) and CSV export (zip or folder) into a plan.
#include "import_loop.h"

#include "csv.h"
#include "text.h"

#include <sqlite3.h>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>

// ---------------------------------------------------------------------------------------------
// Constants and types
// ---------------------------------------------------------------------------------------------

constexpr long long DAY_MS = 86400000LL;
// An archive with more entries than this is refused from its count, before a single entry is
// looked at.
constexpr int ZIP_ENTRIES_MAX = 20000;
constexpr int NAMES_MAX = 4096; // habits a file may list (past 64 they are only named, in a refusal)

// Loop's values of a day.
constexpr int LOOP_SKIP = 3, LOOP_YES_MANUAL = 2, LOOP_YES_AUTO = 1, LOOP_NO = 0, LOOP_UNKNOWN = -1;

// A habit as either file describes it.
struct LoopHabit {
    // The name may be empty when it comes from a backup; the CSV reader turns such a row down.
    // Missing texts stay empty, and an empty unit is told as "no unit".
    std::string name, question, description, unit;
    // Times and days: num times in den days. 1 in 1 is a daily habit, which is also what a missing
    // or unusable value falls back to.
    int num = 1, den = 1;
    bool archived = false, numeric = false, atMost = false;
    // In plain units, while the check-ins of a numeric habit count thousandths: a target of 2 is
    // met by a value of 2000.
    double target = 0;
    // The value -1 fails the range check in AddHabit, so a habit without an hour or without a
    // minute gets no reminder. The CSV reader leaves both at -1.
    int remindHour = -1, remindMin = -1;
    unsigned remindDays = 127; // Loop's order: bit 0 Saturday
};

// What the check-ins of one habit came to, for its notes.
struct HabitTally {
    // Counts of check-ins, except that unreadable counts lines of a CSV file; the backup reader
    // leaves it at 0. One check-in can raise both notes and outOfRange.
    int outOfRange = 0, notes = 0, unreadable = 0;
};

// ---------------------------------------------------------------------------------------------
// The mapping
// ---------------------------------------------------------------------------------------------

// The mark of one of Loop's values: a check-in (YES_MANUAL) is done, a skip skipped; YES_AUTO is Loop's
// own fill-in and NO and UNKNOWN are nothing. A numeric habit's value is its amount x 1000: done when
// it reaches the target (at most the target, for a habit of "at most").
static DayMark MarkOf(const LoopHabit &h, long long value) {
    // For a yes-or-no habit 2 becomes done and 3 becomes skipped; 1, 0, -1 and any other number
    // give no mark.
    if (!h.numeric) return value == LOOP_YES_MANUAL ? MARK_DONE : value == LOOP_SKIP ? MARK_SKIP : MARK_NONE;
    // Must come before the target test: a negative value such as UNKNOWN would otherwise pass as
    // an amount of "at most".
    if (value < 0) return MARK_NONE;
    double amount = (double)value / 1000.0;
    // With a target of 2.5, a value of 2500 is 2.5 and done, 2499 is not. An amount of 0 counts
    // for "at most" but not for "at least", even when the target is 0. The 1e-9 forgives rounding
    // in a stored target.
    bool met = h.atMost ? amount <= h.target : amount > 0 && amount + 1e-9 >= h.target;
    return met ? MARK_DONE : MARK_NONE;
}

// Writes a target the way a person would: 2 rather than 2.000000, and 2.5 as it is. The first
// branch also keeps 1500000 from turning into %g's 1.5e+06.
static void Fraction(double v, char *out, size_t cap) {
    if (v == std::floor(v) && std::fabs(v) < 1e12) snprintf(out, cap, "%.0f", v);
    else snprintf(out, cap, "%g", v);
}

// The routine a habit becomes, with the notes on what changed on the way.
static ImportedRoutine *AddHabit(ImportPlan *p, const LoopHabit &h) {
    // The notes below use r->name rather than h.name, because ImportAddRoutine may have cut the
    // name or given it a number. On null the refusal is already in the plan, so callers just
    // return.
    ImportedRoutine *ir = ImportAddRoutine(p, h.name.data(), h.name.size(), "habit");
    if (!ir) return nullptr;
    Routine *r = &ir->routine;
    // A routine has one note for Loop's two texts: the question wins, and the description is taken
    // when there is no question.
    const std::string &note = h.question.empty() ? h.description : h.question;
    if (!ImportText(r->note, sizeof r->note, note.data(), note.size()))
        ImportNoteF(p, NOTE_ADAPTED, "The question of '%s' was cut to %d bytes.", r->name, ROUTINE_NOTE_CAP - 1);
    if (!h.question.empty() && !h.description.empty())
        ImportNoteF(p, NOTE_LEFT_OUT, "The description of '%s': the routine's note holds its question.", r->name);
    // The rule is set either way; false means it is only the nearest one. 3 times in 14 days is
    // 1.5 a week, rounds to 2 a week, and RoutineRuleText then reads that rule back for the note.
    if (!ImportFrequencyRule(h.num, h.den, r)) {
        char rule[64];
        RoutineRuleText(r, rule, sizeof rule);
        ImportNoteF(p, NOTE_ADAPTED, "'%s' is %d times in %d days in Loop: here it is '%s', the nearest.", r->name,
                    h.num, h.den, rule);
    }
    if (h.numeric) {
        char target[32];
        Fraction(h.target, target, sizeof target);
        ImportNoteF(p, NOTE_ADAPTED,
                    "'%s' counts an amount (%s): a day is done when it came to %s %s; the amounts themselves are "
                    "left out.",
                    r->name, h.unit.empty() ? "no unit" : h.unit.c_str(), h.atMost ? "at most" : "at least", target);
    }
    if (h.archived)
        ImportNoteF(p, NOTE_ADAPTED, "'%s' was archived in Loop: here it is a routine like the others.", r->name);
    // Both parts must be in range, so a missing minute drops the reminder too. 7:30 becomes 450
    // minutes after midnight; otherwise remindMinutes keeps the -1 that ImportAddRoutine gave it.
    if (h.remindHour >= 0 && h.remindHour < 24 && h.remindMin >= 0 && h.remindMin < 60) {
        ir->remindMinutes = h.remindHour * 60 + h.remindMin;
        // The mask drops bits above the seven days, which a negative or oversized number in the
        // file would set, before the week is turned to start on Monday.
        ir->remindDays = ImportWeekdaysFromSaturday(h.remindDays & 127u);
    }
    return ir;
}

// Call this once per habit, after its last check-in: each count that is not 0 becomes one note, so
// a long history does not flood the plan's limited notes.
static void TallyNotes(ImportPlan *p, const char *name, const HabitTally &t) {
    if (t.outOfRange)
        ImportNoteF(p, NOTE_LEFT_OUT, "%d check-ins of '%s' dated before 1900 or after 9999.", t.outOfRange, name);
    if (t.notes)
        ImportNoteF(p, NOTE_LEFT_OUT, "The notes of %d check-ins of '%s': routines keep no notes per day.", t.notes,
                    name);
    if (t.unreadable)
        ImportNoteF(p, NOTE_LEFT_OUT, "%d lines of the check-ins of '%s' that could not be read.", t.unreadable, name);
}

// Days without a mark leave first, so a "no" with an impossible date is not told as left out. The
// same day may be pushed twice; ImportFinishRoutine settles that.
static void AddDay(ImportDays *days, HabitTally *t, long day, DayMark m) {
    if (m == MARK_NONE) return;
    if (!ImportDayInRange(day)) {
        t->outOfRange++;
        return;
    }
    days->push_back(ImportDay{day, m});
}

// A habit count past the register's: the file is refused, naming what does not fit.
static bool TooMany(ImportPlan *p, const std::vector<std::string> &names) {
    // Callers ask this before the first AddHabit, so a file with too many habits is refused with
    // its names listed and adds no routine to the plan.
    if ((int)names.size() <= MAX_ROUTINES) return false;
    // These pointers borrow from names, which must stay unchanged until the refusal is written.
    std::vector<const char *> list;
    for (const std::string &n : names) list.push_back(n.c_str());
    ImportRefuseTooMany(p, "habit", (int)names.size(), MAX_ROUTINES, list.data(), (int)list.size());
    return true;
}

// ---------------------------------------------------------------------------------------------
// The backup
// ---------------------------------------------------------------------------------------------

static std::string ColumnText(sqlite3_stmt *s, int i) {
    // The text is asked for before its length: sqlite3_column_text may convert the value to UTF-8,
    // and sqlite3_column_bytes then counts the converted bytes. NULL becomes an empty string.
    const unsigned char *t = sqlite3_column_text(s, i);
    return t ? std::string((const char *)t, (size_t)sqlite3_column_bytes(s, i)) : std::string();
}

static int ColumnInt(sqlite3_stmt *s, int i, int fallback) {
    // NULL has to be told apart here, since sqlite3_column_int64 reads it as 0, which is a real
    // value for an hour or a flag.
    if (sqlite3_column_type(s, i) == SQLITE_NULL) return fallback;
    long long v = sqlite3_column_int64(s, i);
    // Numbers past a thousand million either way take the fallback, so the cast to int cannot lose
    // bits.
    return v < -1000000000LL || v > 1000000000LL ? fallback : (int)v;
}

// The table's column names (lower case) into cols, empty when there is no such table (a view does
// not count). False when the database could not be read.
static bool Columns(sqlite3 *db, const char *table, std::set<std::string> *cols) {
    sqlite3_stmt *s = nullptr;
    char sql[160];
    snprintf(sql, sizeof sql, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower('%s')", table);
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    // SQLITE_DONE means the query ran and found no such table: true, with cols left empty. Any
    // other code is a failed read.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE;
    snprintf(sql, sizeof sql, "PRAGMA table_info(%s)", table);
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    // Column 1 of each row that table_info returns is the column's name.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string c = ColumnText(s, 1);
        // SQLite ignores the case of ASCII letters in column names but std::set does not, so names
        // are lowered to match the lower-case literals they are looked up with.
        for (char &ch : c) ch = (char)(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
        cols->insert(c);
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

// A column where the schema has it, else what Loop's migrations filled it with.
static std::string Pick(const std::set<std::string> &cols, const char *name, const char *fallback) {
    // The fallback is an SQL expression, pasted as it stands: "''", "NULL" or a number. A missing
    // column is thus replaced by a constant and the positions in the SELECT stay the same for
    // every schema.
    return cols.count(name) ? std::string(name) : std::string(fallback);
}

// sqlite3_errmsg reads the error from the connection, so this must run before sqlite3_close.
static void Damaged(ImportPlan *p, sqlite3 *db) {
    ImportRefuse(p, "The backup cannot be read (%s): it may be damaged. Nothing was imported.", sqlite3_errmsg(db));
}

// Habits are read and added first, then the check-ins are shared out by habit id, and the marks
// are set last. The plan must come in without routines: index i means the same habit in habits,
// ids, tally, days and p->routines.
static void ReadBackup(sqlite3 *db, long today, ImportPlan *p) {
    sqlite3_stmt *s = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int(s, 0);
    // sqlite3_finalize repeats the error of a failed step. If the prepare itself failed, s is null
    // and this returns SQLITE_OK; version stays 0 and Columns meets the unreadable file with its
    // own queries.
    int rc = sqlite3_finalize(s);
    if (rc != SQLITE_OK) return Damaged(p, db);
    std::set<std::string> hc, rc2;
    if (!Columns(db, "Habits", &hc) || !Columns(db, "Repetitions", &rc2)) return Damaged(p, db);
    // A missing table has an empty set, so it ends here as well, as a foreign database rather than
    // a damaged one. All other columns have a fallback.
    if (!hc.count("id") || !hc.count("name") || !rc2.count("habit") || !rc2.count("timestamp")) {
        ImportRefuse(p, "The database is no Loop Habit Tracker backup: it has no habits and check-ins tables. Nothing "
                        "was imported.");
        return;
    }
    // The number is just told to the user; which columns to read is decided by what the tables
    // hold.
    snprintf(p->source, sizeof p->source, "a Loop Habit Tracker backup (schema %d)", version);
    // Before schema 23 the description was the question.
    bool split = hc.count("question") > 0;
    // Fourteen columns, 0 to 13, in the order the loop below reads them; a column added here must
    // be added there at the same place. Position, then id, sets the order of the routines.
    std::string sql = "SELECT id, name, " + Pick(hc, split ? "question" : "description", "''") + ", " +
                      (split ? Pick(hc, "description", "''") : std::string("''")) + ", " + Pick(hc, "freq_num", "1") +
                      ", " + Pick(hc, "freq_den", "1") + ", " + Pick(hc, "archived", "0") + ", " +
                      Pick(hc, "reminder_hour", "NULL") + ", " + Pick(hc, "reminder_min", "NULL") + ", " +
                      Pick(hc, "reminder_days", "127") + ", " + Pick(hc, "type", "0") + ", " +
                      Pick(hc, "target_type", "0") + ", " + Pick(hc, "target_value", "0") + ", " +
                      Pick(hc, "unit", "''") + " FROM Habits ORDER BY " + Pick(hc, "position", "id") + ", id";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return Damaged(p, db);
    std::vector<LoopHabit> habits;
    std::vector<long long> ids;
    std::vector<std::string> names;
    // The step runs before the count is tested, so stopping at NAMES_MAX leaves rc at SQLITE_ROW.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW && (int)habits.size() < NAMES_MAX) {
        LoopHabit h;
        h.name = ColumnText(s, 1);
        h.question = ColumnText(s, 2);
        h.description = ColumnText(s, 3);
        h.num = ColumnInt(s, 4, 1);
        h.den = ColumnInt(s, 5, 1);
        h.archived = ColumnInt(s, 6, 0) != 0;
        h.remindHour = ColumnInt(s, 7, -1);
        h.remindMin = ColumnInt(s, 8, -1);
        h.remindDays = (unsigned)ColumnInt(s, 9, 127);
        h.numeric = ColumnInt(s, 10, 0) == 1;
        h.atMost = ColumnInt(s, 11, 0) == 1;
        // A NULL target reads as 0.0.
        h.target = sqlite3_column_double(s, 12);
        h.unit = ColumnText(s, 13);
        habits.push_back(h);
        ids.push_back(sqlite3_column_int64(s, 0));
        names.push_back(h.name);
    }
    // SQLITE_ROW is no failure here: it means the loop stopped at NAMES_MAX with rows left, and
    // TooMany refuses that file next.
    bool failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    sqlite3_finalize(s);
    if (failed) return Damaged(p, db);
    if (TooMany(p, names)) return;

    std::unordered_map<long long, int> byId;
    // Sized once and indexed in step with habits, so each routine's counts can be told under its
    // final name at the end.
    std::vector<HabitTally> tally(habits.size());
    for (size_t i = 0; i < habits.size(); i++) {
        if (!AddHabit(p, habits[i])) return;
        byId.emplace(ids[i], (int)i); // a repeated id keeps its first habit
    }
    // Schema 16 added the value (before it every row is a check-in), 25 the notes. Before 22 one
    // moment may hold two rows: the first counts, as 22 kept it.
    sql = "SELECT habit, timestamp, " + Pick(rc2, "value", "2") + ", " + Pick(rc2, "notes", "''") +
          " FROM Repetitions ORDER BY habit, timestamp, rowid";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return Damaged(p, db);
    // One list for each routine the register could hold. TooMany has already made sure that no
    // habit index reaches past it.
    std::vector<ImportDays> days(MAX_ROUTINES);
    long long lastHabit = 0, lastStamp = 0;
    // Without this flag a first row with habit 0 and timestamp 0 would equal the starting values
    // and be dropped as a repeat.
    bool any = false;
    int orphans = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // A row without a habit or a moment cannot be placed, and is passed over without a note.
        if (sqlite3_column_type(s, 0) == SQLITE_NULL || sqlite3_column_type(s, 1) == SQLITE_NULL) continue;
        long long habit = sqlite3_column_int64(s, 0), stamp = sqlite3_column_int64(s, 1);
        // The ORDER BY puts rows of one habit and moment next to each other, lowest rowid first,
        // so comparing with the previous row is enough. It comes before the orphan count, which
        // thus takes such a pair once.
        if (any && habit == lastHabit && stamp == lastStamp) continue;
        any = true, lastHabit = habit, lastStamp = stamp;
        auto it = byId.find(habit);
        if (it == byId.end()) {
            orphans++;
            continue;
        }
        int i = it->second;
        // Counted whatever the value is, so a note written on a day that gives no mark is still
        // told as left out.
        if (sqlite3_column_bytes(s, 3) > 0) tally[(size_t)i].notes++;
        // Loop's days are UTC midnights in milliseconds: the same date on the local calendar.
        long long day = stamp >= 0 ? stamp / DAY_MS : -((-stamp + DAY_MS - 1) / DAY_MS);
        // The bound also keeps the cast below whole where long has 32 bits.
        if (day < -100000000 || day > 100000000) day = -100000000; // out of range either way
        AddDay(&days[(size_t)i], &tally[(size_t)i], (long)day, MarkOf(habits[(size_t)i], sqlite3_column_int64(s, 2)));
    }
    // The loop has no break, so anything but SQLITE_DONE is an error partway through. The routines
    // added by then stay in the plan, and the refusal text is what marks it unusable.
    failed = rc != SQLITE_DONE;
    sqlite3_finalize(s);
    if (failed) return Damaged(p, db);
    if (orphans) ImportNoteF(p, NOTE_LEFT_OUT, "%d check-ins of habits the backup does not hold.", orphans);
    // The names come from the plan, where two habits called "Run" are already "Run" and "Run (2)".
    for (size_t i = 0; i < habits.size(); i++) TallyNotes(p, p->routines[i].routine.name, tally[i]);
    ImportFinishRoutines(p, days.data(), today);
}

void ImportLoopBackup(const std::string &bytes, long today, ImportPlan *p) {
    p->format = IMPORT_LOOP_BACKUP;
    safe_strncpy(p->source, "a Loop Habit Tracker backup", sizeof p->source);
    // SQLite reads its own copy from memory, so the file is never opened for writing; a backup copied
    // from a database in WAL mode says so in bytes 18 and 19, which the copy turns back to the
    // rollback journal's (the main file holds what the backup kept).
    sqlite3_int64 size = (sqlite3_int64)bytes.size();
    // The buffer must come from SQLite's own allocator, because SQLITE_DESERIALIZE_FREEONCLOSE has
    // SQLite release it with sqlite3_free.
    unsigned char *copy = (unsigned char *)sqlite3_malloc64((sqlite3_uint64)size);
    sqlite3 *db = nullptr;
    // If the copy failed, db is still null; both release calls accept null. A failed open can
    // leave a handle behind, so it is closed too.
    if (!copy || sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
        sqlite3_free(copy);
        sqlite3_close(db);
        ImportRefuse(p, "Not enough memory to read the backup. Nothing was imported.");
        return;
    }
    memcpy(copy, bytes.data(), bytes.size());
    if (size > 19 && copy[18] == 2 && copy[19] == 2) copy[18] = copy[19] = 1;
    // Set before any SQL runs on the file's content: defensive mode turns off the features with
    // which SQL could damage a database file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // The schema comes from the file, so functions that are not marked innocuous may not be called
    // from its views, triggers or other definitions.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // From here SQLite owns the copy, even when the call fails: with FREEONCLOSE it frees the
    // buffer itself, so freeing it here would do so twice.
    int rc =
        sqlite3_deserialize(db, "main", copy, size, size, SQLITE_DESERIALIZE_READONLY | SQLITE_DESERIALIZE_FREEONCLOSE);
    if (rc != SQLITE_OK) Damaged(p, db);
    else ReadBackup(db, today, p);
    // Releases the copy along with the connection, after ReadBackup has finalized its statements.
    sqlite3_close(db);
}

// ---------------------------------------------------------------------------------------------
// The CSV export
// ---------------------------------------------------------------------------------------------

// Loop's words for a day's value, and the integers older exports write.
static bool ValueOf(const std::string &v, long long *out) {
    static const struct {
        const char *word;
        int value;
    } WORDS[] = {{"YES_MANUAL", LOOP_YES_MANUAL},
                 {"YES_AUTO", LOOP_YES_AUTO},
                 {"NO", LOOP_NO},
                 {"SKIP", LOOP_SKIP},
                 {"UNKNOWN", LOOP_UNKNOWN}};
    // The words are tried first; whatever is left has to be a whole number. A numeric habit's 2500
    // comes through here and means 2.5.
    for (const auto &w : WORDS)
        if (v == w.word) return *out = w.value, true;
    // Eighteen characters fit in a long long whatever the digits, so strtoll cannot overflow.
    if (v.empty() || v.size() > 18) return false;
    char *end = nullptr;
    long long n = strtoll(v.c_str(), &end, 10);
    // Something after the number, or no number at all in a text such as "x", leaves end on a
    // character and the value is turned down.
    if (*end) return false;
    *out = n;
    return true;
}

// The result points into path and is good only while that string lives unchanged.
static const char *BaseName(const std::string &path) {
    size_t slash = path.rfind('/');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// Looks at the last part of the name alone, in exact case, so a Checkmarks.csv at any depth is
// wanted; ImportLoopCsvFiles later sorts out which folder each belongs to.
bool ImportLoopCsvWants(const char *name) {
    const char *base = strrchr(name, '/');
    base = base ? base + 1 : name;
    return strcmp(base, "Habits.csv") == 0 || strcmp(base, "Checkmarks.csv") == 0;
}

// A header's column by any of its names; -1 when it has none.
static int ColumnOf(const std::vector<std::string> &header, const char *a, const char *b = nullptr) {
    // The leftmost match wins, and names are compared in exact case. The second name serves
    // headers that older exports wrote differently.
    for (size_t i = 0; i < header.size(); i++)
        if (header[i] == a || (b && header[i] == b)) return (int)i;
    return -1;
}

static const std::string &Cell(const std::vector<std::string> &row, int col) {
    // Static, because the function returns a reference that must outlive the call. A missing
    // column and a row that is too short both read as this empty text.
    static const std::string NONE;
    return col >= 0 && (size_t)col < row.size() ? row[(size_t)col] : NONE;
}

static int CellInt(const std::vector<std::string> &row, int col, int fallback) {
    int v;
    return ParseWholeInt(Cell(row, col).c_str(), &v) ? v : fallback;
}

static void ReadCheckmarks(const std::string &bytes, const LoopHabit &h, ImportDays *days, HabitTally *t) {
    CsvReader r;
    CsvBegin(&r, bytes.data(), bytes.size());
    std::vector<std::string> row;
    bool first = true;
    while (CsvNext(&r, &row)) {
        // Tested on the first row alone: an export without a header starts with a date, and that
        // row must be read as a check-in.
        if (first && !row.empty() && row[0] == "Date") {
            first = false;
            continue; // the header of exports since 2.3.1
        }
        first = false;
        // A blank line comes as one empty cell; it is skipped rather than counted as unreadable.
        if (row.size() == 1 && row[0].empty()) continue;
        long day;
        const char *end;
        long long value;
        // The size test guards row[1], and *end must be the end of the cell, so a date with
        // anything after it is unreadable. value is set only once ValueOf has succeeded.
        if (row.size() < 2 || !ParseDay(row[0].c_str(), &day, &end) || *end || !ValueOf(row[1], &value)) {
            t->unreadable++;
            continue;
        }
        if (row.size() > 2 && !row[2].empty()) t->notes++;
        AddDay(days, t, day, MarkOf(h, value));
    }
    // A quote that is still open at the end of the file adds one to the count; the check-ins read
    // before it are kept.
    if (r.unclosed) t->unreadable++;
}

// Habits.csv is read in full first, then each Checkmarks.csv is filed under the number its folder
// starts with, and the two are joined through the Position column. As with the backup, the plan
// must hold no routines yet, since days is indexed by habit.
void ImportLoopCsvFiles(const std::vector<ImportFile> &files, long today, ImportPlan *p) {
    p->format = IMPORT_LOOP_CSV;
    safe_strncpy(p->source, "a Loop Habit Tracker CSV export", sizeof p->source);
    // Habits.csv at the top, or in the one folder an unpacked copy was put in again.
    const ImportFile *list = nullptr;
    for (const ImportFile &f : files)
        if (strcmp(BaseName(f.name), "Habits.csv") == 0 && (!list || f.name.size() < list->name.size())) list = &f;
    // The search above keeps the shortest path, so a Habits.csv at the top wins over one in a
    // deeper folder.
    if (!list) {
        ImportRefuse(p,
                     "The export holds no Habits.csv: it is no Loop Habit Tracker CSV export. Nothing was imported.");
        return;
    }
    // "Loop/Habits.csv" gives "Loop/", and a file at the top gives an empty prefix that every name
    // starts with.
    std::string folder = list->name.substr(0, list->name.size() - strlen("Habits.csv"));
    CsvReader r;
    CsvBegin(&r, list->bytes.data(), list->bytes.size());
    std::vector<std::string> header, row;
    // Both columns are needed: Name for the routine, Position to find the habit's folder. The
    // others may be missing.
    if (!CsvNext(&r, &header) || ColumnOf(header, "Name") < 0 || ColumnOf(header, "Position") < 0) {
        ImportRefuse(p, "Habits.csv has no Position and Name columns: it is no Loop Habit Tracker export. Nothing was "
                        "imported.");
        return;
    }
    // Exports before 2020 had no Question: their Description was the question.
    int cPos = ColumnOf(header, "Position"), cName = ColumnOf(header, "Name"), cQuestion = ColumnOf(header, "Question"),
        cDesc = ColumnOf(header, "Description"), cNum = ColumnOf(header, "FrequencyNumerator", "NumRepetitions"),
        cDen = ColumnOf(header, "FrequencyDenominator", "Interval"), cType = ColumnOf(header, "Type"),
        cUnit = ColumnOf(header, "Unit"), cTargetType = ColumnOf(header, "Target Type"),
        cTarget = ColumnOf(header, "Target Value"), cArchived = ColumnOf(header, "Archived?");
    std::vector<LoopHabit> habits;
    std::vector<int> positions;
    std::vector<std::string> names;
    int unreadable = 0;
    while (CsvNext(&r, &row) && (int)habits.size() < NAMES_MAX) {
        if (row.size() == 1 && row[0].empty()) continue;
        int pos;
        // Such a row could not be matched to a folder or named, so it is counted and the rest of
        // the file is still read.
        if (!ParseWholeInt(Cell(row, cPos).c_str(), &pos) || Cell(row, cName).empty()) {
            unreadable++;
            continue;
        }
        LoopHabit h;
        h.name = Cell(row, cName);
        // Without a Question column the description goes into question, and description stays
        // empty so that AddHabit does not report it as left out.
        h.question = cQuestion >= 0 ? Cell(row, cQuestion) : Cell(row, cDesc);
        h.description = cQuestion >= 0 ? Cell(row, cDesc) : std::string();
        h.num = CellInt(row, cNum, 1);
        h.den = CellInt(row, cDen, 1);
        h.numeric = Cell(row, cType) == "NUMERICAL";
        h.unit = Cell(row, cUnit);
        h.atMost = Cell(row, cTargetType) == "AT_MOST";
        // An empty or missing cell gives 0.
        h.target = atof(Cell(row, cTarget).c_str());
        h.archived = Cell(row, cArchived) == "true";
        habits.push_back(h);
        positions.push_back(pos);
        names.push_back(h.name);
    }
    if (r.unclosed) unreadable++;
    // Comes before any note or routine, so a file with too many habits leaves nothing but the
    // refusal.
    if (TooMany(p, names)) return;
    if (unreadable) ImportNoteF(p, NOTE_LEFT_OUT, "%d lines of Habits.csv that could not be read.", unreadable);

    // Each habit's own folder is "NNN name", NNN its position.
    std::unordered_map<int, const ImportFile *> marksOf;
    for (const ImportFile &f : files) {
        // Folders are looked for just beside the chosen Habits.csv; names outside its folder are
        // ignored.
        if (f.name.compare(0, folder.size(), folder) != 0) continue;
        std::string rest = f.name.substr(folder.size());
        size_t slash = rest.find('/');
        // Exactly one folder deep. A Checkmarks.csv lying next to Habits.csv has no slash left in
        // rest and is passed over.
        if (slash == std::string::npos || rest.substr(slash + 1) != "Checkmarks.csv") continue;
        const char *end;
        int pos = ParseLeadingInt(rest.c_str(), &end);
        // "001 Run/Checkmarks.csv" is filed under 1, and "001/Checkmarks.csv" too; "1st/..." is
        // not, as its number runs into a letter. If two folders carry one number the first in the
        // list is kept.
        if (end != rest.c_str() && (*end == ' ' || end == rest.c_str() + slash)) marksOf.emplace(pos, &f);
    }
    std::vector<ImportDays> days(MAX_ROUTINES);
    for (size_t i = 0; i < habits.size(); i++) {
        ImportedRoutine *ir = AddHabit(p, habits[i]);
        if (!ir) return;
        auto it = marksOf.find(positions[i]);
        // No reason to refuse the file: the routine stays with an empty list of days, and so
        // starts today.
        if (it == marksOf.end()) {
            ImportNoteF(p, NOTE_LEFT_OUT, "'%s' has no Checkmarks.csv in the export: it comes without marks.",
                        ir->routine.name);
            continue;
        }
        HabitTally t;
        ReadCheckmarks(it->second->bytes, habits[i], &days[i], &t);
        TallyNotes(p, ir->routine.name, t);
    }
    ImportFinishRoutines(p, days.data(), today);
}

// An entry name that stays inside the archive's folder: no absolute path, no drive, no backslash, no
// "..", no control character.
static bool SafeEntryName(const char *name) {
    // The colon is looked for in second place, as in "C:". Backslashes are refused anywhere, since
    // some systems treat them as separators.
    if (!name[0] || name[0] == '/' || strchr(name, '\\') || (name[0] && name[1] == ':')) return false;
    // Compared as unsigned, so the bytes of UTF-8 letters, which are above 127, are let through.
    for (const char *c = name; *c; c++)
        if ((unsigned char)*c < ' ') return false;
    // Walks the name from slash to slash. "a/../b" is refused, while "a..b" is an ordinary name
    // because ".." must be the whole part.
    for (const char *seg = name; seg;) {
        const char *slash = strchr(seg, '/');
        size_t len = slash ? (size_t)(slash - seg) : strlen(seg);
        if (len == 2 && seg[0] == '.' && seg[1] == '.') return false;
        seg = slash ? slash + 1 : nullptr;
    }
    return true;
}

void ImportLoopZip(const std::string &bytes, long today, ImportPlan *p) {
    p->format = IMPORT_LOOP_CSV;
    safe_strncpy(p->source, "a Loop Habit Tracker CSV export", sizeof p->source);
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves the bytes with the caller: libzip reads them in place, so they must live until
    // zip_discard.
    zip_source_t *src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and fail the
    // opening when they disagree.
    zip_t *za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
    if (!za) {
        ImportRefuse(p, "The zip archive cannot be read (%s): it may be damaged. Nothing was imported.",
                     zip_error_strerror(&err));
        // The archive takes over the source only when opening succeeds, so after a failure it has
        // to be released here.
        if (src) zip_source_free(src);
        zip_error_fini(&err);
        return;
    }
    zip_error_fini(&err);
    std::vector<ImportFile> files;
    zip_int64_t count = zip_get_num_entries(za, 0);
    // One allowance for all the wanted entries together, so many small files cannot add up to more
    // than a single large one may.
    unsigned long long budget = IMPORT_FILE_MAX;
    // The refusal fills p->error, which keeps the loop below from starting.
    if (count > ZIP_ENTRIES_MAX)
        ImportRefuse(p, "The zip archive holds %lld entries, more than a Loop export has. Nothing was imported.",
                     (long long)count);
    for (zip_int64_t i = 0; i < count && !p->error[0]; i++) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, (zip_uint64_t)i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            ImportRefuse(p, "The zip archive cannot be read (%s): it may be damaged. Nothing was imported.",
                         zip_strerror(za));
            break;
        }
        // Asked of every entry, wanted or not, so one bad name refuses the whole archive.
        if (!SafeEntryName(st.name)) {
            ImportRefuse(p,
                         "The zip archive holds an entry whose name leaves its folder ('%.80s'): it is not Loop's. "
                         "Nothing was imported.",
                         st.name);
            break;
        }
        // Other entries are not unpacked and use up nothing of the budget.
        if (!ImportLoopCsvWants(st.name)) continue;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            ImportRefuse(p, "The zip archive is encrypted. Nothing was imported.");
            break;
        }
        // The stated size first (a zip bomb usually says what it unpacks to); the reading is bounded
        // all the same.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > budget) budget = 0;
        // A budget of 0 means too large: the entry is not opened, and the test after the reading
        // refuses the file.
        zip_file_t *zf = budget ? zip_fopen_index(za, (zip_uint64_t)i, 0) : nullptr;
        ImportFile f;
        f.name = st.name;
        char buf[65536];
        zip_int64_t n = 0;
        while (zf && (n = zip_fread(zf, buf, sizeof buf)) > 0) {
            // Tested before the subtraction, as the unsigned budget would wrap around, and before
            // the append, so f.bytes cannot grow past the allowance.
            if ((unsigned long long)n > budget) {
                budget = 0;
                break;
            }
            budget -= (unsigned long long)n;
            f.bytes.append(buf, (size_t)n);
        }
        // Tested first because an entry left unopened for its size also has a null zf, which the
        // next branch would report as damage.
        if (budget == 0) {
            ImportRefuse(p,
                         "The zip archive unpacks to more than %d MB: no Loop export is that large. Nothing was "
                         "imported.",
                         (int)(IMPORT_FILE_MAX >> 20));
        } else if (!zf || n < 0) {
            ImportRefuse(p, "The zip archive cannot be read (%s): it may be damaged. Nothing was imported.",
                         zf ? zip_file_strerror(zf) : zip_strerror(za));
        }
        // Must follow the messages above: the text from zip_file_strerror belongs to the open
        // entry.
        if (zf) zip_fclose(zf);
        files.push_back(std::move(f));
    }
    // Lets go of the archive without writing; the files read so far are copies and do not depend
    // on it.
    zip_discard(za);
    if (!p->error[0]) ImportLoopCsvFiles(files, today, p);
}
