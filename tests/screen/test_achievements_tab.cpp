// The Achievements page on the Abilities tab and its toast: one earned by a change is told once,
// beside the change's own words, and an undo takes it back with the change (it is judged from the log
// and the files, never kept); those earned before the run are shown with their day and told nothing.
#include "harness.h"

#include "achievement_watch.h"
#include "actions.h"
#include "app.h"
#include "common.h"
#include "history.h"
#include "quest_actions.h"
#include "quest_journal.h"
#include "report.h"
#include "screen_table.h"
#include "tab_achievements.h"

#include <ctime>
#include <string>

namespace {

constexpr Vector2 AWAY = {450, 590};

// The centre of achievement id's medal on the page at the content origin.
Vector2 MedalOf(AchievementId id) {
    int column = id / ACHIEVEMENT_ROWS, row = id % ACHIEVEMENT_ROWS;
    return Vector2{(float)(200 + (ACHIEVEMENT_COL_W + ACHIEVEMENT_COL_GAP) * column + 18),
                   (float)(122 + ACHIEVEMENT_ROW_TOP + ACHIEVEMENT_ROW_PITCH * row + ACHIEVEMENT_ROW_H / 2)};
}

std::string Quest(const char *name, bool done) {
    return std::string("QUEST\nname=") + name + "\ndesc=\ncp=0\nxp=0\ndone=" + (done ? "1" : "0") +
           "\ntype=1\ngen=0\nlvl=0\ndiff=0\nobjs=0\nritems=0\n---\n";
}

class AchievementsTab : public ScreenTest {
  protected:
    void StartWith(const std::string &journal, const std::string &log = "") {
        WriteFile(PATH_QUESTS, "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n" + journal);
        if (!log.empty()) WriteFile(PATH_HISTORY, log);
        Start();
        MoveMouse(AWAY);
        Frames(2); // the second frame reads the log
        activeTab = TAB_ABILITIES;
        Frames(1);
    }
    bool Earned(AchievementId id) { return AchievementWatchTable()[id].earned; }
    bool MedalFilled(AchievementId id) {
        Vector2 m = MedalOf(id);
        return SameColor(Pixel((int)m.x, (int)m.y), C_GOLD_L, 3);
    }
    void CtrlTap(int key) {
        KeyDown(KEY_LEFT_CONTROL);
        Tap(key);
        KeyUp(KEY_LEFT_CONTROL);
        Frames(1);
    }
};

TEST_F(AchievementsTab, AChangeThatEarnsOneTellsItOnceAndItsUndoTakesItBack) {
    StartWith(Quest("Herbs", false));
    EXPECT_FALSE(Earned(ACH_QUEST_1));
    EXPECT_FALSE(MedalFilled(ACH_QUEST_1)) << "a hollow ring";
    EXPECT_TRUE(AnyPixel(200, 122, 300, 24, C_GOLD_L)) << "the page's title, in place of \"Coming soon...\"";

    ShowOutcome(ActQuestToggleDone(0, QUEST_FROM_LIST));
    Frames(1);
    EXPECT_STREQ(NotifText(), "Quest completed! Achievement: First quest completed");
    EXPECT_TRUE(Earned(ACH_QUEST_1));
    HideNotif();
    Frames(3);
    EXPECT_STREQ(NotifText(), "") << "told once";
    EXPECT_TRUE(MedalFilled(ACH_QUEST_1));

    CtrlTap(KEY_Z);
    EXPECT_FALSE(Earned(ACH_QUEST_1)) << "undone with its change";
    EXPECT_FALSE(MedalFilled(ACH_QUEST_1));
    EXPECT_EQ(std::string(NotifText()).find("Achievement"), std::string::npos);
    CtrlTap(KEY_Y);
    EXPECT_TRUE(Earned(ACH_QUEST_1)) << "and done again";
    EXPECT_NE(std::string(NotifText()).find("Achievement: First quest completed"), std::string::npos);
}

// The log says the first quest was completed ten days ago; twelve are done in the journal, so ten
// is earned too, by the file alone (no day); fifty is 12 / 50 on its way. None of it is told.
TEST_F(AchievementsTab, ThoseEarnedBeforeTheRunShowTheirDayAndAreNotTold) {
    static HistoryLine l;
    const time_t tenDaysAgo = time(nullptr) - 10 * 86400;
    HistoryBegin(&l, tenDaysAgo, "quest_completed");
    HistoryInt(&l, "index", 0);
    HistoryText(&l, "name", "Q0");
    std::string journal;
    for (int i = 0; i < 12; i++) journal += Quest(("Q" + std::to_string(i)).c_str(), true);
    StartWith(journal, std::string(l.text, l.len) + "\n");
    Frames(3);
    EXPECT_STREQ(NotifText(), "") << "nothing told at start-up";
    const Achievement *t = AchievementWatchTable();
    struct tm when;
    localtime_r(&tenDaysAgo, &when);
    EXPECT_EQ(t[ACH_QUEST_1].day, HistoryDayNumber(when.tm_year + 1900, when.tm_mon + 1, when.tm_mday));
    EXPECT_TRUE(t[ACH_QUESTS_10].earned);
    EXPECT_EQ(t[ACH_QUESTS_10].day, ACHIEVEMENT_NO_DAY);
    EXPECT_FALSE(t[ACH_QUESTS_50].earned);
    EXPECT_EQ(t[ACH_QUESTS_50].progress, 12);
    for (AchievementId id : {ACH_QUEST_1, ACH_QUESTS_10}) EXPECT_TRUE(MedalFilled(id)) << id;
    EXPECT_FALSE(MedalFilled(ACH_QUESTS_50));
}

} // namespace
