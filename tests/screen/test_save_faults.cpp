// Saving onto a read-only saves/ folder and onto a full disk, through the real frame: every old file
// stays as it was and no temporary is left, the change stays in memory, each screen that saves shows
// its own error toast, the character sheet names the file it could not save, and the exit saves change nothing either.
#include "harness.h"

#include "app.h"
#include "chains.h"
#include "char_sheet.h"
#include "classes.h"
#include "common.h"
#include "guild_register.h"
#include "key_modes.h"
#include "quest_journal.h"
#include "routines.h"
#include "storage.h"
#include "tab_classes.h"
#include "tab_guild.h"
#include "tab_quests.h"
#include "tab_quests_chains.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <map>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tuple>

namespace {

enum Fault { READ_ONLY, FULL_DISK };

const char *FaultName(Fault f) { return f == READ_ONLY ? "read_only" : "full_disk"; }

// One of each file the program keeps in saves/, small enough for the tiny disk.
const std::map<std::string, std::string> OLD_FILES = {
    {PATH_PLAYER, "0 120 5"},
    {PATH_STATS, "3 0 0 0 0 0 0 0 0 0 0 0 "},
    {PATH_ATTRIBUTES, "31 0 0 0 0 0 "},
    {PATH_SKILLS, "150 "},
    {PATH_CLASS_SAVE, "CLASS_COUNT 1\nCLASS Ranger|5|0\n"},
    {PATH_QUESTS, "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\nQUEST\nname=Old\ndesc=\ncp=1\n"
                  "xp=2\ndone=0\ntype=1\ngen=0\nlvl=0\ndiff=0\nobjs=0\nritems=0\n---\n"},
    {PATH_CHAINS, "# Kestovar Chain Quests\nCHAIN\nname=Road\nNODE\nname=Step 0\ndesc=\ncp=0\nxp=0\ndone=0\n"
                  "parents=\n---\nENDCHAIN\n"},
    {PATH_GUILDS, "# Kestovar Guild Register\nJOINED -1\n\nGUILD\nname=Open Hall\nleader=-1\n---\n"},
};

// Fills what is left of the disk under `dir`, so that the next byte written there fails.
void FillDisk(const std::string &dir) {
    FILE *f = fopen((dir + "/filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    static char block[4096];
    while (fwrite(block, 1, sizeof block, f) == sizeof block && fflush(f) == 0) {
    }
    fclose(f);
}

class SaveFaultTest : public ScreenTest {
  protected:
    // Writes the old files into saves/ and breaks it. False (the test then skips) when no mount can
    // be made here.
    bool Break(Fault fault) {
        if (fault == FULL_DISK) {
            why_ = MountTinyDisk("saves", 64);
            if (!why_.empty()) return false;
        }
        for (const auto &[path, text] : OLD_FILES) WriteFile(path, text);
        if (fault == FULL_DISK) FillDisk("saves");
        else why_ = MakeReadOnly("saves");
        return why_.empty();
    }
    // Saving works again: for the full disk, onto the empty folder that lay beneath it.
    void Lift() { umount2((dir_.Path() + "/saves").c_str(), MNT_DETACH); }

    void StartOn(int tab) {
        Start();
        activeTab = tab;
        MoveMouse(60, 590); // over nothing that reacts
        Frames(1);
    }

    void ExpectOldFilesIntact() {
        for (const auto &[path, text] : OLD_FILES) EXPECT_EQ(ReadFile(path), text) << path;
        EXPECT_EQ(TempLeftovers("saves"), "");
    }

    std::string why_;
};

// ---------------------------------------------------------------------------------------------
// Character sheet: kept in memory, the failure shown, written once saving works again
// ---------------------------------------------------------------------------------------------

class SheetFaults : public SaveFaultTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(SheetFaults, EditsStayInMemoryAndTheFailureIsShown) {
    if (!Break(GetParam())) GTEST_SKIP() << why_;
    StartOn(TAB_STATS);
    CharacterSheet *cs = AppSheet();

    // A held arrow in player edit tries to save every frame once it repeats.
    Tap(KEY_O);
    Tap(KEY_DOWN);
    KeyDown(KEY_RIGHT);
    Frames(10, 0.1f);
    KeyUp(KEY_RIGHT);
    Frames(1);
    Tap(KEY_O);
    int xp = cs->xp;
    EXPECT_GT(xp, 121) << "the held arrow kept counting";
    EXPECT_STREQ(NotifText(), "ERROR: Could not save saves/player_stats.txt!");
    // Tab edit saves the other three files; the toast names the first that failed.
    Tap(KEY_P);
    Tap(KEY_RIGHT);
    Tap(KEY_P);
    EXPECT_EQ(cs->stats[0], 4);
    EXPECT_STREQ(NotifText(), "ERROR: Could not save saves/skills.txt!");
    ExpectOldFilesIntact();

    Lift();
    Tap(KEY_O); // still on XP
    Tap(KEY_RIGHT);
    EXPECT_EQ(ReadFile(PATH_PLAYER), "0 " + std::to_string(xp + 1) + " 5");
    Tap(KEY_O);
    Tap(KEY_P);
    Tap(KEY_RIGHT);
    EXPECT_EQ(ReadFile(PATH_STATS), "5 0 0 0 0 0 0 0 0 0 0 0 ") << "with the edit made while saving failed";
    EXPECT_EQ(TempLeftovers("saves"), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, SheetFaults, ::testing::Values(READ_ONLY, FULL_DISK),
                         [](const auto &tc) { return std::string(FaultName(tc.param)); });

// ---------------------------------------------------------------------------------------------
// Screens that save: their own error toast, the change kept, nothing written at exit either
// ---------------------------------------------------------------------------------------------

enum Screen { QUESTS, CHAINS, GUILDS, CLASSES };

struct ScreenCase {
    const char *name;
    Screen screen;
    const char *toast;
};

void PrintTo(const ScreenCase &c, std::ostream *os) { *os << c.name; }

const ScreenCase SCREEN_CASES[] = {
    {"generated_quest", QUESTS, "ERROR: Could not save quests!"},
    {"completed_chain_step", CHAINS, "ERROR: Could not save chain quests!"},
    {"joined_guild", GUILDS, "ERROR: Could not save guilds!"},
    {"class_xp", CLASSES, "ERROR: Could not save classes!"},
};

class ScreenFaults : public SaveFaultTest, public ::testing::WithParamInterface<std::tuple<Fault, ScreenCase>> {
  protected:
    // Does the screen's change with the mouse, as a user would.
    void Act(Screen s) {
        switch (s) {
        case QUESTS:
            StartOn(TAB_QUESTS);
            Click(697, 547); // "Generate Quest"
            break;
        case CHAINS:
            StartOn(TAB_QUESTS);
            quest_tab = SUBTAB_CHAINS;
            chainView = 0;
            Frames(1);
            Click(200 + 255 + 132, 282 + 50); // the first step's check box
            break;
        case GUILDS:
            StartOn(TAB_GUILD);
            guild_view = GUILD_JOIN;
            Frames(1);
            Click(796, 166 + 74); // the first card's "Join"
            break;
        case CLASSES:
            StartOn(TAB_CLASSES);
            clsTab.selectedCls = 0;
            Frames(1);
            TBoxTypeChar(&clsTab.tbDistXP, '7');
            Click(738, 289); // "+ Add"
            break;
        }
    }
    static bool ChangeKept(Screen s) {
        switch (s) {
        case QUESTS: return questCount == 2;
        case CHAINS: return chainCount == 1 && chains[0].nodes[0].done;
        case GUILDS: return joinedGuild == 0;
        case CLASSES: return classCount == 1 && classes[0].xp == 7;
        }
        return false;
    }
};

TEST_P(ScreenFaults, ShowTheirErrorAndKeepTheChange) {
    const auto &[fault, c] = GetParam();
    if (!Break(fault)) GTEST_SKIP() << why_;
    Act(c.screen);
    EXPECT_TRUE(ChangeKept(c.screen));
    EXPECT_STREQ(NotifText(), c.toast);
    Frames(2);
    EXPECT_TRUE(ChangeKept(c.screen)) << "still there in the frames after";
    ExpectOldFilesIntact();
    Stop();
    ExpectOldFilesIntact();
}

INSTANTIATE_TEST_SUITE_P(Faults, ScreenFaults,
                         ::testing::Combine(::testing::Values(READ_ONLY, FULL_DISK), ::testing::ValuesIn(SCREEN_CASES)),
                         [](const auto &tc) {
                             return std::string(FaultName(std::get<0>(tc.param))) + "_" + std::get<1>(tc.param).name;
                         });

// ---------------------------------------------------------------------------------------------
// Start-up: one toast says what the user must know about their files
// ---------------------------------------------------------------------------------------------

const char *const CONFLICT_COPY = "saves/quest_save.sync-conflict-20260413-091523-ABC1234.txt";

struct StartCase {
    const char *name;
    void (*prepare)();
    const char *toast;
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

const StartCase START_CASES[] = {
    {"all_readable", [] { WriteFile(PATH_GUILDS, OLD_FILES.at(PATH_GUILDS)); }, ""},
    {"a_folder_in_place_of_the_journal",
     [] {
         mkdir(PATH_QUESTS, 0755);
         WriteFile(PATH_GUILDS, "GUILD\nstray\n---\n");
     },
     "ERROR: Could not read saves/quest_save.txt; it will not be changed."},
    {"no_saves_folder", [] { rmdir("saves"); }, "No saves folder here: changes will not be kept."},
    {"dropped_content", [] { WriteFile(PATH_GUILDS, "GUILD\nname=G\nstray\n---\n"); },
     "Some of saves/guild_save.txt could not be read; the original is kept as guild_save.txt.bak."},
    {"a_routine_rule_of_no_words",
     [] { WriteFile(PATH_ROUTINES, "ROUTINE\nname=Morning run\nrule=Mon-Fri\ndone=2026-12-01\n---\n"); },
     "Some of saves/routines.txt could not be read (routine 'Morning run', line 3 \"rule=Mon-Fri\", read as every "
     "day); the original is kept as routines.txt.bak."},
    {"dropped_content_beside_an_older_backup",
     [] {
         WriteFile(PATH_GUILDS, "GUILD\nname=G\nstray\n---\n");
         WriteFile(PATH_GUILDS ".bak", "an earlier run's");
     },
     "Some of saves/guild_save.txt could not be read; the original is kept as guild_save.txt.2.bak."},
    {"dropped_content_of_three_files",
     [] {
         WriteFile(PATH_GUILDS, "GUILD\nname=G\nstray\n---\n");
         WriteFile(PATH_CHAINS, "stray\n");
         WriteFile(PATH_PLAYER, "1 2 3 4");
     },
     "Some of saves/player_stats.txt and 2 more files could not be read; the originals are kept beside them "
     "(player_stats.txt.bak, ...)."},
    {"a_sync_conflict_copy", [] { WriteFile(CONFLICT_COPY, "QUEST\nname=From the laptop\n---\n"); },
     "Merged 1 quest from another device's copy of saves/quest_save.txt."},
    {"a_sync_conflict_copy_cut_short", [] { WriteFile(CONFLICT_COPY, "QUEST\nname=From the laptop\nstray\n"); },
     "saves/quest_save.sync-conflict-20260413-091523-ABC1234.txt could not be read whole: Kestovar left it as it "
     "is."},
};

class StartToast : public ScreenTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartToast, NamesTheGravestProblemFirst) {
    GetParam().prepare();
    Start();
    EXPECT_STREQ(NotifText(), GetParam().toast);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartToast, ::testing::ValuesIn(START_CASES),
                         [](const auto &tc) { return std::string(tc.param.name); });

// A folder that is not a data folder gets nothing: no lock file, no file at all, through a run and
// its close.
TEST_F(SaveFaultTest, AFolderWithoutItsFoldersGetsNothing) {
    for (const char *d : {"saves", "levels", "quests", "data"}) ASSERT_EQ(rmdir(d), 0) << d;
    Start();
    Frames(3);
    Stop();
    DIR *here = opendir(".");
    ASSERT_NE(here, nullptr);
    std::string names;
    while (dirent *e = readdir(here))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names += std::string(e->d_name) + " ";
    closedir(here);
    EXPECT_EQ(names, "");
}

// A conflict copy found at the start is merged into its file, then put aside where the sync tool no
// longer counts it; the window goes on from the merged journal.
TEST_F(SaveFaultTest, AConflictCopyIsMergedAtTheStartAndPutAside) {
    const std::string theirs = "QUEST\nname=From the laptop\n---\n";
    WriteFile(CONFLICT_COPY, theirs);
    StartOn(TAB_QUESTS);
    EXPECT_FALSE(FileExists(CONFLICT_COPY));
    EXPECT_EQ(ReadFile(std::string(CONFLICT_COPY) + ".bak"), theirs);
    Click(697, 547); // "Generate Quest"
    Stop();
    ASSERT_EQ(questCount, 2) << "the merged quest and the generated one";
    EXPECT_STREQ(quests[0].name, "From the laptop");
    EXPECT_NE(ReadFile(PATH_QUESTS).find("name=From the laptop\n"), std::string::npos);
}

// The journal could not be read: a new quest stays in memory and the old file is not replaced by it.
TEST_F(SaveFaultTest, AGeneratedQuestNeverReplacesAJournalThatCouldNotBeRead) {
    mkdir(PATH_QUESTS, 0755);
    StartOn(TAB_QUESTS);
    Click(697, 547); // "Generate Quest"
    EXPECT_EQ(questCount, 1);
    EXPECT_STREQ(NotifText(), "ERROR: Could not save quests!");
    EXPECT_TRUE(FolderExists(PATH_QUESTS));
}

} // namespace
