// Every row of the screen table, through the real frame: one Escape closes the innermost thing open,
// and the next the one around it, until nothing is; a reset leaves nothing open anywhere; a form open
// keeps undo waiting with the row's words. A row without a case here fails, so a new view brings its
// own.
#include "harness.h"

#include "app.h"
#include "chains.h"
#include "common.h"
#include "guild_register.h"
#include "history_view.h"
#include "import_view.h"
#include "keys_view.h"
#include "quest_actions.h"
#include "quest_builder.h"
#include "quest_journal.h"
#include "routine_page.h"
#include "routines.h"
#include "routines_view.h"
#include "settings.h"
#include "settings_view.h"
#include "tab_classes.h"
#include "tab_guild.h"
#include "tab_quests.h"
#include "tab_quests_builder.h"
#include "tab_quests_chains.h"
#include "tab_rewards.h"
#include "text.h"

#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// What is left open after one more Escape, and how to tell it is.
struct Layer {
    const char *left;
    std::function<bool()> holds;
};

struct RowCase {
    const char *row;
    std::function<void()> open; // the screen shown with things open, one inside the other
    std::vector<Layer> afterEscapes;
    bool formOpen; // open() leaves a form being filled in
};

bool OnTab(int tab) { return activeTab == tab; }

const RowCase CASES[] = {
    {"Stats", [] { activeTab = TAB_STATS; }, {}, false},
    {"Attributes", [] { activeTab = TAB_ATTRIBUTES; }, {}, false},
    {"Skills", [] { activeTab = TAB_SKILLS; }, {}, false},
    {"Classes",
     [] {
         activeTab = TAB_CLASSES;
         showModal = true;
         clsModal.tbNewName.active = true;
     },
     {}, // the box and the dialog go with one Escape
     true},
    {"Quests",
     [] {
         activeTab = TAB_QUESTS;
         OpenQuestBuilder(1);
         QuestBuilderState()->targetPickerOpen = true;
     },
     {{"the builder, its picker closed", [] { return quest_create && !QuestBuilderState()->targetPickerOpen; }}},
     true},
    {"Quests",
     [] {
         activeTab = TAB_QUESTS;
         quest_tab = SUBTAB_STORY;
         quest_create = true;
     },
     {},
     true},
    {"Quests", [] { activeTab = TAB_QUESTS, quest_view = 0; }, {}, false},
    {"Quests",
     [] {
         activeTab = TAB_QUESTS;
         quest_tab = SUBTAB_CHAINS;
         OpenChainCreate();
         ChainCreateFormState()->chainName.active = true;
     },
     {}, // the box and the dialog go with one Escape
     true},
    {"Quests",
     [] {
         activeTab = TAB_QUESTS;
         quest_tab = SUBTAB_CHAINS;
         chainView = 0;
         AddNodeFormState()->open = true;
     },
     {},
     true},
    {"Guild",
     [] {
         activeTab = TAB_GUILD;
         guild_view = GUILD_JOIN;
         guild_req_modal = 0;
     },
     {{"the Join / Switch page", [] { return guild_req_modal < 0 && guild_view == GUILD_JOIN; }}},
     false},
    {"Guild",
     [] {
         activeTab = TAB_GUILD;
         guild_view = GUILD_CREATE;
         GuildScreenState()->tbGuildName.active = true;
     },
     {{"the founding form, its name box let go",
       [] { return guild_view == GUILD_CREATE && !GuildScreenState()->tbGuildName.active; }}},
     true},
    {"Abilities", [] { activeTab = TAB_ABILITIES; }, {}, false},
    {"Gear", [] { activeTab = TAB_GEAR; }, {}, false},
    {"Gear",
     [] {
         settings.present = true; // the Rewards page
         activeTab = TAB_GEAR;
         RewardsFormState()->open = true;
         RewardsFormState()->index = -1;
     },
     {},
     true},
    {"Enhancements", [] { activeTab = TAB_ENHANCEMENTS; }, {}, false},
    {"Register", [] { activeTab = TAB_REGISTER; }, {}, false},
    {"History", [] { HistoryViewOpen(1); }, {}, false},
    {"Routines",
     [] {
         RoutinesViewOpen();
         RoutineFormState *f = RoutinesFormState();
         f->open = true, f->index = -1;
         f->name.active = true;
     },
     {{"the form, its name box let go", [] { return RoutinesFormOpen() && !RoutinesFormState()->name.active; }},
      {"the view", [] { return RoutinesViewIsOpen() && !RoutinesFormOpen(); }}},
     true},
    {"Settings",
     [] {
         SettingsViewOpen();
         SettingsViewStateOf()->name.active = true;
     },
     {{"the view, its name box let go", [] { return SettingsViewIsOpen() && !SettingsViewStateOf()->name.active; }}},
     false},
    // A file that cannot be imported: the refusal, with only Close.
    {"Import", [] { ImportViewOpenFile("/nonexistent/backup.db"); }, {}, false},
    {"Keys", [] { KeysViewOpen(); }, {}, false},
    {"Routine",
     [] {
         if (routineCount == 0)
             safe_strncpy(RoutineAppend(LocalDay(time(nullptr)) - 400)->name, "Run", ROUTINE_NAME_CAP);
         RoutinePageOpen(0);
     },
     {{"the Routines view it was opened from", [] { return RoutinesViewIsOpen() && !RoutinePageIsOpen(); }}},
     false},
};

bool Is(bool (*f)(void)) { return f && f(); }

// Whatever a row can have open, it has nothing open.
std::string OpenIn(const ScreenRow &r) {
    if (Is(r.dialogOpen)) return "a dialog";
    if (Is(r.holdsKeys)) return "a page that holds the keys";
    if (Is(r.formOpen)) return "a form";
    if (Is(r.isOpen)) return "the view";
    return "";
}

class ScreenTable : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WriteFile(PATH_GUILDS, "JOINED -1\nGUILD\nname=Iron\nleader=-1\nreq=0 0 1\nmember=Ann Lee\n---\n");
        WriteFile(PATH_CHAINS, "CHAIN\nname=Saga\nNODE\nname=Scout\ndesc=\ncp=0\nxp=0\ndone=0\nparents=\n---\n"
                               "ENDCHAIN\n");
        Start();
        ASSERT_EQ(ActQuestCreate("Herbs", "", "1", "1", QUEST_TYPE_STORY).result, ACTION_DONE);
        ASSERT_EQ(guildCount, 1);
        ASSERT_EQ(chainCount, 1);
        MoveMouse(5, 595); // over nothing that reacts
        Frames(1);
    }
    void Open(const RowCase &c) {
        AppResetScreens();
        c.open();
        Frames(2);
    }
    void ExpectNothingOpen(const char *after) {
        for (int i = 0; i < SCREEN_COUNT; i++) EXPECT_EQ(OpenIn(SCREENS[i]), "") << SCREENS[i].name << ", " << after;
    }
};

TEST_F(ScreenTable, EveryRowHasACase) {
    for (int i = 0; i < SCREEN_COUNT; i++) {
        bool found = false;
        for (const RowCase &c : CASES) found = found || strcmp(c.row, SCREENS[i].name) == 0;
        EXPECT_TRUE(found) << SCREENS[i].name;
    }
}

TEST_F(ScreenTable, EscapeClosesOneThingAtATimeUntilNothingIsOpen) {
    for (const RowCase &c : CASES) {
        SCOPED_TRACE(c.row);
        Open(c);
        const int tab = activeTab;
        for (const Layer &l : c.afterEscapes) {
            Tap(KEY_ESCAPE);
            EXPECT_TRUE(l.holds()) << "left open: " << l.left;
        }
        Tap(KEY_ESCAPE);
        ExpectNothingOpen("after the last Escape");
        EXPECT_TRUE(OnTab(tab)) << "Escape never changes the tab";
    }
}

TEST_F(ScreenTable, AResetLeavesNothingOpen) {
    for (const RowCase &c : CASES) {
        SCOPED_TRACE(c.row);
        Open(c);
        AppResetScreens();
        ExpectNothingOpen("after the reset");
        EXPECT_TRUE(OnTab(TAB_STATS));
    }
}

TEST_F(ScreenTable, AnOpenFormKeepsUndoWaitingWithItsRowsWords) {
    for (int i = 0; i < SCREEN_COUNT; i++) {
        const ScreenRow &row = SCREENS[i];
        for (const RowCase &c : CASES) {
            if (strcmp(c.row, row.name) != 0 || !c.formOpen) continue;
            SCOPED_TRACE(c.row);
            Open(c);
            // Out of the text fields first: a field with the keyboard has words of its own.
            MoveMouse(5, 595);
            for (TextBox *b : {&clsModal.tbNewName, &GuildScreenState()->tbGuildName, &RoutinesFormState()->name,
                               &ChainCreateFormState()->chainName})
                b->active = false;
            QuestCreateFormState()->focus = ChainCreateFormState()->focus = AddNodeFormState()->focus = FOCUS_NONE;
            QuestBuilderState()->focus = QB_FOCUS_NONE;
            Frames(2);
            ASSERT_TRUE(Is(row.formOpen));
            const int before = questCount;
            KeyDown(KEY_LEFT_CONTROL);
            Tap(KEY_Z);
            KeyUp(KEY_LEFT_CONTROL);
            Frames(1);
            EXPECT_STREQ(NotifText(), row.undoWaits);
            EXPECT_EQ(questCount, before) << "nothing undone";
        }
    }
}

} // namespace
