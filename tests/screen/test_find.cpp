// Finding in the lists on screen, the quest lists' order and Hide done kept in the settings file, and
// forms that Enter submits from their first field, focused as they open.
#include "harness.h"

#include "app.h"
#include "chains.h"
#include "classes.h"
#include "find_bar.h"
#include "quest_journal.h"
#include "settings.h"
#include "tab_classes.h"
#include "tab_quests.h"
#include "tab_quests_chains.h"

#include <cstdio>
#include <string>

namespace {

// The quest list's first row: its View button, and the Order and Hide done buttons of its header.
constexpr Vector2 FIRST_VIEW = {720, 237};
constexpr Vector2 ORDER_BUTTON = {690, 137};
constexpr Vector2 HIDE_BUTTON = {810, 137};

class FindTest : public ScreenTest {
  protected:
    // Sets the tab variables directly instead of clicking through to them, then runs a frame so
    // the quest list is on screen before a test types or clicks.
    void StartOnQuests() {
        Start();
        activeTab = TAB_QUESTS;
        quest_tab = SUBTAB_QUESTS;
        Frames(1);
    }
    // Appends straight to the journal without running a frame, so a caller runs one before it
    // clicks. The order of the calls is the order the list shows by default, and a name longer
    // than the field is cut by snprintf.
    static void Add(const char *name, int xp = 0, bool done = false) {
        Quest *q = QuestAppend();
        snprintf(q->name, sizeof q->name, "%s", name);
        q->xp = xp;
        q->done = done;
    }
    void Type(const char *utf8) {
        TypeChars(utf8);
        Frames(1);
    }
    // The class "Mage" made from its form by keys, shown, its XP amount box typing.
    void ClassMageWithItsAmountBoxTyping() {
        Start();
        activeTab = TAB_CLASSES;
        Frames(1);
        Click(286, 274); // "+ Add New Class"
        Type("Mage");
        Tap(KEY_ENTER);
        // The list began empty, so the class just added with Enter has index 0.
        clsTab.selectedCls = 0;
        clsTab.tbDistXP.active = true;
        Frames(1);
    }
    // The quest the first row shows, by its View button.
    std::string FirstRow() {
        // The click sets quest_view to the row's index in quests. With no row under the button it
        // stays negative and the answer is "(none)". That works only if quest_view is negative on
        // entry, so it is put back to -1 once the name is copied, which also brings the list back
        // for the next call.
        Click(FIRST_VIEW);
        std::string name = quest_view >= 0 ? quests[quest_view].name : "(none)";
        quest_view = -1;
        Frames(1);
        return name;
    }
};

TEST_F(FindTest, OneQuestOf150InThreeKeystrokesAndEscapeClears) {
    StartOnQuests();
    for (int i = 0; i < 150; i++) {
        char name[24];
        snprintf(name, sizeof name, "Quest %d", i);
        Add(name);
    }
    // Added last and in capitals, so it reaches the first row only if the 150 others are filtered
    // out and the lower case "др" matches "ДР".
    Add("Slay the ДРАКОН");
    Frames(1);
    Type("/");
    EXPECT_TRUE(FindShown(FIND_QUESTS));
    EXPECT_STREQ(FindBox()->text, "") << "the key that opened the find typed nothing";
    Type("д");
    Type("р");
    EXPECT_EQ(FirstRow(), "Slay the ДРАКОН") << "case folded in Cyrillic";
    EXPECT_STREQ(FindBox()->text, "др") << "the find stands after the click";

    Tap(KEY_ESCAPE);
    EXPECT_FALSE(FindShown(FIND_QUESTS));
    EXPECT_EQ(FirstRow(), "Quest 0") << "every quest again";
}

TEST_F(FindTest, CtrlFOpensTheFindOfTheListOnScreenOnly) {
    StartOnQuests();
    Add("Herbs");
    // Control is held across the whole tap, so the frame that sees F also sees Control down.
    KeyDown(KEY_LEFT_CONTROL);
    Tap(KEY_F);
    KeyUp(KEY_LEFT_CONTROL);
    EXPECT_TRUE(FindShown(FIND_QUESTS));
    Type("zz");
    EXPECT_EQ(FirstRow(), "(none)");
    // The tab is changed by assignment, not by a click, so the find has to close because its list
    // is no longer shown.
    quest_tab = SUBTAB_STORY;
    Frames(2);
    EXPECT_FALSE(FindShown(FIND_QUESTS)) << "a find whose list is gone is gone";
    activeTab = TAB_STATS;
    Frames(1);
    Type("/");
    Frames(1);
    // quest_tab still names the story list here, so this also shows that a subtab of a tab not on
    // screen opens no find.
    for (FindList l : {FIND_QUESTS, FIND_STORY, FIND_CHAINS, FIND_CLASSES, FIND_GUILDS, FIND_ROUTINES, FIND_HISTORY})
        EXPECT_FALSE(FindShown(l)) << "the Stats tab has no list to find in";
}

TEST_F(FindTest, NoFindWhileAnotherBoxHasTheKeys) {
    ClassMageWithItsAmountBoxTyping();
    KeyDown(KEY_LEFT_CONTROL);
    Tap(KEY_F);
    KeyUp(KEY_LEFT_CONTROL);
    // Both ways to open a find are tried, Ctrl+F above and "/" here. The slash must land in the
    // amount box as plain text.
    Type("/5");
    EXPECT_FALSE(FindShown(FIND_CLASSES));
    EXPECT_STREQ(clsTab.tbDistXP.text, "/5") << "the amount box kept the keys";
}

TEST_F(FindTest, TheChainListFindsByAStepsNameInGreek) {
    WriteFile(PATH_CHAINS, "# Kestovar Chain Quests\n"
                           "CHAIN\nname=Morning\nENDCHAIN\n"
                           "CHAIN\nname=Trip\nNODE\nname=ΛΟΝΔΙΝΟ\ndesc=\ncp=0\nxp=0\ndone=0\nparents=\n---\nENDCHAIN\n"
                           "CHAIN\nname=Garden\nENDCHAIN\n");
    Start();
    activeTab = TAB_QUESTS;
    quest_tab = SUBTAB_CHAINS;
    Frames(1);
    ASSERT_EQ(chainCount, 3);
    Type("/");
    Type("λονδ");
    Click(400, 210); // the first card shown
    // chainView is the index in the file, not the place among the cards shown: Trip is the second
    // chain, so 1, though its card is first once Morning and Garden are filtered out.
    EXPECT_EQ(chainView, 1);
}

TEST_F(FindTest, OrderAndHideDoneAreKeptInTheSettingsFile) {
    StartOnQuests();
    Add("Beta", 5);
    Add("alpha", 50, true);
    Add("Gamma", 20);
    Frames(1);
    EXPECT_EQ(FirstRow(), "Beta") << "as the journal keeps them, by default";
    const char *const firsts[] = {"Gamma", "alpha", "alpha", "Beta"}; // newest, name, reward, as kept
    // Each click moves one order on, and the fourth wraps round to the start. By name "alpha"
    // precedes "Beta" although a capital B sorts before a small a in bytes, so case is ignored; by
    // reward it leads with 50 against 20 and 5.
    for (const char *first : firsts) {
        Click(ORDER_BUTTON);
        EXPECT_EQ(FirstRow(), first) << QuestSortWord(settings.questSort);
    }
    Click(ORDER_BUTTON);
    Click(ORDER_BUTTON); // by name
    Click(HIDE_BUTTON);
    EXPECT_EQ(FirstRow(), "Beta") << "alpha is completed";
    std::string file = ReadFile("saves/settings.txt");
    EXPECT_NE(file.find("quest_sort=name\n"), std::string::npos) << file;
    EXPECT_NE(file.find("quest_done=hidden\n"), std::string::npos) << file;

    // Memory is reset first; otherwise the checks below would pass on the values the clicks left
    // there, without the file being read.
    SettingsDefaults(&settings);
    SettingsLoad();
    EXPECT_EQ(settings.questSort, QUEST_SORT_NAME);
    EXPECT_TRUE(settings.hideDone);
}

TEST_F(FindTest, TheClassFormOpensTypingAndEnterAddsTheClass) {
    Start();
    activeTab = TAB_CLASSES;
    Frames(1);
    Click(286, 274); // "+ Add New Class"
    ASSERT_TRUE(ClassModalOpen());
    // No click on the name box comes first, so the letters arrive only if the form opened with
    // that box typing.
    Type("Mage");
    Tap(KEY_ENTER);
    EXPECT_FALSE(ClassModalOpen());
    ASSERT_EQ(classCount, 1);
    EXPECT_STREQ(classes[0].name, "Mage");
}

TEST_F(FindTest, EnterGivesTheClassTheAmountTyped) {
    ClassMageWithItsAmountBoxTyping();
    Type("25");
    Tap(KEY_ENTER);
    EXPECT_EQ(classes[0].xp, 25);
}

} // namespace
