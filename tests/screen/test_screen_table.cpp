// Every row of the screen table, through the real frame: one Escape closes the innermost thing open,
// and the next the one around it, until nothing is; a reset leaves nothing open anywhere; a form open
// keeps undo waiting with the row's words; Tab reaches every control that registered, and the ring
// shows only once a key moved it. A row without a case here fails, so a new view brings its own.
#include "harness.h"

#include "app.h"
#include "chains.h"
#include "classes.h"
#include "common.h"
#include "focus.h"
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
#include <set>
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

// Tab, pressed as often as the screen has controls, reaches each of them once and comes round to
// where it began; Shift+Tab goes back one. The controls are those the screen registered as drawn.
TEST_F(ScreenTable, TabReachesEveryControlOfEveryScreen) {
    for (const RowCase &c : CASES) {
        SCOPED_TRACE(c.row);
        Open(c);
        Frames(20); // a dialog that grows as it opens has its controls once grown
        const int n = FocusCount();
        ASSERT_GT(n, 0);
        std::set<int> reached;
        int first = -1;
        for (int t = 0; t < n; t++) {
            Tap(KEY_TAB);
            ASSERT_EQ(FocusCount(), n) << "Tab alone changes no screen";
            const int f = FocusCurrent();
            ASSERT_GE(f, 0);
            if (t == 0) first = f;
            reached.insert(f);
        }
        EXPECT_EQ((int)reached.size(), n) << "every control, once";
        Tap(KEY_TAB);
        EXPECT_EQ(FocusCurrent(), first) << "round again";
        KeyDown(KEY_LEFT_SHIFT);
        Tap(KEY_TAB);
        KeyUp(KEY_LEFT_SHIFT);
        EXPECT_EQ(FocusCurrent(), (first + n - 1) % n) << "Shift+Tab goes back";
    }
}

// With no key pressed the ring is not drawn at all; the first Tab draws it round the control it
// reaches and changes no pixel elsewhere, whatever the background.
TEST_F(ScreenTable, TheRingShowsOnlyOnceAKeyMovedTheFocus) {
    for (const RowCase &c : CASES) {
        SCOPED_TRACE(c.row);
        Open(c);
        Frames(20);
        if (UiTextFocused()) continue; // a field's caret blinks and its outline goes with the focus
        EXPECT_FALSE(FocusRingShown());
        const std::vector<Color> before = Pixels();
        Frames(1);
        ASSERT_EQ(DiffersOutside(before, Pixels(), {}), 0) << "a still screen";
        Tap(KEY_TAB);
        ASSERT_TRUE(FocusRingShown());
        const FocusItem &it = FocusItems()[FocusCurrent()];
        if (it.kind == FOCUS_FIELD) continue;
        const Rectangle ring = {it.r.x - 6, it.r.y - 6, it.r.width + 12, it.r.height + 12}; // its blended edge too
        const std::vector<Color> after = Pixels();
        EXPECT_EQ(DiffersOutside(before, after, {ring}), 0) << "only the ring's own pixels change";
        EXPECT_GT(DiffersOutside(before, after, {}), 0) << "the ring is seen";
    }
}

// A click moves the focus to what it clicked, the sidebar's tab too, which is then the tab shown.
TEST_F(ScreenTable, ASidebarClickTakesTheFocusWithIt) {
    Tap(KEY_TAB);
    ASSERT_TRUE(FocusRingShown());
    const Vector2 quests = {60, 118 + 46 * TAB_QUESTS + 19};
    Click(quests);
    Frames(2);
    ASSERT_EQ(activeTab, TAB_QUESTS);
    const int f = FocusCurrent();
    ASSERT_GE(f, 0);
    EXPECT_TRUE(CheckCollisionPointRec(quests, FocusItems()[f].r)) << "on the tab clicked, not the one beside it";
}

// One key on the control that Tab reached: what it does, on every kind of screen.
class FocusKeys : public ScreenTable {
  protected:
    // Tabs until the focus is on the control drawn over p (at most as many Tabs as there are controls).
    bool TabTo(Vector2 p) {
        for (int t = 0, n = FocusCount(); t <= n; t++) {
            const int f = FocusCurrent();
            if (f >= 0 && FocusRingShown() && CheckCollisionPointRec(p, FocusItems()[f].r)) return true;
            Tap(KEY_TAB);
        }
        return false;
    }
};

TEST_F(FocusKeys, OnEveryScreenTheKeyWorksTheFocusedControl) {
    const KeyModes *km = AppKeys();
    const struct {
        const char *what;
        std::function<void()> open;
        Vector2 at; // a point of the control the focus goes to
        int key;
        std::function<bool()> done;
    } cases[] = {
        {"a Stats row: tab edit, that row",
         [] {},
         {300, 122 + 43 + 30 * 2},
         KEY_ENTER,
         [km] { return km->tabEdit && km->statSel == 2; }},
        {"an Attributes row",
         [] { activeTab = TAB_ATTRIBUTES; },
         {300, 122 + 40 + 48 * 3 + 20},
         KEY_SPACE,
         [km] { return km->tabEdit && km->attrSel == 3; }},
        {"a Skills row of the second column",
         [] { activeTab = TAB_SKILLS; },
         {600, 122 + 38 + 28 * 1 + 12},
         KEY_ENTER,
         [km] { return km->tabEdit && km->skillSel == 12; }},
        {"a sidebar row", [] {}, SidebarRow(TAB_GUILD), KEY_SPACE, [] { return activeTab == TAB_GUILD; }},
        {"the header's History button", [] {}, {825, 32}, KEY_ENTER, [] { return HistoryViewIsOpen(); }},
        {"the class list's add button",
         [] { activeTab = TAB_CLASSES; },
         {286, 274},
         KEY_ENTER,
         [] { return ClassModalOpen(); }},
        {"a Quests sub-tab", [] { activeTab = TAB_QUESTS; }, SubTab(SUBTAB_CHAINS), KEY_ENTER,
         [] { return quest_tab == SUBTAB_CHAINS; }},
        {"the guild menu's Browse",
         [] { activeTab = TAB_GUILD; },
         {536, 363},
         KEY_KP_ENTER,
         [] { return guild_view == GUILD_JOIN; }},
        {"the rewards' New",
         [] { settings.present = true, activeTab = TAB_GEAR; },
         {REWARDS_NEW_BUTTON.x + 20, REWARDS_NEW_BUTTON.y + 10},
         KEY_ENTER,
         [] { return RewardsFormOpen(); }},
        {"the Routines view's New",
         [] { RoutinesViewOpen(); },
         {754, 89},
         KEY_SPACE,
         [] { return RoutinesFormOpen(); }},
        {"a dialog's close box", [] { HistoryViewOpen(1); }, {0, 0}, KEY_ENTER, [] { return !HistoryViewIsOpen(); }},
        {"the new class's level cap: Right raises it by one",
         [] {
             activeTab = TAB_CLASSES;
             showModal = true;
             clsModal.newCap = 10;
         },
         {450, 251},
         KEY_RIGHT,
         [] { return clsModal.newCap == 11; }},
        {"... and Left lowers it",
         [] {
             activeTab = TAB_CLASSES;
             showModal = true;
             clsModal.newCap = CLASS_NEW_CAP_MIN + 1;
         },
         {450, 251},
         KEY_LEFT,
         [] { return clsModal.newCap == CLASS_NEW_CAP_MIN; }},
        {"Down on a sidebar row still steps the tab shown", [] {}, SidebarRow(TAB_SKILLS), KEY_DOWN,
         [] { return activeTab == TAB_ATTRIBUTES; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AppResetScreens();
        settings.present = false;
        c.open();
        Frames(2);
        if (c.at.x == 0) { // the first control of an open view: its close box
            Tap(KEY_TAB);
        } else {
            ASSERT_TRUE(TabTo(c.at));
        }
        EXPECT_FALSE(c.done()) << "Tab alone works nothing";
        Tap(c.key);
        EXPECT_TRUE(c.done());
    }
}

} // namespace
