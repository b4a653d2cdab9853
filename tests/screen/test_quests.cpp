// The Quests tab on screen: sub-tabs, the quest lists with their cards, badges, scroll and row
// actions, the placeholder pages, the create modal's growth, focus and Enter, and the view modal in
// both layouts with its objective and finish buttons.
#include "harness.h"

#include "app.h"
#include "common.h"
#include "quest_journal.h"
#include "quest_widgets.h"
#include "tab_quests.h"

#include <cstdio>
#include <string>

namespace {

// Canvas points the layout fixes.
constexpr int LIST_X = 200, LIST_Y = 196;
// Rows are 58 apart from y 196, and the scroll moves them up: row 3 scrolled by 100 starts at 196
// + 174 - 100 = 270.
int RowTop(int row, int scroll = 0) { return LIST_Y + 58 * row - scroll; }

// Puts quests straight into the journal, without the create form, so each test controls type,
// state and order. The helpers find a row's pixels from its place on screen, which differs from
// its journal index when other types are mixed in.
class QuestsTab : public ScreenTest {
  protected:
    // Starts the program on the Quests tab, the journal file as written.
    void StartOnQuests(QuestSubTab subTab = SUBTAB_STORY) {
        Start();
        activeTab = TAB_QUESTS;
        quest_tab = subTab;
        Frames(1);
    }

    // Needs room in the journal, because QuestAppend returns null when it is full and the result
    // is written to at once. Nothing is saved here; a file appears only when the tab itself saves.
    static Quest *Add(const char *name, int type, bool done = false) {
        Quest *q = QuestAppend();
        snprintf(q->name, sizeof q->name, "%s", name);
        q->type = type;
        q->done = done;
        return q;
    }

    // Sets gen, which gives the quest the larger view with objectives and rewards. The objective
    // types repeat after four, so a quest with four objectives shows one of each, the last one
    // custom.
    static Quest *AddGenerated(const char *name, int objectives, int rewardItems) {
        Quest *q = Add(name, QUEST_TYPE_ORDINARY);
        q->gen = true;
        q->lvl = 12;
        q->diff = 2;
        q->objectiveCount = objectives;
        static const char *const types[] = {"Kill", "Visit", "Defend", "Custom"};
        for (int i = 0; i < objectives; i++) {
            QuestObjective *o = &q->objectives[i];
            snprintf(o->typeName, sizeof o->typeName, "%s", types[i % 4]);
            snprintf(o->target, sizeof o->target, "Goblin");
            o->amount = i == 3 ? 0 : 7; // the custom one is complete from the start
        }
        q->rewardItemCount = rewardItems;
        for (int i = 0; i < rewardItems; i++) snprintf(q->rewardItems[i], QUEST_WORD_CAP, "Item %d", i);
        return q;
    }

    static void AddStories(int n) {
        for (int i = 0; i < n; i++) {
            char name[16];
            snprintf(name, sizeof name, "Story %d", i);
            Add(name, QUEST_TYPE_STORY);
        }
    }

    // The open style's fill where no text is drawn, near a card's bottom edge.
    Color CardFill(int row, int scroll = 0) { return Pixel(600, RowTop(row, scroll) + 46); }
    // The coloured bar at the card's left edge, red for an open quest and green for a done one,
    // read at the middle of its height.
    Color Stripe(int row) { return Pixel(LIST_X + 1, RowTop(row) + 27); }
};

// ---------------------------------------------------------------------------------------------
// Sub-tabs and pages
// ---------------------------------------------------------------------------------------------

TEST_F(QuestsTab, SubTabStylesAndClicks) {
    StartOnQuests(SUBTAB_QUESTS);
    // The sub-tabs are 166 apart, so this rests on the third, while the probes on the first two
    // use the same offset inside them.
    MoveMouse(200 + 166 * 2 + 10, 122 + 40 + 20);
    Frames(1);
    EXPECT_COLOR(Pixel(200 + 10, 122 + 40 + 20), C_VIOLET) << "selected";
    EXPECT_COLOR(Pixel(200 + 80, 122 + 41), C_GOLD) << "its top bar";
    EXPECT_COLOR(Pixel(200 + 166 + 10, 122 + 40 + 20), C_PANEL) << "other";
    EXPECT_COLOR(Pixel(200 + 166 * 2 + 10, 122 + 40 + 20), C_LIFT) << "hovered";
    // Each sub-tab lists other quests, so a scroll kept from the last one could start the new list
    // part of the way down.
    quest_scroll = 30;
    Click(SubTab(SUBTAB_TREE));
    EXPECT_EQ(quest_tab, 3);
    EXPECT_EQ(quest_scroll, 0);
}

// The quest view is open over the tab, so neither the hover nor the click may reach the sub-tab
// behind it.
TEST_F(QuestsTab, SubTabsIgnoreThePointerWhileAModalIsOpen) {
    StartOnQuests(SUBTAB_STORY);
    Add("A", QUEST_TYPE_STORY);
    quest_view = 0;
    MoveMouse(SubTab(SUBTAB_QUESTS));
    Frames(1);
    Click(SubTab(SUBTAB_QUESTS));
    EXPECT_EQ(quest_tab, 1);
}

// A page counts as empty when it has no quest of its own type, even if the journal holds others.
TEST_F(QuestsTab, PlaceholderAndEmptyPages) {
    StartOnQuests(SUBTAB_QUESTS);
    Add("Only a story", QUEST_TYPE_STORY);
    Frames(1);
    EXPECT_TRUE(AnyPixel(LIST_X + 16, LIST_Y + 20, 250, 14, Q_TDARK)) << "no quest of this sub-tab's type";

    quest_tab = SUBTAB_CHAINS;
    Frames(1);
    EXPECT_TRUE(AnyPixel(LIST_X + 16, LIST_Y + 20, 250, 14, Q_TDARK)) << "the chain list's empty text";

    quest_tab = SUBTAB_TREE;
    Frames(1);
    EXPECT_COLOR(Pixel(300, 300), C_LIFT);
    EXPECT_TRUE(AnyPixel(450, 363, 200, 18, C_GOLD_L)) << "\"Tree Quests\" centred";
    EXPECT_TRUE(AnyPixel(450, 391, 200, 14, C_MUTED)) << "\"Coming soon...\"";
}

// ---------------------------------------------------------------------------------------------
// Cards
// ---------------------------------------------------------------------------------------------

TEST_F(QuestsTab, CardStylesOpenDoneAndHovered) {
    StartOnQuests(SUBTAB_STORY);
    Add("Open", QUEST_TYPE_STORY);
    Add("Done", QUEST_TYPE_STORY, true);
    Add("Hovered", QUEST_TYPE_STORY);
    Add("Not a story", QUEST_TYPE_ORDINARY);
    // No sub-tab shows type 5, so this quest must not take up a row.
    Add("Listed nowhere", 5);
    // The pointer is put on the same point that CardFill reads, so the hover colour is checked
    // where the pointer is.
    MoveMouse(600, RowTop(2) + 46);
    Frames(1);
    EXPECT_COLOR(CardFill(0), C_PANEL);
    EXPECT_COLOR(Stripe(0), C_RED);
    EXPECT_TRUE(AnyPixel(LIST_X + 40, RowTop(0) + 8, 60, 15, Q_GPALE));
    EXPECT_COLOR(CardFill(1), (Color{10, 35, 18, 255}));
    EXPECT_COLOR(Stripe(1), C_GREEN);
    EXPECT_TRUE(AnyPixel(LIST_X + 40, RowTop(1) + 8, 60, 15, Q_TDIM));
    EXPECT_COLOR(CardFill(2), (Color{35, 27, 65, 255}));
    EXPECT_COLOR(Stripe(2), C_RED);
    EXPECT_COLOR(CardFill(3), C_PANEL) << "only story quests are listed: no fourth row";

    MoveMouse(600, RowTop(1) + 46);
    Frames(1);
    EXPECT_COLOR(CardFill(1), (Color{10, 35, 18, 255})) << "a done card looks the same when hovered";
}

TEST_F(QuestsTab, CheckBoxShowsAMarkOnlyWhenDone) {
    StartOnQuests(SUBTAB_STORY);
    Add("Open", QUEST_TYPE_STORY);
    Add("Done", QUEST_TYPE_STORY, true);
    Frames(1);
    // The box is (212, r + 17, 20, 20); the mark crosses its centre.
    EXPECT_COLOR(Pixel(222, RowTop(0) + 27), (Color{7, 5, 14, 255}));
    EXPECT_COLOR_NEAR(Pixel(222, RowTop(1) + 27), C_GREEN);
    // This point is only 3 pixels below the top of the box, above the mark, so a box simply filled
    // with green would fail.
    EXPECT_COLOR(Pixel(222, RowTop(1) + 20), (Color{7, 5, 14, 255})) << "the fill between the arms";
}

// The badges follow the name, so their places are worked out from text widths: the level pill
// starts after the name at size 15, and the difficulty pill 22 past the end of the "Lv 12" text.
TEST_F(QuestsTab, RewardLevelAndDifficultyBadges) {
    StartOnQuests(SUBTAB_QUESTS);
    Quest *q = AddGenerated("Hunt", 1, 0);
    q->cp = 41;
    Frames(1);
    int r = RowTop(0);
    EXPECT_COLOR(Pixel(LIST_X + 479, r + 17), Q_CP_DIM);
    EXPECT_COLOR(Pixel(LIST_X + 569, r + 17), Q_XP_DIM);
    int lx = LIST_X + 50 + MeasureText("Hunt", 15);
    EXPECT_COLOR(Pixel(lx + 2, r + 16), C_VIOLET) << "level pill";
    int dx = lx + MeasureText("Lv 12", 12) + 22;
    // Hard's colour at alpha 40 over the card: a warm tint of the card's blue-grey.
    Color pill = Pixel(dx + 2, r + 16);
    // The pill is translucent and has no exact colour, so the test asks for more red and green
    // than the card has, and less blue than green.
    EXPECT_GT(pill.r, C_PANEL.r + 20) << ColorText(pill);
    EXPECT_GT(pill.g, C_PANEL.g + 15) << ColorText(pill);
    EXPECT_LT(pill.b, pill.g) << ColorText(pill);
    EXPECT_TRUE(AnyPixel(dx + 8, r + 10, 40, 12, Q_CP)) << "its label in Hard's colour";
}

// ---------------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------------

TEST_F(QuestsTab, SixRowsScrollTwentyAndShowAThumb) {
    // Six rows are 348 high in a list of 328, which leaves 20 to scroll. One notch would move 22,
    // so a single turn is enough to check the stop at the end.
    StartOnQuests(SUBTAB_STORY);
    AddStories(6);
    MoveMouse(500, 300);
    Wheel(-1);
    EXPECT_EQ(quest_scroll, 20) << "one notch is 22, the list ends at 6 x 58 - 328";
    Frames(1);
    EXPECT_COLOR(Pixel(865, 400), Q_BORDER2) << "the thumb, beside the cards";
    EXPECT_FALSE(AnyPixel(850, 264, 6, 22, Q_BORDER2)) << "not over a Delete button";
    Wheel(1);
    EXPECT_EQ(quest_scroll, 0);
}

// Five rows are 290 high and fit the 328, the largest count that needs no scrolling.
TEST_F(QuestsTab, FiveRowsNeitherScrollNorShowAThumb) {
    StartOnQuests(SUBTAB_STORY);
    AddStories(5);
    MoveMouse(500, 300);
    Wheel(-1);
    EXPECT_EQ(quest_scroll, 0);
    Frames(1);
    EXPECT_FALSE(AnyPixel(860, 196, 10, 328, Q_BORDER2)) << "no thumb";
}

TEST_F(QuestsTab, WheelIsIgnoredWhileAQuestModalIsOpen) {
    StartOnQuests(SUBTAB_STORY);
    // Eight rows make 464, so the list could scroll; that the wheel does nothing is due to the
    // modal.
    AddStories(8);
    quest_view = 0;
    MoveMouse(500, 300);
    Wheel(-1);
    EXPECT_EQ(quest_scroll, 0);
    quest_view = -1;
    quest_create = true;
    Wheel(-1);
    EXPECT_EQ(quest_scroll, 0);
}

// ---------------------------------------------------------------------------------------------
// Row actions
// ---------------------------------------------------------------------------------------------

TEST_F(QuestsTab, CheckBoxCompletesAndReopensWithToastsAndSaves) {
    // The ordinary quest at index 0 is not listed here, so row 0 is journal entry 1. A click
    // handled by row number would change the wrong quest.
    StartOnQuests(SUBTAB_STORY);
    Add("Ordinary first", QUEST_TYPE_ORDINARY);
    Add("Story", QUEST_TYPE_STORY);
    Click(222, RowTop(0) + 27);
    EXPECT_TRUE(quests[1].done);
    EXPECT_STREQ(NotifText(), "Quest completed!");
    // Looks for these lines in one piece, so done=1 is known to belong to this quest and not to
    // another.
    EXPECT_NE(ReadFile(PATH_QUESTS).find("name=Story\ndesc=\ncp=0\nxp=0\ndone=1\n"), std::string::npos);
    Frames(1);
    EXPECT_COLOR(CardFill(0), (Color{10, 35, 18, 255}));
    Click(222, RowTop(0) + 27);
    EXPECT_FALSE(quests[1].done);
    EXPECT_STREQ(NotifText(), "Quest reopened.");
    Frames(1);
    EXPECT_COLOR(Stripe(0), C_RED) << "the open style again";
}

TEST_F(QuestsTab, ViewOpensTheQuestOfTheRow) {
    StartOnQuests(SUBTAB_STORY);
    Add("Ordinary", QUEST_TYPE_ORDINARY);
    Add("Story A", QUEST_TYPE_STORY);
    Add("Story B", QUEST_TYPE_STORY);
    // Row 1 is "Story B", at journal index 2 behind the ordinary quest. The click goes to y 254 +
    // 41 = 295.
    Click(LIST_X + 520, RowTop(1) + 41);
    EXPECT_EQ(quest_view, 2) << "the journal index, not the row";
}

TEST_F(QuestsTab, DeleteRemovesTheQuestOfTheRowAndSaves) {
    StartOnQuests(SUBTAB_STORY);
    Add("Ordinary", QUEST_TYPE_ORDINARY);
    Add("Story A", QUEST_TYPE_STORY);
    Add("Story B", QUEST_TYPE_STORY);
    Click(LIST_X + 610, RowTop(0) + 41);
    ASSERT_EQ(questCount, 2);
    // Row 0 was entry 1; removing it moves "Story B" down from index 2 to 1, while the ordinary
    // quest stays at 0.
    EXPECT_STREQ(quests[1].name, "Story B");
    EXPECT_STREQ(NotifText(), "Quest deleted.");
    std::string saved = ReadFile(PATH_QUESTS);
    EXPECT_EQ(saved.find("Story A"), std::string::npos);
    EXPECT_NE(saved.find("Story B"), std::string::npos);
}

// A scroll within the first row's 58 stays as it is, and a larger one drops by a row: 100 - 58 =
// 42. The nine quests left could scroll to 522 - 328 = 194, so the limit at the list's end plays
// no part in either result.
TEST_F(QuestsTab, DeleteLowersTheScrollByARowOnlyPastTheFirst) {
    struct {
        int before, after;
    } cases[] = {{40, 40}, {100, 42}};
    StartOnQuests(SUBTAB_STORY);
    for (auto &c : cases) {
        // Starts each case from a fresh ten quests, since the case before deleted one.
        questCount = 0;
        AddStories(10);
        quest_scroll = c.before;
        int row = 3;
        // The scroll is passed to RowTop as well, so the click lands on the row where it is drawn:
        // for 100, at y 270 + 41 = 311.
        Click(LIST_X + 610, RowTop(row, c.before) + 41);
        EXPECT_EQ(questCount, 9);
        EXPECT_EQ(quest_scroll, c.after) << c.before;
    }
}

// Rows scrolled past the list's edges are hidden; a click over a hidden row's controls acts only on
// what the user sees.
TEST_F(QuestsTab, HiddenRowsTakeNoClicks) {
    StartOnQuests(SUBTAB_STORY);
    AddStories(8);
    Frames(1);
    // Row 5 starts at 486: its "Delete" reaches 538, under "+ New Story-Quest" (528..566).
    Click(800, 532);
    // Two checks on one click: the hidden "Delete" did nothing, and the button the user does see
    // opened the form.
    EXPECT_EQ(questCount, 8);
    EXPECT_TRUE(quest_create);
    // An open modal blocks the rows by itself, so it is closed first. Otherwise the next check
    // would pass for the wrong reason.
    quest_create = false;

    // Scrolled 114, row 1 starts at 140: its check box (157..177) reaches above the sub-tabs.
    quest_scroll = 114;
    Frames(1);
    // y 159 is inside the hidden check box but above the list, which starts at 196.
    Click(222, 159);
    EXPECT_FALSE(quests[1].done);
}

// Tries one modal with the check box and the other with "Delete", so both kinds of row action and
// both modals are covered.
TEST_F(QuestsTab, RowsIgnoreThePointerWhileAModalIsOpen) {
    StartOnQuests(SUBTAB_STORY);
    AddStories(2);
    quest_view = 1;
    Click(222, RowTop(0) + 27);
    EXPECT_FALSE(quests[0].done);
    quest_view = -1;
    quest_create = true;
    Click(LIST_X + 610, RowTop(0) + 41);
    EXPECT_EQ(questCount, 2);
}

// A save that fails does not undo the change: the quest stays done, and later stays deleted, in
// memory. The user learns from the error toast that the file is behind.
TEST_F(QuestsTab, FailedSaveIsReportedNotHidden) {
    StartOnQuests(SUBTAB_STORY);
    Add("Story", QUEST_TYPE_STORY);
    std::string why = MakeReadOnly("saves");
    if (!why.empty()) GTEST_SKIP() << why;
    Click(222, RowTop(0) + 27);
    EXPECT_TRUE(quests[0].done) << "the change stays in memory";
    EXPECT_STREQ(NotifText(), "ERROR: Could not save quests!");
    Click(LIST_X + 610, RowTop(0) + 41);
    EXPECT_EQ(questCount, 0);
    EXPECT_STREQ(NotifText(), "ERROR: Could not save quests!");
}

// ---------------------------------------------------------------------------------------------
// Create modal
// ---------------------------------------------------------------------------------------------

TEST_F(QuestsTab, CreateModalGrowsThenShowsItsContents) {
    // Sets the scale to 0 and draws a single frame of a chosen length, so each shot shows one
    // known point of the growth without waiting for real time.
    StartOnQuests(SUBTAB_STORY);
    quest_create = true;
    QuestCreateFormState()->mscale = 0.0f;
    // The numbers fit a growth of 6 per second eased by t * t * (3 - 2 * t): t = 0.7 gives 0.49 *
    // 1.6 = 0.784, still too small for the contents.
    Frames(1, 0.7f / 6.0f); // scale 0.784: panel (246, 119, 407, 360)
    EXPECT_COLOR(Pixel(300, 165), (Color{15, 11, 32, 255})) << "inside the panel, no name field yet";
    EXPECT_NE(Pixel(240, 165).r, 15) << "left of the panel";

    QuestCreateFormState()->mscale = 0.0f;
    // t = 0.8 gives 0.64 * 1.4 = 0.896. The contents appear somewhere between this scale and the
    // one before.
    Frames(1, 0.8f / 6.0f); // scale 0.896: contents at their full-size places
    EXPECT_COLOR(Pixel(300, 165), (Color{7, 5, 14, 255})) << "the name field";
    EXPECT_COLOR(Pixel(400, 75), (Color{25, 18, 50, 255})) << "the header band";

    QuestCreateFormState()->mscale = 0.0f;
    // 0.2 seconds would carry the growth to 1.2, so it has to stop at 1 and not overshoot.
    Frames(1, 0.2f);
    EXPECT_COLOR(Pixel(195, 300), (Color{15, 11, 32, 255})) << "a long first frame: full size at once";
}

TEST_F(QuestsTab, NewStoryQuestClearsTheFormAndTabCyclesTheFocus) {
    StartOnQuests(SUBTAB_STORY);
    QuestCreateForm *f = QuestCreateFormState();
    snprintf(f->name, sizeof f->name, "left over");
    // Leaves a name and a focus from an earlier use; the button has to reset both.
    f->focus = FOCUS_CP;
    Click(530, 547);
    ASSERT_TRUE(quest_create);
    EXPECT_STREQ(f->name, "");
    EXPECT_EQ(f->focus, 0);
    // Lets the modal grow to full size, so its fields are drawn and can take keys.
    Frames(10);
    for (int want : {1, 2, 3}) {
        Tap(KEY_TAB);
        EXPECT_EQ(f->focus, want);
        Frames(1); // lets the key's release be seen before the next press
    }
    // On over the form's buttons, and round to the name field again.
    int presses = 0;
    // Counts the presses until the name field has the keys again. The second condition asks for a
    // text box to hold the focus, not just for the form's number to be 0. The limit of 20 ends the
    // loop if the focus does not come round.
    for (; presses < 20 && !(f->focus == 0 && UiTextFocused()); presses++) Tap(KEY_TAB), Frames(1);
    EXPECT_EQ(f->focus, 0);
    EXPECT_GT(presses, 1) << "the buttons lie between the last field and the first";
    Click(300, 330);
    EXPECT_EQ(f->focus, 2) << "a click focuses the CP field";
}

// Presses Enter twice, first in the description and then in the XP field, and compares the whole
// saved file after the second. The frame between them lets the key's release be seen, so the
// second press counts as a new one.
TEST_F(QuestsTab, EnterCreatesTheQuestExceptInTheDescription) {
    StartOnQuests(SUBTAB_STORY);
    Click(530, 547);
    Frames(10);
    QuestCreateForm *f = QuestCreateFormState();
    snprintf(f->name, sizeof f->name, "Run a marathon");
    snprintf(f->desc, sizeof f->desc, "Under four hours");
    snprintf(f->xp, sizeof f->xp, "500");
    f->focus = FOCUS_DESC;
    Tap(KEY_ENTER);
    EXPECT_EQ(questCount, 0) << "Enter in the description does nothing";
    EXPECT_TRUE(quest_create);
    Frames(1);
    f->focus = FOCUS_XP;
    Tap(KEY_ENTER);
    ASSERT_EQ(questCount, 1);
    EXPECT_FALSE(quest_create);
    EXPECT_STREQ(NotifText(), "Quest created!");
    // Compares the entire file, so a change to the order of the fields, the totals at the top or
    // the separator shows up here.
    EXPECT_EQ(ReadFile(PATH_QUESTS), "# Kestovar Quest Journal\nearned_cp=0\nearned_xp=0\ntotal_cp=0\n\n"
                                     "QUEST\nid=t1\nname=Run a marathon\ndesc=Under four hours\ncp=0\nxp=500\ndone=0\n"
                                     "type=1\ngen=0\nlvl=0\ndiff=0\nobjs=0\nritems=0\n---\n");
    EXPECT_STREQ(f->name, "Run a marathon") << "the form keeps its text until the next opening";
}

TEST_F(QuestsTab, CreateRefusesAnEmptyNameAndAFullJournal) {
    StartOnQuests(SUBTAB_STORY);
    Click(530, 547);
    Frames(10);
    Click(300, 490); // "Create Quest"
    EXPECT_STREQ(NotifText(), "Please enter a quest name!");
    EXPECT_TRUE(quest_create);
    EXPECT_EQ(questCount, 0);

    // The journal is empty at this point, so exactly MAX_QUESTS fit; one more would give Add a
    // null quest.
    AddStories(MAX_QUESTS);
    ShowNotif("");
    snprintf(QuestCreateFormState()->name, QUEST_NAME_CAP, "One too many");
    Click(300, 490);
    EXPECT_EQ(questCount, MAX_QUESTS);
    EXPECT_TRUE(quest_create);
    // The toast was cleared before the click, so an empty one means that the refusal shows no
    // message: the form staying open is the only sign.
    EXPECT_STREQ(NotifText(), "");
}

TEST_F(QuestsTab, CancelAndTheCloseBoxCloseTheCreateModal) {
    StartOnQuests(SUBTAB_STORY);
    // One point is on "Cancel", the other on the close box. The form is opened anew for each, with
    // frames to reach its full size before the click.
    for (Vector2 at : {Vector2{570, 495}, Vector2{685, 93}}) {
        Click(530, 547);
        Frames(10);
        Click((int)at.x, (int)at.y);
        EXPECT_FALSE(quest_create) << at.x << "," << at.y;
        EXPECT_EQ(questCount, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// View modal
// ---------------------------------------------------------------------------------------------

TEST_F(QuestsTab, ViewOfAHandMadeQuestUsesTheSmallLayout) {
    // The quest has gen unset, which selects the smaller panel without objectives or rewards.
    StartOnQuests(SUBTAB_STORY);
    Quest *q = Add("Write the novel", QUEST_TYPE_STORY);
    snprintf(q->desc, sizeof q->desc, "Finish the first draft");
    quest_view = 0;
    Frames(1);
    EXPECT_COLOR(Pixel(205, 400), (Color{14, 11, 30, 255})) << "panel (200, 110, 500, 380)";
    // The overlay mixes with what is behind it, so the test only asks that the blue differs from
    // the panel's 30.
    EXPECT_NE(Pixel(195, 400).b, 30) << "outside it the overlay";
    EXPECT_COLOR(Pixel(450, 130), (Color{22, 17, 48, 255})) << "header band";
    EXPECT_TRUE(AnyPixel(600, 127, 84, 14, C_RED)) << "\"Active\"";
    EXPECT_TRUE(AnyPixel(218, 224, 200, 14, C_TEXT)) << "the description";
    EXPECT_COLOR(Pixel(230, 458), (Color{12, 35, 18, 255})) << "\"Mark finished\" at y 438";
}

// Uses four objectives and three reward items, which puts the rewards below the longest list used
// in these tests. The objective rows are 32 apart from y 174, so the list ends at 174 + 128 = 302
// and the heading follows at 308.
TEST_F(QuestsTab, ViewOfAGeneratedQuestShowsObjectivesAndRewards) {
    StartOnQuests(SUBTAB_QUESTS);
    AddGenerated("Hunt", 4, 3);
    quest_view = 0;
    Frames(1);
    EXPECT_COLOR(Pixel(195, 400), (Color{14, 11, 30, 255})) << "panel (190, 60, 520, 480)";
    EXPECT_COLOR(Pixel(450, 80), (Color{22, 17, 48, 255}));
    EXPECT_COLOR(Pixel(520, 174 + 3), C_LIFT) << "an open objective";
    // An objective is done when its progress reaches its amount; with both at 0 this one is done
    // without any action.
    EXPECT_COLOR(Pixel(520, 174 + 32 * 3 + 3), (Color{16, 38, 20, 255})) << "the custom one (amount 0) is done";
    EXPECT_COLOR(Pixel(640, 174 + 32 * 3 + 3), (Color{16, 38, 20, 255})) << "with no \"Complete\" button";
    EXPECT_TRUE(AnyPixel(208, 308, 120, 12, Q_TDIM)) << "\"ITEM REWARDS\" at 308";
    EXPECT_COLOR(Pixel(210, 334), Q_XP_DIM) << "the first pill at 324";
    EXPECT_TRUE(AnyPixel(600, 77, 94, 14, C_RED)) << "\"Active\" though objectives may be done";
}

// Counts of any width stay left of "Complete" and "Done", and the objective's text ends before them.
TEST_F(QuestsTab, WideObjectiveCountsStayClearOfTheButtons) {
    // Uses counts as wide as an int allows, once on an open row and once on a done one, because
    // each has something different at its right end: a button or the word "Done".
    StartOnQuests(SUBTAB_QUESTS);
    Quest *q = AddGenerated("Hunt", 2, 0);
    q->objectives[0].progress = 12, q->objectives[0].amount = 9999999;
    // The largest 32-bit int, for both numbers, so the objective counts as done and its text is as
    // long as it can be.
    q->objectives[1].progress = q->objectives[1].amount = 2147483647;
    snprintf(q->objectives[1].target, sizeof q->objectives[1].target, "Goblins of the Far Northern Mountains");
    quest_view = 0;
    Frames(1);
    EXPECT_TRUE(AnyPixel(470, 174 + 7, 130, 13, C_MUTED)) << "the open one's counts";
    EXPECT_FALSE(AnyPixel(602, 174 + 3, 82, 22, C_MUTED)) << "none under or beside \"Complete\"";
    EXPECT_TRUE(AnyPixel(470, 206 + 7, 150, 13, C_GREEN_L)) << "the done one's counts";
    EXPECT_TRUE(AnyPixel(630, 206 + 7, 36, 13, C_GREEN_L)) << "\"Done\"";
    EXPECT_COLOR(Pixel(625, 206 + 12), (Color{16, 38, 20, 255})) << "a gap before \"Done\"";
}

TEST_F(QuestsTab, ViewCompletesObjectivesAndTogglesTheQuest) {
    StartOnQuests(SUBTAB_QUESTS);
    AddGenerated("Hunt", 2, 0);
    quest_view = 0;
    Frames(1);
    Click(640, 174 + 14); // objective 0's "Complete"
    // "Complete" raises the progress to the full amount, here 7, in one click.
    EXPECT_EQ(quests[0].objectives[0].progress, 7);
    EXPECT_FALSE(quests[0].done) << "completing objectives does not complete the quest";
    EXPECT_STREQ(NotifText(), "") << "no toast";
    EXPECT_NE(ReadFile(PATH_QUESTS).find("o0p=7\n"), std::string::npos);

    Click(300, 508); // "Mark finished"
    EXPECT_TRUE(quests[0].done);
    // One toast carries both messages, as a second would replace the first.
    EXPECT_STREQ(NotifText(), "Quest completed. Achievement: First quest completed") << "the first one earns it";
    EXPECT_EQ(quest_view, 0) << "the modal stays open";
    EXPECT_NE(ReadFile(PATH_QUESTS).find("done=1\n"), std::string::npos);
    // The same button now reopens the quest, since the modal stayed open and its place did not
    // change.
    Click(300, 508);
    EXPECT_FALSE(quests[0].done);
    EXPECT_STREQ(NotifText(), "Quest reopened");

    Click(560, 508); // "Close"
    EXPECT_EQ(quest_view, -1);
}

// The click on "View" lands where the view modal's "Close" will be; it must only open the modal.
TEST_F(QuestsTab, TheClickThatOpensTheViewDoesNotPressItsButtons) {
    StartOnQuests(SUBTAB_QUESTS);
    for (int i = 0; i < 6; i++) AddGenerated("Hunt", 1, 0);
    Frames(1);
    // Row 5's "View" (676..764, 516..538) is visible down to 524; "Close" is (450, 488, 236, 40).
    Click(680, 520);
    EXPECT_EQ(quest_view, 5);
    // A further frame with the modal open, to show that the click is not taken up late by its
    // buttons.
    Frames(1);
    EXPECT_EQ(quest_view, 5);
}

TEST_F(QuestsTab, ViewOfAQuestThatIsNotHeldDrawsNothing) {
    StartOnQuests(SUBTAB_STORY);
    Add("Only", QUEST_TYPE_STORY);
    // With one quest the only valid index is 0, so 1 is the first value past the end. The card
    // keeps its normal colour, which an overlay would darken.
    quest_view = 1;
    Frames(1);
    EXPECT_COLOR(CardFill(0), C_PANEL) << "no overlay";
}

} // namespace
