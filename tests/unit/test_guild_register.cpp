// The guild register file: what the reader keeps, corrects and ignores, the exact bytes the writer
// leaves, a failed save, and disbanding with the joined index kept on its guild.
#include "guild_register.h"
#include "text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// One "GUILD" block; close = false leaves out the closing "---".
std::string Block(const std::string &name, int leader, int reqs, int members, bool close = true) {
    // The requirement lines are all of category 0, with the index running 0 to 5 and round again
    // and the minimum counting up from 1. With reqs = 45 the last line is "req=0 2 45", because 44
    // % 6 is 2.
    std::string s = "GUILD\nname=" + name + "\nleader=" + std::to_string(leader) + "\n";
    for (int i = 0; i < reqs; i++) s += "req=0 " + std::to_string(i % 6) + " " + std::to_string(i + 1) + "\n";
    for (int i = 0; i < members; i++) s += "member=M" + std::to_string(i) + " Lee\n";
    // Without this line the block ends only at the next "GUILD" or at the end of the file, and the
    // cases below expect the leader to stay uncorrected then.
    if (close) s += "---\n";
    return s;
}

std::string Blocks(int n) {
    // The register's head and then n closed blocks, named G0 upwards, each with one requirement,
    // one member and leader -1.
    std::string s = "# Kestovar Guild Register\nJOINED -1\n\n";
    for (int i = 0; i < n; i++) s += Block("G" + std::to_string(i), -1, 1, 1);
    return s;
}

struct GuildShape {
    std::string name;
    int reqCount, memberCount, leader;
};

// The file's text and what must be in memory after it is read. `first` may list fewer guilds than
// guildCount; left empty, only the two numbers are checked.
struct LoadCase {
    const char *name;
    std::string file;
    int guildCount;
    int joined;
    std::vector<GuildShape> first; // the first guilds, in order
};

class RegisterLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(RegisterLoad, ReadsTheRegister) {
    TempDir dir;
    // The register is global, so guilds of an earlier case would still be there. The folder comes
    // first, because PATH_GUILDS is written inside it.
    GuildRegisterClear();
    WriteFile(PATH_GUILDS, GetParam().file);
    GuildLoad();
    const LoadCase &c = GetParam();
    EXPECT_EQ(guildCount, c.guildCount);
    EXPECT_EQ(joinedGuild, c.joined);
    // The second bound keeps a load that found too few guilds from comparing unused slots; the
    // count check above has already failed by then.
    for (size_t i = 0; i < c.first.size() && (int)i < guildCount; i++) {
        SCOPED_TRACE("guild " + std::to_string(i));
        EXPECT_EQ(guilds[i].name, c.first[i].name);
        EXPECT_EQ(guilds[i].reqCount, c.first[i].reqCount);
        EXPECT_EQ(guilds[i].memberCount, c.first[i].memberCount);
        EXPECT_EQ(guilds[i].leader, c.first[i].leader);
    }
}

const std::string kHead = "# Kestovar Guild Register\n";
const std::string k60(60, 'n');
const std::string k47(47, 'n');

// After the file come guildCount, the joined index, and per guild its name, requirement count,
// member count and leader. The leader is checked when "---" closes the block: 7 with three members
// becomes 0, 2 with no members becomes -1, and -4 stays. Leader 49 is valid among the 50 members
// kept of 60, but the joined guild keeps only 49 (0 to 48), so there it becomes 0. In the overlong
// line, "member=" and 248 letters make 255 characters, and the "GUILD" after them must not open a
// second block.
INSTANTIATE_TEST_SUITE_P(
    Files, RegisterLoad,
    ::testing::Values(
        LoadCase{"sixty_fifth_block_ignored", Blocks(64) + Block("Extra", -1, 3, 3), 64, -1, {{"G0", 1, 1, -1}}},
        LoadCase{"first_forty_requirements_kept", kHead + Block("Reqs", -1, 45, 0), 1, -1, {{"Reqs", 40, 0, -1}}},
        LoadCase{"first_fifty_members_kept", kHead + Block("Big", 49, 0, 60), 1, -1, {{"Big", 0, 50, 49}}},
        // With the player in it, a guild is full at 49 generated members.
        LoadCase{
            "joined_guild_keeps_forty_nine_members", "JOINED 0\n" + Block("Big", 49, 0, 50), 1, 0, {{"Big", 0, 49, 0}}},
        LoadCase{"requirement_with_two_numbers_ignored",
                 kHead + "GUILD\nname=A\nreq=0 1\nreq=1 2 3\nreq=x 1 2\n---\n",
                 1,
                 -1,
                 {{"A", 1, 0, -1}}},
        LoadCase{"leader_beyond_roster_becomes_first_member", kHead + Block("A", 7, 0, 3), 1, -1, {{"A", 0, 3, 0}}},
        LoadCase{"leader_without_members_becomes_player", kHead + Block("A", 2, 0, 0), 1, -1, {{"A", 0, 0, -1}}},
        LoadCase{"negative_leader_kept", kHead + Block("A", -4, 0, 2), 1, -1, {{"A", 0, 2, -4}}},
        LoadCase{"leader_line_without_number_ignored",
                 kHead + "GUILD\nname=A\nleader=x\nmember=B C\n---\n",
                 1,
                 -1,
                 {{"A", 0, 1, 0}}},
        LoadCase{"joined_out_of_range_is_none",
                 "JOINED 5\n" + Block("A", -1, 0, 0) + Block("B", -1, 0, 0) + Block("C", -1, 0, 0),
                 3,
                 -1,
                 {}},
        LoadCase{"joined_below_minus_one_is_none", "JOINED -2\n" + Block("A", -1, 0, 0), 1, -1, {}},
        LoadCase{"missing_joined_is_none", Block("A", -1, 0, 0), 1, -1, {}},
        LoadCase{"last_joined_wins_even_inside_a_block",
                 "JOINED 0\n" + Block("A", -1, 0, 0) + "GUILD\nname=B\nJOINED 1\n---\n",
                 2,
                 1,
                 {{"A", 0, 0, -1}, {"B", 0, 0, -1}}},
        LoadCase{
            "unclosed_block_counts_leader_uncorrected", kHead + Block("A", 7, 1, 3, false), 1, -1, {{"A", 1, 3, 7}}},
        LoadCase{"new_block_ends_an_unclosed_one",
                 Block("A", 9, 0, 1, false) + Block("B", 9, 0, 1),
                 2,
                 -1,
                 {{"A", 0, 1, 9}, {"B", 0, 1, 0}}},
        LoadCase{"crlf_reads_as_lf",
                 "# h\r\nJOINED 0\r\n\r\nGUILD\r\nname=Ember\r\nleader=0\r\nreq=1 0 200\r\nmember=Ann Lee\r\n---\r\n",
                 1,
                 0,
                 {{"Ember", 1, 1, 0}}},
        LoadCase{"long_name_cut_to_47", kHead + Block(k60, -1, 0, 0), 1, -1, {{k47, 0, 0, -1}}},
        LoadCase{"lines_outside_a_block_ignored",
                 "name=Stray\nmember=X Y\n---\n" + Block("A", -1, 0, 0),
                 1,
                 -1,
                 {{"A", 0, 0, -1}}},
        LoadCase{
            "comment_inside_block_skipped", "GUILD\n#name=Hidden\nname=Shown\n---\n", 1, -1, {{"Shown", 0, 0, -1}}},
        LoadCase{"guild_keyword_needs_the_whole_line", "GUILD \nname=A\nGUILDS\n---\n", 0, -1, {}},
        // The rest of an overlong line is dropped, never read as a line of its own.
        LoadCase{"overlong_line_tail_is_not_a_line",
                 kHead + "GUILD\nname=A\nmember=" + std::string(248, 'x') + "GUILD\nmember=B C\n---\n",
                 1,
                 -1,
                 {{"A", 0, 2, 0}}},
        LoadCase{"empty_file_empties_the_register", "", 0, -1, {}}),
    [](const auto &tc) { return std::string(tc.param.name); });

// Category 7 and index 40 come back as written: the reader checks that there are three numbers,
// not that they name an existing entry. Member names are cut at 47 characters, as guild names are.
TEST(RegisterLoad, FieldsOfARequirementAndMemberNamesAreRead) {
    TempDir dir;
    WriteFile(PATH_GUILDS, "GUILD\nname=Ember\nreq=7 3 -12\nreq=1 40 5\nmember=" + std::string(60, 'm') + "\n---\n");
    GuildLoad();
    ASSERT_EQ(guildCount, 1);
    EXPECT_EQ(guilds[0].reqs[0].category, 7);
    EXPECT_EQ(guilds[0].reqs[0].index, 3);
    EXPECT_EQ(guilds[0].reqs[0].minimum, -12);
    EXPECT_EQ(guilds[0].reqs[1].index, 40);
    EXPECT_EQ(std::string(guilds[0].members[0]), std::string(47, 'm'));
}

TEST(RegisterLoad, MissingFileKeepsWhatIsThere) {
    TempDir dir;
    GuildRegisterClear();
    // Counts set by hand serve as markers. No register is written to the folder, so GuildLoad has
    // to return without touching them, unlike an empty file, which empties the register.
    guildCount = 2;
    joinedGuild = 1;
    GuildLoad();
    EXPECT_EQ(guildCount, 2);
    EXPECT_EQ(joinedGuild, 1);
    GuildRegisterClear();
}

void SetName(char *dst, const char *src) { safe_strncpy(dst, src, GUILD_NAME_CAP); }

// A register with a little of everything, built in memory.
void MakeRegister() {
    GuildRegisterClear();
    // Zeroes every slot, including the bytes behind each name's end and the unused members. The
    // read-back test compares whole records with memcmp and needs those bytes to be known.
    memset(guilds, 0, sizeof guilds);
    SetName(guilds[0].name, "Ember");
    // The leader is an index into members, so 1 is Bo Ray; the -1 of the second guild stands for
    // the player.
    guilds[0].leader = 1;
    guilds[0].reqCount = 2;
    guilds[0].reqs[0] = {0, 2, 30};
    guilds[0].reqs[1] = {1, 0, 200};
    guilds[0].memberCount = 2;
    SetName(guilds[0].members[0], "Ann Lee");
    SetName(guilds[0].members[1], "Bo Ray");
    SetName(guilds[1].name, "Open Hall");
    guilds[1].leader = -1;
    guildCount = 2;
    joinedGuild = 1;
}

// JOINED holds the index counted from 0, here Open Hall. A guild without requirements or members
// simply has no such lines. Any change to these bytes is a change of the file format.
const char *kRegisterBytes =
    "# Kestovar Guild Register\n"
    "JOINED 1\n"
    "\n"
    "GUILD\nname=Ember\nleader=1\nreq=0 2 30\nreq=1 0 200\nmember=Ann Lee\nmember=Bo Ray\n---\n"
    "GUILD\nname=Open Hall\nleader=-1\n---\n";

TEST(RegisterSave, WritesTheExactBlocks) {
    TempDir dir;
    MakeRegister();
    ASSERT_TRUE(GuildSave());
    EXPECT_EQ(ReadFile(PATH_GUILDS), kRegisterBytes);
    EXPECT_EQ(TempLeftovers("saves"), "");
}

TEST(RegisterSave, WhatIsWrittenReadsBackUnchanged) {
    TempDir dir;
    MakeRegister();
    guilds[0].reqs[1] = {7, -3, -9}; // odd values survive too
    std::string first;
    ASSERT_TRUE(GuildSave());
    first = ReadFile(PATH_GUILDS);
    // Static, so that a whole register's worth of guilds does not go on the stack.
    static Guild before[MAX_GUILDS];
    memcpy(before, guilds, sizeof guilds);
    GuildRegisterClear();
    // Fills the slots with a pattern that is neither zero nor the old data. The memcmp below then
    // passes only if GuildLoad sets every byte of the two records, also those the file says
    // nothing about.
    memset(guilds, 0xAB, sizeof guilds);
    GuildLoad();
    ASSERT_EQ(guildCount, 2);
    EXPECT_EQ(joinedGuild, 1);
    EXPECT_EQ(memcmp(before, guilds, sizeof(Guild) * 2), 0);
    // Saving what was just loaded must give the same bytes, so repeated loading and saving does
    // not make the file drift.
    ASSERT_TRUE(GuildSave());
    EXPECT_EQ(ReadFile(PATH_GUILDS), first);
}

TEST(RegisterSave, FailsWithoutItsFolder) {
    TempDir dir;
    // rmdir removes only an empty folder, so this also makes sure that no register is there
    // beforehand.
    ASSERT_EQ(rmdir("saves"), 0);
    MakeRegister();
    EXPECT_FALSE(GuildSave());
    EXPECT_FALSE(FileExists(PATH_GUILDS));
    EXPECT_EQ(guildCount, 2) << "the register in memory stays";
}

TEST(RegisterSave, FullDiskKeepsTheOldFile) {
    TempDir dir;
    std::string why = MountTinyDisk("saves", 16);
    // MountTinyDisk returns the reason when it cannot set up the disk; the test is then skipped,
    // not failed.
    if (!why.empty()) GTEST_SKIP() << why;
    // Written after the mount, so that the old file lies on the small disk and not in the folder
    // beneath it.
    WriteFile(PATH_GUILDS, kRegisterBytes);
    // A full register is far larger than the disk.
    MakeRegister();
    // With 64 guilds of 50 members and 29 bytes per member line, the members alone come to 92,800
    // bytes.
    guildCount = MAX_GUILDS;
    for (int i = 0; i < MAX_GUILDS; i++) {
        guilds[i].memberCount = MAX_GUILD_MEMBERS;
        for (int m = 0; m < MAX_GUILD_MEMBERS; m++) SetName(guilds[i].members[m], "Someone Withalongname");
    }
    EXPECT_FALSE(GuildSave());
    // The old bytes survive only if the new text is not written straight over them, and the failed
    // attempt must also clear away its temporary file.
    EXPECT_EQ(ReadFile(PATH_GUILDS), kRegisterBytes);
    EXPECT_EQ(TempLeftovers("saves"), "");
}

// Disbanding guild `gone` of three, with the player in `joined`.
struct DisbandCase {
    // orderAfter is the names of the two guilds left, joined in slot order: "AC" means that C
    // moved into B's place.
    const char *name;
    int joined, gone;
    int joinedAfter;
    const char *orderAfter;
};

class Disband : public ::testing::TestWithParam<DisbandCase> {};

TEST_P(Disband, MovesLaterGuildsForwardAndFollowsTheJoinedOne) {
    GuildRegisterClear();
    const char *names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; i++) {
        memset(&guilds[i], 0, sizeof guilds[i]);
        SetName(guilds[i].name, names[i]);
    }
    guildCount = 3;
    joinedGuild = GetParam().joined;
    ASSERT_TRUE(GuildDisband(GetParam().gone));
    EXPECT_EQ(guildCount, 2);
    EXPECT_EQ(joinedGuild, GetParam().joinedAfter);
    EXPECT_EQ(std::string(guilds[0].name) + guilds[1].name, GetParam().orderAfter);
}

// The joined index follows its guild, not its slot. With the player in C (2) and A (0) gone, C
// moves to slot 1 and the index becomes 1. Disbanding a later guild leaves it alone, disbanding
// the joined one gives -1, and -1 stays -1 instead of being counted down.
INSTANTIATE_TEST_SUITE_P(Cases, Disband,
                         ::testing::Values(DisbandCase{"the_joined_guild", 1, 1, -1, "AC"},
                                           DisbandCase{"one_before_the_joined", 2, 0, 1, "BC"},
                                           DisbandCase{"one_after_the_joined", 0, 2, 0, "AB"},
                                           DisbandCase{"while_in_no_guild", -1, 0, -1, "BC"},
                                           DisbandCase{"the_last", 2, 2, -1, "AB"}),
                         [](const auto &tc) { return std::string(tc.param.name); });

// Valid indices run from 0 to guildCount - 1, so with one guild 1 is already outside, and a
// refusal must not change the count.
TEST(Disband, RefusesAnIndexOutsideTheRegister) {
    GuildRegisterClear();
    guildCount = 1;
    EXPECT_FALSE(GuildDisband(1));
    EXPECT_FALSE(GuildDisband(-1));
    EXPECT_EQ(guildCount, 1);
    GuildRegisterClear();
}

} // namespace
