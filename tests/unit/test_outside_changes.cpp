// Files others change too: for every save file, an edit made outside the program (an editor's rename
// over it, a write in place, a deletion) followed by a change, by the close and by Ctrl+Z never loses
// the outside version; the program reads it again and says so. Also: files noticed while idle, a
// rewrite with the same bytes, the close writing only what differs, the folder lock, conflict copies,
// and temporaries of two writers.
#include "actions.h"
#include "chain_actions.h"
#include "chains.h"
#include "char_sheet.h"
#include "class_actions.h"
#include "classes.h"
#include "folder_lock.h"
#include "guild_actions.h"
#include "guild_register.h"
#include "history.h"
#include "key_modes.h"
#include "name_pool.h"
#include "outside.h"
#include "quest_actions.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "rng.h"
#include "sheet_actions.h"
#include "storage.h"
#include "test_support.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

CharacterSheet sheet;
KeyModes keys;

const std::string JOURNAL_HEAD = "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n";
const std::string CHAIN_HEAD = "# Kestovar Chain Quests\n";
const std::string GUILD_HEAD = "# Kestovar Guild Register\n";

// One save file: its path, what the run starts with, what someone else writes (of another size, so
// that a write in place shows in its size however soon it comes), a change that saves it, and whether
// memory holds the outside version.
struct File {
    const char *name;
    const char *path;
    std::string start, outside;
    std::function<ActionOutcome()> change;
    std::function<bool()> holdsOutside;
};

void PrintTo(const File &f, std::ostream *os) { *os << f.name; }

// A tap of Right: on the first row of a part of the sheet in tab edit, or on XP in player edit
// (PART_NONE). Its outcome is the step's that saved.
ActionOutcome SheetPress(SheetPart part) {
    KeyModesReset(&keys);
    if (part != PART_NONE) keys.tabEdit = true;
    else keys.playerEdit = true, keys.playerField = FIELD_XP;
    KeyInput in;
    in.rightDown = in.rightPressed = true;
    ActionOutcome o = ActSheetKeys(&keys, &in, 1.0f / 60.0f, part).outcome;
    KeyInput none;
    ActSheetKeys(&keys, &none, 1.0f / 60.0f, part);
    return o;
}

const File FILES[] = {
    {"player", PATH_PLAYER, "12 340 50", "20 5000 70", [] { return SheetPress(PART_NONE); },
     [] { return sheet.level == 20 && sheet.cp == 70; }},
    {"stats", PATH_STATS, "1 2 3 4 5 6 7 8 9 10 11 12 ", "9 ", [] { return SheetPress(PART_STATS); },
     [] { return sheet.stats[0] == 9 || sheet.stats[0] == 10; }},
    {"attributes", PATH_ATTRIBUTES, "0 0 0 0 0 0 ", "7 7 ", [] { return SheetPress(PART_ATTRIBUTES); },
     [] { return sheet.attributes[1] == 7; }},
    {"skills", PATH_SKILLS, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", "3 3 3 ",
     [] { return SheetPress(PART_SKILLS); }, [] { return sheet.skills[2] == 3; }},
    {"classes", PATH_CLASS_SAVE, "CLASS_COUNT 2\nCLASS Knight|10|100\nCLASS Mage|5|0\n",
     "CLASS_COUNT 1\nCLASS Druid|6|40\n", [] { return ActClassAdd("Ranger", 7); },
     [] { return strcmp(classes[0].name, "Druid") == 0; }},
    {"journal", PATH_QUESTS, JOURNAL_HEAD,
     JOURNAL_HEAD + "QUEST\nname=Written outside\ndesc=\ncp=1\nxp=2\ndone=0\ntype=1\ngen=0\nlvl=0\ndiff=0\nobjs=0\n"
                    "ritems=0\n---\n",
     [] { return ActQuestGenerate(5); },
     [] { return questCount >= 1 && strcmp(quests[0].name, "Written outside") == 0; }},
    {"chains", PATH_CHAINS,
     CHAIN_HEAD + "CHAIN\nname=Road\nNODE\nname=A\ndesc=\ncp=1\nxp=2\ndone=0\nparents=\n---\nENDCHAIN\n",
     CHAIN_HEAD + "CHAIN\nname=Outside road\nNODE\nname=B\ndesc=\ncp=0\nxp=0\ndone=0\nparents=\n---\nENDCHAIN\n",
     [] { return ActChainToggleStep(0, 0); }, [] { return strcmp(chains[0].name, "Outside road") == 0; }},
    {"guilds", PATH_GUILDS, GUILD_HEAD + "JOINED 0\n\nGUILD\nname=Ravens\nleader=0\nmember=Ada Black\n---\n",
     GUILD_HEAD + "JOINED -1\n\nGUILD\nname=Outside Owls\nleader=-1\nmember=Bo Grey\nmember=Cy Reed\n---\n",
     [] { return ActGuildSetLeader(0, -1); }, [] { return strcmp(guilds[0].name, "Outside Owls") == 0; }},
};

enum Edit { RENAMED_OVER, WRITTEN_IN_PLACE, DELETED };
enum Then { A_CHANGE, THE_CLOSE, AN_UNDO };

const char *EditName(Edit e) {
    return e == RENAMED_OVER ? "renamed_over" : e == WRITTEN_IN_PLACE ? "in_place" : "deleted";
}
const char *ThenName(Then t) { return t == A_CHANGE ? "change" : t == THE_CLOSE ? "close" : "undo"; }

void EditOutside(const File &f, Edit e) {
    if (e == DELETED) {
        ASSERT_EQ(unlink(f.path), 0);
    } else if (e == RENAMED_OVER) {
        std::string tmp = std::string(f.path) + ".editor~";
        WriteFile(tmp, f.outside);
        ASSERT_EQ(rename(tmp.c_str(), f.path), 0);
    } else {
        FILE *out = fopen(f.path, "r+");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(ftruncate(fileno(out), 0), 0);
        ASSERT_EQ(fwrite(f.outside.data(), 1, f.outside.size(), out), f.outside.size());
        ASSERT_EQ(fclose(out), 0);
    }
}

class Outside : public ::testing::Test {
  protected:
    void SetUp() override {
        RandomSeed(3);
        for (const File &f : FILES) WriteFile(f.path, f.start);
        WriteFile("data/first_names.txt", "Ann\n");
        WriteFile("data/last_names.txt", "Lee\n");
        ActionsLoadFolder(&sheet);
        UpdateTotalXP(sheet.level, sheet.xp, sheet.levelTable);
    }
    void TearDown() override { ActionsFlushHistory(); }
    TempDir dir_;
};

class EachFile : public Outside, public ::testing::WithParamInterface<std::tuple<File, Edit, Then>> {};

TEST_P(EachFile, TheOutsideVersionIsNeverWrittenOver) {
    const auto &[f, edit, then] = GetParam();
    if (then == AN_UNDO) {
        ASSERT_EQ(f.change().result, ACTION_DONE) << "a change to take back";
    }
    const int steps = UndoSteps();
    EditOutside(f, edit);
    const std::string outside = edit == DELETED ? "<none>" : f.outside;
    auto disk = [&f] { return FileExists(f.path) ? ReadFile(f.path) : std::string("<none>"); };

    switch (then) {
    case A_CHANGE: {
        ActionOutcome o = f.change();
        EXPECT_EQ(o.result, ACTION_REFUSED);
        EXPECT_NE(strstr(o.words, f.path), nullptr) << o.words;
        EXPECT_NE(strstr(o.words, edit == DELETED ? "deleted outside" : "changed outside"), nullptr) << o.words;
        EXPECT_NE(strstr(o.words, "do it again"), nullptr) << o.words;
        EXPECT_EQ(disk(), outside) << "refused: the outside version stands";
        if (edit != DELETED) {
            EXPECT_TRUE(f.holdsOutside()) << "read again";
        }
        // Done again, the change goes to what is there now.
        ActionOutcome again = f.change();
        EXPECT_EQ(again.result, ACTION_DONE) << again.words;
        ASSERT_TRUE(FileExists(f.path));
        if (edit != DELETED) {
            EXPECT_TRUE(f.holdsOutside()) << "the change made on the outside version";
        }
        break;
    }
    case THE_CLOSE:
        ActionsExitSave();
        EXPECT_EQ(disk(), outside) << "the close leaves it as it was made";
        break;
    case AN_UNDO: {
        ActionOutcome o = ActUndo();
        EXPECT_EQ(o.result, ACTION_REFUSED);
        EXPECT_STREQ(o.words, "Cannot undo: its file has changed since.");
        EXPECT_EQ(disk(), outside);
        EXPECT_LT(UndoSteps(), steps) << "the steps of a file read again are not offered";
        break;
    }
    }
    EXPECT_EQ(TempLeftovers("saves"), "");
}

INSTANTIATE_TEST_SUITE_P(Files, EachFile,
                         ::testing::Combine(::testing::ValuesIn(FILES),
                                            ::testing::Values(RENAMED_OVER, WRITTEN_IN_PLACE, DELETED),
                                            ::testing::Values(A_CHANGE, THE_CLOSE, AN_UNDO)),
                         [](const auto &tc) {
                             return std::string(std::get<0>(tc.param).name) + "_" + EditName(std::get<1>(tc.param)) +
                                    "_then_" + ThenName(std::get<2>(tc.param));
                         });

// While the window is idle: the watch's look reads the changed file again, says which, writes a line to
// the log, and takes back only the undo steps of that file.
TEST_F(Outside, AChangeNoticedWhileIdleIsReadAgainAndTold) {
    ASSERT_EQ(ActQuestGenerate(5).result, ACTION_DONE);
    ASSERT_EQ(ActClassAdd("Ranger", 7).result, ACTION_DONE);
    ASSERT_EQ(UndoSteps(), 2);
    EditOutside(FILES[5], RENAMED_OVER);

    ActionOutcome o = ActionsNoticeOutside();
    EXPECT_EQ(o.result, ACTION_DONE);
    EXPECT_STREQ(o.words, "Read saves/quest_save.txt again: it was changed outside Kestovar.");
    EXPECT_EQ(questCount, 1);
    EXPECT_STREQ(quests[0].name, "Written outside");
    EXPECT_EQ(ActionsTakeReloaded(), FileBit(TF_QUESTS));
    EXPECT_EQ(ActionsTakeReloaded(), 0u) << "taken once";
    EXPECT_EQ(UndoSteps(), 1) << "the class step stays";
    ActionsFlushHistory();
    EXPECT_NE(ReadFile(HistoryOwnPath()).find("\tfile_reloaded\tfile=saves/quest_save.txt\n"), std::string::npos);
    EXPECT_EQ(ActionsNoticeOutside().result, ACTION_REFUSED) << "nothing more to tell";
    EXPECT_EQ(ActUndo().result, ACTION_DONE) << "the class step";

    unlink(PATH_CHAINS);
    o = ActionsNoticeOutside();
    EXPECT_TRUE(o.warning);
    EXPECT_STREQ(o.words, "saves/chain_quests.txt was deleted outside Kestovar: what it held stays, and a change "
                          "writes it again.");
    EXPECT_EQ(chainCount, 1) << "what the window shows stays";
    ActionsExitSave();
    EXPECT_FALSE(FileExists(PATH_CHAINS)) << "not written back at the close";
}

// A sync tool or an editor that writes the same bytes again makes no change to tell.
TEST_F(Outside, TheSameBytesWrittenAgainAreNoChange) {
    for (const File &f : FILES) {
        std::string tmp = std::string(f.path) + ".sync";
        WriteFile(tmp, f.start);
        ASSERT_EQ(rename(tmp.c_str(), f.path), 0);
    }
    EXPECT_EQ(ActionsNoticeOutside().result, ACTION_REFUSED);
    EXPECT_EQ(ActQuestGenerate(5).result, ACTION_DONE);
}

// The close writes only files whose bytes differ from the disk: after a run without a change, none.
TEST_F(Outside, TheCloseWritesOnlyWhatDiffers) {
    struct stat before[8];
    for (int i = 0; i < 8; i++) ASSERT_EQ(stat(FILES[i].path, &before[i]), 0);
    sheet.cp += 5; // as if a save of it had failed: memory differs from the disk
    ActionsExitSave();
    for (int i = 0; i < 8; i++) {
        struct stat now;
        ASSERT_EQ(stat(FILES[i].path, &now), 0);
        bool rewritten = now.st_ino != before[i].st_ino;
        EXPECT_EQ(rewritten, FILES[i].path == std::string(PATH_PLAYER)) << FILES[i].path;
    }
    EXPECT_EQ(ReadFile(PATH_PLAYER), "12 340 55");
}

// One writing window per folder: a second process finds the folder taken, and takes it once the first
// is gone, however it went (kill -9 included).
TEST(FolderLock, ASecondProcessWaitsAndTakesTheFolderOnceTheFirstIsKilled) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        bool held = FolderLockTake() == LOCK_HELD;
        if (write(ready[1], held ? "y" : "n", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    FolderLockRelease();
    EXPECT_EQ(FolderLockTake(), LOCK_BUSY);
    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    EXPECT_EQ(FolderLockTake(), LOCK_HELD) << "no stale lock after kill -9";
    EXPECT_TRUE(FileExists(PATH_FOLDER_LOCK)) << "the lock file stays";
    FolderLockRelease();
}

// Something other than a plain file where the lock file goes is never locked, followed or waited on:
// the folder counts as one no lock can be made in.
TEST(FolderLock, OnlyAPlainFileIsTakenAsTheLock) {
    const struct {
        const char *what;
        void (*make)(void);
        FolderLock expect;
    } cases[] = {
        {"a plain file", [] { WriteFile(PATH_FOLDER_LOCK, ""); }, LOCK_HELD},
        {"a FIFO", [] { ASSERT_EQ(mkfifo(PATH_FOLDER_LOCK, 0444), 0); }, LOCK_UNAVAILABLE},
        {"a folder", [] { ASSERT_EQ(mkdir(PATH_FOLDER_LOCK, 0755), 0); }, LOCK_UNAVAILABLE},
        {"a link to a plain file",
         [] {
             WriteFile("elsewhere", "");
             ASSERT_EQ(symlink("elsewhere", PATH_FOLDER_LOCK), 0);
         },
         LOCK_UNAVAILABLE},
    };
    for (const auto &c : cases) {
        TempDir dir;
        c.make();
        EXPECT_EQ(FolderLockTake(), c.expect) << c.what;
        FolderLockRelease();
    }
}

// A folder that is not a data folder (no saves/ in it) gets no lock file, from the window or from
// --remind's look; one already there (another window's) is taken as ever.
TEST(FolderLock, AFolderWithoutSavesGetsNoLockFile) {
    {
        TempDir dir(false);
        EXPECT_FALSE(FolderLockHeldElsewhere());
        EXPECT_EQ(FolderLockTake(), LOCK_UNAVAILABLE);
        EXPECT_FALSE(FileExists(PATH_FOLDER_LOCK));
    }
    TempDir dir(false);
    WriteFile(PATH_FOLDER_LOCK, "");
    EXPECT_EQ(FolderLockTake(), LOCK_HELD);
    FolderLockRelease();
}

// Each sync tool's copy names the file it was kept of; a copy of a copy names the first file, and
// names of anything else (a backup of a copy, a user's own file) name none.
TEST(ConflictCopies, EachToolsNameGivesTheFileItWasKeptOf) {
    const struct {
        const char *name, *original; // null: no copy
    } cases[] = {
        {"quest_save.sync-conflict-20260413-091523-ABC1234.txt", "quest_save.txt"},
        {"rpg_save.sync-conflict-20260413-091523-ABC1234.dat", "rpg_save.dat"},
        {"quest_save.sync-conflict-20260413-091523-ABC1234.sync-conflict-20260413-091530-DEF5678.txt",
         "quest_save.txt"},
        {"mobs (Ada's conflicted copy 2026-04-13).txt", "mobs.txt"},
        {"guild_save (conflicted copy 2026-04-13 091523).txt", "guild_save.txt"},
        {"quest_save (conflict #1_on_2026-12-19).txt", "quest_save.txt"},
        {"history-laptop-k3x9qa.sync-conflict-20260413-091523-ABC1234.txt", "history-laptop-k3x9qa.txt"},
        {"quest_save.sync-conflict-20260413-091523-ABC1234.txt.bak", nullptr},
        {"quest_save (conflict #1_on_2026-12-19).txt.2.bak", nullptr},
        {"quest_save.txt", nullptr},
        {"notes (draft).txt", nullptr},
        {".sync-conflict-20260413-091523-ABC1234.txt", nullptr},
    };
    for (const auto &c : cases) {
        char out[256];
        bool copy = ConflictCopyOriginal(c.name, out, sizeof out);
        EXPECT_EQ(copy, c.original != nullptr) << c.name;
        if (copy && c.original) {
            EXPECT_STREQ(out, c.original) << c.name;
        }
    }
}

// Two writers saving one file at once each use a temporary of their own: neither renames the other's
// half-written file over the real one.
TEST(Temporaries, TwoWritersNeverShareOne) {
    TempDir dir;
    std::string contents[2];
    for (int v = 0; v < 2; v++)
        for (int i = 0; i < 3000; i++)
            contents[v] += "writer " + std::to_string(v) + " line " + std::to_string(i) + "\n";
    ASSERT_TRUE(SaveFileSafely("saves/a.txt", contents[0].data(), contents[0].size()));
    pid_t writers[2];
    for (int v = 0; v < 2; v++) {
        writers[v] = fork();
        ASSERT_GE(writers[v], 0);
        if (writers[v] == 0) {
            for (int n = 0; n < 200; n++) {
                StorageForget(); // no memory of the other's writes: only the temporaries keep them apart
                if (!SaveFileSafely("saves/a.txt", contents[v].data(), contents[v].size())) _exit(1);
                std::string now = ReadFile("saves/a.txt");
                if (now != contents[0] && now != contents[1]) _exit(2);
            }
            _exit(0);
        }
    }
    for (pid_t w : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(w, &status, 0), w);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    EXPECT_EQ(TempLeftovers("saves"), "");
}

// A sync tool's replace that lands while a save is being written (after the check before the change)
// is not written over: the save gives up, and theirs stays.
TEST(Temporaries, ASaveOvertakenByAnotherWritersReplaceLeavesTheirs) {
    TempDir dir;
    WriteFile(PATH_QUESTS, "mine");
    ASSERT_EQ(StorageRead(PATH_QUESTS).state, READ_OK);
    SafeWriter w;
    ASSERT_TRUE(SafeWriterOpen(&w, PATH_QUESTS));
    SafeWriterWrite(&w, "ours", 4);
    WriteFile("saves/theirs.part", "theirs");
    ASSERT_EQ(rename("saves/theirs.part", PATH_QUESTS), 0);
    EXPECT_FALSE(SafeWriterCommit(&w));
    EXPECT_EQ(ReadFile(PATH_QUESTS), "theirs");
    EXPECT_EQ(TempLeftovers("saves"), "");
}

} // namespace
