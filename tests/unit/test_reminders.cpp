// Reminders: the reminder time in saves/routines.txt, the rule of a reminder wanted, the count of the
// routines open today, the record of reminders shown, and the state folder it lives in.
#include "reminders.h"
#include "routines.h"
#include "state_dir.h"
#include "storage.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Checks reminders from the typed time to the decision to show one, with tables of cases and with
// files written and read back. A time is held as minutes since midnight, and the wanted rule
// compares that number with the current minute. The routine register is global, so tests that use
// it clear it before filling it. Tests that touch files make a TempDir first, and the last one
// also changes the process environment and puts it back.
TEST(ReminderTime, ReadsAsTypedAndWritesAsHHMM) {
    const struct {
        const char *typed;
        int minute;          // -2: not a time
        const char *written; // as FormatRemindTime writes it back
    } cases[] = {
        {"21:00", 21 * 60, "21:00"}, {"9:05", 9 * 60 + 5, "09:05"},
        {" 00:00 ", 0, "00:00"},     {"23:59", 23 * 60 + 59, "23:59"},
        {"", REMIND_NONE, ""},       {"  ", REMIND_NONE, ""},
        {"24:00", -2, nullptr},      {"12:60", -2, nullptr},
        {"9:5", -2, nullptr},        {"21", -2, nullptr},
        {"21:00pm", -2, nullptr},    {"-1:00", -2, nullptr},
        {"121:00", -2, nullptr},     {"21.00", -2, nullptr},
    };
    for (const auto &c : cases) {
        // No case expects 12345, so a parse that reports success without storing a minute fails
        // the comparison below.
        int m = 12345;
        bool ok = ParseRemindTime(c.typed, &m);
        EXPECT_EQ(ok, c.minute != -2) << "'" << c.typed << "'";
        // Refused text has no minute to compare, and its written form is null. Blank text is not
        // refused: it parses to REMIND_NONE, which is written back as an empty string.
        if (!ok) continue;
        EXPECT_EQ(m, c.minute) << c.typed;
        char text[REMIND_TEXT_CAP];
        FormatRemindTime(m, text, sizeof text);
        EXPECT_STREQ(text, c.written);
    }
}

// The file gains a remind= line only where a routine has a time; one it cannot read is noted as
// dropped (so the first save keeps the original), and the routine keeps no time.
TEST(ReminderTime, KeptInTheRoutinesFile) {
    TempDir dir;
    const char *const withTime = "# Kestovar Routines\n\nROUTINE\nname=Read before bed\nnote=\nrule=every day\n"
                                 "remind=21:00\nxp=20\ncp=2\nstart=2026-12-01\n---\n"
                                 "ROUTINE\nname=Run\nnote=\nrule=Mon Wed Fri\nxp=50\ncp=10\nstart=2026-11-30\n---\n";
    WriteFile(PATH_ROUTINES, withTime);
    RoutinesClear();
    RoutinesLoad();
    ASSERT_EQ(routineCount, 2);
    EXPECT_EQ(routines[0].remind, 21 * 60);
    EXPECT_EQ(routines[1].remind, REMIND_NONE);
    EXPECT_EQ(StorageFirstDropped(), nullptr);
    // Saving what was just read must give the same bytes, so the first routine keeps its remind=
    // line and the second, without a time, gains none.
    ASSERT_TRUE(RoutinesSave());
    EXPECT_EQ(ReadFile(PATH_ROUTINES), withTime);

    StorageForget();
    WriteFile(PATH_ROUTINES, "ROUTINE\nname=Late\nrule=every day\nremind=25:00\n---\n");
    RoutinesClear();
    RoutinesLoad();
    ASSERT_EQ(routineCount, 1);
    EXPECT_EQ(routines[0].remind, REMIND_NONE);
    EXPECT_STREQ(StorageFirstDropped(), PATH_ROUTINES);
}

// Today is Wednesday 2026-12-16; the reminder is at 21:00.
TEST(ReminderWanted, OnlyForARoutineDueTodayStillOpenOnceItsTimeHasCome) {
    const int at = 21 * 60;
    const struct {
        const char *what, *rule, *marks; // from Monday 14: d done, s skipped, . none
        int remind, minute;
        bool wanted;
    } cases[] = {
        {"open, its time passed", "every day", "dd", at, at + 30, true},
        {"open, at its very minute", "every day", "", at, at, true},
        {"its time ahead", "every day", "", at, at - 1, false},
        {"done today", "every day", "..d", at, at + 30, false},
        {"skipped today", "every day", "..s", at, at + 30, false},
        {"not due today", "Tue Thu", "", at, at + 30, false},
        {"no reminder time", "every day", "", REMIND_NONE, 23 * 60, false},
        {"a week still short", "twice a week", "d", at, at + 30, true},
        {"a week met already", "once a week", "d", at, at + 30, false},
    };
    const long today = D("2026-12-16");
    RoutinesClear();
    for (const auto &c : cases) {
        // The routines pile up in the register from case to case, without a clear in between,
        // because the count after the loop runs over all nine.
        Routine *r = RoutineAppend(D("2026-12-07"));
        ASSERT_TRUE(RoutineParseRule(c.rule, r));
        r->remind = c.remind;
        // Letter k stands for Monday 14 plus k days, so "..d" marks Wednesday, which is today, and
        // "dd" leaves today open.
        for (int k = 0; c.marks[k]; k++)
            if (c.marks[k] != '.') RoutineSetMark(r, D("2026-12-14") + k, c.marks[k] == 'd' ? MARK_DONE : MARK_SKIP);
        EXPECT_EQ(RoutineRemindWanted(r, today, c.minute), c.wanted) << c.what;
    }
    // Open today are the first three cases, the one without a reminder time and the week with one
    // of its two done. The done, skipped, not due and week-met cases drop out: 9 - 4 = 5.
    EXPECT_EQ(RoutinesOpenToday(today), 5) << "every routine due today and open, with a time or not";
    EXPECT_TRUE(RoutinesHaveReminders());
    RoutinesClear();
    EXPECT_FALSE(RoutinesHaveReminders());
}

// The record keeps today's lines, whatever else the file holds, and tells data folders apart.
TEST(RemindedRecord, KeepsTodaysLinesPerFolderAndRoutine) {
    TempDir dir;
    const long today = D("2026-12-14");
    const unsigned long long here = FolderKey("/home/ann/.local/share/kestovar"), there = FolderKey("/srv/other");
    ASSERT_NE(here, there);
    static RemindedLog log;
    // The log is static and outlives the test body, so the count is reset for a run repeated in
    // the same process.
    log.count = 0;
    ASSERT_TRUE(RemindedAdd(&log, today, here, "Read before bed"));
    ASSERT_TRUE(RemindedAdd(&log, today, there, "Run"));
    // Adding a line that is already there counts as success but stores nothing, so the count stays
    // at 2.
    ASSERT_TRUE(RemindedAdd(&log, today, here, "Read before bed")) << "once is enough";
    EXPECT_EQ(log.count, 2);
    ASSERT_TRUE(RemindedWrite(&log, "reminded.txt"));
    // Yesterday's line and a line of nobody's making are left behind at the next write.
    std::string text = ReadFile("reminded.txt");
    WriteFile("reminded.txt", text + "2026-12-13 " + std::string(16, 'a') + " Old\nnot a line\n\n");

    static RemindedLog back;
    // The day passed in is the filter: of the five lines now in the file, counting the blank one,
    // the two dated today are kept.
    RemindedRead(&back, "reminded.txt", today);
    EXPECT_EQ(back.count, 2);
    EXPECT_TRUE(RemindedHas(&back, today, here, "Read before bed"));
    EXPECT_TRUE(RemindedHas(&back, today, there, "Run"));
    EXPECT_FALSE(RemindedHas(&back, today, there, "Read before bed")) << "another folder's routine of that name";
    // Names are compared whole; "Read" is the beginning of a recorded name and still does not
    // match.
    EXPECT_FALSE(RemindedHas(&back, today, here, "Read"));
    // Reading into a log that already holds two entries replaces them rather than adding to them.
    RemindedRead(&back, "reminded.txt", today + 1);
    EXPECT_EQ(back.count, 0) << "a new day starts with none";
    RemindedRead(&back, "missing.txt", today);
    EXPECT_EQ(back.count, 0);
}

// The state folder: $XDG_STATE_HOME/kestovar, else ~/.local/state/kestovar; made 0700 only when asked.
TEST(StateFolder, FollowsTheXdgRule) {
    TempDir dir;
    const std::string home = dir.Path() + "/home", xdg = dir.Path() + "/xdg";
    const char *oldHome = getenv("HOME"), *oldState = getenv("XDG_STATE_HOME");
    // The values are copied because setenv may invalidate what getenv returned. The old pointers
    // serve afterwards just to tell a variable that was unset from one that was empty.
    const std::string savedHome = oldHome ? oldHome : "", savedState = oldState ? oldState : "";
    const struct {
        const char *home, *state; // null: unset
        const char *expect;       // null: no path
    } cases[] = {
        {"H", "X", "X/kestovar/f.txt"},
        {"H", nullptr, "H/.local/state/kestovar/f.txt"},
        {"H", "relative/state", "H/.local/state/kestovar/f.txt"},
        {nullptr, "X", "X/kestovar/f.txt"},
        {nullptr, nullptr, nullptr},
        {"relative", nullptr, nullptr},
    };
    // Turns the table's H and X into absolute paths inside the temporary folder. substr(1) drops
    // the letter and keeps the slash, so "H/.local" becomes home + "/.local"; other text, such as
    // "relative/state", passes unchanged and stays relative.
    auto expand = [&](const char *v) {
        std::string s = v ? v : "";
        if (s == "H") return home;
        if (s == "X") return xdg;
        if (s.rfind("H/", 0) == 0) return home + s.substr(1);
        if (s.rfind("X/", 0) == 0) return xdg + s.substr(1);
        return s;
    };
    for (const auto &c : cases) {
        if (c.home) setenv("HOME", expand(c.home).c_str(), 1);
        else unsetenv("HOME");
        if (c.state) setenv("XDG_STATE_HOME", expand(c.state).c_str(), 1);
        else unsetenv("XDG_STATE_HOME");
        char path[512];
        // With false the call works out the path and makes no folder. The check after the loop
        // that home does not exist depends on this.
        bool ok = StateFilePath("f.txt", path, sizeof path, false);
        EXPECT_EQ(ok, c.expect != nullptr) << (c.home ? c.home : "-") << " " << (c.state ? c.state : "-");
        if (ok && c.expect) {
            EXPECT_EQ(std::string(path), expand(c.expect));
        }
    }
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_STATE_HOME");
    char path[512];
    ASSERT_TRUE(StateFilePath("f.txt", path, sizeof path, false));
    EXPECT_FALSE(FileExists(home)) << "asked for the path alone, nothing is made";
    ASSERT_TRUE(StateFilePath("f.txt", path, sizeof path, true));
    // Home itself did not exist either, so the call has to make the missing parents too. The mask
    // 0777 removes the file type bits from st_mode before the permissions are compared.
    for (const std::string &made : {home, home + "/.local/state/kestovar"}) {
        struct stat st;
        ASSERT_EQ(stat(made.c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
    // The part after home, "/.local/state/kestovar/f.txt", is already 28 characters, so 20 bytes
    // cannot hold the path and the call must fail rather than cut it.
    EXPECT_FALSE(StateFilePath("f.txt", path, 20, false)) << "a path that does not fit";
    // A regular file stands where the parent folder should be, so the folder beneath it cannot be
    // made and the call has to report failure.
    WriteFile("blocked", "a file where a folder should be");
    setenv("XDG_STATE_HOME", (dir.Path() + "/blocked").c_str(), 1);
    EXPECT_FALSE(StateFilePath("f.txt", path, sizeof path, true));

    // The environment belongs to the whole process, so later tests would see these values. A
    // variable that was unset is unset again, not left as an empty string.
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    if (oldState) setenv("XDG_STATE_HOME", savedState.c_str(), 1);
    else unsetenv("XDG_STATE_HOME");
}

} // namespace
