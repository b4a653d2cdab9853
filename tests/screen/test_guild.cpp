// The Guild tab on screen: menu cards, the Join / Switch cards and status boxes, the Your Guild
// roster controls, the Create Guild form and requirement editor, the requirements modal, and the
// files and toasts their buttons leave.
#include "harness.h"

#include "app.h"
#include "common.h"
#include "guild_register.h"
#include "text.h"
#include "tab_guild.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Fills of the status box on a Join / Switch card, compared pixel by pixel: green for the guild
// the player is in, red for one whose requirements they miss. REQ_SET is the fill of an editor row
// that has a minimum.
constexpr Color JOINED_BOX = {20, 45, 24, 255};
constexpr Color LOCKED_BOX = {40, 16, 16, 255};
constexpr Color REQ_SET = {30, 30, 20, 255};

// Builds one guild block as the register stores it. The order of name, leader, req and member
// lines matters, because the disband test compares a whole saved file with this text. Members are
// called "M0 Lee", "M1 Lee" and so on, so a roster drawn from the name pools ("Ann Lee") can be
// told from a loaded one.
std::string Guild(const std::string &name, int leader, const std::vector<std::string> &reqs, int members) {
    std::string s = "GUILD\nname=" + name + "\nleader=" + std::to_string(leader) + "\n";
    for (const auto &r : reqs) s += "req=" + r + "\n";
    for (int i = 0; i < members; i++) s += "member=M" + std::to_string(i) + " Lee\n";
    return s + "---\n";
}

// Puts the file header and the joined guild's index before the blocks; -1 means the player is in
// no guild. It serves both as input and as the expected content after a save, so its blank line
// and header must match what the program writes.
std::string Register(int joined, const std::vector<std::string> &blocks) {
    std::string s = "# Kestovar Guild Register\nJOINED " + std::to_string(joined) + "\n\n";
    for (const auto &b : blocks) s += b;
    return s;
}

// Card i of the Join / Switch page, unscrolled.
int CardTop(int i) { return 166 + 116 * i; }

// Fixture that starts the program on prepared save files and then jumps straight to a Guild page.
// The tests drive it with clicks at fixed pixels, so a change in the page's layout has to be
// carried into their coordinates.
class GuildTab : public ScreenTest {
  protected:
    // The character has STRENGTH 31 and Mining 150; the name pools hold one name each.
    void Open(const std::string &reg, GuildPage view = GUILD_MENU) {
        // The files are written before Start(), so that the program begins with them. STRENGTH is
        // the first attribute and Mining the first skill, which is why requirements "0 0 n" and "1
        // 0 n" are measured against 31 and 150.
        WriteFile("saves/attributes.txt", "31 0 0 0 0 0 ");
        WriteFile("saves/skills.txt", "150 ");
        WriteFile("data/first_names.txt", "Ann\n");
        WriteFile("data/last_names.txt", "Lee\n");
        // An empty string leaves the register unwritten, which gives the tests a start without
        // guilds.
        if (!reg.empty()) WriteFile(PATH_GUILDS, reg);
        Start();
        guild_view = view;
        activeTab = 5;
        MoveMouse(60, 590); // over nothing that reacts
        Frames(1);
    }
    // Five guilds on the Join / Switch page, scrolled down by two notches (92).
    void OpenFiveScrolledTwoNotches(const std::vector<std::string> &reqs) {
        std::vector<std::string> five;
        for (int i = 0; i < 5; i++) five.push_back(Guild("G" + std::to_string(i), -1, reqs, 0));
        Open(Register(-1, five), GUILD_JOIN);
        for (int n = 0; n < 2; n++) {
            MoveMouse(500, 400);
            Wheel(-1);
        }
        // From here a card's top is CardTop(i) - 92: card 0 stands at 74 and card 3 at 422. The
        // callers' click positions rest on this offset, so it is checked first.
        ASSERT_FLOAT_EQ(GuildScreenState()->joinScroll, 92.0f);
    }
    // A colour somewhere in a small box around a point: for outlines, which the renderer blends.
    bool Near(int x, int y, Color c) { return AnyPixel(x - 2, y - 2, 5, 5, c, 12); }
};

// ---------------------------------------------------------------------------------------------
// Menu
// ---------------------------------------------------------------------------------------------

TEST_F(GuildTab, MenuCardsLightUpUnderThePointerAndOpenTheirPage) {
    Open("");
    // Cards are 130 apart, the first at 168 and the second at 298. The fill is probed at x 600,
    // away from the pointer and near the card's foot.
    MoveMouse(500, 298 + 58);
    Frames(1);
    EXPECT_COLOR(Pixel(600, 168 + 100), C_LIFT) << "card 0 not hovered";
    EXPECT_COLOR(Pixel(600, 298 + 100), C_VIOLET) << "card 1 hovered";
    EXPECT_TRUE(Near(600, 298, C_GOLD)) << "hovered border";
    EXPECT_TRUE(Near(600, 168, C_BORDER)) << "plain border";
    EXPECT_COLOR(Pixel(201, 168 + 50), C_GOLD) << "accent bar";
    Click(500, 298 + 58);
    EXPECT_EQ(guild_view, 2);
}

// Drawn at another origin, 10 right and 20 down, a page lights up and acts where it is drawn.
TEST_F(GuildTab, PagesFollowTheOriginTheyAreGiven) {
    Open("");
    const CharacterSheet *cs = AppSheet();
    // Draws the page directly instead of through the program's own frame, which would use the
    // usual origin of 200, 122. The black background makes anything drawn left of the new origin
    // show up.
    auto frame = [cs] {
        BeginDrawing();
        ClearBackground(BLACK);
        UiBeginFrame();
        DrawTabGuild(210, 142, cs->attributes, cs->skills, cs->totalStats);
        EndDrawing();
    };
    MoveMouse(510, 318 + 58); // card 1, shifted
    frame();
    EXPECT_COLOR(Pixel(610, 318 + 100), C_VIOLET) << "card 1 hovered where it is drawn";
    EXPECT_COLOR(Pixel(610, 188 + 100), C_LIFT) << "card 0";
    EXPECT_COLOR(Pixel(205, 188 + 100), BLACK) << "nothing left of the shifted page";
    // The press is held while the shifted frame is drawn, so it is that frame which must find the
    // card under the pointer and change the page.
    MouseDown();
    frame();
    MouseUp();
    EXPECT_EQ(guild_view, GUILD_JOIN);
}

// ---------------------------------------------------------------------------------------------
// Join / Switch Guild
// ---------------------------------------------------------------------------------------------

TEST_F(GuildTab, CardsShowJoinedLockedAndFull) {
    // One guild for each state: Home is joined and has 3 members plus the player, 4 of 50; Strong
    // asks for STRENGTH 40 against the character's 31; Crowded already has 50 members.
    Open(Register(0, {Guild("Home", 0, {}, 3), Guild("Strong", -1, {"0 0 40"}, 0), Guild("Crowded", 0, {}, 50)}),
         GUILD_JOIN);
    int c0 = CardTop(0), c1 = CardTop(1), c2 = CardTop(2);
    EXPECT_TRUE(Near(202, c0 + 52, C_GOLD)) << "joined card border";
    EXPECT_COLOR(Pixel(742, c0 + 74), JOINED_BOX);
    EXPECT_TRUE(Near(202, c1 + 52, C_BORDER)) << "locked card border";
    EXPECT_COLOR(Pixel(742, c1 + 74), LOCKED_BOX);
    EXPECT_COLOR(Pixel(742, c2 + 74), C_VIOLET) << "full box";
    EXPECT_TRUE(AnyPixel(216, c2 + 15, 300, 20, C_RED_L)) << "a full guild's count in red";
    EXPECT_FALSE(AnyPixel(216, c0 + 15, 300, 20, C_RED_L)) << "4 of 50 is not";
    // A press on a box that is no button changes nothing.
    Click(796, c1 + 74);
    Click(796, c2 + 74);
    EXPECT_EQ(joinedGuild, 0);
}

TEST_F(GuildTab, JoiningAnEligibleGuildSavesAndSays) {
    // Iron asks for STRENGTH 20 and Mining 150. The character's Mining is exactly 150, so this
    // also pins down that a minimum is met by an equal value.
    Open(Register(-1, {Guild("Open Hall", -1, {}, 0), Guild("Iron", 0, {"0 0 20", "1 0 150"}, 1)}), GUILD_JOIN);
    EXPECT_TRUE(Near(202, CardTop(1) + 52, C_GREEN)) << "eligible card border";
    EXPECT_COLOR(Pixel(742, CardTop(1) + 74), C_GOLD) << "Join button";
    Click(796, CardTop(1) + 74);
    EXPECT_EQ(joinedGuild, 1);
    EXPECT_STREQ(NotifText(), "You joined Iron!");
    EXPECT_NE(ReadFile(PATH_GUILDS).find("JOINED 1\n"), std::string::npos);
    Frames(1);
    EXPECT_COLOR(Pixel(742, CardTop(1) + 74), JOINED_BOX);

    // Joining while already in a guild is a transfer: the index changes from 1 to 0 and the
    // message names both guilds.
    Click(796, CardTop(0) + 74);
    EXPECT_EQ(joinedGuild, 0);
    EXPECT_STREQ(NotifText(), "Transferred from Iron to Open Hall.");
    EXPECT_NE(ReadFile(PATH_GUILDS).find("JOINED 0\n"), std::string::npos);
}

TEST_F(GuildTab, JoiningFillsTheLastPlace) {
    // 49 listed members leave one place, and the player takes it. The guild is then full, yet its
    // box must show the joined state rather than the full one, while the count turns red.
    Open(Register(-1, {Guild("Nearly", 0, {}, 49)}), GUILD_JOIN);
    Click(796, CardTop(0) + 74);
    ASSERT_EQ(joinedGuild, 0);
    Frames(1);
    EXPECT_COLOR(Pixel(742, CardTop(0) + 74), JOINED_BOX);
    EXPECT_TRUE(AnyPixel(216, CardTop(0) + 15, 300, 20, C_RED_L)) << "50 of 50";
}

TEST_F(GuildTab, DisbandAsksFirstAndKeepsThePlayerInTheirGuild) {
    Open(Register(2, {Guild("A", -1, {}, 0), Guild("B", -1, {}, 0), Guild("C", -1, {}, 0)}), GUILD_JOIN);
    Click(855, CardTop(0) + 17);
    EXPECT_EQ(GuildScreenState()->deleteConfirmGuild, 0);
    Click(855, CardTop(1) + 17);
    EXPECT_EQ(GuildScreenState()->deleteConfirmGuild, 1) << "the question moves to the other card";
    // "No" lies where the disband button was, so a second click on the same spot cancels; "Yes" is
    // further left at 822.
    Click(854, CardTop(1) + 17); // "No"
    EXPECT_EQ(GuildScreenState()->deleteConfirmGuild, -1);
    EXPECT_EQ(guildCount, 3);

    Click(855, CardTop(0) + 17);
    Click(822, CardTop(0) + 17); // "Yes"
    EXPECT_EQ(guildCount, 2);
    // Removing guild 0 shifts the later ones down by one, so the player's index must drop from 2
    // to 1 to go on meaning C.
    EXPECT_EQ(joinedGuild, 1) << "C moved up and the player with it";
    EXPECT_STREQ(NotifText(), "'A' has been disbanded.");
    EXPECT_EQ(ReadFile(PATH_GUILDS), Register(1, {Guild("B", -1, {}, 0), Guild("C", -1, {}, 0)}));
}

TEST_F(GuildTab, TheDisbandQuestionAnswersEnterAndEscape) {
    const struct {
        // Escape keeps both guilds and Enter removes one. Each case starts the program afresh and
        // stops it at the end of the loop, so the first answer does not affect the second.
        int key;
        int guildsAfter;
    } cases[] = {{KEY_ESCAPE, 2}, {KEY_ENTER, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        Open(Register(-1, {Guild("A", -1, {}, 0), Guild("B", -1, {}, 0)}), GUILD_JOIN);
        Click(855, CardTop(0) + 17);
        // The pointer leaves the card before the key is pressed: the question must stay open
        // without a hover and be answered by the key alone.
        MoveMouse(5, 595);
        Frames(1);
        ASSERT_EQ(GuildScreenState()->deleteConfirmGuild, 0);
        Tap(c.key);
        EXPECT_EQ(guildCount, c.guildsAfter);
        EXPECT_EQ(GuildScreenState()->deleteConfirmGuild, -1) << "answered";
        EXPECT_EQ(guild_view, GUILD_JOIN) << "Escape answers the question, not the page";
        Stop();
    }
}

// A card scrolled up under the page's title must not take the clicks meant for "< Back".
TEST_F(GuildTab, HiddenPartOfACardDoesNotCatchClicks) {
    OpenFiveScrolledTwoNotches({});
    // Card 0's "Join" now spans y 130..166, hidden under "< Back".
    Click(800, 140);
    // View 0 is the menu, so the click reached "< Back" although card 0's button covers the same
    // point.
    EXPECT_EQ(guild_view, 0);
    EXPECT_EQ(joinedGuild, -1);
}

TEST_F(GuildTab, NoGuildsOffersToCreateOneWithAFreshForm) {
    Open("", GUILD_JOIN);
    // A leftover value that opening the form from here must reset to -1, the Random setting.
    GuildScreenState()->newMemberCount = 7;
    Click(536, 353);
    EXPECT_EQ(guild_view, 3);
    EXPECT_EQ(GuildScreenState()->newMemberCount, -1);
}

TEST_F(GuildTab, FailedSaveIsReportedAfterTheChange) {
    Open(Register(-1, {Guild("Open Hall", -1, {}, 0)}), GUILD_JOIN);
    // Without its folder the register cannot be written.
    std::filesystem::remove_all("saves");
    Click(796, CardTop(0) + 74);
    EXPECT_EQ(joinedGuild, 0) << "the change stays in memory";
    // The save error is what the player is left reading, not the usual message about having
    // joined.
    EXPECT_STREQ(NotifText(), "ERROR: Could not save guilds!");
}

// ---------------------------------------------------------------------------------------------
// Your Guild
// ---------------------------------------------------------------------------------------------

TEST_F(GuildTab, LoneMemberLeadsAndCanOnlyGrow) {
    // The player is not in the member list: a joined guild with memberCount 0 still has one person
    // in it, and leader -1 then means the player leads.
    Open(Register(0, {Guild("Solo", -1, {}, 0)}), GUILD_YOURS);
    // No requirements: the member count block starts at 254, the roster at 324.
    EXPECT_COLOR(Pixel(204, 285), C_LIFT) << "\"-\" disabled";
    EXPECT_COLOR(Pixel(242, 285), C_VIOLET) << "\"+\" enabled";
    EXPECT_COLOR(Pixel(685, 337), C_GOLD_D) << "LEADER badge on the player's row";
    Click(216, 285);
    EXPECT_EQ(guilds[0].memberCount, 0);
    Click(254, 285);
    EXPECT_EQ(guilds[0].memberCount, 1);
    EXPECT_EQ(guilds[0].leader, -1);
    // With one first name and one last name in the pools, the random recruit can only be Ann Lee.
    EXPECT_NE(ReadFile(PATH_GUILDS).find("member=Ann Lee\n"), std::string::npos);
}

TEST_F(GuildTab, ShiftStepsRegenerateTheRosterWithinItsCap) {
    // Shift steps by 10, so 45 would become 55 but stops at 49, since the player fills the
    // fiftieth place. The leader is the last member, index 44, and so depends on the roster being
    // kept.
    Open(Register(0, {Guild("Big", 44, {}, 45)}), GUILD_YOURS);
    KeyDown(KEY_LEFT_SHIFT);
    Click(254, 285);
    EXPECT_EQ(guilds[0].memberCount, 49);
    EXPECT_STREQ(guilds[0].members[0], "Ann Lee") << "a new roster";
    MoveMouse(60, 590);
    Frames(1);
    EXPECT_COLOR(Pixel(242, 285), C_LIFT) << "\"+\" disabled at 49";
    // Five steps down go 39, 29, 19, 9 and then 0, where the last one is cut short instead of
    // going negative.
    for (int i = 0; i < 5; i++) Click(216, 285);
    KeyUp(KEY_LEFT_SHIFT);
    EXPECT_EQ(guilds[0].memberCount, 0);
    EXPECT_EQ(guilds[0].leader, -1) << "the leader went with the roster";
}

TEST_F(GuildTab, MakeLeaderAndLeave) {
    Open(Register(0, {Guild("Hall", -1, {}, 2)}), GUILD_YOURS);
    // The player's row is the first at 324 and the members follow 30 lower, so this is the second
    // row; leader then holds an index into the members.
    Click(737, 324 + 30 + 13); // member 0's "Make Leader"
    EXPECT_EQ(guilds[0].leader, 0);
    EXPECT_NE(ReadFile(PATH_GUILDS).find("leader=0\n"), std::string::npos);
    Click(300, 543);
    EXPECT_EQ(joinedGuild, -1);
    EXPECT_STREQ(NotifText(), "You left Hall.");
    Frames(1);
    EXPECT_COLOR(Pixel(800, 400), C_LIFT) << "the not-joined panel";
}

// ---------------------------------------------------------------------------------------------
// Requirements modal
// ---------------------------------------------------------------------------------------------

TEST_F(GuildTab, ModalMarksEachRequirementAndShieldsThePage) {
    Open(Register(0, {Guild("Ember", -1, {"0 0 30", "1 0 200"}, 0)}), GUILD_YOURS);
    Click(280, 240); // "Show Requirements"
    // guild_req_modal holds the index of the guild whose requirements are shown, or -1 when the
    // modal is closed.
    ASSERT_EQ(guild_req_modal, 0);
    Frames(1);
    EXPECT_COLOR(Pixel(189, 164 + 13), C_GREEN) << "STRENGTH 31 of 30";
    EXPECT_COLOR(Pixel(189, 196 + 13), C_RED) << "Mining 150 of 200";
    EXPECT_TRUE(AnyPixel(608, 164 + 7, 90, 14, C_GREEN_L));
    EXPECT_TRUE(AnyPixel(608, 196 + 7, 90, 14, C_RED_L));
    Click(300, 543); // "Leave Guild" beneath the modal
    EXPECT_EQ(joinedGuild, 0);
    Click(450, 492); // "Close"
    EXPECT_EQ(guild_req_modal, -1);
    Click(280, 240);
    Tap(KEY_ESCAPE);
    EXPECT_EQ(guild_req_modal, -1);
    // View 1 is Your Guild: the modal takes this Escape, and the page beneath must not also react
    // to it.
    EXPECT_EQ(guild_view, 1) << "Escape closes one thing";
}

TEST_F(GuildTab, ModalShowsUnknownEntriesAndStatsOfOddCategories) {
    // Skill 40 is past the end of the 22 skills, so it counts as 0 and misses its minimum of 5.
    // Category 7 is neither attribute nor skill; its entry asks for 0 and is shown as met.
    Open(Register(-1, {Guild("Odd", -1, {"1 40 5", "7 3 0"}, 0)}), GUILD_JOIN);
    Click(300, CardTop(0) + 56);
    ASSERT_EQ(guild_req_modal, 0);
    Frames(1);
    EXPECT_COLOR(Pixel(189, 164 + 13), C_RED) << "an unknown skill is 0";
    EXPECT_COLOR(Pixel(189, 196 + 13), C_GREEN);
    EXPECT_COLOR_NEAR(Pixel(742, CardTop(0) + 74), (Color{3, 2, 10, 255})) << "under the dimmer";
}

// The press that opens the modal is not also a press of its "Close" when the two overlap.
TEST_F(GuildTab, OpeningPressDoesNotCloseTheModal) {
    OpenFiveScrolledTwoNotches({"0 0 1"});
    // Card 3's "Show Requirements" now spans y 466..490 and meets "Close" at 474.
    Click(380, 480);
    EXPECT_EQ(guild_req_modal, 3);
    // A further frame makes sure that the opening press is not taken up late by "Close".
    Frames(1);
    EXPECT_EQ(guild_req_modal, 3);
}

// ---------------------------------------------------------------------------------------------
// Create Guild
// ---------------------------------------------------------------------------------------------

TEST_F(GuildTab, FoundingAddsTheGuildAndClearsTheForm) {
    Open("", GUILD_CREATE);
    GuildScreen *s = GuildScreenState();
    // The name is put straight into the box's buffer, so this test does not depend on typing or
    // focus.
    safe_strncpy(s->tbGuildName.text, "Emberguard", TEXTBOX_CAP);
    s->newMemberCount = 5;
    s->editor.newReqAttr[0] = 30;
    // More than the character's own Mining of 150: founding does not ask the player to meet the
    // requirements, and it does not make them join either.
    s->editor.newReqSkill[0] = 200;
    Click(320, 543);
    ASSERT_EQ(guildCount, 1);
    EXPECT_STREQ(NotifText(), "Guild 'Emberguard' founded with 5 members.");
    EXPECT_EQ(guild_view, 0);
    EXPECT_STREQ(s->tbGuildName.text, "");
    EXPECT_EQ(s->newMemberCount, -1);
    EXPECT_EQ(s->editor.newReqAttr[0], 0);
    EXPECT_EQ(joinedGuild, -1);
    std::string five;
    for (int i = 0; i < 5; i++) five += "member=Ann Lee\n";
    // The first member becomes leader, minimums of 0 are left out, and attributes are written
    // before skills.
    EXPECT_EQ(ReadFile(PATH_GUILDS), "# Kestovar Guild Register\nJOINED -1\n\nGUILD\nname=Emberguard\nleader=0\n"
                                     "req=0 0 30\nreq=1 0 200\n" +
                                         five + "---\n");
}

TEST_F(GuildTab, FoundingRefusals) {
    Open(Register(-1, {Guild("Ember", -1, {}, 0)}), GUILD_CREATE);
    GuildScreen *s = GuildScreenState();
    Click(320, 543);
    EXPECT_STREQ(NotifText(), "Enter a guild name first.");
    safe_strncpy(s->tbGuildName.text, "Ember", TEXTBOX_CAP);
    Click(320, 543);
    EXPECT_STREQ(NotifText(), "A guild with that name exists.");
    EXPECT_EQ(guild_view, 3);
    EXPECT_STREQ(s->tbGuildName.text, "Ember") << "the form stays";
    // Only the count is raised, to reach the limit without building that many guilds; the name is
    // changed as well, so that the duplicate check cannot be what refuses.
    guildCount = MAX_GUILDS;
    safe_strncpy(s->tbGuildName.text, "New", TEXTBOX_CAP);
    Click(320, 543);
    EXPECT_STREQ(NotifText(), "Guild register is full.");
    EXPECT_EQ(guildCount, MAX_GUILDS);
}

TEST_F(GuildTab, MemberCountButtons) {
    Open("", GUILD_CREATE);
    GuildScreen *s = GuildScreenState();
    KeyDown(KEY_LEFT_SHIFT);
    Click(254, 267);
    // Random is stored as -1 but steps as 0, so Shift gives 10 and not 9. From 45 the same step
    // stops at 50, one more than on Your Guild, because the founder does not take a place.
    EXPECT_EQ(s->newMemberCount, 10) << "Random counts as 0";
    s->newMemberCount = 45;
    Click(254, 267);
    EXPECT_EQ(s->newMemberCount, 50);
    KeyUp(KEY_LEFT_SHIFT);
    Click(216, 267);
    EXPECT_EQ(s->newMemberCount, 49);
    Frames(1);
    EXPECT_COLOR(Pixel(766, 258), C_VIOLET) << "Random not chosen";
    Click(816, 267);
    EXPECT_EQ(s->newMemberCount, -1);
    MoveMouse(60, 590);
    Frames(1);
    EXPECT_COLOR(Pixel(766, 258), C_GOLD_D) << "Random chosen";
    Click(216, 267);
    // From Random, "-" lands on 0: the setting counts as 0 and the result may not fall below it.
    EXPECT_EQ(s->newMemberCount, 0);
}

TEST_F(GuildTab, EditorRowsStepAndShowWhatIsSet) {
    Open("", GUILD_CREATE);
    GuildScreen *s = GuildScreenState();
    Click(847, 365); // STRENGTH "+"
    EXPECT_EQ(s->editor.newReqAttr[0], 1);
    MoveMouse(60, 590);
    Frames(1);
    EXPECT_COLOR(Pixel(600, 365), REQ_SET);
    EXPECT_TRUE(Near(600, 381, C_GOLD)) << "its bottom edge (the top one is clipped)";
    EXPECT_COLOR(Pixel(600, 401), C_PANEL) << "odd row without a minimum";
    Click(526, 303); // the Skills tab
    EXPECT_EQ(s->editor.createCat, 1);
    KeyDown(KEY_LEFT_SHIFT);
    Click(847, 365);
    KeyUp(KEY_LEFT_SHIFT);
    // Skills step by 10 where attributes step by 1, and Shift multiplies by ten: 0 to 100 here,
    // then a plain "-" gives 90.
    EXPECT_EQ(s->editor.newReqSkill[0], 100);
    EXPECT_EQ(s->editor.newReqAttr[0], 1) << "kept across tabs";
    Click(737, 365); // Mining "-"
    EXPECT_EQ(s->editor.newReqSkill[0], 90);
    MoveMouse(500, 450);
    for (int i = 0; i < 30; i++) Wheel(-1);
    // 22 skill rows of 36 are 792 high and 164 of that is visible, so scrolling must stop at 628
    // however many notches follow.
    EXPECT_FLOAT_EQ(s->editor.createScroll, 36.0f * 22 - 164);
}

TEST_F(GuildTab, EscapeLeavesTheNameBoxBeforeThePage) {
    Open("", GUILD_CREATE);
    // Focus is set directly. The first Escape may only take it away; the second, with no box
    // active, leaves for the menu.
    GuildScreenState()->tbGuildName.active = true;
    Tap(KEY_ESCAPE);
    EXPECT_EQ(guild_view, 3);
    EXPECT_FALSE(GuildScreenState()->tbGuildName.active);
    Frames(1);
    Tap(KEY_ESCAPE);
    EXPECT_EQ(guild_view, 0);
}

TEST_F(GuildTab, PagesHoldTheEditKeys) {
    Open("", GUILD_CREATE);
    Tap(KEY_DOWN);
    EXPECT_EQ(activeTab, 5) << "arrow keys stay with the page";
    // Back on the menu the page no longer claims the arrow keys, so the same key that did nothing
    // before now moves to the next tab.
    Tap(KEY_ESCAPE);
    Tap(KEY_DOWN);
    EXPECT_EQ(activeTab, 6) << "the menu gives them back";
}

} // namespace
