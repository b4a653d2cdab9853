// saves/settings.txt and saves/rewards.txt: what their readers take, keep and drop, what their
// writers write back, and the folder scripts/prepare-play.sh makes.
#include "rewards.h"
#include "settings.h"
#include "storage.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Runs one of the writers into memory and returns its bytes. The buffer is shared by all calls,
// but the result is a copy, so an earlier result stays good after the next call. An output that
// does not fit comes back as "<too long>", which equals no expected text, so the comparison fails
// with a readable reason.
std::string Written(void (*write)(SafeWriter *)) {
    static char buf[1 << 16];
    SafeWriter w;
    SafeWriterOpenMemory(&w, buf, sizeof buf);
    write(&w);
    size_t n = SafeWriterMemoryEnd(&w);
    return n == (size_t)-1 ? "<too long>" : std::string(buf, n);
}

// The length goes along with the bytes, so the case's size and not a terminator marks the end of
// the input.
bool ReadSettings(const std::string &bytes) { return SettingsRead(bytes.data(), bytes.size()); }
bool ReadRewards(const std::string &bytes) { return RewardsRead(bytes.data(), bytes.size()); }

// Exactly the bytes the writer makes for these values, which lets it serve both as input and as
// expected output.
const std::string CANONICAL = "# Kestovar Settings\n\nprogress=earned\nname=Ada\nhandle=ada_l\nweek_starts=Sunday\n";

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------

struct SettingsCase {
    // Free text with blanks and commas; it goes through TestName before it becomes a test name.
    const char *name;
    std::string bytes;
    // whole is what the reader returns: false once something in the file was refused. present says
    // that at least one setting was taken. They are independent: a file of comments is whole but
    // not present, and a refused handle beside progress=earned is present but not whole.
    bool whole, present, earned;
    const char *characterName, *handle;
    int weekFirst;
    std::string written; // what the writer then writes
};

// The longest value taken and the first one refused. These must stand before the table and live as
// long as it does, because a row keeps a pointer into NAME_31.
const std::string NAME_31(31, 'n'), NAME_32(32, 'n');

// Each row gives the input, the record expected after reading and the text then written. Where no
// setting was taken the writer gives nothing at all; once one was taken it writes all four main
// settings, defaults included. The last row has 30 letters and a two-byte character, 32 bytes in
// all: the name is refused whole, neither cut to 30 nor split inside the character.
const SettingsCase SETTINGS_CASES[] = {
    {"its own file", CANONICAL, true, true, true, "Ada", "ada_l", WEEK_FROM_SUNDAY, CANONICAL},
    {"by hand, CRLF, any case, blanks round values", "progress= By Hand \r\nweek_starts=SUNDAY\r\nname=  Ada  \r\n",
     true, true, false, "Ada", "N_Hale", WEEK_FROM_SUNDAY,
     "# Kestovar Settings\n\nprogress=by hand\nname=Ada\nhandle=N_Hale\nweek_starts=Sunday\n"},
    {"lines of no setting are kept, in order", "sync=abc\nprogress=earned\nfuture = 1\n", true, true, true, "ORSIND",
     "N_Hale", WEEK_FROM_MONDAY,
     "# Kestovar Settings\n\nprogress=earned\nname=ORSIND\nhandle=N_Hale\nweek_starts=Monday\nsync=abc\nfuture = 1\n"},
    {"comments and blank lines only: no setting", "# mine\n\n   \n", true, false, false, "ORSIND", "N_Hale",
     WEEK_FROM_MONDAY, ""},
    {"values of no choice keep the defaults", "progress=fast\nweek_starts=Friday\nname=   \n", false, false, false,
     "ORSIND", "N_Hale", WEEK_FROM_MONDAY, ""},
    {"a name of 31 bytes is taken", "name=" + NAME_31 + "\n", true, true, false, NAME_31.c_str(), "N_Hale",
     WEEK_FROM_MONDAY,
     "# Kestovar Settings\n\nprogress=by hand\nname=" + NAME_31 + "\nhandle=N_Hale\nweek_starts=Monday\n"},
    {"a handle of 32 is not", "handle=" + NAME_32 + "\nprogress=earned\n", false, true, true, "ORSIND", "N_Hale",
     WEEK_FROM_MONDAY,
     std::string("# Kestovar Settings\n\nprogress=earned\nname=ORSIND\nhandle=N_Hale\nweek_starts=Monday\n")},
    {"nor one whose last character would not fit", "name=" + std::string(30, 'n') + "\xc3\xa9\n", false, false, false,
     "ORSIND", "N_Hale", WEEK_FROM_MONDAY, ""},
};

// The records are the program's own, for the whole process: each test leaves them at their start.
class Files : public ::testing::Test {
  protected:
    // Runs after failed assertions too, so a test that stops early does not hand its settings or
    // rewards to the next one.
    void TearDown() override {
        SettingsDefaults(&settings);
        RewardsClear();
    }
};

// Takes the clean-up from Files and only the parameter from WithParamInterface; TestWithParam
// would bring in a second ::testing::Test base.
class SettingsFile : public Files, public ::testing::WithParamInterface<SettingsCase> {};

// Checks the record first and the round trip after it, since the second read replaces the record.
TEST_P(SettingsFile, ReadsKeepsAndWritesBack) {
    const SettingsCase &c = GetParam();
    EXPECT_EQ(ReadSettings(c.bytes), c.whole);
    EXPECT_EQ(settings.present, c.present);
    EXPECT_EQ(ProgressEarned(), c.earned);
    EXPECT_STREQ(settings.name, c.characterName);
    EXPECT_STREQ(settings.handle, c.handle);
    EXPECT_EQ(settings.weekFirst, c.weekFirst);
    std::string written = Written(SettingsWrite);
    EXPECT_EQ(written, c.written);
    // Holds for the empty text as well: a file with nothing in it is read as whole.
    EXPECT_TRUE(ReadSettings(written)) << "what it writes it reads whole";
    // Writing has to settle after one pass. If a reread changed a default or the order of kept
    // lines, each save would alter the file again.
    EXPECT_EQ(Written(SettingsWrite), written);
}

// Test names may hold only letters, digits and underscores, hence the conversion of the case
// names.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsFile, ::testing::ValuesIn(SETTINGS_CASES),
                         [](const auto &tc) { return TestName(tc.param.name); });

// The quest lists' view: read in any case, written only where it is not the default, so that a
// folder that never chose it keeps its file's bytes.
TEST_F(Files, TheQuestListsViewIsReadAndWrittenOnlyWhenChosen) {
    // What is written when only the quest lists' view was chosen: the main settings at their
    // defaults, with progress by hand.
    const std::string HEAD =
        "# Kestovar Settings\n\nprogress=by hand\nname=ORSIND\nhandle=N_Hale\nweek_starts=Monday\n";
    // In the last case the first quest_sort line is refused and the second still counts: one bad
    // line makes the read not whole but does not stop it.
    const struct {
        const char *name, *bytes;
        bool whole;
        QuestSort sort;
        bool hide;
        std::string written;
    } cases[] = {
        {"both chosen", "quest_sort=Name\nquest_done= hidden \n", true, QUEST_SORT_NAME, true,
         HEAD + "quest_sort=name\nquest_done=hidden\n"},
        {"the defaults written out are left out", "quest_sort=kept\nquest_done=shown\n", true, QUEST_SORT_KEPT, false,
         HEAD},
        {"before the lines of no setting", "sync=1\nquest_sort=reward\n", true, QUEST_SORT_REWARD, false,
         HEAD + "quest_sort=reward\nsync=1\n"},
        {"an order of no choice keeps the default", "quest_sort=random\nquest_sort=newest\n", false, QUEST_SORT_NEWEST,
         false, HEAD + "quest_sort=newest\n"},
    };
    // Nothing is reset between the cases, so each read must start from the defaults itself.
    // Otherwise the sync=1 line of the third case would turn up in the output of the fourth.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadSettings(c.bytes), c.whole);
        EXPECT_EQ(settings.questSort, c.sort);
        EXPECT_EQ(settings.hideDone, c.hide);
        EXPECT_EQ(Written(SettingsWrite), c.written);
    }
}

// The 200 lines come to 5290 bytes, more than the room for kept lines. The overflow makes the read
// not whole, but the setting read before it still counts.
TEST_F(Files, TooManyLinesOfNoSettingAreDroppedAndNoted) {
    std::string many = "progress=earned\n";
    for (int i = 0; i < 200; i++) many += "line_of_another_tool_" + std::to_string(i) + "=x\n";
    EXPECT_FALSE(ReadSettings(many));
    // Strictly below the cap: the kept text never fills its room to the last byte.
    EXPECT_LT(settings.keptLen, SETTINGS_KEPT_CAP);
    EXPECT_TRUE(ProgressEarned());
}

// Loads twice in one folder, first without the file and then with it, so the second load must
// replace the defaults left by the first.
TEST_F(Files, SettingsFromDiskPastAByteOrderMarkAndMissingAsTheDefaults) {
    TempDir dir;
    SettingsLoad();
    EXPECT_FALSE(settings.present) << "no file";
    EXPECT_EQ(Written(SettingsWrite), "") << "and nothing to write";
    // The mark's three bytes stand right before the first key. Unless they are skipped, that line
    // is no longer "progress" and the setting is lost.
    WriteFile(PATH_SETTINGS, "\xEF\xBB\xBFprogress=earned\n");
    SettingsLoad();
    EXPECT_TRUE(ProgressEarned());
    // The mark itself must not be reported as something dropped.
    EXPECT_EQ(StorageFirstDropped(), nullptr);
}

// The script behind `make run` and the installed launcher: a new folder plays earned, in the very
// bytes the program writes; a folder already in use is left as it is.
TEST_F(Files, APreparedFolderPlaysEarnedAndAFolderInUseIsNeverSwitched) {
    // Starts without a saves folder, since making one is the script's part.
    TempDir dir(false);
    const std::string script = std::string(KV_SOURCE_ROOT) + "/scripts/prepare-play.sh";
    ASSERT_EQ(system(("sh '" + script + "' new").c_str()), 0);
    const std::string made = ReadFile("new/" PATH_SETTINGS);
    ASSERT_TRUE(ReadSettings(made));
    EXPECT_TRUE(ProgressEarned());
    // If the script's text and the writer's ever part ways, the first save would change a file
    // nobody edited; this comparison catches it.
    EXPECT_EQ(Written(SettingsWrite), made);

    // A second run on the same folder, now with a settings file of the player's own, must leave
    // its bytes alone.
    WriteFile("new/" PATH_SETTINGS, CANONICAL);
    ASSERT_EQ(system(("sh '" + script + "' new").c_str()), 0);
    EXPECT_EQ(ReadFile("new/" PATH_SETTINGS), CANONICAL) << "kept";

    // Stats without a settings file mark a folder in use. The script must not add the file there,
    // because a missing one reads as progress by hand and a new one would switch the folder to
    // earned.
    ASSERT_EQ(system("mkdir -p old/saves && echo '4 1673 1650' > old/saves/player_stats.txt"), 0);
    ASSERT_EQ(system(("sh '" + script + "' old").c_str()), 0);
    EXPECT_FALSE(FileExists("old/" PATH_SETTINGS)) << "a folder in use stays by hand";
}

// ---------------------------------------------------------------------------------------------
// Rewards
// ---------------------------------------------------------------------------------------------

const std::string TWO_REWARDS = "# Kestovar Rewards\n\n"
                                "REWARD\nid=r-1\nname=Movie night\nprice=500\nnote=Popcorn\nlimit=2 a week\n"
                                "bought=7\ndays=2026-12-01 2026-12-03 2026-12-03\ncolour=red\n---\n\n"
                                "REWARD\nname=A book\nprice=1200\nnote=\nlimit=none\nbought=0\n---\n";

// The input is already in the writer's form, so the final comparison covers order, blank lines and
// the unknown colour line. The second reward shows what is left out when empty: no id and no days
// line, while an empty note keeps its line.
TEST_F(Files, RewardsReadWholeKeepUnknownLinesAndWriteTheSameBytes) {
    ASSERT_TRUE(ReadRewards(TWO_REWARDS));
    ASSERT_EQ(rewardCount, 2);
    const Reward &r = rewards[0];
    EXPECT_STREQ(r.name, "Movie night");
    EXPECT_EQ(r.price, 500);
    EXPECT_EQ(r.limit, LIMIT_WEEK);
    EXPECT_EQ(r.times, 2);
    // The count of purchases stands on its own and may exceed the listed days, here 7 against 3.
    EXPECT_EQ(r.bought, 7);
    // The same date twice is two purchases, so duplicates are kept.
    EXPECT_EQ(r.dayCount, 3);
    EXPECT_STREQ(r.id, "r-1");
    EXPECT_STREQ(r.kept, "colour=red\n");
    EXPECT_STREQ(rewards[1].id, "") << "an older reward has none, and gets none written";
    EXPECT_EQ(Written(RewardsWrite), TWO_REWARDS);
}

// For a text that is not taken, limit and times are placeholders that the test does not compare.
struct LimitWords {
    const char *text;
    bool taken;
    RewardLimit limit;
    int times;
};

// Counts run from 1 to 100, so 0 and 101 are refused. Letter case and the kind and number of
// blanks do not matter, and "once a week" means the same as "1 a week".
TEST_F(Files, RewardLimitsInWords) {
    const LimitWords cases[] = {
        {"none", true, LIMIT_NONE, 1},
        {"once", true, LIMIT_ONCE, 1},
        {"2 a day", true, LIMIT_DAY, 2},
        {" 1 A Week ", true, LIMIT_WEEK, 1},
        {"100  a\tmonth", true, LIMIT_MONTH, 100},
        {"once a week", true, LIMIT_WEEK, 1},
        {"0 a day", false, LIMIT_NONE, 0},
        {"101 a day", false, LIMIT_NONE, 0},
        {"2 a year", false, LIMIT_NONE, 0},
        {"2 per day", false, LIMIT_NONE, 0},
        {"twice", false, LIMIT_NONE, 0},
        {"", false, LIMIT_NONE, 0},
    };
    for (const LimitWords &c : cases) {
        Reward r = {};
        EXPECT_EQ(RewardParseLimit(c.text, &r), c.taken) << "'" << c.text << "'";
        if (!c.taken) continue;
        EXPECT_EQ(r.limit, c.limit) << c.text;
        EXPECT_EQ(r.times, c.times) << c.text;
        char back[32];
        RewardLimitText(&r, back, sizeof back);
        Reward again = {};
        // Compares the meaning and not the text, as several spellings share one: " 1 A Week " need
        // not come back as typed.
        EXPECT_TRUE(RewardParseLimit(back, &again) && again.limit == r.limit && again.times == r.times) << back;
    }
}

struct DamagedCase {
    const char *name;
    std::string bytes;
    // Rewards left after reading. One bad line costs only that line, so its reward still counts.
    int count;
};

// Smallest complete rewards, each with a different name, so that only their number can be at
// fault.
std::string ManyRewards(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "REWARD\nname=R" + std::to_string(i) + "\nprice=10\n---\n";
    return s;
}

// One reward with n different purchase days, oldest first, and no bought line. Months are cut at
// 28 days so that each date exists: i = 27 gives 2026-01-28 and i = 28 gives 2026-02-01. This
// works up to n = 336, the end of December.
std::string ManyDays(int n) {
    std::string s = "REWARD\nname=Tea\nprice=1\nlimit=100 a month\n";
    for (int i = 0; i < n; i++)
        s += "days=2026-" + std::string(i / 28 < 9 ? "0" : "") + std::to_string(i / 28 + 1) + "-" +
             (i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + "\n";
    return s + "---\n";
}

// Each case must be reported through the return value and still leave rewards that can be used and
// saved.
TEST_F(Files, WhatARewardsFileCannotKeepIsDroppedAndSaid) {
    const DamagedCase cases[] = {
        {"a price out of range", "REWARD\nname=A\nprice=0\n---\n", 1},
        {"a price that is no number", "REWARD\nname=A\nprice=cheap\n---\n", 1},
        {"a limit of no meaning", "REWARD\nname=A\nprice=3\nlimit=sometimes\n---\n", 1},
        {"a day that does not exist", "REWARD\nname=A\nprice=3\ndays=2026-02-30\n---\n", 1},
        {"a line outside any reward", "stray\nREWARD\nname=A\nprice=3\n---\n", 1},
        {"an id that is no token", "REWARD\nid=a b!\nname=A\nprice=3\n---\n", 1},
        {"a name past 63 bytes", "REWARD\nname=" + std::string(64, 'x') + "\nprice=3\n---\n", 1},
        {"a 65th reward", ManyRewards(65), MAX_REWARDS},
        {"more purchase days than are kept", ManyDays(REWARD_DAYS_KEPT + 1), 1},
    };
    for (const DamagedCase &c : cases) {
        EXPECT_FALSE(ReadRewards(c.bytes)) << c.name;
        EXPECT_EQ(rewardCount, c.count) << c.name;
        // Holds even where the file's own price or name was refused: the reward is left with a
        // price in range and a name that is not empty.
        for (int i = 0; i < rewardCount; i++) {
            EXPECT_GE(rewards[i].price, REWARD_PRICE_MIN) << c.name;
            EXPECT_LE(rewards[i].price, REWARD_PRICE_MAX) << c.name;
            EXPECT_TRUE(rewards[i].name[0]) << c.name;
        }
        // The damage must not be written back, or the same complaint would return at every start.
        std::string written = Written(RewardsWrite);
        EXPECT_TRUE(ReadRewards(written)) << c.name << ": what it writes it reads whole";
    }
    // Reads the last case again to look at its days; that the read is not whole was checked in the
    // loop.
    ReadRewards(ManyDays(REWARD_DAYS_KEPT + 1));
    EXPECT_EQ(rewards[0].dayCount, REWARD_DAYS_KEPT);
    // Days are held as numbers, one apart for neighbouring dates.
    EXPECT_EQ(rewards[0].days[0], rewards[0].days[1] - 1) << "the oldest went";
    // The input has no bought line, so the count is raised to the number of days kept.
    EXPECT_EQ(rewards[0].bought, REWARD_DAYS_KEPT) << "every day kept is a purchase";
}

// The carriage return has to go from the marker lines as well as from the values: "REWARD\r" would
// open no reward, and the name would end in an unseen character.
TEST_F(Files, RewardsFromDiskPastAByteOrderMarkWithCrlf) {
    TempDir dir;
    WriteFile(PATH_REWARDS, "\xEF\xBB\xBF# mine\r\nREWARD\r\nname=Tea\r\nprice=5\r\nbought=2\r\n---\r\n");
    RewardsLoad();
    ASSERT_EQ(rewardCount, 1);
    EXPECT_STREQ(rewards[0].name, "Tea");
    EXPECT_EQ(rewards[0].bought, 2);
    EXPECT_EQ(StorageFirstDropped(), nullptr);
}

} // namespace
