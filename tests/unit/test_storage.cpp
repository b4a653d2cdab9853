// The safe writer, the bounded copy and the leading-integer parser.
#include "storage.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

TEST(SafeWriter, ReplacesTheFileWholeAndLeavesNoTemporary) {
    TempDir dir;
    WriteFile("saves/a.txt", "old content that is longer");
    ASSERT_TRUE(SaveFileSafely("saves/a.txt", "new", 3));
    EXPECT_EQ(ReadFile("saves/a.txt"), "new");
    EXPECT_EQ(TempLeftovers("saves"), "");
}

TEST(SafeWriter, KeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    WriteFile("saves/a.txt", "x");
    chmod("saves/a.txt", 0600);
    ASSERT_TRUE(SaveFileSafely("saves/a.txt", "y", 1));
    struct stat st;
    ASSERT_EQ(stat("saves/a.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SafeWriter, MissingFolderFailsAndCreatesNothing) {
    TempDir dir(false);
    EXPECT_FALSE(SaveFileSafely("saves/a.txt", "x", 1));
    EXPECT_FALSE(FileExists("saves"));
}

TEST(SafeWriter, ReadOnlyFolderFailsAndKeepsTheOldFile) {
    TempDir dir;
    WriteFile("saves/a.txt", "precious");
    std::string why = MakeReadOnly("saves");
    if (!why.empty()) GTEST_SKIP() << why;
    EXPECT_FALSE(SaveFileSafely("saves/a.txt", "new", 3));
    EXPECT_EQ(ReadFile("saves/a.txt"), "precious");
    EXPECT_EQ(TempLeftovers("saves"), "");
}

TEST(SafeWriter, FullDiskFailsAndKeepsTheOldFile) {
    TempDir dir;
    std::string why = MountTinyDisk("saves", 16);
    if (!why.empty()) GTEST_SKIP() << why;
    WriteFile("saves/a.txt", "precious");
    // Far more than the disk holds: the failure only shows at a write, the flush or the sync.
    SafeWriter w;
    ASSERT_TRUE(SafeWriterOpen(&w, "saves/a.txt"));
    std::string big(4096, 'x');
    for (int i = 0; i < 64; i++) SafeWriterWrite(&w, big.data(), big.size());
    EXPECT_FALSE(SafeWriterCommit(&w));
    EXPECT_EQ(ReadFile("saves/a.txt"), "precious");
    EXPECT_EQ(TempLeftovers("saves"), "");
}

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

} // namespace

namespace {

TEST(SafeWriter, FormatsNumbersTextsAndPercent) {
    TempDir dir;
    SafeWriter w;
    ASSERT_TRUE(SafeWriterOpen(&w, "saves/a.txt"));
    SafeWriterPrintf(&w, "%d %d %d|%s|%%|%d", 0, -42, INT_MIN, "text", INT_MAX);
    ASSERT_TRUE(SafeWriterCommit(&w));
    EXPECT_EQ(ReadFile("saves/a.txt"), "0 -42 -2147483648|text|%|2147483647");
}

TEST(SafeWriter, WritesMoreThanItsBufferInOrder) {
    TempDir dir;
    std::string expected;
    SafeWriter w;
    ASSERT_TRUE(SafeWriterOpen(&w, "saves/a.txt"));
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
