// Screens at the limits of what they accept: the longest names stay in their place, toasts stay on
// the canvas in the right colour, text boxes scroll to the caret, every chain step stays reachable.
#include "harness.h"

#include "app.h"
#include "chains.h"
#include "classes.h"
#include "common.h"
#include "guild_register.h"
#include "key_modes.h"
#include "quest_builder.h"
#include "quest_journal.h"
#include "tab_classes.h"
#include "tab_guild.h"
#include "tab_quests.h"
#include "tab_quests_builder.h"
#include "tab_quests_chains.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Makes the register hold one guild at index 0. The memset clears members and requirements left by
// an earlier call, so a case that runs twice starts from the same state; leader is set afterwards
// because the memset leaves it at 0, which is an index.
Guild *OneGuild(const char *name) {
    guildCount = 1;
    memset(&guilds[0], 0, sizeof guilds[0]);
    snprintf(guilds[0].name, sizeof guilds[0].name, "%s", name);
    guilds[0].leader = -1;
    return &guilds[0];
}

// Empties the journal first, so the quest lands at index 0, where the cases point quest_view, and
// QuestAppend has room and its result needs no null check. The level and difficulty are fixed, so
// only the name differs between two calls.
Quest *OneQuest(const char *name, int type, bool gen) {
    questCount = 0;
    Quest *q = QuestAppend();
    snprintf(q->name, sizeof q->name, "%s", name);
    q->type = type;
    q->gen = gen;
    q->lvl = 99;
    q->diff = 4;
    return q;
}

// Replaces the chains with one chain of a single step. The chain name and the step name are
// separate arguments, so a case can lengthen one and keep the other short.
ChainQuest *OneChain(const char *name, const char *node) {
    chainCount = 0;
    StagedStep step = {};
    snprintf(step.name, sizeof step.name, "%s", node);
    return ChainAppendLinear(name, &step, 1);
}

// One screen or modal with a name in it: `show` puts it on screen with the given name, `boxes` are the
// places the name (and what follows it on its line) may take.
struct NameCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char *name;
    int longest; // the bytes the field keeps
    // Runs twice in one test, first with "" and then with the longest name. It has to set up the
    // whole state again on each call, or something besides the name would differ between the two
    // shots.
    std::function<void(const char *)> show;
    std::vector<Rectangle> boxes;
};

// GoogleTest finds this by the argument's type and prints the case's name in messages instead of
// the raw bytes of the struct.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.name; }

void OnGuildPage(GuildPage page) {
    activeTab = TAB_GUILD;
    guild_view = page;
}
void OnQuests(QuestSubTab subTab) {
    activeTab = TAB_QUESTS;
    quest_tab = subTab;
}

const NameCase NAME_CASES[] = {
    {"guild_menu_card",
     GUILD_NAME_CAP - 1,
     [](const char *n) {
         OneGuild(n);
         // joinedGuild is an index: 0 is the guild just made, and -1, as in the join case, means
         // no guild is joined.
         joinedGuild = 0;
         OnGuildPage(GUILD_MENU);
     },
     {Rect(226, 196, 612, 30)}},
    {"your_guild_page",
     GUILD_NAME_CAP - 1,
     [](const char *n) {
         OneGuild(n);
         joinedGuild = 0;
         OnGuildPage(GUILD_YOURS);
     },
     {Rect(200, 120, 580, 26), Rect(200, 164, 672, 34)}},
    {"join_card",
     GUILD_NAME_CAP - 1,
     [](const char *n) {
         OneGuild(n);
         joinedGuild = -1;
         OnGuildPage(GUILD_JOIN);
     },
     {Rect(216, 176, 536, 26)}},
    {"requirements_modal_title",
     GUILD_NAME_CAP - 1,
     [](const char *n) {
         Guild *g = OneGuild(n);
         // The count starts at 0 after OneGuild, so each call leaves exactly one requirement. If
         // the guild were not cleared, the second shot would show two.
         g->reqs[g->reqCount++] = GuildRequirement{REQ_SKILL, 0, 5};
         joinedGuild = -1;
         OnGuildPage(GUILD_MENU);
         guild_req_modal = 0;
     },
     {Rect(188, 91, 526, 24)}},
    {"roster_member",
     GUILD_NAME_CAP - 1,
     [](const char *n) {
         // The guild's own name stays "G" in both shots, so the only text that changes is the
         // member's name.
         Guild *g = OneGuild("G");
         g->memberCount = 1;
         snprintf(g->members[0], sizeof g->members[0], "%s", n);
         joinedGuild = 0;
         OnGuildPage(GUILD_YOURS);
     },
     {Rect(212, 357, 460, 20)}},
    {"class_row_and_detail",
     CLASS_NAME_CAP - 1,
     [](const char *n) {
         // The second call would otherwise add its class beside the one from the first call, and
         // the extra row would count as changed pixels.
         ResetClasses();
         AppendClass(n, 5);
         clsTab.selectedCls = 0;
         activeTab = TAB_CLASSES;
     },
     {Rect(212, 320, 150, 20), Rect(422, 138, 456, 32)}},
    {"story_quest_row",
     QUEST_NAME_CAP - 1,
     [](const char *n) {
         OneQuest(n, QUEST_TYPE_STORY, false);
         OnQuests(SUBTAB_STORY);
     },
     {Rect(240, 202, 428, 20)}},
    {"generated_quest_row",
     QUEST_NAME_CAP - 1,
     [](const char *n) {
         // Type and sub-tab have to match: ordinary quests are listed under SUBTAB_QUESTS and
         // story quests under SUBTAB_STORY.
         OneQuest(n, QUEST_TYPE_ORDINARY, true);
         OnQuests(SUBTAB_QUESTS);
     },
     {Rect(240, 200, 436, 24)}},
    {"quest_view_title",
     QUEST_NAME_CAP - 1,
     [](const char *n) {
         OneQuest(n, QUEST_TYPE_STORY, false);
         OnQuests(SUBTAB_STORY);
         quest_view = 0;
     },
     {Rect(218, 122, 414, 22)}},
    {"custom_objective_text",
     QUEST_CUSTOM_CAP - 1,
     [](const char *n) {
         Quest *q = OneQuest("Q", QUEST_TYPE_ORDINARY, true);
         q->objectiveCount = 1;
         // The text under test goes into customText, which belongs to the "Custom" type; the
         // quest's name stays "Q" and does not change between the shots.
         snprintf(q->objectives[0].typeName, QUEST_WORD_CAP, "Custom");
         snprintf(q->objectives[0].customText, QUEST_CUSTOM_CAP, "%s", n);
         q->objectives[0].amount = 1;
         OnQuests(SUBTAB_QUESTS);
         quest_view = 0;
     },
     {Rect(218, 179, 314, 18)}},
    {"chain_list_card",
     CHAIN_NAME_CAP - 1,
     [](const char *n) {
         OneChain(n, "S");
         // chainView -1 shows the list of chains; an index, as in the next case, opens that
         // chain's graph.
         chainView = -1;
         OnQuests(SUBTAB_CHAINS);
     },
     {Rect(218, 204, 610, 18)}}, // short of its ">"
    {"chain_graph_header",
     CHAIN_NAME_CAP - 1,
     [](const char *n) {
         OneChain(n, "S");
         OnQuests(SUBTAB_CHAINS);
         chainView = 0;
     },
     {Rect(200, 196, 562, 22)}},
    {"chain_step_list",
     CHAIN_NAME_CAP - 1,
     [](const char *n) {
         chainCount = 0;
         OnQuests(SUBTAB_CHAINS);
         ChainCreateForm *f = ChainCreateFormState();
         f->open = true;
         // Full scale at once, so both shots show the form at the same size.
         f->mscale = 1.0f;
         f->focus = FOCUS_NONE; // no blinking caret between the two shots
         f->stagedCount = 1;
         snprintf(f->staged[0].name, sizeof f->staged[0].name, "%s", n);
     },
     {Rect(186, 458, 468, 16)}},
    {"add_step_requires_line",
     CHAIN_NAME_CAP - 1,
     [](const char *n) {
         // Here the step carries the long name and the chain stays "C".
         OneChain("C", n);
         OnQuests(SUBTAB_CHAINS);
         chainView = 0;
         AddNodeForm *f = AddNodeFormState();
         f->open = true;
         f->focus = FOCUS_NONE; // no blinking caret between the two shots
         // Node 0, the one with the long name, is set as the new step's parent, so the form has a
         // line that must name it.
         f->parentCount = 1;
         f->parents[0] = 0;
     },
     // The node's own label under the veil, and the line that names it.
     {Rect(240, 202, 424, 16), Rect(463, 288, 124, 18)}},
};

class LongNames : public ScreenTest, public ::testing::WithParamInterface<NameCase> {};

// Takes one shot with an empty name and one with the longest, and compares them pixel by pixel.
// Whatever changed has to lie in the case's boxes, so text that runs over a neighbour or off its
// card fails without a stored reference picture.
TEST_P(LongNames, StayInTheirPlace) {
    const NameCase &c = GetParam();
    Start();
    MoveMouse(5, 595); // over nothing that reacts
    c.show("");
    Frames(2);
    std::vector<Color> empty = Pixels();
    // The caps count the terminating zero, so CAP - 1 letters fill the field exactly.
    const std::string longest(c.longest, 'W'); // the widest letter
    c.show(longest.c_str());
    Frames(2);
    std::vector<Color> full = Pixels();
    EXPECT_EQ(DiffersOutside(empty, full, c.boxes), 0) << "pixels changed outside the name's place";
    // With no boxes given, every changed pixel counts. This keeps a case from passing because its
    // screen did not show the name at all.
    EXPECT_GT(DiffersOutside(empty, full, {}), 0) << "the name is drawn";
}

INSTANTIATE_TEST_SUITE_P(Screens, LongNames, ::testing::ValuesIn(NAME_CASES),
                         [](const auto &tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------------------------------------
// Toasts
// ---------------------------------------------------------------------------------------------

class Toasts : public ScreenTest {};

// The toast's box is translucent: its colour shows as the channel that leads.
bool Greenish(Color c) { return c.g > c.r + 40 && c.g > c.b + 20; }
// Red has to lead both other channels by more than 40: (200, 60, 60) passes, (200, 170, 60) does
// not.
bool Reddish(Color c) { return c.r > c.g + 40 && c.r > c.b + 40; }

// Probes single pixels around the toast's known edges: inside the second line, inside the first,
// and just outside the top and the right edge. Then a failure and a success follow each other to
// compare their colours.
TEST_F(Toasts, ALongMessageTakesTwoLinesOnTheCanvasAndAFailureIsRed) {
    Start();
    MoveMouse(5, 595);
    const std::string name(CLASS_NAME_CAP - 1, 'W');
    // The name goes in twice, which makes the message too long for one line.
    ShowNotifF("'%s' added! Edit levels/%s_levels.txt and click Reload.", name.c_str(), name.c_str());
    Frames(30); // slid in
    // A one-line toast stands at 514..548; two lines grow it 18 upward, its right edge at 886.
    EXPECT_TRUE(Greenish(Pixel(880, 500))) << "above a one-line toast";
    // The bottom edge stays at 548 and the top rises from 514 to 496, so 500 and 544 are inside
    // while 490 is above the box.
    EXPECT_TRUE(Greenish(Pixel(880, 544)));
    EXPECT_FALSE(Greenish(Pixel(880, 490))) << "no higher than two lines";
    EXPECT_FALSE(Greenish(Pixel(890, 520))) << "right of its edge";
    // The shot is stored row by row, 900 pixels to a row, so 520 * 900 + left walks along y 520
    // from the left edge. If no pixel is green, left ends at 900 and the last check fails.
    std::vector<Color> shot = Pixels();
    int left = 0;
    while (left < 900 && !Greenish(shot[520 * 900 + left])) left++;
    EXPECT_GE(left, 14) << "it stays on the canvas";
    EXPECT_LT(left, 100) << "a long message uses the width";

    ShowError("ERROR: Could not save quests!");
    Frames(30);
    EXPECT_TRUE(Reddish(Pixel(880, 530))) << "a failure is red";
    // Shown right after the error, so the red must not carry over to the next message. Both toasts
    // fit one line and are probed at y 530, between 514 and 548.
    ShowNotif("Quest created!");
    Frames(30);
    EXPECT_TRUE(Greenish(Pixel(880, 530))) << "a success green";
}

// ---------------------------------------------------------------------------------------------
// Text boxes
// ---------------------------------------------------------------------------------------------

class TextBoxes : public ScreenTest {};

// Types past the field's limit, then checks the length and where the text is drawn. A box that did
// not scroll would show the beginning of the name and leave the caret out of sight.
TEST_F(TextBoxes, AFocusedBoxScrollsToItsCaretAndKeepsWhatItsFieldHolds) {
    Start();
    activeTab = TAB_GUILD;
    guild_view = GUILD_CREATE;
    GuildScreen *gs = GuildScreenState();
    // Sixty characters are at least as many as the field holds; TBoxTypeChar has to drop those
    // past GUILD_NAME_CAP - 1.
    for (int i = 0; i < 60; i++) TBoxTypeChar(&gs->tbGuildName, i < 59 ? 'W' : 'I', GUILD_NAME_CAP - 1);
    EXPECT_EQ(strlen(gs->tbGuildName.text), (size_t)GUILD_NAME_CAP - 1) << "no more than the register keeps";
    // The characters went straight into the box's state, so the box still has to be made active
    // before it is drawn with its caret.
    gs->tbGuildName.active = true;
    MoveMouse(5, 595);
    Frames(1);
    // The box is (200, 184) 672 x 38: nothing of the text past its right edge, its end in sight.
    EXPECT_FALSE(AnyPixel(873, 190, 27, 26, C_TEXT, 30)) << "drawn inside the box only";
    // The box ends at 200 + 672 = 872. This probe covers its last 92 pixels, while the one before
    // covers 873 to the canvas edge at 900.
    EXPECT_TRUE(AnyPixel(780, 190, 92, 26, C_TEXT, 30)) << "the end of the text, by the caret";
}

// ---------------------------------------------------------------------------------------------
// Chain graph and builder
// ---------------------------------------------------------------------------------------------

class LimitsChains : public ScreenTest {};

// Node 0 with five children: the fifth child's box lies right of the page until scrolled sideways.
TEST_F(LimitsChains, AFifthStepOnARowIsReachedAndCompleted) {
    // The wheel with Shift held moves the graph sideways. The test then works out where the fifth
    // child's check box has gone and clicks it, so drawing and clicking have to use the same
    // scroll.
    Start();
    StagedStep root = {};
    snprintf(root.name, sizeof root.name, "Root");
    ChainAppendLinear("Wide", &root, 1);
    // Each child gets a one-entry parent list holding node 0, so the five share a row. They become
    // nodes 1 to 5.
    for (int k = 0; k < 5; k++) {
        int parent = 0;
        ChainNode *n = ChainAppendNode(&chains[0], &parent, 1);
        snprintf(n->name, sizeof n->name, "Child %d", k);
    }
    // The children hang on node 0, so it is done before the check box of one of them is tried.
    chains[0].nodes[0].done = true;
    activeTab = TAB_QUESTS;
    quest_tab = SUBTAB_CHAINS;
    chainView = 0;
    // The pointer rests over the graph, where the wheel turns below have to act.
    MoveMouse(500, 400);
    Frames(1);
    EXPECT_TRUE(AnyPixel(560, 222, 300, 14, C_MUTED, 10)) << "the hint to scroll sideways";
    EXPECT_TRUE(AnyPixel(200, 567, 40, 3, Q_BORDER2, 10)) << "the thumb at the left";
    KeyDown(KEY_LEFT_SHIFT);
    for (int i = 0; i < 6; i++) Wheel(-1);
    KeyUp(KEY_LEFT_SHIFT);
    Frames(1);
    // The exact scroll is not fixed here; the click position is computed from it, so the test
    // stops if nothing moved.
    ASSERT_GT(ChainPage()->graphScrollX, 0.0f);
    EXPECT_FALSE(AnyPixel(200, 567, 40, 3, Q_BORDER2, 10)) << "the thumb moved along";
    // The fifth child sits at 200 + 170 * 4 = 880 unscrolled; its check box 122 units further.
    int x = 200 + 170 * 4 - (int)ChainPage()->graphScrollX + 122 + 10;
    // Unscrolled the point is 200 + 680 + 132 = 1012, so the graph must have moved by more than
    // 152 for it to be on the page.
    ASSERT_LT(x, 860);
    Click(x, 282 + 110 + 50);
    // The fifth child is node 5, since the root took index 0.
    EXPECT_TRUE(chains[0].nodes[5].done);
}

// The chain comes from a file written before Start, which loads it. Deleting it must also reset
// chainView, which would otherwise point at a chain that no longer exists, and leave only the
// header line in the saved file.
TEST_F(LimitsChains, AChainWithoutStepsCanBeDeleted) {
    WriteFile(PATH_CHAINS, "# Kestovar Chain Quests\nCHAIN\nname=Empty\nENDCHAIN\n");
    Start();
    ASSERT_EQ(chainCount, 1);
    activeTab = TAB_QUESTS;
    quest_tab = SUBTAB_CHAINS;
    chainView = 0;
    Frames(1);
    Click(200 + 60, 282 + 34 + 13); // "Delete Chain"
    EXPECT_EQ(chainCount, 0);
    EXPECT_EQ(chainView, -1);
    EXPECT_EQ(ReadFile(PATH_CHAINS), "# Kestovar Chain Quests\n");
}

class LimitsBuilder : public ScreenTest {};

// Each Escape closes one layer: the picker first, then the builder. The staged objective shows
// that the first press did not throw the build away.
TEST_F(LimitsBuilder, EscapeInThePickerKeepsTheBuild) {
    Start();
    activeTab = TAB_QUESTS;
    Frames(1);
    Click(363, 547); // "+ New Quest"
    MoveMouse(880, 590);
    Frames(1);
    QuestBuilder *qb = QuestBuilderState();
    // Stages the objective directly, without a click, so there is something to lose.
    ASSERT_EQ(QBAddObjective(qb), QB_ADDED);
    qb->targetPickerOpen = true;
    Frames(1);
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(qb->targetPickerOpen);
    EXPECT_TRUE(quest_create) << "the builder stays";
    EXPECT_EQ(qb->stagedCount, 1);
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(quest_create) << "a second Escape closes the builder";
}

// ---------------------------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------------------------

class LimitsLists : public ScreenTest {};

TEST_F(LimitsLists, AGeneratedQuestIsShownAndADeleteKeepsTheScrollInRange) {
    Start();
    activeTab = TAB_QUESTS;
    MoveMouse(880, 590);
    Frames(1);
    for (int i = 0; i < 12; i++) Click(697, 547); // "Generate Quest"
    MoveMouse(880, 590);
    Frames(1);
    // Twelve rows of 58 in a list 328 high: scrolled to its end, the last row in sight.
    EXPECT_EQ(quest_scroll, 58 * 12 - 328);
    quest_scroll = 58 * 12 - 328;
    // Deletes in the journal itself, not with the row's button, so the next frame has to bring the
    // scroll back in range: from 368 to 348 - 328 = 20.
    for (int i = 0; i < 6; i++) QuestDelete(questCount - 1);
    Frames(1);
    EXPECT_EQ(quest_scroll, 58 * 6 - 328) << "a shorter list is not left scrolled past its end";
}

} // namespace
