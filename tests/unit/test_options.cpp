// The command line as a table: each option, their combinations, and every way to get it wrong.
#include "key_list.h"
#include "options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs ParseOptions over a table of argument lists, then reads the help text back line by line. A
// row gives the arguments and the action expected of them, and the test compares further fields
// according to that action. The help's layout is checked against KEY_LIST itself, so a key added
// there is covered without a change here. The two buffer tests make a text too long for its room
// and expect it cut, with the last byte kept for the ending zero.
struct OptionsCase {
    const char *name;
    std::vector<const char *> args; // after the program's name
    OptionsAction action;
    // Null means that the parser must leave its own dataDir null, as when no --data was given.
    const char *dataDir;        // for OPTIONS_RUN
    // Looked for anywhere in the message, so its wording may change as long as it still names this
    // argument.
    const char *errorNames;     // for OPTIONS_USAGE_ERROR: the argument the message names
    const char *path = nullptr; // for OPTIONS_IMPORT and OPTIONS_EXPORT
    bool verbose = false;       // for OPTIONS_RUN
};

class OptionsTable : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTable, Parse) {
    const OptionsCase &c = GetParam();
    // ParseOptions gets the program's name in front, as main would. No null pointer ends this
    // list, so the count passed along is the sole bound.
    std::vector<const char *> argv = {"kestovar"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Options o = ParseOptions((int)argv.size(), argv.data());
    EXPECT_EQ(o.action, c.action);
    // The fields are compared by action because a row leaves those that do not apply at null; a
    // HELP row with --data, for one, says nothing of the folder.
    if (c.action == OPTIONS_RUN) {
        if (c.dataDir) EXPECT_STREQ(o.dataDir, c.dataDir);
        else EXPECT_EQ(o.dataDir, nullptr);
        EXPECT_EQ(o.verbose, c.verbose);
    }
    if (c.action == OPTIONS_IMPORT || c.action == OPTIONS_EXPORT) {
        EXPECT_STREQ(o.path, c.path);
    }
    if (c.action == OPTIONS_USAGE_ERROR) {
        EXPECT_NE(std::string(o.error).find(c.errorNames), std::string::npos) << o.error;
    }
}

// The rows fix an order of precedence: a usage error beats --help, --help beats --version,
// --remind and --import, and a later --data replaces an earlier one. An option that takes a value
// takes the next argument whatever it looks like, so --data --help names a folder called --help.
// After a lone -- the rest are plain arguments, and as none is accepted, --help there is an error.
// Rows that set verbose must spell out a null path first, since the fields are filled in order.
INSTANTIATE_TEST_SUITE_P(
    Args, OptionsTable,
    ::testing::Values(
        // Each option alone.
        OptionsCase{"None", {}, OPTIONS_RUN, nullptr, nullptr},
        OptionsCase{"Help", {"--help"}, OPTIONS_HELP, nullptr, nullptr},
        OptionsCase{"Version", {"--version"}, OPTIONS_VERSION, nullptr, nullptr},
        OptionsCase{"DataSeparate", {"--data", "/srv/sheet"}, OPTIONS_RUN, "/srv/sheet", nullptr},
        OptionsCase{"DataJoined", {"--data=my sheet"}, OPTIONS_RUN, "my sheet", nullptr},
        OptionsCase{"DataThatLooksLikeAnOption", {"--data", "--help"}, OPTIONS_RUN, "--help", nullptr},
        OptionsCase{"EndOfOptions", {"--data", "d", "--"}, OPTIONS_RUN, "d", nullptr},
        OptionsCase{"Verbose", {"--verbose"}, OPTIONS_RUN, nullptr, nullptr, nullptr, true},
        // Combinations.
        OptionsCase{"LastDataCounts", {"--data", "a", "--data=b"}, OPTIONS_RUN, "b", nullptr},
        OptionsCase{"HelpWithData", {"--data", "d", "--help"}, OPTIONS_HELP, nullptr, nullptr},
        OptionsCase{"HelpWinsOverVersion", {"--version", "--help"}, OPTIONS_HELP, nullptr, nullptr},
        OptionsCase{"VersionWithData", {"--version", "--data", "d"}, OPTIONS_VERSION, nullptr, nullptr},
        OptionsCase{"RemindWithData", {"--remind", "--data", "d"}, OPTIONS_REMIND, "d", nullptr},
        OptionsCase{"HelpWinsOverRemind", {"--remind", "--help"}, OPTIONS_HELP, nullptr, nullptr},
        OptionsCase{"VerboseWithData", {"--verbose", "--data", "d"}, OPTIONS_RUN, "d", nullptr, nullptr, true},
        // Faults win over --help and --version.
        OptionsCase{"Unknown", {"--quiet"}, OPTIONS_USAGE_ERROR, nullptr, "--quiet"},
        OptionsCase{"UnknownShort", {"-x"}, OPTIONS_USAGE_ERROR, nullptr, "-x"},
        OptionsCase{"UnknownAfterHelp", {"--help", "--colour"}, OPTIONS_USAGE_ERROR, nullptr, "--colour"},
        OptionsCase{"PrefixIsNotAnOption", {"--vers"}, OPTIONS_USAGE_ERROR, nullptr, "--vers"},
        OptionsCase{"MissingDir", {"--data"}, OPTIONS_USAGE_ERROR, nullptr, "--data"},
        OptionsCase{"MissingDirAfterVersion", {"--version", "--data"}, OPTIONS_USAGE_ERROR, nullptr, "--data"},
        OptionsCase{"EmptyDir", {"--data", ""}, OPTIONS_USAGE_ERROR, nullptr, "--data"},
        OptionsCase{"EmptyJoinedDir", {"--data="}, OPTIONS_USAGE_ERROR, nullptr, "--data"},
        OptionsCase{"Argument", {"sheet"}, OPTIONS_USAGE_ERROR, nullptr, "sheet"},
        OptionsCase{"ArgumentAfterEndOfOptions", {"--", "--help"}, OPTIONS_USAGE_ERROR, nullptr, "--help"},
        OptionsCase{"VerboseAfterEndOfOptions", {"--", "--verbose"}, OPTIONS_USAGE_ERROR, nullptr, "--verbose"},
        OptionsCase{"LoneDash", {"-"}, OPTIONS_USAGE_ERROR, nullptr, "-"},
        OptionsCase{"Import",
                    {"--data", "d", "--import", "Loop Habits Backup.db"},
                    OPTIONS_IMPORT,
                    nullptr,
                    nullptr,
                    "Loop Habits Backup.db"},
        OptionsCase{"ImportJoined", {"--import=export.zip"}, OPTIONS_IMPORT, nullptr, nullptr, "export.zip"},
        OptionsCase{"Export", {"--export", "out", "--data=d"}, OPTIONS_EXPORT, nullptr, nullptr, "out"},
        OptionsCase{"HelpWinsOverImport", {"--import", "f", "--help"}, OPTIONS_HELP, nullptr, nullptr},
        OptionsCase{"ImportAndExport", {"--import", "f", "--export", "o"}, OPTIONS_USAGE_ERROR, nullptr, "--export"},
        OptionsCase{"MissingFile", {"--import"}, OPTIONS_USAGE_ERROR, nullptr, "--import"},
        OptionsCase{"EmptyOut", {"--export="}, OPTIONS_USAGE_ERROR, nullptr, "--export"}),
    [](const ::testing::TestParamInfo<OptionsCase> &i) { return std::string(i.param.name); });

TEST(OptionsMessage, CutToItsBufferForAHugeArgument) {
    // 1002 characters with the dashes, meant to be far more than the message buffer holds.
    std::string huge = "--" + std::string(1000, 'x');
    const char *argv[] = {"kestovar", huge.c_str()};
    Options o = ParseOptions(2, argv);
    EXPECT_EQ(o.action, OPTIONS_USAGE_ERROR);
    // A length of exactly one less than the buffer shows both that the text filled it and that the
    // ending zero was kept.
    EXPECT_EQ(strlen(o.error), (size_t)OPTIONS_ERROR_CAP - 1);
}

// The help lists every key with its words, wrapped beside it within the width; a key too long for
// its column stands on a line of its own.
TEST(OptionsHelp, ListsEveryKeyWithItsWordsWrappedBesideIt) {
    static char help[8192];
    OptionsHelpText(help, sizeof help);
    std::string text = help;
    size_t keys = text.find("\nKeys:\n");
    ASSERT_NE(keys, std::string::npos);
    std::vector<std::string> lines;
    // The 7 skips the heading, counting both of its line breaks. From there each pass cuts out one
    // line and the next starts just after its break.
    for (size_t at = keys + 7, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        // This must stop the test and not merely note a failure: npos + 1 wraps to 0, so the loop
        // would start over from the top of the help and never end.
        ASSERT_NE(end, std::string::npos) << "the help ends with a line's end";
        lines.push_back(text.substr(at, end - at));
    }
    // Each key's lines joined again: its keys at column 2, its words from column 16.
    size_t l = 0;
    // The index l runs on across the keys: a key uses up its first line and those that continue
    // it, and so leaves l at the line where the next key must start.
    for (int k = 0; k < KEY_LIST_COUNT; k++) {
        ASSERT_LT(l, lines.size());
        const std::string head = "  " + std::string(KEY_LIST[k].keys);
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // test for a prefix.
        ASSERT_EQ(lines[l].rfind(head, 0), 0u) << lines[l];
        // The words start at column 16 and need a blank before them, so a head of up to 15
        // characters shares its line. With the two leading blanks that means keys of up to 13
        // characters; 14 already get a line of their own.
        const bool ownLine = head.size() + 1 > 16;
        EXPECT_TRUE(!ownLine || lines[l] == head) << "a line of its own: " << lines[l];
        std::string words = ownLine ? "" : lines[l].substr(16);
        // Sixteen blanks mark a continued line, while a key's line has its text from column 2. The
        // pieces are joined with one blank, or none when nothing came before, which undoes the
        // wrapping.
        for (l++; l < lines.size() && lines[l].rfind(std::string(16, ' '), 0) == 0; l++)
            words += (words.empty() ? "" : " ") + lines[l].substr(16);
        // Equality with the whole entry shows that wrapping neither lost, doubled nor split a
        // word.
        EXPECT_EQ(words, KEY_LIST[k].does) << KEY_LIST[k].keys;
    }
    EXPECT_EQ(l, lines.size()) << "nothing after the keys";
    // Measured in bytes, so a character of several bytes would count more than once towards the
    // 92.
    for (const std::string &line : lines) EXPECT_LE(line.size(), 92u) << line;
}

TEST(OptionsHelp, CutToItsBuffer) {
    char small[40];
    OptionsHelpText(small, sizeof small);
    EXPECT_EQ(strlen(small), sizeof small - 1);
    // The help opens with OPTIONS_USAGE, so a buffer of 40 must hold the first 39 characters of it
    // and the ending zero.
    EXPECT_EQ(std::string(small), std::string(OPTIONS_USAGE).substr(0, sizeof small - 1));
}

} // namespace
