// What the user wrote survives: every save file of the program against files it cannot read, links,
// read-only files, pipes and folders in its place, and content its reader had to drop.
#include "chains.h"
#include "char_sheet.h"
#include "classes.h"
#include "guild_register.h"
#include "list_tidy.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "storage.h"
#include "text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Shared by the sheet's loader and savers below, which lets them have the plain signatures without
// arguments that SaveFile's pointers need.
CharacterSheet sheet;

void LoadSheet() {
    // Defaults first: a short or unreadable file leaves values unset, and those must not be left
    // from an earlier load.
    CharacterSheetDefaults(&sheet);
    LoadCharacterSheet(&sheet);
}
// One call saves attributes, skills and stats together, so the three rows that use it fail as soon
// as any one of their files is refused.
bool SaveSheet() { return SaveData(sheet.attributes, sheet.skills, sheet.stats); }
bool SavePlayer() { return SavePlayerStats(sheet.level, sheet.xp, sheet.cp); }
void LoadClasses() {
    // Emptied before loading, as the guilds are below, so that records from an earlier test cannot
    // pass for ones read from this file.
    ResetClasses();
    LoadClassState();
}
void LoadGuilds() {
    GuildRegisterClear();
    GuildLoad();
}

// What a test needs to put any save file through the same checks. load and save are plain function
// pointers; the state they work on is global.
struct SaveFile {
    const char *name;
    const char *path;
    const char *written; // a file as the program writes it: read whole, saved back byte for byte
    void (*load)();
    bool (*save)();
};

// GoogleTest finds this by the type of its argument and prints the case by name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const SaveFile &f, std::ostream *os) { *os << f.name; }

// The order matters: DropCase::file indexes this table through the enum further down. The bytes
// must be exactly what a save produces, down to the space that ends the skills, attributes and
// stats rows.
const SaveFile SAVE_FILES[] = {
    {"skills", PATH_SKILLS, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 -22 ", LoadSheet, SaveSheet},
    {"attributes", PATH_ATTRIBUTES, "10 20 30 0 0 5 ", LoadSheet, SaveSheet},
    {"stats", PATH_STATS, "5 -3 0 0 0 0 0 0 0 0 0 9 ", LoadSheet, SaveSheet},
    {"player", PATH_PLAYER, "12 3456 789", LoadSheet, SavePlayer},
    {"classes", PATH_CLASS_SAVE, "CLASS_COUNT 2\nCLASS Mage|5|10\nCLASS Iron Smith|20|0\n", LoadClasses,
     SaveClassState},
    {"journal", PATH_QUESTS,
     "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\nQUEST\nname=Find the key\ndesc=Somewhere\n"
     "cp=5\nxp=10\ndone=0\ntype=1\ngen=0\nlvl=3\ndiff=1\nobjs=1\no0t=Kill\no0g=Wolf\no0a=3\no0p=1\no0c=\nritems=1\n"
     "r0=Herb\n---\n",
     QuestLoad, QuestSave},
    {"chains", PATH_CHAINS,
     "# Kestovar Chain Quests\nCHAIN\nname=Road\nNODE\nname=Start\ndesc=First\ncp=1\nxp=2\ndone=1\nparents=\n---\n"
     "NODE\nname=Next\ndesc=\ncp=0\nxp=0\ndone=0\nparents=0\n---\nENDCHAIN\n",
     ChainLoad, ChainSave},
    {"guilds", PATH_GUILDS,
     "# Kestovar Guild Register\nJOINED 0\n\nGUILD\nname=Ravens\nleader=0\nreq=0 1 5\nmember=Ada Black\n---\n",
     LoadGuilds, GuildSave},
};

std::string Bak(const char *path) { return std::string(path) + ".bak"; }

// stat follows links, so for a link this is the target's inode. 0 stands for a file that is not
// there.
ino_t Inode(const char *path) {
    struct stat st;
    return stat(path, &st) == 0 ? st.st_ino : 0;
}

// lstat looks at the link itself; stat would report on its target and never show a link.
bool IsLink(const char *path) {
    struct stat st;
    return lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

class SaveFiles : public ::testing::TestWithParam<SaveFile> {
  protected:
    TempDir dir_;
};

// The fixture's own check: a file the program wrote is read whole, keeps no backup and saves the same.
TEST_P(SaveFiles, WhatTheProgramWroteReadsWholeAndSavesTheSame) {
    const SaveFile &f = GetParam();
    WriteFile(f.path, f.written);
    f.load();
    // No path noted as dropped or unreadable: this is the baseline for the tests below, which put
    // the same contents in harder circumstances.
    EXPECT_EQ(StorageFirstDropped(), nullptr);
    EXPECT_EQ(StorageFirstUnreadable(), nullptr);
    ASSERT_TRUE(f.save());
    EXPECT_EQ(ReadFile(f.path), f.written);
    EXPECT_FALSE(FileExists(Bak(f.path)));
}

// Root reads every file, so the check runs in a child that gives up root first. The file stays
// writable to it: only the rule keeps it.
TEST_P(SaveFiles, AFileThatCouldNotBeReadIsNeverReplaced) {
    const SaveFile &f = GetParam();
    WriteFile(f.path, f.written);
    // Mode 0222 leaves only the write bits, so reading fails while writing would be allowed. The
    // verdict is 0 when the check held and 2 when root could not be given up, which skips the
    // test.
    int verdict = CheckWithUnreadableFile(
        f.path,
        [&f] {
            f.load();
            const char *noted = StorageFirstUnreadable();
            // The second save runs only if the first one failed, and saved is true if either went
            // through; so false means two refusals in a row.
            bool saved = f.save() || f.save(); // every save of it fails, not only the first
            return noted && strcmp(noted, f.path) == 0 && !saved;
        },
        0222);
    if (verdict == 2) GTEST_SKIP() << "could not drop to an unprivileged user";
    EXPECT_EQ(verdict, 0) << "noted as unreadable and every save refused";
    EXPECT_EQ(ReadFile(f.path), f.written);
    EXPECT_EQ(TempLeftovers("saves"), "");
}

TEST_P(SaveFiles, ASaveThroughALinkWritesItsTargetAndKeepsTheLink) {
    const SaveFile &f = GetParam();
    ASSERT_EQ(mkdir("synced", 0755), 0);
    WriteFile("synced/file", f.written);
    // A relative link is resolved from the folder that holds it and not from the working folder,
    // hence the "../".
    ASSERT_EQ(symlink("../synced/file", f.path), 0);
    ino_t before = Inode("synced/file");
    f.load();
    ASSERT_TRUE(f.save());
    EXPECT_TRUE(IsLink(f.path)) << "the link stays a link";
    // A save that puts a new file in the old one's place gives the target a new inode; the same
    // inode would mean it was written over where it lay.
    EXPECT_NE(Inode("synced/file"), before) << "the target was replaced by the save";
    EXPECT_EQ(ReadFile("synced/file"), f.written);
    EXPECT_EQ(TempLeftovers("synced") + TempLeftovers("saves"), "") << "the temporary was beside the target";
}

TEST_P(SaveFiles, ADanglingLinkIsSavedAtItsTargetWhenItsFolderExists) {
    const SaveFile &f = GetParam();
    ASSERT_EQ(mkdir("synced", 0755), 0);
    ASSERT_EQ(symlink("../synced/new", f.path), 0);
    f.load();
    // The link's target does not exist yet, and that has to count as a missing file and not as an
    // unreadable one, or this save would be refused.
    ASSERT_TRUE(f.save());
    EXPECT_TRUE(IsLink(f.path));
    EXPECT_TRUE(FileExists("synced/new"));

    // Second half: the same link name, now leading into a folder that does not exist. The save
    // must neither make that folder nor put a plain file where the link is.
    ASSERT_EQ(unlink(f.path), 0);
    ASSERT_EQ(symlink("../nowhere/new", f.path), 0);
    f.load();
    EXPECT_FALSE(f.save()) << "the target's folder is missing";
    EXPECT_TRUE(IsLink(f.path));
    EXPECT_FALSE(FileExists("nowhere"));
}

TEST_P(SaveFiles, AReadOnlyFileIsLeftAsItWas) {
    const SaveFile &f = GetParam();
    WriteFile(f.path, f.written);
    // The file can still be read, so the load succeeds. Replacing a file by rename asks only for
    // write permission on its folder, and root passes over mode bits altogether; so the refusal
    // has to come from the program looking at the mode.
    ASSERT_EQ(chmod(f.path, 0444), 0);
    f.load();
    EXPECT_FALSE(f.save()) << "refused, even for root";
    EXPECT_EQ(ReadFile(f.path), f.written);
    struct stat st;
    ASSERT_EQ(stat(f.path, &st), 0);
    // The mode must survive as well as the content: a replacement carrying default permissions
    // would show here.
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(TempLeftovers("saves"), "");
}

// A pipe would make a plain open wait for a writer for ever: the load and save run in a child with
// an alarm, and must neither wait nor replace what is there.
TEST_P(SaveFiles, APipeOrAFolderInItsPlaceNeverBlocksAndStays) {
    const SaveFile &f = GetParam();
    for (bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        ASSERT_EQ(pipe ? mkfifo(f.path, 0644) : mkdir(f.path, 0755), 0);
        // The child works on its own copy of the process, so what it notes about the file stays
        // out of the parent. The parent learns the result from the exit status alone.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // An open that waits is cut short after 10 seconds: SIGALRM kills the child by
            // default, which makes WIFEXITED false in the parent.
            alarm(10);
            f.load();
            const char *noted = StorageFirstUnreadable();
            // _exit ends the child without running exit handlers or destructors, so the parent's
            // temporary folder is not cleaned up from here. Status 0 needs both the right path
            // noted and the save refused.
            _exit(noted && strcmp(noted, f.path) == 0 && !f.save() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "the child hung (killed by its alarm) or crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "noted as unreadable and not saved";
        struct stat st;
        // Looked at in place with lstat: still a pipe or a folder, and not a regular file that
        // took its name.
        ASSERT_EQ(lstat(f.path, &st), 0);
        EXPECT_TRUE(pipe ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
        // Frees the path for the next round, which creates a folder under the same name.
        ASSERT_EQ(pipe ? unlink(f.path) : rmdir(f.path), 0);
    }
}

// Some editors start a file with a UTF-8 byte-order mark: it is passed over, counts as nothing dropped,
// and the next save writes the file without it.
TEST_P(SaveFiles, AByteOrderMarkIsPassedOverAndNotWrittenBack) {
    const SaveFile &f = GetParam();
    WriteFile(f.path, "\xEF\xBB\xBF" + std::string(f.written));
    f.load();
    // The three bytes of the mark are not content, so leaving them out of the next save costs no
    // backup.
    EXPECT_EQ(StorageFirstDropped(), nullptr);
    ASSERT_TRUE(f.save());
    EXPECT_EQ(ReadFile(f.path), f.written);
    EXPECT_FALSE(FileExists(Bak(f.path)));
}

INSTANTIATE_TEST_SUITE_P(Each, SaveFiles, ::testing::ValuesIn(SAVE_FILES),
                         [](const auto &tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------------------------------------
// Content a reader had to drop: kept as "<file>.bak" before the first save that would erase it
// ---------------------------------------------------------------------------------------------

std::string Repeat(const std::string &block, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += block;
    return s;
}

// Each block is complete and valid by itself, so repeating it one time more than the limit allows
// breaks the limit and nothing else.
const std::string QUEST_BLOCK =
    "QUEST\nname=Q\ndesc=\ncp=0\nxp=0\ndone=0\ntype=0\ngen=0\nlvl=1\ndiff=0\nobjs=0\nritems=0\n---\n";
const std::string CHAIN_BLOCK = "CHAIN\nname=C\nENDCHAIN\n";
const std::string NODE_BLOCK = "NODE\nname=N\ndesc=\ncp=0\nxp=0\ndone=0\nparents=\n---\n";
// Left open on purpose: the cases add their member or req lines and then the closing "---".
const std::string GUILD_HEAD = "JOINED -1\nGUILD\nname=G\nleader=-1\n";

// A file's content and whether its reader must report a loss. The false rows matter as much as the
// true ones: comments, blank lines, CRLF and short files must not set off backups.
struct DropCase {
    const char *name;
    int file; // index into SAVE_FILES
    std::string content;
    bool dropped;
};

void PrintTo(const DropCase &c, std::ostream *os) { *os << c.name; }

// Indices into SAVE_FILES, in the order of its rows. A row added or moved there needs the same
// change here, or cases would run against the wrong file.
enum { SKILLS, ATTRIBUTES, STATS, PLAYER, CLASSES, JOURNAL, CHAINS, GUILDS };

// The first row gives its length, 13, because the text holds a NUL at which a plain literal would
// end. The limit rows take one entry more than allowed, the smallest excess. Too many sheet values
// are a loss, as with 7 where the attributes hold 6, but too few are not.
const DropCase DROP_CASES[] = {
    {"sheet_stray_nul", PLAYER, std::string("12 34\0 56 789", 13), true},
    {"sheet_bad_token", STATS, "1 2 x 4", true},
    {"sheet_values_past_the_count", ATTRIBUTES, "1 2 3 4 5 6 7", true},
    {"sheet_short_file", STATS, "5 -3\n", false},
    {"sheet_line_breaks_and_tabs", SKILLS, "1\r\n2\t3\n\n", false},
    {"class_past_the_limit", CLASSES, Repeat("CLASS A|5|0\n", MAX_CLASSES + 1), true},
    {"class_line_without_bars", CLASSES, "CLASS_COUNT 1\nCLASS Mage\n", true},
    {"class_cap_above_the_table", CLASSES, "CLASS Mage|25|0\n", true},
    {"class_stray_line", CLASSES, "CLASS Mage|5|0\nmagic\n", true},
    {"class_comments_and_blank_lines", CLASSES, "# mine\n\nCLASS Mage|5|0\n\r\n", false},
    {"quest_past_the_limit", JOURNAL, Repeat(QUEST_BLOCK, MAX_QUESTS + 1), true},
    {"quest_unknown_line", JOURNAL, "QUEST\nname=Q\nnotes=keep me\n---\n", true},
    {"quest_objective_past_its_count", JOURNAL, "QUEST\nname=Q\nobjs=1\no0t=Kill\no2t=Fish\n---\n", true},
    {"quest_name_past_its_capacity", JOURNAL, "QUEST\nname=" + std::string(80, 'n') + "\n---\n", true},
    {"quest_comments_and_blank_lines", JOURNAL, "# mine\n\nQUEST\nname=Q\n# note\n\n---\n\n", false},
    {"chain_past_the_limit", CHAINS, Repeat(CHAIN_BLOCK, MAX_CHAINS + 1), true},
    {"chain_node_past_the_limit", CHAINS, "CHAIN\nname=C\n" + Repeat(NODE_BLOCK, MAX_CHAIN_NODES + 1) + "ENDCHAIN\n",
     true},
    {"chain_parent_that_names_no_earlier_step", CHAINS,
     "CHAIN\nname=C\n" + NODE_BLOCK + "NODE\nparents=5\n---\nENDCHAIN\n", true},
    {"chain_line_outside_a_chain", CHAINS, "hello\n" + CHAIN_BLOCK, true},
    {"guild_past_the_limit", GUILDS, Repeat("GUILD\nname=G\n---\n", MAX_GUILDS + 1), true},
    {"guild_members_past_the_limit", GUILDS, GUILD_HEAD + Repeat("member=M\n", MAX_GUILD_MEMBERS + 1) + "---\n", true},
    {"guild_requirements_past_the_limit", GUILDS, GUILD_HEAD + Repeat("req=0 0 1\n", MAX_GUILD_REQS + 1) + "---\n",
     true},
    {"guild_requirement_not_parsed", GUILDS, GUILD_HEAD + "req=0 x\n---\n", true},
    {"guild_crlf_and_comments", GUILDS, "# mine\r\nJOINED -1\r\n\r\nGUILD\r\nname=G\r\nleader=-1\r\n---\r\n", false},
};

class Dropped : public ::testing::TestWithParam<DropCase> {
  protected:
    TempDir dir_;
};

TEST_P(Dropped, TheFirstSaveKeepsTheOriginalAsBakOnlyWhenSomethingWasDropped) {
    const DropCase &c = GetParam();
    const SaveFile &f = SAVE_FILES[c.file];
    WriteFile(f.path, c.content);
    // With ".bak" already taken, a new backup has to find another name, which is ".2.bak" in the
    // checks below.
    WriteFile(Bak(f.path), "an older backup");
    f.load();
    const char *noted = StorageFirstDropped();
    // Compares two truths: the path is noted exactly when the case says that something is lost, so
    // a false alarm fails as well as a miss.
    EXPECT_EQ(noted != nullptr && strcmp(noted, f.path) == 0, c.dropped);
    EXPECT_FALSE(FileExists(std::string(f.path) + ".2.bak")) << "nothing is kept before a save needs it";
    ASSERT_TRUE(f.save());
    EXPECT_EQ(ReadFile(Bak(f.path)), "an older backup") << "a backup is never replaced";
    if (!c.dropped) {
        EXPECT_FALSE(FileExists(std::string(f.path) + ".2.bak")) << "a file read whole keeps no backup";
        EXPECT_EQ(StorageBackupName(f.path), nullptr);
        return;
    }
    const std::string kept = std::string(f.path) + ".2.bak";
    EXPECT_EQ(ReadFile(kept), c.content) << "the original, beside the older backup";
    // Has to stop the test when null, since the next line compares the name as a string.
    ASSERT_NE(StorageBackupName(f.path), nullptr);
    EXPECT_EQ(StorageBackupName(f.path), kept) << "the name the start-up toast gives";
    // By now the file is the program's own output with nothing lost in it. A second backup would
    // have gone to ".3.bak", as the two names before it are in use.
    ASSERT_TRUE(f.save());
    EXPECT_FALSE(FileExists(std::string(f.path) + ".3.bak")) << "only the first save of the run keeps one";
    EXPECT_EQ(TempLeftovers("saves"), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, Dropped, ::testing::ValuesIn(DROP_CASES),
                         [](const auto &tc) { return std::string(tc.param.name); });

// A backup that cannot be made stops the save: the dropped content must not go without it, and no
// half-made backup stays.
TEST(Dropped, ASaveIsRefusedWhenTheBackupCannotBeMade) {
    TempDir dir;
    // Gives back the reason as text when the small disk cannot be mounted, and the test is then
    // skipped and not failed.
    std::string why = MountTinyDisk("saves", 4);
    if (!why.empty()) GTEST_SKIP() << why;
    // The stray line is what the load has to drop, and its 3000 characters are what would be lost
    // if the save went ahead.
    const std::string content = "GUILD\nname=G\nstray " + std::string(3000, 'x') + "\n---\n";
    WriteFile(PATH_GUILDS, content); // the disk's one block: no room for its copy
    LoadGuilds();
    // Without a noted drop no backup would be due, and the refusal below would prove nothing about
    // backups.
    ASSERT_NE(StorageFirstDropped(), nullptr);
    EXPECT_FALSE(GuildSave());
    EXPECT_EQ(ReadFile(PATH_GUILDS), content);
    // The failed copy has to be cleared away under its final name and, as the next check shows,
    // under a temporary one too.
    EXPECT_FALSE(FileExists(PATH_GUILDS ".bak"));
    EXPECT_EQ(TempLeftovers("saves"), "");
}

// A file longer than a reading takes is read only as far as that: what lies past it, a quest here,
// is kept in the backup its first save makes.
TEST(Dropped, AFileLongerThanAReadingTakesIsKeptWhole) {
    TempDir dir;
    const std::string comment = "#" + std::string(254, 'c') + "\n"; // lines the reader takes whole
    // Each comment line is 256 bytes: "#", 254 letters and the line end. Dividing the cap by that
    // and adding one always goes past it; a cap of 1024, say, would take 5 lines or 1280 bytes,
    // with the quest after them.
    const std::string content = Repeat(comment, (int)(FILE_BYTES_CAP / comment.size()) + 1) + QUEST_BLOCK;
    WriteFile(PATH_QUESTS, content);
    QuestLoad();
    // Shows that the quest really lay beyond what was read. The save that follows writes a journal
    // without it, so the backup is the only place it remains.
    EXPECT_EQ(questCount, 0);
    ASSERT_TRUE(QuestSave());
    // Compared inside EXPECT_TRUE, so that a failure does not print two very long texts.
    EXPECT_TRUE(ReadFile(Bak(PATH_QUESTS)) == content);
}

// Each run that drops something keeps a backup of its own: the second never replaces the first.
TEST(Dropped, EveryRunKeepsItsOwnBackup) {
    TempDir dir;
    const char *runs[] = {"GUILD\nname=First\nstray\n---\n", "GUILD\nname=Second\nstray\n---\n"};
    for (const char *content : runs) {
        // Clears what storage remembers, as a restart would. Within one run only the first save
        // keeps a backup, so without this the second file would get none.
        StorageForget(); // a new run
        WriteFile(PATH_GUILDS, content);
        LoadGuilds();
        ASSERT_TRUE(GuildSave());
    }
    // The older run keeps the plain ".bak" and the later one takes the next number, so higher
    // numbers are newer.
    EXPECT_EQ(ReadFile(PATH_GUILDS ".bak"), runs[0]);
    EXPECT_EQ(ReadFile(PATH_GUILDS ".2.bak"), runs[1]);
}

// ---------------------------------------------------------------------------------------------
// The readers of the files no change of the program's writes: a byte-order mark and tabs
// ---------------------------------------------------------------------------------------------

struct ReaderCase {
    const char *name;
    const char *path;
    std::string content;
    std::function<bool()> readAsWritten; // whether the reader took the first entry as it stands
};

void PrintTo(const ReaderCase &c, std::ostream *os) { *os << c.name; }

const std::string BOM = "\xEF\xBB\xBF";

// Reads the level file that belongs to a class of this name: "Mage" leads to
// levels/mage_levels.txt. The name and the cap have to be set before LoadClassLevels, and the
// entry is returned by value, so cases share nothing.
ClassEntry LevelsOf(const char *name) {
    ClassEntry c;
    ClassEntryInit(&c);
    snprintf(c.name, sizeof c.name, "%s", name);
    c.cap = 5;
    LoadClassLevels(&c);
    return c;
}

// In the level files, level n is kept at levelXP[n - 1], and -1 is what a level without a usable
// line keeps. The guild row mixes a tab and two spaces between numbers: the 5 must still arrive as
// the minimum, with nothing reported as dropped.
const ReaderCase READER_CASES[] = {
    {"word_list_with_a_mark", "quests/mobs.txt", BOM + "Wolf\nBear\n",
     [] {
         char entries[4][LIST_WORD_CAP];
         return ReadListEntries("quests/mobs.txt", entries, 4, 128, nullptr) == 2 && strcmp(entries[0], "Wolf") == 0;
     }},
    {"level_table_with_a_mark", PATH_LEVELS, BOM + "100 200",
     [] {
         CharacterSheet s;
         CharacterSheetDefaults(&s);
         LoadLevelTable(&s);
         return s.levelTable[0] == 100 && s.levelTable[1] == 200;
     }},
    {"class_level_file_with_a_mark", "levels/mage_levels.txt", BOM + "Level 1: 10\n",
     [] { return LevelsOf("Mage").levelXP[0] == 10; }},
    {"class_level_file_with_tabs", "levels/mage_levels.txt", "Level\t1:\t10\nLevel  2 :20\n",
     [] {
         ClassEntry c = LevelsOf("Mage");
         return c.levelXP[0] == 10 && c.levelXP[1] == -1; // "2 :" is no level line: the colon follows the number
     }},
    {"sheet_file_with_tabs", PATH_SKILLS, "1\t2\t\t3",
     [] {
         int v[3] = {};
         ReadSheetFile(PATH_SKILLS, v, 3);
         return v[0] == 1 && v[1] == 2 && v[2] == 3;
     }},
    {"guild_register_with_tabs", PATH_GUILDS, "JOINED\t0\nGUILD\nname=G\nreq=0\t1  5\n---\n",
     [] {
         GuildRegisterClear();
         GuildLoad();
         return joinedGuild == 0 && guildCount == 1 && guilds[0].reqCount == 1 && guilds[0].reqs[0].minimum == 5 &&
                StorageFirstDropped() == nullptr;
     }},
};

class Readers : public ::testing::TestWithParam<ReaderCase> {
  protected:
    TempDir dir_;
};

// The file is written first because the check stored in the case opens it by its path when called.
TEST_P(Readers, TakeTheFileAsItsWriterMeantIt) {
    WriteFile(GetParam().path, GetParam().content);
    EXPECT_TRUE(GetParam().readAsWritten());
}

INSTANTIATE_TEST_SUITE_P(Cases, Readers, ::testing::ValuesIn(READER_CASES),
                         [](const auto &tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------------------------------------
// Word lists and level files keep their own rules and gain the special-file ones
// ---------------------------------------------------------------------------------------------

TEST(ListFiles, APipeOrADeviceInPlaceOfAListNeverBlocksNorIsSeededOver) {
    TempDir dir;
    ASSERT_EQ(mkfifo(PATH_GEN_MOBS, 0644), 0);
    // /dev/zero never comes to an end, so a reader that waits for the end of the file would hang
    // here just as an open would on the pipe above.
    ASSERT_EQ(symlink("/dev/zero", PATH_GEN_ITEMS), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The lists are set up in a child under an alarm, as in the pipe test for the save files: a
    // hang ends as a killed child and not as a stuck test run.
    if (child == 0) {
        alarm(10);
        QuestGenInit();
        // The built-in entries stand in for this run.
        _exit(genMobs.entryCount == 5 && genItems.entryCount == 5 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the start hung (killed by its alarm) or crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat st;
    // The pipe and the link must both still be there: a start that took them for missing lists
    // would have written the built-in entries in their place.
    ASSERT_EQ(lstat(PATH_GEN_MOBS, &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(IsLink(PATH_GEN_ITEMS));
}

TEST(ListFiles, AReadOnlyListIsNotTidied) {
    TempDir dir;
    // A repeat in other letter case, leading spaces and names out of order: tidying would have
    // changed these bytes, so finding them the same shows that nothing was written.
    const std::string messy = "Wolf\nwolf\n  Bear\n";
    WriteFile(PATH_GEN_MOBS, messy);
    ASSERT_EQ(chmod(PATH_GEN_MOBS, 0444), 0);
    EXPECT_EQ(DedupeSortTextFile(PATH_GEN_MOBS), TIDY_WRITE_FAILED);
    EXPECT_EQ(ReadFile(PATH_GEN_MOBS), messy);
}

TEST(LevelFiles, AReadOnlyOrLinkedLevelFileIsReadAndNeverRewritten) {
    TempDir dir;
    ASSERT_EQ(mkdir("mine", 0755), 0);
    // Only level 2 is given although the cap below is 5, so a rewrite that filled in the other
    // levels would show in the bytes.
    WriteFile("mine/mage.txt", "Level 2: 50\n");
    ASSERT_EQ(symlink("../mine/mage.txt", "levels/mage_levels.txt"), 0);
    // chmod follows links, but the target is named here directly; the link in levels/ then leads
    // to a file that can only be read.
    ASSERT_EQ(chmod("mine/mage.txt", 0444), 0);
    ClassEntry c;
    ClassEntryInit(&c);
    safe_strncpy(c.name, "Mage", sizeof c.name);
    c.cap = 5;
    LoadClassLevels(&c);
    EXPECT_EQ(c.levelXP[1], 50);
    // True means that a level file exists and not that one was written: the content and the link
    // are checked next to show that both were left alone.
    EXPECT_TRUE(CreateClassLevelFile(&c)) << "there already";
    EXPECT_EQ(ReadFile("mine/mage.txt"), "Level 2: 50\n");
    EXPECT_TRUE(IsLink("levels/mage_levels.txt"));
}

} // namespace
