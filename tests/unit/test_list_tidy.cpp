// The tidy-up of hand-edited list files: what it keeps, drops and sorts, and that files beyond its
// limits lose nothing.
#include "list_tidy.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <string>

namespace {

struct TidyCase {
    const char *name;
    std::string before;
    std::string after;
};

class Tidy : public ::testing::TestWithParam<TidyCase> {};

TEST_P(Tidy, RewritesTheFile) {
    TempDir dir;
    WriteFile("quests/list.txt", GetParam().before);
    DedupeSortTextFile("quests/list.txt");
    EXPECT_EQ(ReadFile("quests/list.txt"), GetParam().after);
    EXPECT_EQ(TempLeftovers("quests"), "");
}

// The header is the run of comment lines before the first entry and keeps its own line ends, while
// entries are trimmed, compared without case and sorted. In the first case the last bryn loses its
// trailing blanks, matches the earlier Bryn and is dropped. A '#' line after an entry is sorted as
// an entry, ahead of the letters. Bytes above 127 rank after ASCII, so the accented name follows
// zed.
INSTANTIATE_TEST_SUITE_P(
    Files, Tidy,
    ::testing::Values(TidyCase{"header_kept_blank_and_repeat_dropped", "# Names\n#\nZed\nanna\nBryn\nbryn  \n\n",
                               "# Names\n#\nanna\nBryn\nZed\n"},
                      TidyCase{"no_comment_lines_no_header", "b\na\n", "a\nb\n"},
                      TidyCase{"only_comment_lines_unchanged", "# one\n\n  # two\n", "# one\n\n  # two\n"},
                      TidyCase{"hash_after_first_entry_is_an_entry", "# head\nzeta\n#late\nalpha\n",
                               "# head\n#late\nalpha\nzeta\n"},
                      TidyCase{"leading_blanks_removed", "  Mara\n\tOrin\n", "Mara\nOrin\n"},
                      TidyCase{"first_form_of_a_name_wins", "Bryn\nBRYN\nbryn\n", "Bryn\n"},
                      TidyCase{"prefix_sorts_first", "anna\nAnn\n", "Ann\nanna\n"},
                      TidyCase{"crlf_entries_trimmed_header_kept", "# h\r\nb\r\na\r\n", "# h\r\na\nb\n"},
                      TidyCase{"last_line_without_break_gets_one", "b\na", "a\nb\n"},
                      TidyCase{"bytes_above_127_compare_as_they_are", "\xc3\xa9t\xc3\xa9\nzed\nEcho\n",
                               "Echo\nzed\n\xc3\xa9t\xc3\xa9\n"},
                      TidyCase{"empty_file_stays_empty", "", ""}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST(Tidy, MissingFileStaysMissing) {
    TempDir dir;
    EXPECT_EQ(DedupeSortTextFile("quests/none.txt"), TIDY_MISSING);
    EXPECT_FALSE(FileExists("quests/none.txt"));
}

TEST(Tidy, TidyFileIsNotRewritten) {
    TempDir dir;
    WriteFile("quests/list.txt", "# h\nalpha\nBeta\n");
    EXPECT_EQ(DedupeSortTextFile("quests/list.txt"), TIDY_UNCHANGED);
}

TEST(Tidy, UnreadableFileIsLeftAlone) {
    TempDir dir;
    EXPECT_EQ(DedupeSortTextFile("quests"), TIDY_MISSING) << "a folder opens but cannot be read";
    EXPECT_EQ(TempLeftovers("."), "");
}

TEST(Tidy, ReadOnlyFolderKeepsTheOldFile) {
    TempDir dir;
    WriteFile("data/list.txt", "b\na\n");
    std::string why = MakeReadOnly("data");
    if (!why.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(DedupeSortTextFile("data/list.txt"), TIDY_WRITE_FAILED);
    EXPECT_EQ(ReadFile("data/list.txt"), "b\na\n");
}

TEST(Tidy, FullDiskKeepsTheOldFile) {
    TempDir dir;
    std::string why = MountTinyDisk("data", 16);
    if (!why.empty()) GTEST_SKIP() << why;
    // About 9 KB of entries, then filler up to the disk's end: the rewrite needs a second copy.
    std::string text;
    // 2000 entries stay under the limit of 2048, so the failure comes from the write and not from
    // the size check. Counting down leaves them unsorted, which makes a rewrite necessary.
    for (int i = 2000; i > 0; i--) text += "n" + std::to_string(i) + "\n";
    WriteFile("data/list.txt", text);
    FILE *fill = fopen("data/filler", "w");
    ASSERT_NE(fill, nullptr);
    std::string block(1024, 'x');
    // The loop needs no body: each pass writes 1 KB and flushes it. The flush matters because a
    // full disk may not show while the data still sits in the stdio buffer.
    while (fwrite(block.data(), 1, block.size(), fill) == block.size() && fflush(fill) == 0) {
    }
    fclose(fill);
    EXPECT_EQ(DedupeSortTextFile("data/list.txt"), TIDY_WRITE_FAILED);
    EXPECT_EQ(ReadFile("data/list.txt"), text);
    EXPECT_EQ(TempLeftovers("data"), "");
}

// A string that is a prefix of the other ranks first, so Ann comes before anna even though case is
// ignored. The last pair differs in its second byte, 89 against a9, and stays different because
// folding stops at ASCII.
TEST(Tidy, CompareFoldsOnlyAsciiCapitals) {
    EXPECT_EQ(DedupeSortStrCmpCI("BRYN", "bryn"), 0);
    EXPECT_LT(DedupeSortStrCmpCI("Ann", "anna"), 0);
    EXPECT_GT(DedupeSortStrCmpCI("anna", "Ann"), 0);
    EXPECT_LT(DedupeSortStrCmpCI("#x", "0"), 0) << "'#' sorts before digits and letters";
    EXPECT_NE(DedupeSortStrCmpCI("\xc3\x89", "\xc3\xa9"), 0) << "bytes above 127 are not folded";
}

// Files beyond the limits are left byte for byte as they were.
struct LimitCase {
    const char *name;
    std::string content;
};

// Counts down so that the names are out of order and a tidy-up within the limits would have to
// rewrite them.
static std::string Entries(int n) {
    std::string s;
    for (int i = n; i > 0; i--) s += "name" + std::to_string(i) + "\n";
    return s;
}

// Each line is 103 bytes with its break, below the limit for one line, and 50 of them make 5150
// bytes, so it is the header limit that is exceeded.
static std::string BigHeader() {
    std::string h;
    for (int i = 0; i < 50; i++) h += "# " + std::string(100, 'c') + "\n";
    return h;
}

class TidyLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TidyLimits, LeavesTheFileUntouched) {
    TempDir dir;
    WriteFile("data/list.txt", GetParam().content);
    EXPECT_EQ(DedupeSortTextFile("data/list.txt"), TIDY_TOO_LARGE);
    EXPECT_EQ(ReadFile("data/list.txt"), GetParam().content);
}

// The entry of 128 bytes is one over its limit yet fits the 255-byte line limit, and 2049 is one
// entry too many. The last string is given its length of 8, since construction would otherwise
// stop at the NUL byte and the case would lose its point.
INSTANTIATE_TEST_SUITE_P(Files, TidyLimits,
                         ::testing::Values(LimitCase{"line_over_255_bytes", "b\n" + std::string(300, 'x') + "\na\n"},
                                           LimitCase{"comment_line_over_255_bytes",
                                                     "#" + std::string(300, 'x') + "\nb\na\n"},
                                           LimitCase{"entry_over_127_bytes", "b\n" + std::string(128, 'y') + "\na\n"},
                                           LimitCase{"more_than_2048_entries", Entries(2049)},
                                           LimitCase{"header_over_4095_bytes", BigHeader() + "b\na\n"},
                                           LimitCase{"nul_byte_in_an_entry", std::string("b\nx\0y\na\n", 8)}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST(TidyLimits, ExactlyAtTheLimitsIsTidied) {
    TempDir dir;
    std::string entry127(127, 'q');
    // 2047 names and the long one make exactly 2048 entries, and 127 bytes is the longest entry
    // accepted.
    WriteFile("data/list.txt", Entries(2047) + entry127 + "\n");
    EXPECT_EQ(DedupeSortTextFile("data/list.txt"), TIDY_REWRITTEN);
    std::string out = ReadFile("data/list.txt");
    EXPECT_NE(out.find(entry127 + "\n"), std::string::npos);
}

// The tidy-up's own work, timed on a memory-backed folder: on a disk the atomic save's syncs add
// what the disk costs (several milliseconds here), which no tidy-up can change. The figure is the
// process's processor time, best of five, so that a busy machine's other work does not count.
TEST(TidyLimits, FullListWithRepeatsTidiesWithinAFrame) {
    TempDir dir;
    std::string why = MountTinyDisk("data", 4096);
    if (!why.empty()) GTEST_SKIP() << why;
    std::string text = "# names\n";
    // 7919 and 1500 share no factor, so the first 1500 values of i give 1500 different numbers and
    // the other 548 repeat them. As 1500 is even, each repeat has the same spelling as its first
    // form, while the mixed capitals still make the sort fold case.
    for (int i = 0; i < 2048; i++) text += (i % 2 ? "NAME" : "name") + std::to_string((i * 7919) % 1500) + "\n";
    double best = 1e9;
    for (int run = 0; run < 5; run++) {
        // Written again for each run, because the tidy file left by the run before would return
        // TIDY_UNCHANGED and no rewrite would be timed. The clock starts after this write.
        WriteFile("data/list.txt", text);
        std::clock_t t0 = std::clock();
        ASSERT_EQ(DedupeSortTextFile("data/list.txt"), TIDY_REWRITTEN);
        best = std::min(best, 1000.0 * (double)(std::clock() - t0) / CLOCKS_PER_SEC);
    }
    RecordProperty("tidy_ms", std::to_string(best));
    printf("tidy of 2048 entries: %.2f ms\n", best);
    EXPECT_LT(best, 16.0);
    std::string out = ReadFile("data/list.txt");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + 1500);
}

} // namespace
