// A file dropped onto the window, through the real frame: the preview lists what the import adds and
// leaves out and changes nothing; Enter imports it as one history line and one undo step; every way
// out of the preview leaves the folder as it was; a damaged or unknown file is refused with the command
// line's words; a drop that would cover an open form is refused. And the History view's Export.
#include "harness.h"

#include "actions.h"
#include "app.h"
#include "clock.h"
#include "common.h"
#include "history_view.h"
#include "history.h"
#include "import_view.h"
#include "routines_view.h"
#include "undo.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <string>
#include <vector>

namespace {

// Two fixtures drive the app through its frame loop and check what it shows and what it leaves on
// disk. The import tests build a small SQLite backup, hand it to AppFilesDropped, let frames run,
// then read the preview's rows, sampled pixels, the save files' text and the undo count. The
// export tests freeze the wall clock first, since the export folder's name is made from the
// current minute, and then click the History view's button. In both, the base SetUp has to come
// first and Start only after the files and the clock are in place.
constexpr long long DAY_MS = 86400000LL;
// Days since 1970-01-01; times DAY_MS it gives the millisecond timestamps that the Repetitions
// rows carry.
constexpr long FIRST_DAY = 19000; // 2022-01-08

// A backup as Loop writes it at schema 25: "Meditate", daily with a reminder, done, skipped and left
// open on its days; "Run", numeric, 3 times a week, done on the days it came to 5 km.
void LoopBackup(const std::string &path) {
    // ASSERT_EQ leaves only this function when it fails, so the caller goes on without a backup.
    // The path must not hold a backup yet: the create table statements would fail on tables that
    // exist.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql =
        "create table Habits (id integer primary key autoincrement, archived integer, color integer, description "
        "text, freq_den integer, freq_num integer, highlight integer, name text, position integer, reminder_hour "
        "integer, reminder_min integer, reminder_days integer not null default 127, type integer not null default "
        "0, target_type integer not null default 0, target_value real not null default 0, unit text not null "
        "default '', question text, uuid text);"
        "create table Repetitions (id integer primary key autoincrement, habit integer, timestamp integer, value "
        "integer not null, notes text);"
        "pragma user_version = 25;"
        "insert into Habits (archived, color, description, freq_den, freq_num, highlight, name, position, "
        "reminder_hour, reminder_min, question) values (0, 0, '', 1, 1, 0, 'Meditate', 0, 7, 30, 'Did you "
        "meditate?');"
        "insert into Habits (archived, color, description, freq_den, freq_num, highlight, name, position, type, "
        "target_type, target_value, unit, question) values (0, 0, '', 7, 3, 0, 'Run', 1, 1, 0, 5.0, 'km', 'How "
        "far?');";
    // Over ten days the pattern runs twice: 2 (done) falls on four days, 3 (skipped) on two, and 1
    // and 0 leave the other four open. That is the "4 days done, 2 skipped" the preview is
    // expected to show.
    const int values[] = {2, 2, 3, 1, 0};
    for (int i = 0; i < 10; i++) {
        long long ms = (FIRST_DAY + i) * DAY_MS;
        sql += "insert into Repetitions (habit, timestamp, value) values (1, " + std::to_string(ms) + ", " +
               std::to_string(values[i % 5]) + ");";
        // Amounts are stored in thousandths, so 6000 is 6 km and reaches the target of 5.0, while
        // 3000 is 3 km and does not. Odd days get 6000, which makes five marks for Run.
        sql += "insert into Repetitions (habit, timestamp, value) values (2, " + std::to_string(ms) + ", " +
               (i % 2 ? "6000" : "3000") + ");";
    }
    // sqlite3_exec runs the whole string and allocates the message on failure; the caller frees it
    // with sqlite3_free, which accepts null.
    char *err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Each row is copied into a string of its own, so a list taken earlier can still be compared after
// the view has closed.
std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int i = 0; i < ImportViewRowCount(); i++) out.push_back(ImportViewRow(i));
    return out;
}

bool HasRow(const std::string &row) {
    for (const std::string &r : Rows())
        if (r == row) return true;
    return false;
}

// What the folder holds that an import could change.
std::string Folder() {
    std::string s;
    for (const char *p : {"saves/routines.txt", "saves/quest_save.txt", "saves/chain_quests.txt", "saves/history.txt"})
        s += std::string(p) + "=" + (FileExists(p) ? ReadFile(p) : "<none>") + "\n";
    return s;
}

// A point 12 pixels in from the left edge at half height, for clicking a control.
Vector2 Inside(Rectangle r) { return Vector2{r.x + 12, r.y + r.height / 2}; }

class ImportViewTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The file's name matters: the notification, the history line and the "Nothing new" row
        // are all expected to repeat it.
        backup_ = dir_.Path() + "/Loop Habits Backup 2024-01-01.db";
        LoopBackup(backup_);
        Start();
        // A pointer resting on a button could change its colour and upset the pixel checks.
        MoveMouse(5, 595); // over nothing that reacts
        Frames(1);
    }
    // Hands over one path as a drop does, then runs two frames so that the result is open and
    // drawn before a test reads rows or pixels.
    void Drop(const std::string &path) {
        const char *paths[] = {path.c_str()};
        AppFilesDropped(paths, 1);
        Frames(2);
    }
    std::string backup_;
};

TEST_F(ImportViewTest, ThePreviewListsTheImportAndEnterImportsIt) {
    // Taken before the drop, to be compared while the preview is open and Enter has not been
    // pressed.
    const std::string before = Folder();
    Drop(backup_);
    ASSERT_TRUE(ImportViewIsOpen());
    EXPECT_FALSE(ImportViewRefused());
    std::vector<std::string> rows = Rows();
    // Stops the test here if rows are missing, because the lines below index up to rows[3].
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0], "From a Loop Habit Tracker backup (schema 25):");
    EXPECT_EQ(rows[1], "Routines added (2):");
    EXPECT_TRUE(HasRow("Changed to fit:")) << "what is left out or changed, and why";
    // A long line goes on over a second row, under its first.
    EXPECT_EQ(rows[2] + " " + rows[3],
              "+ Meditate (every day): 4 days done, 2 skipped, from 2022-01-08; reminder at 07:30 on every day");
    EXPECT_TRUE(AnyPixel((int)IMPORT_LIST.x, (int)IMPORT_LIST.y, 300, IMPORT_ROW_H, Q_GPALE)) << "the first row drawn";
    // Gold near the button's corner means Import is on offer; the refusal test checks that the
    // same point is not gold.
    EXPECT_COLOR(Pixel((int)IMPORT_BUTTON.x + 6, (int)IMPORT_BUTTON.y + 6), C_GOLD);
    EXPECT_EQ(Folder(), before) << "a preview changes nothing";

    Tap(KEY_ENTER);
    EXPECT_FALSE(ImportViewIsOpen());
    // The 11 marks are Meditate's four done and two skipped days plus Run's five days at 6 km.
    EXPECT_STREQ(NotifText(), "Imported Loop Habits Backup 2024-01-01.db: 2 routines, 11 marks, 0 quests, 0 chains. "
                              "Achievement: 7-day streak")
        << "an imported week of marks earns its streak";
    EXPECT_NE(ReadFile("saves/routines.txt").find("name=Meditate\nnote=Did you meditate?\nrule=every day\n"),
              std::string::npos);
    // The log is read from disk, so pending history has to be written out first.
    ActionsFlushHistory();
    std::string log = ReadFile(HistoryOwnPath());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("\timported\tfile=Loop Habits Backup 2024-01-01.db\tformat=loop_backup\t"), std::string::npos);
    EXPECT_EQ(UndoSteps(), 1) << "one undo step";

    // The same file again brings nothing: the preview says so and offers only Close.
    Drop(backup_);
    // A readable backup counts as refused too when it would add nothing. Enter then only closes
    // the view, and the undo count stays at the one step from the first import.
    EXPECT_TRUE(ImportViewRefused());
    EXPECT_EQ(Rows()[0], "Nothing new in Loop Habits Backup 2024-01-01.db: everything it holds is here already.");
    Tap(KEY_ENTER);
    EXPECT_FALSE(ImportViewIsOpen());
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(ImportViewTest, EveryWayOutOfThePreviewChangesNothing) {
    const std::string before = Folder();
    // Each entry pairs a name for the failure message with the action that leaves the preview. The
    // close box is found from the panel's top right corner.
    const struct {
        const char *way;
        std::function<void()> leave;
    } ways[] = {
        {"Escape", [this] { Tap(KEY_ESCAPE); }},
        {"Cancel", [this] { Click(Inside(IMPORT_CANCEL)), Frames(1); }},
        {"the close box",
         [this] { Click((int)(IMPORT_PANEL.x + IMPORT_PANEL.width) - 25, (int)IMPORT_PANEL.y + 22), Frames(1); }},
    };
    for (const auto &w : ways) {
        Drop(backup_);
        ASSERT_TRUE(ImportViewIsOpen()) << w.way;
        w.leave();
        EXPECT_FALSE(ImportViewIsOpen()) << w.way;
        // The clicks leave the pointer where a button was; it moves away before the next round
        // opens the preview again.
        MoveMouse(5, 595);
        Frames(2);
        EXPECT_EQ(Folder(), before) << w.way;
        EXPECT_EQ(UndoSteps(), 0) << w.way;
    }
}

TEST_F(ImportViewTest, AFileThatCannotBeImportedIsRefusedWithTheCommandLinesWords) {
    const std::string whole = ReadFile(backup_);
    // The first half keeps SQLite's file header, so this file is still recognised as a database
    // and fails later, with other words than the noise.
    WriteFile("cut.db", whole.substr(0, whole.size() / 2));
    std::string noise(4096, '\0');
    // A fixed formula gives the same bytes on each run: 0, 138, 25 and so on, repeating after 251.
    for (size_t i = 0; i < noise.size(); i++) noise[i] = (char)(i * 7919 % 251);
    WriteFile("noise.bin", noise);
    const std::string before = Folder();
    const struct {
        const char *file;
        const char *words; // how the first row begins
    } cases[] = {
        {"cut.db", "cut.db: The backup cannot be read"},
        {"noise.bin", "noise.bin: The file is none of the kinds"},
        {"missing.db", "missing.db: The file cannot be read (there is no such file)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        Drop(dir_.Path() + "/" + c.file);
        ASSERT_TRUE(ImportViewIsOpen());
        EXPECT_TRUE(ImportViewRefused());
        // rfind with position 0 can match only at the start, so this checks the beginning of the
        // row and leaves the rest of the message free.
        EXPECT_EQ(Rows()[0].rfind(c.words, 0), 0u) << Rows()[0];
        EXPECT_TRUE(AnyPixel((int)IMPORT_LIST.x, (int)IMPORT_LIST.y, 300, IMPORT_ROW_H, C_RED_L)) << "in red";
        EXPECT_FALSE(SameColor(Pixel((int)IMPORT_BUTTON.x + 6, (int)IMPORT_BUTTON.y + 6), C_GOLD)) << "no Import";
        Tap(KEY_ENTER);
        EXPECT_FALSE(ImportViewIsOpen()) << "Enter closes a refusal";
        EXPECT_EQ(Folder(), before);
    }
}

TEST_F(ImportViewTest, ADropThatWouldCoverSomethingOpenIsRefusedWithWords) {
    const std::string second = dir_.Path() + "/other.db";
    LoopBackup(second);
    // Both files are valid backups, so it is their number alone that gets the drop refused. Drop
    // passes a single path, hence the direct call.
    const char *two[] = {backup_.c_str(), second.c_str()};
    AppFilesDropped(two, 2);
    Frames(1);
    EXPECT_FALSE(ImportViewIsOpen());
    EXPECT_STREQ(NotifText(), "Drop one file at a time to import it.");

    RoutinesViewOpen();
    // The form is opened by setting its state directly, without going through the view's buttons.
    RoutinesFormState()->open = true, RoutinesFormState()->index = -1;
    Frames(1);
    Drop(backup_);
    EXPECT_FALSE(ImportViewIsOpen());
    EXPECT_TRUE(RoutinesFormOpen()) << "the form keeps what was typed";
    EXPECT_STREQ(NotifText(), "Close what is open, then drop the file again to import it.");

    // A view with nothing in hand gives way to the preview; a file:// URI names its file.
    AppResetScreens();
    HistoryViewOpen(1);
    Frames(1);
    // The spaces in the backup's name stay as they are in this URI, not percent-encoded.
    Drop("file://" + backup_);
    EXPECT_FALSE(HistoryViewIsOpen());
    EXPECT_TRUE(ImportViewIsOpen());
    EXPECT_FALSE(ImportViewRefused());
}

// ---------------------------------------------------------------------------------------------
// The History view's Export
// ---------------------------------------------------------------------------------------------

time_t fixedWall = 0;
// The clock takes a plain function, so the time it returns lives in a variable outside the
// fixture.
time_t FixedWall() { return fixedWall; }

// The result is sorted because readdir promises no order, and names starting with a dot are
// skipped, "." and ".." among them. A folder that cannot be opened gives an empty list, which
// fails the comparison.
std::vector<std::string> Names(const std::string &folder) {
    std::vector<std::string> out;
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.') out.push_back(e->d_name);
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ExportButtonTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The time is read once and then stands still, so the minute cannot turn between working
        // out folder_ here and the export naming its own folder.
        fixedWall = time(nullptr);
        const ClockSource clock = {nullptr, FixedWall};
        ClockSetTest(&clock);
        struct tm t = {};
        localtime_r(&fixedWall, &t);
        char name[64];
        strftime(name, sizeof name, "exports/kestovar-%Y-%m-%d-%H%M", &t);
        folder_ = name;
        WriteFile("saves/routines.txt", "ROUTINE\nname=Read\nrule=every day\nxp=0\ncp=0\nstart=2026-01-01\n---\n");
        Start();
        MoveMouse(5, 595);
        Tap(KEY_H);
    }
    void TearDown() override {
        // Takes the fixed clock off again, so that it does not carry over into later tests.
        ClockSetTest(nullptr);
        ScreenTest::TearDown();
    }
    std::string folder_;
};

TEST_F(ExportButtonTest, ExportWritesEverythingIntoANewFolderAndSaysWhere) {
    Click(Inside(HISTORY_EXPORT));
    Frames(1);
    EXPECT_EQ(Names(folder_),
              (std::vector<std::string>{"chains.csv", "character.csv", "classes.csv", "history.csv", "kestovar.json",
                                        "quests.csv", "routine_marks.csv", "routines.csv"}));
    EXPECT_FALSE(NotifIsError());
    // The count of 1 is the single routine written in SetUp; what follows it in the message is not
    // checked.
    EXPECT_EQ(std::string(NotifText()).rfind("Exported to " + folder_ + ": 1 routines, ", 0), 0u) << NotifText();
    EXPECT_TRUE(HistoryViewIsOpen());

    // Again within the minute: a folder of its own, the first one left as it was.
    Click(Inside(HISTORY_EXPORT));
    Frames(1);
    // The clock has not moved, so the second export arrives at the same name and gets "-2" added,
    // with the same number of files inside.
    EXPECT_EQ(Names(folder_ + "-2").size(), 8u);
    EXPECT_EQ(std::string(NotifText()).rfind("Exported to " + folder_ + "-2: ", 0), 0u) << NotifText();
}

TEST_F(ExportButtonTest, AnExportThatCannotBeWrittenSaysSo) {
    // A plain file already has the name, so making the folder fails with the system's "File
    // exists". The last check makes sure that the failed export did not replace or empty that
    // file.
    WriteFile("exports", "a file where the folder would go");
    Click(Inside(HISTORY_EXPORT));
    Frames(1);
    EXPECT_TRUE(NotifIsError());
    EXPECT_STREQ(NotifText(), "Export failed: cannot make the folder 'exports': File exists. Nothing was exported.");
    EXPECT_EQ(ReadFile("exports"), "a file where the folder would go");
}

} // namespace
