// Earned progress through the actions the program calls: every kind of payment moves level, XP and CP
// by the one rule and is one history line and one undo step that puts every file back byte for byte;
// its reversal leaves level and XP as they were. A folder without settings keeps progress by hand,
// and rewards spend CP within their limits.
#include "actions.h"
#include "chain_actions.h"
#include "chains.h"
#include "clock.h"
#include "history.h"
#include "key_modes.h"
#include "quest_actions.h"
#include "quest_journal.h"
#include "reward_actions.h"
#include "rewards.h"
#include "routine_actions.h"
#include "routines.h"
#include "settings.h"
#include "settings_actions.h"
#include "sheet_actions.h"
#include "storage.h"
#include "test_support.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

// The one sheet behind the tests: ActionsLoadFolder gets it in Load(), and the actions that follow
// take no sheet of their own, so their effect on level, XP and CP is read here. It outlives a
// test, so a test loads before it looks at it.
CharacterSheet sheet;

// What an undo has to restore. The history log is not listed, so comparing two Files() maps says
// nothing about the log.
const char *const FILES[] = {PATH_PLAYER,  PATH_QUESTS,   PATH_CHAINS, PATH_ROUTINES,
                             PATH_REWARDS, PATH_SETTINGS, PATH_STATS,  PATH_SKILLS};

// An absent file gets a marker of its own, so that a file which ought to be gone after an undo
// does not pass as one that is merely empty.
std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> m;
    for (const char *p : FILES) m[p] = FileExists(p) ? ReadFile(p) : "<none>";
    return m;
}

// The log's lines, the pending one of a held key's run written first.
std::vector<std::string> LogLines() {
    ActionsFlushHistory();
    std::vector<std::string> lines;
    std::string log = FileExists(HistoryOwnPath()) ? ReadFile(HistoryOwnPath()) : "";
    // Each pass cuts at a newline and goes on just after it, so only finished lines count:
    // "a\nb\nc" gives "a" and "b".
    for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(log.substr(at, end - at));
    return lines;
}

// A line without its time stamp: its kind and fields.
std::string AfterStamp(const std::string &line) { return line.substr(line.find('\t') + 1); }

// A day as a number, so that the fixture can subtract from it (Today() - 3) before Day() turns it
// into text.
long Today() { return LocalDay(ClockWall()); }
std::string Day(long day) {
    char d[16];
    FormatDay(day, d, sizeof d);
    return d;
}

// The fixture's settings, in the layout the program saves: EachSettingIsOneLineAndOneUndoStep
// expects the same heading, blank line and order of keys from a save.
const char *const EARNED = "# Kestovar Settings\n\nprogress=earned\nname=ORSIND\nhandle=N_Hale\nweek_starts=Monday\n";

// Lives as long as the process, so whoever uses it calls KeyModesReset first; a field or a held
// key from an earlier test would otherwise carry over.
KeyModes keys;

// A tap of Ctrl+Right (dir 1) or Ctrl+Left on XP in the player edit mode: 10000 a step.
void XpStep(int dir) {
    KeyModesReset(&keys);
    keys.playerEdit = true;
    keys.playerField = FIELD_XP;
    KeyInput in;
    in.ctrl = true;
    // Down is the held state and pressed marks the frame it began; a first frame needs both. The
    // sign of dir picks one arrow and leaves the other up.
    in.rightDown = in.rightPressed = dir > 0;
    in.leftDown = in.leftPressed = dir < 0;
    ActSheetKeys(&keys, &in, 1.0f / 60.0f, PART_NONE);
    // A second frame with nothing down is the release. It ends the tap, so the next XpStep begins
    // as a fresh press and not as a hold.
    const KeyInput up;
    ActSheetKeys(&keys, &up, 1.0f / 60.0f, PART_NONE);
}

// SetUp only writes the files and Load() reads them, so a test can replace or remove a file in
// between and have its own version loaded.
class Earned : public ::testing::Test {
  protected:
    void SetUp() override {
        // 1000 XP a level, but level 7, whose entry is 0: nothing raises the level past it.
        std::string levels;
        for (int l = 0; l <= LEVEL_MAX; l++) levels += l == 7 ? "0\n" : "1000\n";
        WriteFile(PATH_LEVELS, levels);
        // Level 4 is 100 XP short of its entry of 1000. A payment of 300 makes 1200, and 1200 -
        // 1000 leaves level 5 with 200 XP.
        WriteFile(PATH_PLAYER, "4 900 50");
        WriteFile(PATH_SETTINGS, EARNED);
        // Every file as the program writes it, so that an undo's bytes can be compared with it.
        WriteFile(PATH_QUESTS, "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n"
                               "QUEST\nname=Herbs\ndesc=\ncp=20\nxp=300\ndone=0\ntype=1\ngen=0\nlvl=0\ndiff=0\n"
                               "objs=0\nritems=0\n---\n");
        WriteFile(PATH_CHAINS, "# Kestovar Chain Quests\nCHAIN\nname=Road\nNODE\nname=A\ndesc=\ncp=5\nxp=2100\n"
                               "done=0\nparents=\n---\nENDCHAIN\n");
        // The start lies three days back and the rule is every day, so today is a day the routine
        // can be marked on.
        WriteFile(PATH_ROUTINES,
                  "# Kestovar Routines\n\nROUTINE\nname=Run\nnote=\nrule=every day\nxp=100\ncp=1\nstart=" +
                      Day(Today() - 3) + "\n---\n");
        // The price of 500 is far above the 50 CP of the fixture's player; a test that buys writes
        // a richer player file before Load().
        WriteFile(PATH_REWARDS,
                  "# Kestovar Rewards\n\nREWARD\nname=Movie night\nprice=500\nnote=\nlimit=none\nbought=0\n---\n");
    }
    void Load() { ActionsLoadFolder(&sheet); }
    void TearDown() override {
        // Done first, while this test's folder and settings still stand, so that a line still
        // pending from a held key is not left over for the next test.
        ActionsFlushHistory();
        // The records are the program's own, for the whole process: the next test starts from none.
        SettingsDefaults(&settings);
        // The routines are told the week start by a call of their own, so resetting the settings
        // record is not enough after a test that chose Sunday.
        RoutinesSetWeekStart(WEEK_FROM_MONDAY);
        RewardsClear();
    }
    // Being a member, it is built before SetUp and destroyed after TearDown, so the last flush
    // still has its folder.
    TempDir dir_;
};

// One way to earn and its reversal. The numbers are the sheet expected after pay, starting from
// the fixture's 4 900 50; after payBack the start itself is expected.
struct PaymentCase {
    const char *name;
    // Calls are wrapped so that they run inside the test, after Load(); Today() in them is also
    // read then and not when the table is built.
    std::function<ActionOutcome()> pay, payBack;
    int level, xp, cp;
    const char *words; // the toast's, where the case has words
};

// The sums from 900 XP, with 1000 taken off for each level gained: a routine's 100 makes exactly
// 1000, so level 5 with 0. The key's 10000 makes 10900, less 3000 for levels 5, 6 and 7, which
// leaves 7900; level 7 takes no more, however much XP is there. The key pays no CP, so that stays
// at 50.
const PaymentCase PAYMENTS[] = {
    {"quest from the list", [] { return ActQuestToggleDone(0, QUEST_FROM_LIST); },
     [] { return ActQuestToggleDone(0, QUEST_FROM_LIST); }, 5, 200, 70, "Quest completed! +300 XP, +20 CP"},
    {"quest from the view", [] { return ActQuestToggleDone(0, QUEST_FROM_VIEW); },
     [] { return ActQuestToggleDone(0, QUEST_FROM_VIEW); }, 5, 200, 70, "Quest completed +300 XP, +20 CP"},
    // 3000 XP from 900: levels 5, 6 and 7, where the entry of 0 stops it.
    {"chain step", [] { return ActChainToggleStep(0, 0); }, [] { return ActChainToggleStep(0, 0); }, 7, 0, 55,
     "Quest completed! +2100 XP, +5 CP"},
    {"routine's day, XP exactly the entry", [] { return ActRoutineMark(0, Today(), MARK_DONE, Today()); },
     [] { return ActRoutineMark(0, Today(), MARK_NONE, Today()); }, 5, 0, 51, "Done: Run (+100 XP, +1 CP)."},
    {"player edit XP",
     [] {
         XpStep(1);
         return ActionDone();
     },
     [] {
         XpStep(-1);
         return ActionDone();
     },
     7, 7900, 50, nullptr},
};

// Earned also serves plain TEST_F tests that have no parameter, so the parameter comes in through
// WithParamInterface beside it; TestWithParam would bring in a second ::testing::Test base.
class Payments : public Earned, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(Payments, OneLineOneUndoStepFilesBackByteForByteAndTheReversalRestoresLevelAndXp) {
    const PaymentCase &c = GetParam();
    Load();
    // Taken after Load(), like the line count below, so that anything loading itself writes is
    // part of the starting point and is not blamed on the payment.
    const auto before = Files();
    const size_t lines = LogLines().size();

    ActionOutcome o = c.pay();
    // For the key case this outcome is made by the lambda itself, as a key step returns none;
    // there the checks of the sheet, file and log carry the proof.
    EXPECT_EQ(o.result, ACTION_DONE);
    if (c.words) {
        EXPECT_STREQ(o.words, c.words);
    }
    EXPECT_EQ(sheet.level, c.level);
    EXPECT_EQ(sheet.xp, c.xp);
    EXPECT_EQ(sheet.cp, c.cp);
    // The player file is level, XP and CP with single spaces and no line end, such as "5 200 70".
    EXPECT_EQ(ReadFile(PATH_PLAYER), std::to_string(c.level) + " " + std::to_string(c.xp) + " " + std::to_string(c.cp));
    std::vector<std::string> log = LogLines();
    ASSERT_EQ(log.size(), lines + 1) << "the completion and its payment are one line";
    // The tab and the next field's name are part of the search, so an expected lvto=5 cannot match
    // a line that says lvto=50.
    EXPECT_NE(log.back().find("\tlvfrom=4\tlvto=" + std::to_string(c.level) + "\tgained="), std::string::npos)
        << log.back();
    const auto after = Files();

    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(Files(), before) << "one undo step puts every file back";
    EXPECT_EQ(sheet.level, 4);
    EXPECT_EQ(sheet.xp, 900);
    EXPECT_EQ(sheet.cp, 50);
    // Nothing else was done since the load, so a second step here would mean that the payment had
    // been recorded apart from its completion.
    EXPECT_EQ(ActUndo().result, ACTION_REFUSED) << "and it was one step";
    // The refused undo in between must not have cost the redo, which has to bring back the same
    // bytes as the payment did.
    EXPECT_EQ(ActRedo().result, ACTION_DONE);
    EXPECT_EQ(Files(), after);

    // The reversal runs on the redone state and has to cross the same levels downwards: from level
    // 7 with 7900, taking 10000 gives -2100, and 1000 back for each of three levels makes 900 at
    // level 4.
    c.payBack();
    EXPECT_EQ(sheet.level, 4) << "taking it back lowers the level exactly as far";
    EXPECT_EQ(sheet.xp, 900);
    EXPECT_EQ(sheet.cp, 50);
}

// GoogleTest accepts only letters, digits and underscores in a case's name, and these have spaces,
// a comma and an apostrophe, so they pass through TestName.
INSTANTIATE_TEST_SUITE_P(Earned, Payments, ::testing::ValuesIn(PAYMENTS),
                         [](const auto &tc) { return TestName(tc.param.name); });

// A held XP key that crosses a level: the run up to it, the step that crossed, and the run after it
// are a line and an undo step each, and undone they put the file back.
TEST_F(Earned, AHeldXpKeyAcrossALevelIsARunTheCrossingAndARun) {
    Load();
    const auto before = Files();
    KeyModesReset(&keys);
    keys.playerEdit = true;
    keys.playerField = FIELD_XP;
    KeyInput in;
    // No Ctrl here, so the steps are small ones and XP passes through 999. Pressed is cleared
    // after the first frame; from then on the key is only held.
    in.rightDown = in.rightPressed = true;
    ActSheetKeys(&keys, &in, 1.0f / 60.0f, PART_NONE);
    in.rightPressed = false;
    // Runs on to 20 XP past the crossing so that a third run exists. The bound of 200 frames makes
    // a key that stops moving fail at the check below instead of looping for ever.
    for (int i = 0; i < 200 && !(sheet.level == 5 && sheet.xp >= 20); i++)
        ActSheetKeys(&keys, &in, 1.0f / 60.0f, PART_NONE);
    ASSERT_EQ(sheet.level, 5);
    std::vector<std::string> log = LogLines();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(AfterStamp(log[0]), "xp\tfrom=900\tto=999");
    // 999 + 1 reaches the entry of 1000, which is taken off, so the crossing step goes to 0 at
    // level 5 and stands apart from the runs on either side.
    EXPECT_EQ(AfterStamp(log[1]), "xp\tfrom=999\tto=0\tlvfrom=4\tlvto=5\tgained=1");
    // Only the 13 characters before the value are compared, because where the last run ends
    // depends on how fast the held key repeats.
    EXPECT_EQ(AfterStamp(log[2]).substr(0, 13), "xp\tfrom=0\tto=");
    for (int i = 0; i < 3; i++) EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(sheet.level, 4);
}

// Without saves/settings.txt progress is by hand, as it always was: completions pay nothing, their
// lines carry no payment, and a routine's XP never moves the level.
TEST_F(Earned, AFolderWithoutSettingsKeepsProgressByHand) {
    // Has to come before Load(), which is when the absence is noticed.
    remove(PATH_SETTINGS);
    Load();
    EXPECT_FALSE(settings.present);
    EXPECT_STREQ(ActQuestToggleDone(0, QUEST_FROM_LIST).words, "Quest completed!");
    EXPECT_STREQ(ActChainToggleStep(0, 0).words, "Quest completed!");
    EXPECT_EQ(ReadFile(PATH_PLAYER), "4 900 50") << "never written";
    ActRoutineMark(0, Today(), MARK_DONE, Today());
    // 900 + 100 = 1000 is the full entry of level 4, which under earned progress would give level
    // 5 with 0; by hand the XP simply stays at 1000.
    EXPECT_EQ(ReadFile(PATH_PLAYER), "4 1000 51") << "routines pay; the level stays";
    std::vector<std::string> log = LogLines();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(AfterStamp(log[0]), "quest_completed\tindex=0\tname=Herbs");
    EXPECT_EQ(AfterStamp(log[1]), "chain_step_completed\tchain=0\tname=Road\tstep=0");
    EXPECT_EQ(log[2].find("lvfrom"), std::string::npos);
    EXPECT_FALSE(FileExists(PATH_SETTINGS)) << "nothing makes the file but a change of a setting";
}

// ---------------------------------------------------------------------------------------------
// Rewards
// ---------------------------------------------------------------------------------------------

TEST_F(Earned, BuyingSpendsCpAndIsOneLineAndOneUndoStep) {
    WriteFile(PATH_PLAYER, "4 900 620");
    Load();
    const auto before = Files();
    ActionOutcome o = ActRewardBuy(0, Today());
    EXPECT_EQ(o.result, ACTION_DONE);
    EXPECT_STREQ(o.words, "Bought 'Movie night' for 500 CP.");
    EXPECT_EQ(sheet.cp, 120);
    EXPECT_EQ(rewards[0].bought, 1);
    EXPECT_NE(ReadFile(PATH_REWARDS).find("bought=1\ndays=" + Day(Today()) + "\n"), std::string::npos);
    std::vector<std::string> log = LogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(AfterStamp(log[0]),
              "reward_bought\tindex=0\tname=Movie night\tprice=500\tfrom=620\tto=120\tday=" + Day(Today()));

    // This reward has no limit, so CP is the only ground for refusal: 500 - 120 = 380 missing.
    o = ActRewardBuy(0, Today());
    EXPECT_EQ(o.result, ACTION_REFUSED);
    EXPECT_STREQ(o.words, "Not enough CP: 380 more needed.");
    EXPECT_EQ(LogLines().size(), 1u) << "a refusal changes nothing";

    // One undo is enough although a refused purchase came after the real one: the refusal left no
    // step of its own. The record in memory goes back along with the files.
    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(sheet.cp, 620);
    EXPECT_EQ(rewards[0].bought, 0);
}

// A limit and the days that probe its edges. past is null where no later day frees the reward
// again, as with "once".
struct LimitCase {
    const char *name;
    const char *limit;
    int weekFirst;
    const char *bought, *onTheSameDay, *past; // a purchase, a day still in its period, the first day after
};

// 2026-12-14 is a Monday. With weeks from Monday, a purchase that day blocks up to Sunday the 20th
// and the 21st is free. With weeks from Sunday, the 20th opens a week that lasts to Saturday the
// 26th, while a purchase on Saturday the 19th blocks that day alone.
const LimitCase LIMITS[] = {
    {"once", "once", WEEK_FROM_MONDAY, "2026-12-15", "2027-06-01", nullptr},
    {"a day", "1 a day", WEEK_FROM_MONDAY, "2026-12-15", "2026-12-15", "2026-12-16"},
    {"a week from Monday", "1 a week", WEEK_FROM_MONDAY, "2026-12-14", "2026-12-20", "2026-12-21"},
    {"a week from Sunday", "1 a week", WEEK_FROM_SUNDAY, "2026-12-20", "2026-12-26", "2026-12-27"},
    {"a week from Sunday ends on Saturday", "1 a week", WEEK_FROM_SUNDAY, "2026-12-19", "2026-12-19", "2026-12-20"},
    {"a month", "1 a month", WEEK_FROM_MONDAY, "2026-12-01", "2026-12-31", "2027-01-01"},
};

class Limits : public Earned, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, RefuseWithinThePeriodAndAllowAfterIt) {
    const LimitCase &c = GetParam();
    // Plenty of CP for a price of 100, so a refusal can only come from the limit.
    WriteFile(PATH_PLAYER, "4 900 5000");
    // The week start takes the real way in, through the settings file and Load(), and not by a
    // direct call to the routines.
    WriteFile(PATH_SETTINGS, std::string("progress=earned\nweek_starts=") + WeekFirstWord(c.weekFirst) + "\n");
    WriteFile(PATH_REWARDS, std::string("REWARD\nname=Cake\nprice=100\nlimit=") + c.limit + "\n---\n");
    Load();
    ASSERT_EQ(ActRewardBuy(0, D(c.bought)).result, ACTION_DONE);
    ActionOutcome o = ActRewardBuy(0, D(c.onTheSameDay));
    EXPECT_EQ(o.result, ACTION_REFUSED);
    EXPECT_STRNE(o.words, "");
    // 5000 - 100: the first purchase was paid for and the refused one was not.
    EXPECT_EQ(sheet.cp, 4900) << o.words;
    if (c.past) {
        EXPECT_EQ(ActRewardBuy(0, D(c.past)).result, ACTION_DONE) << c.past;
    }
}

INSTANTIATE_TEST_SUITE_P(Rewards, Limits, ::testing::ValuesIn(LIMITS),
                         [](const auto &tc) { return TestName(tc.param.name); });

TEST_F(Earned, TheLimitsRefusalSaysHowOftenItWasBought) {
    WriteFile(PATH_PLAYER, "4 900 5000");
    WriteFile(PATH_REWARDS, "REWARD\nname=Cake\nprice=100\nlimit=2 a week\n---\nREWARD\nname=Car\nprice=10\n"
                            "limit=once\n---\n");
    Load();
    ActRewardBuy(0, D("2026-12-14"));
    ActRewardBuy(0, D("2026-12-15"));
    // The 14th to the 16th are Monday to Wednesday of one week, so the third purchase meets a
    // limit already used up. For "once" below, even a year's distance changes nothing.
    EXPECT_STREQ(ActRewardBuy(0, D("2026-12-16")).words, "Already bought twice this week: the limit is 2 a week.");
    ActRewardBuy(1, D("2026-12-14"));
    EXPECT_STREQ(ActRewardBuy(1, D("2027-12-14")).words, "Already bought: the limit is once.");
}

TEST_F(Earned, NewChangedAndDeletedRewardsAreCheckedAndEachUndoes) {
    Load();
    const auto before = Files();
    RewardForm f;
    // Index -1 fills the form for a new reward; an index from 0 up, as further down, fills it from
    // that reward.
    RewardFormFrom(-1, &f);
    safe_strncpy(f.price, "300", sizeof f.price);
    EXPECT_STREQ(ActRewardCreate(&f).words, "Give the reward a name.");
    safe_strncpy(f.name, "  A new book", sizeof f.name);
    // Just below the range, just above it, a number with a letter after it, and nothing at all.
    // The name is good by now, so the price is what gets refused.
    for (const char *bad : {"0", "1000001", "12x", ""}) {
        safe_strncpy(f.price, bad, sizeof f.price);
        EXPECT_STREQ(ActRewardCreate(&f).words, "The price is a whole number of CP from 1 to 1,000,000.") << bad;
    }
    safe_strncpy(f.price, "1000000", sizeof f.price);
    f.limit = LIMIT_MONTH, f.times = 3;
    EXPECT_EQ(ActRewardCreate(&f).result, ACTION_DONE);
    ASSERT_EQ(rewardCount, 2);
    EXPECT_STREQ(rewards[1].name, "A new book");
    EXPECT_NE(ReadFile(PATH_REWARDS).find("REWARD\nid=t1\nname=A new book\nprice=1000000\nnote=\nlimit=3 a month\n"),
              std::string::npos);

    RewardFormFrom(0, &f);
    safe_strncpy(f.note, "With friends", sizeof f.note);
    EXPECT_EQ(ActRewardChange(0, &f).result, ACTION_DONE);
    // The form now equals the record, so there is nothing to do and no line is written; that is
    // why the log holds three lines and not four.
    EXPECT_EQ(ActRewardChange(0, &f).result, ACTION_REFUSED) << "nothing to change";
    EXPECT_EQ(ActRewardDelete(0).result, ACTION_DONE);
    // The deletion moved the second reward down to index 0.
    EXPECT_STREQ(rewards[0].name, "A new book");
    EXPECT_EQ(LogLines().size(), 3u);
    for (int i = 0; i < 3; i++) EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(Files(), before);
}

TEST_F(Earned, WhatTheRewardsFileCannotKeepGoesToABackup) {
    const std::string damaged = "REWARD\nname=Cake\nprice=0\n---\nstray line\n";
    WriteFile(PATH_REWARDS, damaged);
    Load();
    EXPECT_STREQ(StorageFirstDropped(), PATH_REWARDS);
    // Price 0 was raised to the lowest allowed. The file on disk still has the old text; the
    // change below brings the first save, and with it the backup.
    EXPECT_EQ(rewards[0].price, 1) << "brought into its range";
    RewardForm f;
    RewardFormFrom(0, &f);
    safe_strncpy(f.name, "Pie", sizeof f.name);
    ASSERT_EQ(ActRewardChange(0, &f).result, ACTION_DONE);
    EXPECT_EQ(ReadFile(PATH_REWARDS ".bak"), damaged);
}

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------

TEST_F(Earned, EachSettingIsOneLineAndOneUndoStep) {
    remove(PATH_SETTINGS);
    Load();
    EXPECT_STREQ(ActSetCharacterName("   ").words, "Give the character a name.");
    EXPECT_EQ(ActSetCharacterName("  Ada Lovelace ").result, ACTION_DONE);
    EXPECT_STREQ(settings.name, "Ada Lovelace");
    // The first change creates the file with every setting in it, those still at their defaults
    // too. Progress stays by hand: changing a name does not switch it.
    EXPECT_EQ(ReadFile(PATH_SETTINGS),
              "# Kestovar Settings\n\nprogress=by hand\nname=Ada Lovelace\nhandle=N_Hale\nweek_starts=Monday\n");
    EXPECT_EQ(ActSetCharacterName("Ada Lovelace").result, ACTION_REFUSED) << "as it stands";
    EXPECT_EQ(ActSetCharacterHandle("ada").result, ACTION_DONE);
    EXPECT_EQ(ActSetWeekStart(WEEK_FROM_SUNDAY).result, ACTION_DONE);
    EXPECT_EQ(RoutinesWeekStart(), WEEK_FROM_SUNDAY) << "the routines' weeks follow at once";
    EXPECT_EQ(ActSetProgress(PROGRESS_EARNED).result, ACTION_DONE);
    std::vector<std::string> log = LogLines();
    // Name, handle, week start and progress. The blank name and the unchanged one were refused and
    // left no line; the undos below run through the four from last to first.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(AfterStamp(log[0]), "settings_changed\tsetting=name\twas=ORSIND\tnow=Ada Lovelace");
    EXPECT_EQ(AfterStamp(log[3]), "settings_changed\tsetting=progress\twas=by hand\tnow=earned");

    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_FALSE(ProgressEarned());
    EXPECT_EQ(ActUndo().result, ACTION_DONE);
    EXPECT_EQ(RoutinesWeekStart(), WEEK_FROM_MONDAY) << "an undo reaches the routines too";
    ActUndo();
    ActUndo();
    EXPECT_EQ(ReadFile(PATH_SETTINGS), "") << "the file as it was before its first setting: none";
    // An empty read would also fit an empty file, so the flag is what shows that the settings
    // count as absent again.
    EXPECT_FALSE(settings.present);
    EXPECT_STREQ(settings.name, "ORSIND");
}

} // namespace
