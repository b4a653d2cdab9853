// Ctrl+Z and Ctrl+Y on every page, under the History view and under every dialog: they undo (the
// toast names what, on whichever tab it was) or say why they wait; never nothing.
#include "harness.h"

#include "actions.h"
#include "app.h"
#include "chains.h"
#include "classes.h"
#include "common.h"
#include "guild_register.h"
#include "history_view.h"
#include "routines_view.h"
#include "quest_actions.h"
#include "quest_journal.h"
#include "quest_tab_state.h"
#include "tab_classes.h"
#include "tab_guild.h"
#include "tab_quests.h"
#include "tab_quests_builder.h"
#include "tab_quests_chains.h"

#include <functional>
#include <string>

namespace {

constexpr const char *FORM_WAITS = "Close this form to undo or redo.";
constexpr const char *FIELD_WAITS = "Click outside the text box to undo or redo.";

class UndoAnywhere : public ScreenTest {
  protected:
    // A class, a quest, a chain and a guild the player is in, then a generated quest to undo.
    void SetUp() override {
        ScreenTest::SetUp();
        WriteFile("saves/rpg_save.dat", "CLASS_COUNT 1\nCLASS Ranger|10|0\n");
        WriteFile("levels/ranger_levels.txt", "Level 1: 0\nLevel 2: 50\n");
        WriteFile(PATH_CHAINS, "CHAIN\nname=Saga\nNODE\nname=Scout\ndesc=\ncp=0\nxp=0\ndone=0\nparents=\n---\n"
                               "ENDCHAIN\n");
        WriteFile(PATH_GUILDS, "JOINED 0\nGUILD\nname=Iron\nleader=-1\nreq=0 0 1\nmember=Ann Lee\n---\n");
        Start();
        ASSERT_EQ(ActQuestCreate("Herbs", "", "1", "1", QUEST_TYPE_STORY).result, ACTION_DONE);
        MoveMouse(5, 595); // over nothing that reacts
        Frames(1);
        ASSERT_EQ(ActQuestGenerate(1).result, ACTION_DONE);
        Frames(1);
    }
    // Every screen back in its start state, on the Stats tab.
    void Home() {
        AppResetScreens();
        chainView = -1;
    }
    void CtrlTap(int key) {
        KeyDown(KEY_LEFT_CONTROL);
        Tap(key);
        KeyUp(KEY_LEFT_CONTROL);
        Frames(1);
    }
};

struct Place {
    const char *name;
    std::function<void()> open;
    const char *waits; // null: Ctrl+Z acts there
};

TEST_F(UndoAnywhere, EveryPageUndoesOrSaysWhyItWaits) {
    const Place places[] = {
        {"Stats", [] { activeTab = TAB_STATS; }, nullptr},
        {"Classes, a class shown", [] { activeTab = TAB_CLASSES, clsTab.selectedCls = 0; }, nullptr},
        {"Classes, the new-class dialog", [] { activeTab = TAB_CLASSES, showModal = true; }, FORM_WAITS},
        {"Classes, typing an amount",
         [] { activeTab = TAB_CLASSES, clsTab.selectedCls = 0, clsTab.tbDistXP.active = true; }, FIELD_WAITS},
        {"Quests, the list", [] { activeTab = TAB_QUESTS, quest_tab = SUBTAB_QUESTS; }, nullptr},
        {"Quests, a quest's view", [] { activeTab = TAB_QUESTS, quest_view = 0; }, nullptr},
        {"Quests, the builder", [] { activeTab = TAB_QUESTS, quest_tab = SUBTAB_QUESTS, quest_create = true; },
         FORM_WAITS},
        {"Story quests, the new-quest dialog",
         [] { activeTab = TAB_QUESTS, quest_tab = SUBTAB_STORY, quest_create = true; }, FORM_WAITS},
        {"Chain quests, a chain's graph", [] { activeTab = TAB_QUESTS, quest_tab = SUBTAB_CHAINS, chainView = 0; },
         nullptr},
        {"Chain quests, the new-chain dialog",
         [] { activeTab = TAB_QUESTS, quest_tab = SUBTAB_CHAINS, ChainCreateFormState()->open = true; }, FORM_WAITS},
        {"Guild, the menu", [] { activeTab = TAB_GUILD; }, nullptr},
        {"Guild, Your Guild", [] { activeTab = TAB_GUILD, guild_view = GUILD_YOURS; }, nullptr},
        {"Guild, Join / Switch", [] { activeTab = TAB_GUILD, guild_view = GUILD_JOIN; }, nullptr},
        {"Guild, the requirements dialog", [] { activeTab = TAB_GUILD, guild_view = GUILD_JOIN, guild_req_modal = 0; },
         nullptr},
        {"Guild, Create Guild", [] { activeTab = TAB_GUILD, guild_view = GUILD_CREATE; }, FORM_WAITS},
        {"the History view", [] { HistoryViewOpen(1); }, nullptr},
        {"the Routines view", [] { RoutinesViewOpen(); }, nullptr},
        {"the Routines view's form",
         [] {
             RoutinesViewOpen();
             RoutinesFormState()->open = true, RoutinesFormState()->index = -1;
         },
         FORM_WAITS},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.name);
        Home();
        p.open();
        Frames(2);
        const int before = questCount;
        CtrlTap(KEY_Z);
        if (p.waits) {
            EXPECT_STREQ(NotifText(), p.waits);
            EXPECT_EQ(questCount, before) << "nothing undone";
            continue;
        }
        EXPECT_EQ(questCount, before - 1) << "the generated quest is gone";
        EXPECT_EQ(std::string(NotifText()).rfind("Undone: generated quest '", 0), 0u) << NotifText();
        CtrlTap(KEY_Y);
        EXPECT_EQ(questCount, before) << "and back";
        EXPECT_EQ(std::string(NotifText()).rfind("Redone: generated quest '", 0), 0u) << NotifText();
    }
}

// An undo under a view keeps it on its own record: the quest's view stays on its quest when the one
// undone stood before it, and the History view shows the undo at once.
TEST_F(UndoAnywhere, AViewStaysOnItsRecordAndTheHistoryShowsTheUndo) {
    activeTab = TAB_QUESTS;
    quest_view = 1; // the generated quest; "Herbs" is 0
    Frames(1);
    ASSERT_EQ(ActQuestDelete(0).result, ACTION_DONE); // the generated quest is now 0
    Frames(1);
    ASSERT_STRNE(quests[0].name, "Herbs");
    const std::string shown = quests[0].name;
    quest_view = 0;
    Frames(1);
    CtrlTap(KEY_Z); // "Herbs" comes back before it
    ASSERT_EQ(questCount, 2);
    ASSERT_EQ(quest_view, 1);
    EXPECT_EQ(std::string(quests[quest_view].name), shown);

    HistoryViewOpen(1);
    Frames(1);
    CtrlTap(KEY_Z);
    const HistoryChange *newest = HistoryStatsChange(&HistoryViewState()->stats, 0);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(std::string(newest->text), "Undid: generated quest '" + shown + "'");
}

} // namespace
