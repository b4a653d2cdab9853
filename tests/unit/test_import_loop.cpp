// Loop Habit Tracker's files: a backup of every schema family, the CSV export in its old and new forms
// (zip and folder), the mapping of frequencies, values and reminders, and damaged or hostile files.
#include "import_loop.h"
#include "import_source.h"
#include "routines.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Handed to the imports as the current day, so no expected result depends on the clock of the
// machine that runs the tests. The fixtures' marks all lie years before it.
const long TODAY = D("2026-12-01");
// Milliseconds in a day, which turns a day number into the timestamp a Repetitions row holds. It
// is a long long because the product passes a 32-bit int from day 25 on: 25 * 86400000 is
// 2160000000.
constexpr long long DAY_MS = 86400000LL;

// The plan is cleared before its first use and freed with the returned pointer. Each case takes a
// plan of its own, so an error, routine or note from one import cannot satisfy the checks on the
// next.
std::unique_ptr<ImportPlan> NewPlan() {
    auto p = std::make_unique<ImportPlan>();
    ImportPlanClear(p.get());
    return p;
}

// Exact, case-sensitive match that gives the first routine of that name, or nullptr. The pointer
// leads into the plan itself, so it must not outlive the plan.
const ImportedRoutine *Find(const ImportPlan &p, const char *name) {
    for (int i = 0; i < p.routineCount; i++)
        if (strcmp(p.routines[i].routine.name, name) == 0) return &p.routines[i];
    return nullptr;
}

// Turns a run of days into one letter each, so that a whole history can be compared as a string. A
// day recorded as not done and a day without any row both give '.', which means these strings
// cannot tell the two apart.
std::string Marks(const Routine &r, const char *from, int days) {
    std::string s;
    for (long d = D(from); d < D(from) + days; d++) {
        DayMark m = RoutineMarkOf(&r, d);
        s += m == MARK_DONE ? 'd' : m == MARK_SKIP ? 's' : '.';
    }
    return s;
}

// Looks for a part of a note, so a check pins the name or count that matters and leaves the rest
// of the wording free to change.
bool HasNote(const ImportPlan &p, const char *part) {
    for (int i = 0; i < p.noteCount; i++)
        if (strstr(p.notes[i].text, part)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Backups, made the way Loop's migrations shaped them
// ---------------------------------------------------------------------------------------------

void Exec(sqlite3 *db, const std::string &sql) {
    char *err = nullptr;
    // A failed statement prints SQLite's message and the SQL itself. The ASSERT returns from this
    // helper alone, so the test that called it goes on and may report further failures that follow
    // from this one.
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << "\n" << sql;
}

// Gives the database as the bytes its file would have, and closes the connection. The caller must
// not use or close `db` afterwards.
std::string Serialize(sqlite3 *db) {
    sqlite3_int64 size = 0;
    // With no flags SQLite returns a fresh copy in memory of its own, which has to be released
    // with sqlite3_free and not with free or delete.
    unsigned char *bytes = sqlite3_serialize(db, "main", &size, 0);
    // The length is passed along because a database image is full of zero bytes; building the
    // string from the pointer alone would stop at the first of them.
    std::string out((const char *)bytes, (size_t)size);
    sqlite3_free(bytes);
    sqlite3_close(db);
    return out;
}

// A backup of `version` holding "Read" (daily, reminder 21:15 on Monday and Wednesday from 11 on) and,
// from 18 on, the numeric "Water" (at least 8 glasses). Read's rows: 2022-01-08 twice, then the values
// of `values` on the days after (before 16 a row is a check-in and values are not stored).
std::string LoopBackup(int version, const std::vector<int> &values) {
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    // The statement stays open until the closing bracket is added below. Every later step appends
    // its columns when the version has reached it, so version 25 passes through all of them while
    // version 9 keeps just this base list.
    std::string habits = "create table Habits (id integer primary key autoincrement, archived integer, color integer, "
                         "description text, freq_den integer, freq_num integer, highlight integer, name text, "
                         "position integer, reminder_hour integer, reminder_min integer";
    if (version >= 11) habits += ", reminder_days integer not null default 127";
    if (version >= 16) habits += ", type integer not null default 0";
    if (version >= 18)
        habits += ", target_type integer not null default 0, target_value real not null default 0, "
                  "unit text not null default ''";
    if (version >= 23) habits += ", question text";
    if (version >= 24) habits += ", uuid text";
    Exec(db, habits + ")");
    std::string reps =
        "create table Repetitions (id integer primary key autoincrement, habit integer, timestamp integer";
    if (version >= 16) reps += ", value integer not null default 2";
    if (version >= 25) reps += ", notes text";
    Exec(db, reps + ")");
    // The caches old schemas kept: never read.
    if (version < 20)
        Exec(db, "create table Checkmarks (id integer primary key, habit integer, timestamp integer, value integer)");
    Exec(db, "pragma user_version = " + std::to_string(version));
    std::string cols = "archived, color, description, freq_den, freq_num, highlight, name, position, reminder_hour, "
                       "reminder_min";
    // Up to 22 the question is held in the description. From 23 on the description is left empty
    // and the question has its own column, yet the test expects the same note on the routine from
    // both shapes.
    std::string vals =
        std::string("0, 0, '") + (version >= 23 ? "" : "Did you read?") + "', 1, 1, 0, 'Read', 0, 21, 15";
    // 20 is 4 + 16, bits 2 and 4, which are Monday and Wednesday when bit 0 is Saturday. The comma
    // operator keeps both appends under the one `if`, so the column list and the value list stay
    // the same length.
    if (version >= 11) cols += ", reminder_days", vals += ", 20";
    if (version >= 23) cols += ", question", vals += ", 'Did you read?'";
    Exec(db, "insert into Habits (" + cols + ") values (" + vals + ")");
    // Once in 7 days, with a target of 8.0. The reminder hour and minute are not given and stay
    // NULL, which the test expects to come out as no reminder.
    if (version >= 18)
        Exec(db, "insert into Habits (archived, color, description, freq_den, freq_num, highlight, name, position, "
                 "type, target_type, target_value, unit) values (0, 0, '', 7, 1, 0, 'Water', 1, 1, 0, 8.0, 'glasses')");
    long first = D("2022-01-08");
    // Adds one row for a habit, counted from 1 in the order they were inserted. Before version 16
    // there is no value column, so the value passed in is dropped and the mere presence of the row
    // is the check-in.
    auto rep = [&](int habit, long day, int value) {
        std::string v = version >= 16 ? ", " + std::to_string(value) : "";
        Exec(db, std::string("insert into Repetitions (habit, timestamp") + (version >= 16 ? ", value" : "") +
                     ") values (" + std::to_string(habit) + ", " + std::to_string(day * DAY_MS) + v + ")");
    };
    rep(1, first, 2);
    // In versions 16 and 18 this second row carries 0. If the last row won, the first day would be
    // lost and "dds..." would begin with a dot.
    if (version < 22) rep(1, first, 0); // the same moment twice: the first row counts
    // The values follow the first day without a gap: values[0] falls on 2022-01-09 and values[4]
    // on 2022-01-13.
    for (size_t i = 0; i < values.size(); i++) rep(1, first + 1 + (long)i, values[i]);
    if (version >= 18) {
        // Amounts are stored in thousandths, so these rows are 9, 5 and 8 glasses against the
        // target of 8. The last one sits exactly on the target and shows that reaching it is
        // enough.
        rep(2, first, 9000);
        rep(2, first + 1, 5000);
        rep(2, first + 2, 8000);
    }
    // Row 1 is Read's first check-in, because the ids start at 1 in the new table and that row was
    // inserted before any other. Moving the calls above would put the note on a different habit or
    // day.
    if (version >= 25) Exec(db, "update Repetitions set notes = 'Tired' where id = 1");
    return Serialize(db);
}

// Builds the same habits in seven schema versions and expects the same routine from each. The
// results differ just where an older schema has no column to hold the value, the reminder days or
// the numeric habit.
TEST(LoopBackup, EverySchemaFamilyGivesTheSameRoutines) {
    // Values after the first day: YES_MANUAL, SKIP, YES_AUTO, NO, UNKNOWN.
    const std::vector<int> values = {2, 3, 1, 0, -1};
    struct Case {
        int version;
        // From 16 on, the first day's 2 and the following 2, 3, 1, 0, -1 read as done, done,
        // skipped and three empty days. An automatic yes leaves no mark, since nobody checked in
        // on that day.
        const char *marks; // Read from 2022-01-08: before 16 every row is a check-in
        bool reminderDays, numeric;
    } cases[] = {
        {9, "dddddd", false, false}, {11, "dddddd", true, false}, {16, "dds...", true, false},
        {18, "dds...", true, true},  {22, "dds...", true, true},  {23, "dds...", true, true},
        {25, "dds...", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        auto p = NewPlan();
        ImportFromBytes(LoopBackup(c.version, values), TODAY, p.get());
        // Stops at the first version that fails to import, with the version in the trace, because
        // the lookups below mean nothing on a refused plan.
        ASSERT_STREQ(p->error, "");
        EXPECT_EQ(p->format, IMPORT_LOOP_BACKUP);
        const ImportedRoutine *read = Find(*p, "Read");
        ASSERT_TRUE(read);
        EXPECT_STREQ(read->routine.note, "Did you read?");
        EXPECT_EQ(read->routine.rule, RULE_DAILY);
        EXPECT_EQ(read->routine.start, D("2022-01-08"));
        EXPECT_EQ(Marks(read->routine, "2022-01-08", 6), c.marks);
        // A reminder is held as minutes after midnight: 21 * 60 + 15 is 1275.
        EXPECT_EQ(read->remindMinutes, 21 * 60 + 15);
        // Loop's 20 becomes 0x5 once the week begins with Monday, as bits 2 and 4 move down to 0
        // and 2. Version 9 has no such column and gets all seven days, 0x7F.
        EXPECT_EQ(read->remindDays, c.reminderDays ? 0x5u : 0x7Fu); // Monday and Wednesday, else every day
        const ImportedRoutine *water = Find(*p, "Water");
        EXPECT_EQ(water != nullptr, c.numeric);
        if (water) {
            EXPECT_EQ(Marks(water->routine, "2022-01-08", 3), "d.d"); // 9 and 8 glasses reach 8; 5 does not
            EXPECT_EQ(water->routine.rule, RULE_WEEKLY);
            EXPECT_EQ(water->remindMinutes, -1);
            EXPECT_TRUE(HasNote(*p, "'Water' counts an amount (glasses)"));
        }
        // Comparing the two booleans checks both directions: version 25 must report the one note
        // it holds, and the versions before it must not mention any.
        EXPECT_EQ(HasNote(*p, "notes of 1 check-ins of 'Read'"), c.version >= 25);
    }
}

TEST(LoopBackup, AWalCopyIsReadAndTheBytesGivenStayAsTheyWere) {
    std::string bytes = LoopBackup(25, {2});
    // Bytes 18 and 19 of a SQLite header are the write and read format versions, where 1 means a
    // rollback journal and 2 means WAL. Setting them by hand gives a WAL copy that comes without
    // its separate log file.
    bytes[18] = bytes[19] = 2; // a copy of a database in WAL mode
    // A second copy to compare with at the end, so that an import which changed those header bytes
    // in the caller's string would be caught.
    const std::string given = bytes;
    auto p = NewPlan();
    ImportFromBytes(bytes, TODAY, p.get());
    EXPECT_STREQ(p->error, "");
    EXPECT_EQ(p->routineCount, 2);
    EXPECT_EQ(bytes, given);
}

TEST(LoopBackup, DamagedOrForeignDatabasesAreRefusedByName) {
    std::string whole = LoopBackup(25, {2, 2, 2});
    sqlite3 *other = nullptr;
    sqlite3_open(":memory:", &other);
    Exec(other, "create table Notes (id integer, text text)");
    std::string foreign = Serialize(other);
    // A valid database in which both table names exist, but as views with plausible columns. A
    // plain select would succeed on them, so the import has to look at what kind of object carries
    // the name.
    sqlite3 *view = nullptr;
    sqlite3_open(":memory:", &view);
    Exec(view, "create view Habits as select 1 as id, 'x' as name; create view Repetitions as select 1 as habit, 0 as "
               "timestamp");
    std::string views = Serialize(view);
    // The two shortened copies still start with the SQLite header, which fills the first 100
    // bytes. They are therefore expected to fail as a database that cannot be read, and not as an
    // unknown kind of file.
    struct Case {
        const char *what;
        std::string bytes;
        const char *words;
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2), "cannot be read"},
        {"header only", whole.substr(0, 100), "cannot be read"},
        {"another database", foreign, "no Loop Habit Tracker backup"},
        {"views in the tables' place", views, "no Loop Habit Tracker backup"},
    };
    for (const Case &c : cases) {
        auto p = NewPlan();
        ImportFromBytes(c.bytes, TODAY, p.get());
        EXPECT_NE(strstr(p->error, c.words), nullptr) << c.what << ": " << p->error;
        EXPECT_EQ(p->routineCount, 0) << c.what;
    }
}

TEST(LoopBackup, MoreHabitsThanRoutinesAreRefusedNamingThoseThatDoNotFit) {
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    // Holds just a handful of columns and sets no schema version, so the import must get as far as
    // counting the habits without the rest of Loop's columns.
    Exec(db, "create table Habits (id integer primary key, name text, position integer, freq_num integer, freq_den "
             "integer); create table Repetitions (habit integer, timestamp integer, value integer)");
    // Ids, names and positions all rise together, so the habits left over are the last two
    // whichever of these the import sorts by.
    for (int i = 1; i <= 66; i++)
        Exec(db, "insert into Habits values (" + std::to_string(i) + ", 'Habit " + std::to_string(i) + "', " +
                     std::to_string(i) + ", 1, 1)");
    auto p = NewPlan();
    ImportFromBytes(Serialize(db), TODAY, p.get());
    EXPECT_NE(strstr(p->error, "66 habits"), nullptr) << p->error;
    EXPECT_NE(strstr(p->error, "'Habit 65', 'Habit 66'"), nullptr) << p->error;
    // The boundary from the other side: 64 habits fit, so the 64th must not be listed among those
    // that do not. The quotes in the pattern keep it from matching part of a longer name.
    EXPECT_EQ(strstr(p->error, "'Habit 64'"), nullptr) << p->error;
}

// ---------------------------------------------------------------------------------------------
// The mapping
// ---------------------------------------------------------------------------------------------

TEST(LoopMapping, FrequenciesBecomeTheNearestRule) {
    // A frequency that no rule states exactly becomes a weekly count, rounded and kept within 1 to
    // 7. 2 in 3 days is 4.67 a week and gives 5, 5 in 14 is 2.5 and gives 3, 1 in 400 is raised to
    // 1, and 3 in 2 is 10.5 and held at 7. A zero interval must not lead to a division.
    struct Case {
        int num, den;
        const char *rule;
        bool exact;
    } cases[] = {
        {1, 1, "every day", true},        {3, 3, "every day", true},       {3, 7, "3 times a week", true},
        {7, 7, "every day", true},        {1, 7, "once a week", true},     {1, 2, "every 2 days", true},
        {1, 365, "every 365 days", true}, {2, 3, "5 times a week", false}, {5, 14, "3 times a week", false},
        {1, 400, "once a week", false},   {3, 2, "7 times a week", false}, {0, 0, "7 times a week", false},
    };
    for (const Case &c : cases) {
        // Zeroed anew for each case, so a rule left by the case before cannot pass for this one's
        // result.
        Routine r = {};
        EXPECT_EQ(ImportFrequencyRule(c.num, c.den, &r), c.exact) << c.num << "/" << c.den;
        char text[64];
        // Comparing the words checks the kind of rule and its number together, in the form the
        // user would read.
        RoutineRuleText(&r, text, sizeof text);
        EXPECT_STREQ(text, c.rule) << c.num << "/" << c.den;
    }
}

TEST(LoopMapping, ReminderDaysTurnFromSaturdayFirstToMondayFirst) {
    // All seven bits must survive, which a plain shift would not give: the two lowest would fall
    // off the end.
    EXPECT_EQ(ImportWeekdaysFromSaturday(127), 127u);
    // The first two bits wrap round and move up by five, to 5 and 6. The other five move down by
    // two, so bit 2 becomes bit 0 and bit 6 becomes bit 4.
    EXPECT_EQ(ImportWeekdaysFromSaturday(1u << 0), 1u << 5); // Saturday
    EXPECT_EQ(ImportWeekdaysFromSaturday(1u << 1), 1u << 6); // Sunday
    EXPECT_EQ(ImportWeekdaysFromSaturday(1u << 2), 1u << 0); // Monday
    EXPECT_EQ(ImportWeekdaysFromSaturday(1u << 6), 1u << 4); // Friday
}

// ---------------------------------------------------------------------------------------------
// The CSV export
// ---------------------------------------------------------------------------------------------

const char *HABITS_NOW = "Position,Name,Type,Question,Description,FrequencyNumerator,FrequencyDenominator,Color,Unit,"
                         "Target Type,Target Value,Archived?\n"
                         "001,Meditate,YES_NO,\"Did you meditate, today?\",,1,1,#FF8F00,,,,false\n"
                         "002,Wake up early,YES_NO,Did you wake up before 6am?,,2,3,#00897B,,,,true\n"
                         "003,Water,NUMERICAL,How much?,,1,1,#00897B,glasses,AT_LEAST,8.0,false\n";
// The rows run from the newest day to the oldest, so a reader must not rely on rising dates. The
// quoted note holds a comma and doubled quotes, which break any parser that just splits at commas.
// Two of the five rows carry a note.
const char *MARKS_NOW = "Date,Value,Notes\n2015-01-25,YES_MANUAL,\n2015-01-24,NO,Sick\n"
                        "2015-01-23,YES_AUTO,\"Forgot, \"\"really\"\"\"\n2015-01-22,SKIP,\n2015-01-21,UNKNOWN,\n";
// Before 2020 there was no Question (the Description was the question), and before 2.3.1 the
// per-habit files had no header and held the integers.
const char *HABITS_OLD = "Position,Name,Description,NumRepetitions,Interval,Color\n"
                         "001,Meditate,\"Did you meditate, today?\",1,1,#FF8F00\n"
                         "002,Wake up early,Did you wake up before 6am?,2,3,#00897B\n";
// The same five days and states as above, written as integers with CRLF line ends. The first line
// is already data; dropping it as a header would lose the check-in of 2015-01-25.
const char *MARKS_OLD = "2015-01-25,2\r\n2015-01-24,0\r\n2015-01-23,1\r\n2015-01-22,3\r\n2015-01-21,-1\r\n";

std::vector<ImportFile> Export(const char *habits, const char *marks, const char *top = "") {
    std::string t = top;
    // The order matters to one test, which replaces the contents of entry 1, Meditate's marks. The
    // combined file at the end says NO for a day on which Meditate's own file says yes, so reading
    // it would be able to spoil the expected marks.
    return {{t + "Habits.csv", habits},
            {t + "001 Meditate/Checkmarks.csv", marks},
            {t + "001 Meditate/Scores.csv", "2015-01-25,0.5\n"},
            {t + "002 Wake up early/Checkmarks.csv", marks},
            {t + "003 Water/Checkmarks.csv", "Date,Value,Notes\n2015-01-25,9000,\n2015-01-24,2,\n"},
            {t + "Checkmarks.csv", "Date,Meditate,\n2015-01-25,NO,\n"}}; // the combined file is not read
}

std::string Zip(const std::vector<ImportFile> &files) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t *src = zip_source_buffer_create(nullptr, 0, 0, &err);
    // zip_close gives up the archive's hold on the source. This extra reference keeps the finished
    // bytes readable afterwards and is released by zip_source_free below.
    zip_source_keep(src);
    zip_t *za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (const ImportFile &f : files) {
        // The last argument 0 tells libzip not to take ownership. The bytes are read when the
        // archive is closed, so `files` has to stay alive and unchanged until then.
        zip_source_t *data = zip_source_buffer(za, f.bytes.data(), f.bytes.size(), 0);
        zip_file_add(za, f.name.c_str(), data, ZIP_FL_OVERWRITE);
    }
    zip_close(za);
    // The source must be opened again to read back what zip_close wrote. Seeking to the end and
    // asking for the position gives the size, and seeking back to the start makes the read begin
    // at byte 0.
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    std::string out((size_t)size, '\0');
    zip_source_read(src, out.data(), (zip_uint64_t)size);
    zip_source_close(src);
    zip_source_free(src);
    return out;
}

// The common expectation for the old and new columns, zipped, listed or on disk. A failed ASSERT
// ends this helper while the calling test carries on.
void ExpectMeditateAndWakeUp(const ImportPlan &p) {
    ASSERT_STREQ(p.error, "");
    EXPECT_EQ(p.format, IMPORT_LOOP_CSV);
    const ImportedRoutine *m = Find(p, "Meditate"), *w = Find(p, "Wake up early");
    ASSERT_TRUE(m && w);
    EXPECT_STREQ(m->routine.note, "Did you meditate, today?");
    EXPECT_EQ(Marks(m->routine, "2015-01-22", 4), "s..d"); // SKIP, YES_AUTO, NO, YES_MANUAL; UNKNOWN before
    // The UNKNOWN row of the 21st is no mark, so it must not pull the first day back; the routine
    // begins with the skip on the 22nd.
    EXPECT_EQ(m->routine.start, D("2015-01-22"));
    EXPECT_EQ(w->routine.rule, RULE_WEEKLY);
    // 2 times in 3 days is 14 / 3, about 4.67 a week, rounded to 5.
    EXPECT_EQ(w->routine.every, 5);
}

TEST(LoopCsv, TodaysAndOlderExportsZippedOrUnpacked) {
    // Runs everything twice, with the files at the top level and again one folder down, as when
    // the export's own folder was packed along with them.
    for (const char *top : {"", "Loop Habits CSV 2025-01-01/"}) {
        SCOPED_TRACE(top);
        auto now = NewPlan();
        ImportFromBytes(Zip(Export(HABITS_NOW, MARKS_NOW, top)), TODAY, now.get());
        ExpectMeditateAndWakeUp(*now);
        const ImportedRoutine *water = Find(*now, "Water");
        ASSERT_TRUE(water);
        EXPECT_EQ(Marks(water->routine, "2015-01-24", 2), ".d"); // 9 glasses; 0.002 (written YES_MANUAL) is not 8
        EXPECT_TRUE(HasNote(*now, "The notes of 2 check-ins of 'Meditate'"));
        EXPECT_TRUE(HasNote(*now, "'Wake up early' was archived"));

        auto old = NewPlan();
        // The old form goes in as a list of files and skips the zip reader, so the two halves of
        // the loop cover both entrances. The old Habits.csv has no Water row, though Water's marks
        // are still in the list.
        ImportLoopCsvFiles(Export(HABITS_OLD, MARKS_OLD, top), TODAY, old.get());
        ExpectMeditateAndWakeUp(*old);
    }
}

TEST(LoopCsv, TheUnpackedFolderIsReadFromDisk) {
    TempDir dir;
    std::filesystem::create_directories("export/001 Meditate");
    std::filesystem::create_directories("export/002 Wake up early");
    // Water keeps its row in Habits.csv but its marks file is left out, which must lead to a note
    // and not to a refusal of the other two habits.
    for (const ImportFile &f : Export(HABITS_NOW, MARKS_NOW))
        if (f.name.find("Water") == std::string::npos) WriteFile("export/" + f.name, f.bytes);
    auto p = NewPlan();
    ImportFromPath("export", TODAY, p.get());
    ExpectMeditateAndWakeUp(*p);
    EXPECT_TRUE(HasNote(*p, "'Water' has no Checkmarks.csv"));
}

TEST(LoopCsv, HostileAndDamagedArchivesAreRefused) {
    std::string good = Zip(Export(HABITS_NOW, MARKS_NOW));
    // The extra entry is added to a complete, valid export, so its name is the sole reason for the
    // refusal. The same holds for the absolute path below.
    std::vector<ImportFile> traversal = Export(HABITS_NOW, MARKS_NOW);
    traversal.push_back({"../../.bashrc", "rm -rf ~\n"});
    std::vector<ImportFile> absolute = Export(HABITS_NOW, MARKS_NOW);
    absolute.push_back({"/etc/cron.d/x", "* * * * * root true\n"});
    // A zip bomb: a Checkmarks.csv that unpacks to more than any export, from a few hundred kilobytes.
    std::vector<ImportFile> bomb = Export(HABITS_NOW, MARKS_NOW);
    // One byte over the limit for a single file, all of it newlines, which deflate shrinks to very
    // little. The size of the archive itself therefore gives no warning; the unpacked size has to
    // be checked.
    bomb[1].bytes.assign(IMPORT_FILE_MAX + 1, '\n');
    // A zip's closing record takes at least 22 bytes at the very end and leads to the list of
    // entries. Without the last 30 bytes that record is gone, although the file still starts like
    // a zip.
    std::string cut = good.substr(0, good.size() - 30);
    std::string flipped = good;
    // XOR with a nonzero value is sure to change the byte while the length stays the same.
    flipped[flipped.size() / 3] ^= 0x55;
    struct Case {
        const char *what;
        std::string bytes;
        const char *words;
    } cases[] = {
        {"an entry leaving the folder", Zip(traversal), "leaves its folder"},
        {"an absolute entry", Zip(absolute), "leaves its folder"},
        {"a zip bomb", Zip(bomb), "unpacks to more than 64 MB"},
        {"cut short", cut, "cannot be read"},
        {"no Habits.csv", Zip({{"notes.txt", "hello"}}), "no Habits.csv"},
        {"random bytes", std::string("\x12\x34 not anything", 16), "none of the kinds"},
        {"empty", std::string(), "none of the kinds"},
    };
    for (const Case &c : cases) {
        auto p = NewPlan();
        ImportFromBytes(c.bytes, TODAY, p.get());
        EXPECT_NE(strstr(p->error, c.words), nullptr) << c.what << ": " << p->error;
        EXPECT_EQ(p->routineCount, 0) << c.what;
    }
    // A byte changed in the middle: refused, or read without harm; never more than the export holds.
    auto p = NewPlan();
    ImportFromBytes(flipped, TODAY, p.get());
    // What the changed byte hits is not fixed, so neither an error nor a success is demanded. The
    // bound is the three habits listed in HABITS_NOW.
    EXPECT_LE(p->routineCount, 3);
}

TEST(ImportSource, AFileLargerThanAnyExportIsRefusedUnread) {
    TempDir dir;
    WriteFile("huge.json", "{");
    // Growing the file to 104857600 bytes leaves a hole that most file systems do not store. The
    // content begins like JSON, so it is the size that has to stop it.
    std::filesystem::resize_file("huge.json", 100u << 20); // 100 MB, sparse
    auto p = NewPlan();
    ImportFromPath("huge.json", TODAY, p.get());
    EXPECT_NE(strstr(p->error, "larger than 64 MB"), nullptr) << p->error;
    auto missing = NewPlan();
    ImportFromPath("nothing-here.db", TODAY, missing.get());
    EXPECT_NE(strstr(missing->error, "no such file"), nullptr) << missing->error;
}

} // namespace
