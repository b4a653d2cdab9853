// The safe writer, the bounded copy and the leading-integer parser.
#include "storage.h"
#include "text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The new text is shorter than the old on purpose: writing over the old file without cutting it
// would leave its tail behind.
TEST(SafeWriter, ReplacesTheFileWholeAndLeavesNoTemporary) {
    TempDir dir;
    WriteFile("saves/a.txt", "old content that is longer");
    ASSERT_TRUE(SaveFileSafely("saves/a.txt", "new", 3));
    EXPECT_EQ(ReadFile("saves/a.txt"), "new");
    EXPECT_EQ(TempLeftovers("saves"), "");
}

// The save puts a new file in the old one's place, so the mode has to be carried over; otherwise a
// file closed to others could open up at the next save.
TEST(SafeWriter, KeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    WriteFile("saves/a.txt", "x");
    chmod("saves/a.txt", 0600);
    ASSERT_TRUE(SaveFileSafely("saves/a.txt", "y", 1));
    struct stat st;
    ASSERT_EQ(stat("saves/a.txt", &st), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A save does not make its folder; the failure goes to the caller instead.
TEST(SafeWriter, MissingFolderFailsAndCreatesNothing) {
    TempDir dir(false);
    EXPECT_FALSE(SaveFileSafely("saves/a.txt", "x", 1));
    EXPECT_FALSE(FileExists("saves"));
}

// No temporary can be made in such a folder, although the old file itself may still be writable.
// The save has to fail then and not fall back to writing over the old file.
TEST(SafeWriter, ReadOnlyFolderFailsAndKeepsTheOldFile) {
    TempDir dir;
    WriteFile("saves/a.txt", "precious");
    std::string why = MakeReadOnly("saves");
    // The helper returns an empty string when it worked and otherwise the reason, which becomes
    // the skip message.
    if (!why.empty()) GTEST_SKIP() << why;
    EXPECT_FALSE(SaveFileSafely("saves/a.txt", "new", 3));
    EXPECT_EQ(ReadFile("saves/a.txt"), "precious");
    EXPECT_EQ(TempLeftovers("saves"), "");
}

TEST(SafeWriter, FullDiskFailsAndKeepsTheOldFile) {
    TempDir dir;
    std::string why = MountTinyDisk("saves", 16);
    if (!why.empty()) GTEST_SKIP() << why;
    // Written after the mount, since a mount hides whatever the folder held before.
    WriteFile("saves/a.txt", "precious");
    // Far more than the disk holds: the failure only shows at a write, the flush or the sync.
    SafeWriter w;
    ASSERT_TRUE(SafeWriterOpen(&w, "saves/a.txt"));
    std::string big(4096, 'x');
    // 64 blocks of 4096 bytes, 256 KiB in all. The result of each write is not looked at: the
    // writer remembers the first failure and the commit reports it.
    for (int i = 0; i < 64; i++) SafeWriterWrite(&w, big.data(), big.size());
    EXPECT_FALSE(SafeWriterCommit(&w));
    EXPECT_EQ(ReadFile("saves/a.txt"), "precious");
    // A failed commit also clears its own temporary, so no abort is needed after it.
    EXPECT_EQ(TempLeftovers("saves"), "");
}

// Giving up after something was written must leave the target as it was.
TEST(SafeWriter, AbortRemovesTheTemporary) {
    TempDir dir;
    WriteFile("saves/a.txt", "keep");
    SafeWriter w;
    ASSERT_TRUE(SafeWriterOpen(&w, "saves/a.txt"));
    SafeWriterPrintf(&w, "%d", 5);
    SafeWriterAbort(&w);
    EXPECT_EQ(ReadFile("saves/a.txt"), "keep");
    EXPECT_EQ(TempLeftovers("saves"), "");
}

// A kill between creating the temporary and renaming it leaves "<name>.<pid>.tmp" behind (earlier
// versions: "<name>.tmp"); the next run's save must neither reuse it nor be stopped by it.
struct StaleTempCase {
    // Used directly as the test's name, so only letters, digits and underscores will do.
    const char *name;
    // A plain function pointer, so the lambdas below cannot capture anything; they work on fixed
    // paths in the current folder.
    void (*leave)();     // puts the leftover in place
    const char *remains; // what is still there afterwards: a leftover that could not be removed
};

// GoogleTest finds this by argument type and prints the name; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const StaleTempCase &c, std::ostream *os) { *os << c.name; }

class StaleTemp : public ::testing::TestWithParam<StaleTempCase> {};

// The leftover is put in place after the old file and before the save, as a killed run would leave
// it.
TEST_P(StaleTemp, NextSaveReplacesIt) {
    TempDir dir;
    WriteFile("saves/a.txt", "old");
    WriteFile("levels/other.txt", "not ours");
    GetParam().leave();
    ASSERT_TRUE(SaveFileSafely("saves/a.txt", "new", 3));
    EXPECT_EQ(ReadFile("saves/a.txt"), "new");
    EXPECT_EQ(ReadFile("levels/other.txt"), "not ours") << "nothing written through a link";
    struct stat st;
    // lstat looks at the entry itself; stat would follow a link and report a regular file either
    // way.
    ASSERT_EQ(lstat("saves/a.txt", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the file itself, not a link";
    EXPECT_EQ(TempLeftovers("saves"), GetParam().remains) << "no temporary of this save is left";
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, StaleTemp,
    ::testing::Values(StaleTempCase{"half_written",
                                    [] {
                                        WriteFile("saves/a.txt.tmp", "ne");
                                        // Read-only, so a user other than root cannot open it for
                                        // writing. The save has to remove it, which takes rights
                                        // on the folder and not on the file.
                                        chmod("saves/a.txt.tmp", 0400);
                                    },
                                    ""},
                      StaleTempCase{"link_to_another_file",
                                    [] { ASSERT_EQ(symlink("../levels/other.txt", "saves/a.txt.tmp"), 0); }, ""},
                      StaleTempCase{"of_a_writer_that_died",
                                    [] {
                                        // Gets the id of a process that is certainly gone. Waiting
                                        // for the child matters: until then it remains as a zombie
                                        // and its id still counts as existing. The child uses
                                        // _exit so that it does not flush the parent's output or
                                        // run its exit handlers.
                                        pid_t dead = fork();
                                        if (dead == 0) _exit(0);
                                        ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
                                        WriteFile("saves/a.txt." + std::to_string(dead) + ".tmp", "ne");
                                    },
                                    ""},
                      // A writer that still runs (pid 1 always does) keeps its own.
                      StaleTempCase{"of_a_writer_that_runs", [] { WriteFile("saves/a.txt.1.tmp", "ne"); },
                                    "a.txt.1.tmp "},
                      // Not removable: the save takes another name beside it.
                      StaleTempCase{"folder",
                                    [] {
                                        // A folder with something in it can be removed neither as
                                        // a file nor as an empty folder, so the save must get by
                                        // with it in place.
                                        ASSERT_EQ(mkdir("saves/a.txt.tmp", 0755), 0);
                                        WriteFile("saves/a.txt.tmp/x", "");
                                    },
                                    "a.txt.tmp "}),
    [](const auto &tc) { return std::string(tc.param.name); });

// A run as root that was killed mid-save leaves a temporary the user cannot write. The user's own
// saves must still go through, or every later save would fail (silently, for the character sheet).
TEST(SafeWriter, LeftoverOfAnotherUserDoesNotBlockSaving) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a leftover owned by another user";
    TempDir dir;
    const uid_t user = 65534;
    WriteFile("saves/a.txt", "old");
    WriteFile("saves/a.txt.tmp", "n");
    // Readable by others but writable only by its owner, root.
    ASSERT_EQ(chmod("saves/a.txt.tmp", 0644), 0);
    // The folder, saves and the old file go to the user; the leftover stays root's. Owning the
    // folder is what allows the user to remove a file that they could not write.
    ASSERT_EQ(chown(dir.Path().c_str(), user, user), 0);
    ASSERT_EQ(chown("saves", user, user), 0);
    ASSERT_EQ(chown("saves/a.txt", user, user), 0);
    // Rights given up cannot be taken back, so this happens in a child and the test itself stays
    // root.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first: once the user id is no longer root's, changing the group would be
        // refused.
        bool dropped = setgid(user) == 0 && setuid(user) == 0;
        // Exit status 0 means saved, 1 that the save failed, and 2 that the child could not become
        // the user, which is a fault of the setup and is told apart below.
        _exit(!dropped ? 2 : SaveFileSafely("saves/a.txt", "new", 3) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit status means something only if the child ended by itself.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not become the user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    EXPECT_EQ(ReadFile("saves/a.txt"), "new");
    EXPECT_EQ(TempLeftovers("saves"), "");
}

// The size counts the terminator, so eight bytes hold seven characters. The buffer is filled with
// Z to tell bytes written from bytes left alone.
TEST(SafeStrncpy, BoundsAndTermination) {
    char buf[8];
    memset(buf, 'Z', sizeof buf);
    safe_strncpy(buf, "abc", 0);
    EXPECT_EQ(buf[0], 'Z') << "n = 0 writes nothing";
    safe_strncpy(buf, "abc", 1);
    EXPECT_EQ(buf[0], 0) << "n = 1 writes a single terminator";
    EXPECT_EQ(buf[1], 'Z');
    safe_strncpy(buf, "abcdefghijk", sizeof buf);
    EXPECT_STREQ(buf, "abcdefg");
    // Filled again so that the zeros checked below can only come from this copy.
    memset(buf, 'Z', sizeof buf);
    safe_strncpy(buf, "ab", sizeof buf);
    EXPECT_STREQ(buf, "ab");
    for (int i = 2; i < 8; i++) EXPECT_EQ(buf[i], 0) << "the rest is zero-filled";
}

struct IntCase {
    const char *text;
    int value;
    int consumed; // bytes taken, 0 when no number was found
};

class LeadingInt : public ::testing::TestWithParam<IntCase> {};

// Blanks and a sign count as consumed only if a digit follows: "  -7" takes 4 bytes, "-" takes
// none and end stays at the start. A number past the int range stops at INT_MAX or INT_MIN, yet
// all its digits are consumed, so the caller goes on behind it.
TEST_P(LeadingInt, ParsesLikeAtoiWithoutOverflow) {
    const IntCase &c = GetParam();
    const char *end;
    EXPECT_EQ(ParseLeadingInt(c.text, &end), c.value);
    EXPECT_EQ(end - c.text, c.consumed);
}

INSTANTIATE_TEST_SUITE_P(Texts, LeadingInt,
                         ::testing::Values(IntCase{"12abc", 12, 2}, IntCase{"  -7\n", -7, 4}, IntCase{"+3", 3, 2},
                                           IntCase{"abc", 0, 0}, IntCase{"", 0, 0}, IntCase{"-", 0, 0},
                                           IntCase{"2147483647", INT_MAX, 10}, IntCase{"2147483648", INT_MAX, 10},
                                           IntCase{"-2147483648", INT_MIN, 11},
                                           IntCase{"-99999999999999999999", INT_MIN, 21}));

// The compact form starts at 10,000 and cuts towards zero instead of rounding: 12,500 gives 12K,
// and 999,999 gives 999K and not 1000K. Millions and billions keep one decimal unless it is zero,
// so 1,250,000 gives 1.2M and 2,000,000,000 gives 2B. LLONG_MIN is here because its positive
// counterpart does not fit in a long long.
TEST(NumberText, ThousandsAndCompactForms) {
    const struct {
        long long v;
        const char *thousands, *compact;
    } cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {-4900, "-4,900", "-4,900"},
        {9999, "9,999", "9,999"},
        {10000, "10,000", "10K"},
        {12500, "12,500", "12K"},
        {-49999, "-49,999", "-49K"},
        {999999, "999,999", "999K"},
        {1250000, "1,250,000", "1.2M"},
        {2000000000, "2,000,000,000", "2B"},
        {2147483647, "2,147,483,647", "2.1B"},
        {LLONG_MAX, "9,223,372,036,854,775,807", "9223Q"},
        {LLONG_MIN, "-9,223,372,036,854,775,808", "-9223Q"},
    };
    for (const auto &c : cases) {
        // The longest text, that of LLONG_MIN, has 26 characters and a terminator.
        char out[40];
        FormatThousands(c.v, out, sizeof out);
        EXPECT_STREQ(out, c.thousands) << c.v;
        FormatCompact(c.v, out, sizeof out);
        EXPECT_STREQ(out, c.compact) << c.v;
    }
    // Room for three characters and the terminator, so "1,234,567" is cut to "1,2".
    char small[4];
    FormatThousands(1234567, small, sizeof small);
    EXPECT_STREQ(small, "1,2") << "cut to its room";
}

// A process killed at any moment of a save leaves the old file or the new one, never a mix. The child
// does nothing but save (two contents in turn, each several buffers long), so most kills land inside
// a save, which the end-to-end crash test of the real program rarely manages.
TEST(SafeWriter, KilledAtRandomMomentsLeavesOldOrNewContent) {
    TempDir dir;
    // Both texts have the same length, 50,890 bytes, and differ in each line, so a mix of the two
    // shows up in the comparison though not in the size.
    std::string contents[2];
    for (int v = 0; v < 2; v++)
        for (int i = 0; i < 4000; i++) contents[v] += "v" + std::to_string(v) + " line " + std::to_string(i) + "\n";
    ASSERT_TRUE(SaveFileSafely("saves/a.txt", contents[0].data(), contents[0].size()));
    // Makes sure that a save takes several flushes, which gives a kill something to interrupt.
    ASSERT_GT(contents[0].size(), 3u * SAFE_BUF_CAP);

    const int kills = 200;
    int caughtMidSave = 0;
    // A fixed seed repeats the same delays in each run; where the kills land still depends on the
    // machine.
    unsigned seed = 12345;
    for (int k = 0; k < kills; k++) {
        // The child reports its first finished save through this pipe, so that the delay starts
        // while it is already saving in a loop.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            StorageForget(); // a run of its own, after the one killed before it
            for (int n = 0;; n++) {
                SafeWriter w;
                if (!SafeWriterOpen(&w, "saves/a.txt")) _exit(1);
                // Must produce the same bytes as contents above, line by line, or a complete save
                // would be taken for a damaged one.
                for (int i = 0; i < 4000; i++) SafeWriterPrintf(&w, "v%d line %d\n", n % 2, i);
                if (!SafeWriterCommit(&w)) _exit(1);
                if (n == 0 && write(ready[1], "r", 1) != 1) _exit(1);
            }
        }
        // Without this the parent would hold the writing end open itself, and the read below would
        // wait forever if the child died before its first save.
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1) << "the child never saved";
        close(ready[0]);
        seed = seed * 1103515245u + 12345u;
        // A delay of 0 to 2999 microseconds. The low bits of such a generator repeat after a few
        // steps, so they are shifted out.
        usleep((seed >> 8) % 3000);
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that met a failed save leaves by _exit(1) and counts as exited, not as killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: a save failed";

        std::string now = ReadFile("saves/a.txt");
        ASSERT_TRUE(now == contents[0] || now == contents[1]) << "kill " << k << " left " << now.size() << " bytes";
        // A temporary found here comes from this kill: the child's first save already cleared what
        // an earlier one had left.
        if (!TempLeftovers("saves").empty()) caughtMidSave++;
    }
    // The next run's first save clears what the last kill left.
    StorageForget();
    ASSERT_TRUE(SaveFileSafely("saves/a.txt", "done", 4));
    EXPECT_EQ(TempLeftovers("saves"), "");
    EXPECT_GT(caughtMidSave, 0) << "no kill landed inside a save: nothing was tested";
    printf("%d kills, %d inside a save\n", kills, caughtMidSave);
}

// Covers the conversions these writers use. INT_MIN is the edge case, as it cannot be negated
// within an int.
TEST(SafeWriter, FormatsNumbersTextsAndPercent) {
    TempDir dir;
    SafeWriter w;
    ASSERT_TRUE(SafeWriterOpen(&w, "saves/a.txt"));
    SafeWriterPrintf(&w, "%d %d %d|%s|%%|%d", 0, -42, INT_MIN, "text", INT_MAX);
    ASSERT_TRUE(SafeWriterCommit(&w));
    EXPECT_EQ(ReadFile("saves/a.txt"), "0 -42 -2147483648|text|%|2147483647");
}

// The block is larger than the buffer and arrives while earlier lines may still be waiting in it.
// Those must go out first, or the block would land ahead of them in the file.
TEST(SafeWriter, WritesMoreThanItsBufferInOrder) {
    TempDir dir;
    std::string expected;
    SafeWriter w;
    ASSERT_TRUE(SafeWriterOpen(&w, "saves/a.txt"));
    // The extra 17 bytes keep the size from being a multiple of the buffer's.
    std::string big(3 * SAFE_BUF_CAP + 17, 'b');
    for (int i = 0; i < 3000; i++) {
        SafeWriterPrintf(&w, "line %d\n", i);
        expected += "line " + std::to_string(i) + "\n";
        if (i == 1500) {
            SafeWriterWrite(&w, big.data(), big.size());
            expected += big;
        }
    }
    ASSERT_TRUE(SafeWriterCommit(&w));
    EXPECT_EQ(ReadFile("saves/a.txt"), expected);
}

// The print call gives no sign of the fault here; the writer remembers it and the commit refuses,
// so the old file stays and no half-formatted text replaces it.
TEST(SafeWriter, UnknownConversionFailsTheSaveInsteadOfWritingSomethingWrong) {
    TempDir dir;
    WriteFile("saves/a.txt", "keep");
    SafeWriter w;
    ASSERT_TRUE(SafeWriterOpen(&w, "saves/a.txt"));
    SafeWriterPrintf(&w, "%x", 5u);
    EXPECT_FALSE(SafeWriterCommit(&w));
    EXPECT_EQ(ReadFile("saves/a.txt"), "keep");
    EXPECT_EQ(TempLeftovers("saves"), "");
}

} // namespace
