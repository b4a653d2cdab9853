// tab_guild: the Guild tab's pages and the requirements modal.
#include "tab_guild.h"

#include "find_bar.h"
#include "guild_actions.h"
#include "guild_register.h"
#include "report.h"
#include "settings.h"

#include <cstdio>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr Color C_ROSTER = {30, 36, 26, 255};  // the player's roster row
constexpr Color C_REQ_SET = {30, 30, 20, 255}; // an editor row with a minimum
constexpr Color C_LOCKED_BOX = {40, 16, 16, 255};

// The pages are laid out in canvas units for this content origin and shifted to any other.
constexpr int LAYOUT_X = 200, LAYOUT_Y = 122;
// Compared with memberCount plus the player: at 50 a guild the player is not in shows "Full" in
// place of a join button.
constexpr int GUILD_CAP_SHOWN = 50;          // members a guild can hold, the player included
// The roster's height is this less its top, and EDITOR_LIST ends here too (350 + 164 = 514), so
// the rectangle must change along with it.
constexpr int LIST_BOTTOM = 514;             // last row line of the roster and the editor
constexpr int THUMB_X = 872 + THUMB_GAP * 2; // beside the pages' rows and cards

// Roster (Your Guild), cards (Join / Switch), editor rows and modal rows: pitch and scroll step.
constexpr float ROSTER_PITCH = 30.0f;
// A card is 104 high, so the pitch leaves a gap of 12. One wheel step of 46 moves the list by less
// than half a card.
constexpr float CARD_PITCH = 116.0f, CARD_WHEEL = 46.0f;
constexpr float EDITOR_PITCH = 36.0f;
constexpr float MODAL_PITCH = 32.0f;

static const Rectangle JOIN_LIST = {200, 166, 672, 400};
// DrawReqEditor repeats these numbers in its clip and in its row positions. A change here must be
// made there too, or the wheel area and the drawn rows part.
static const Rectangle EDITOR_LIST = {200, 350, 672, 164};
// Spans 164 to 462. The clip and the row test in DrawGuildReqModal use the same numbers as
// literals.
static const Rectangle MODAL_LIST = {170, 164, 560, 298};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

GuildPage guild_view = GUILD_MENU;
// An index into guilds. A value outside the register counts as closed, because readers go through
// GuildReqModalOpen.
int guild_req_modal = -1;

// Values follow the field order of GuildScreen: a field added in the middle of the struct shifts
// them. The first -1 is deleteConfirmGuild, which must not start at 0, since 0 names the first
// guild.
static GuildScreen gs = {0.0f, 0.0f, -1, 0.0f, {}, NEW_MEMBERS_RANDOM, {}};

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static void OpenReqModal(int i) {
    // The scroll goes back to the top because the last guild shown may have had a longer list. The
    // press is used up here, as the modal may be drawn later in the same frame, under the same
    // pointer.
    guild_req_modal = i;
    gs.reqModalScroll = 0.0f;
    UiSwallowPress();
}

// Text centred in a span: left edge = left + (width - text width) / 2.
static void TextCentred(const char *text, int left, int width, int top, int size, Color c) {
    // With a span of 672 from 200, a text 100 wide starts at 200 + 572 / 2 = 486. A text wider
    // than its span gives a negative rest and sticks out on both sides.
    DrawUiText(text, left + (width - MeasureUiText(text, size)) / 2, top, size, c);
}

// Title, "< Back" and divider, shared by the three pages; true when "< Back" was pressed.
static bool PageHeader(const char *title) {
    DrawFitText(title, 200, 122, 22, 780 - 12 - 200, C_GOLD_L); // up to "< Back"
    bool back = SmallBtn(Rectangle{780, 120, 88, 26}, "< Back", C_VIOLET, C_MUTED);
    HDivider(200, 150, 672);
    return back;
}

// ---------------------------------------------------------------------------------------------
// Menu
// ---------------------------------------------------------------------------------------------

static void DrawMenu(void) {
    DrawUiText("GUILD", 200, 122, 22, C_GOLD_L);
    HDivider(200, 150, 672);
    // The range test comes before each use of guilds[joinedGuild] below, as joinedGuild is -1
    // without a guild.
    bool joined = joinedGuild >= 0 && joinedGuild < guildCount;
    char title0[GUILD_NAME_CAP + 16];
    snprintf(title0, sizeof title0, "%s  -  Menu", joined ? guilds[joinedGuild].name : "Your Guild");
    const char *titles[3] = {title0, "Join / Switch Guild", "Create Guild"};
    const char *subtitles[3] = {joined ? "View your roster & guild statistics" : "You haven't joined a guild yet",
                                "Check prerequisites, then enlist or transfer",
                                "Define requirements and found a new order"};
    // A press is noted while the cards are drawn and applied after the loop, so the three cards of
    // a frame show the same state.
    int chosen = -1;
    for (int k = 0; k < 3; k++) {
        // Cards of 116 at a pitch of 130 start at 168, 298 and 428, with gaps of 14.
        int top = 168 + 130 * k;
        Rectangle card = {200, (float)top, 672, 116};
        bool hover = UiHover(card);
        RoundedBox(card, 0.05f, 8, hover ? C_VIOLET : C_LIFT, 1.5f, hover ? C_GOLD : C_BORDER);
        DrawRectangle(200, top + 10, 4, 96, C_GOLD);
        DrawFitText(titles[k], 226, top + 30, 24, 838 - 12 - 226, hover ? C_GOLD_L : C_TEXT); // up to ">"
        DrawUiText(subtitles[k], 226, top + 68, 14, C_MUTED);
        DrawUiText(">", 838, top + 42, 30, hover ? C_GOLD_L : C_MUTED);
        if (UiPressed(card)) chosen = k;
    }
    if (chosen >= 0) {
        // Relies on GuildPage listing the pages in the order of the titles: the third card gives 1
        // + 2 = 3, GUILD_CREATE.
        guild_view = (GuildPage)(GUILD_YOURS + chosen); // the cards in page order
        // Of the founding form only the scroll is reset. A name, a count and minimums typed before
        // going back to the menu are still there on return.
        gs.guildScroll = gs.joinScroll = gs.editor.createScroll = 0.0f;
        // A "Delete?" left open when the Join page was last shown must not greet the player on the
        // next visit.
        gs.deleteConfirmGuild = -1;
    }
}

// ---------------------------------------------------------------------------------------------
// Your Guild
// ---------------------------------------------------------------------------------------------

static void DrawNotJoined(void) {
    Panel(Rectangle{200, 182, 672, 300}, C_LIFT, C_BORDER);
    TextCentred("You are not a member of any guild.", 200, 672, 272, 18, C_TEXT);
    TextCentred("Join an existing guild or found your own.", 200, 672, 302, 14, C_MUTED);
    if (Btn(Rectangle{426, 342, 220, 42}, "Browse Guilds", C_GOLD, C_INK)) {
        gs.deleteConfirmGuild = -1;
        guild_view = GUILD_JOIN;
        gs.joinScroll = 0.0f;
    }
}

// The leader badge or a "Make Leader" button at the right of a roster row; true when pressed.
static bool LeaderControl(int rowTop, bool isLeader) {
    // The leader's row has a badge in the button's place, so the present leader cannot be chosen
    // again.
    if (isLeader) {
        Badge(682, rowTop + 3, "LEADER", C_GOLD_D, C_GOLD_L);
        return false;
    }
    return SmallBtn(Rectangle{682, (float)(rowTop + 3), 110, 20}, "Make Leader", C_VIOLET, C_MUTED);
}

// Draws the roster page for g, which must point into guilds, as its index is found by subtraction.
// Presses are collected on the way down and carried out after the last row, so no action changes
// the roster while its rows are being read.
static void DrawJoined(Guild *g) {
    int total = g->memberCount + 1;
    char buf[64];
    snprintf(buf, sizeof buf, "%d / %d MEMBERS", total, GUILD_CAP_SHOWN);
    // The name leaves room for its badge before the page's right edge.
    int nameW = DrawFitText(g->name, 200, 166, 28, 872 - 200 - 18 - (MeasureUiText(buf, 12) + 16), C_GOLD_L);
    Badge(200 + nameW + 18, 174, buf, C_VIOLET, C_GREEN_L);

    DrawUiText("REQUIREMENTS", 200, 210, 12, C_MUTED);
    // Top of the member count block. The "Show Requirements" button is taller than the line for an
    // open charter, so everything below moves by 8: the roster starts at 332 instead of 324.
    int y;
    if (g->reqCount == 0) {
        DrawUiText("Open charter - no requirements to join.", 200, 228, 14, C_GREEN_L);
        y = 254;
    } else {
        if (SmallBtn(Rectangle{200, 228, 176, 24}, "Show Requirements", C_VIOLET, C_MUTED)) OpenReqModal(joinedGuild);
        y = 262;
    }

    DrawUiText("MEMBER COUNT", 200, y, 12, C_MUTED);
    bool canShrink = RosterCanShrink(g), canGrow = RosterCanGrow(g);
    bool minus = SmallBtn(Rectangle{200, (float)(y + 18), 32, 26}, "-", canShrink ? C_VIOLET : C_LIFT,
                          canShrink ? C_TEXT : C_MUTED);
    bool plus =
        SmallBtn(Rectangle{238, (float)(y + 18), 32, 26}, "+", canGrow ? C_VIOLET : C_LIFT, canGrow ? C_TEXT : C_MUTED);
    // At a limit the buttons are still drawn, in muted colours, but their presses are dropped
    // here, so no action runs and no message appears.
    minus = minus && canShrink;
    plus = plus && canGrow;
    snprintf(buf, sizeof buf, "%d / %d", total, GUILD_CAP_SHOWN);
    DrawUiText(buf, 280, y + 23, 16, C_TEXT);

    DrawUiText("ROSTER", 200, y + 52, 12, C_MUTED);
    int top = y + 70;
    Rectangle viewport = {200, (float)top, 672, (float)(LIST_BOTTOM - top)};
    // The content has one row more than memberCount, for the player. Twelve members make 13 * 30 =
    // 390 units, which a viewport of 190 shows in part.
    gs.guildScroll =
        ScrollBy(gs.guildScroll, viewport, ROSTER_PITCH, ROSTER_PITCH * (float)(g->memberCount + 1), viewport.height);
    int s = (int)gs.guildScroll;
    // The player as leader is stored as -1, so "nothing pressed" needs a value of its own.
    int newLeader = -2; // -2: unchanged

    BeginClip(200, top, 672, LIST_BOTTOM - top);
    // The player's row takes slot 0 and has no visibility test of its own: once scrolled out, the
    // clip hides it.
    int rowTop = top - s;
    RoundedBox(Rectangle{200, (float)rowTop, 672, 26}, 0.15f, 6, C_ROSTER, 1.0f, C_GOLD_D);
    char you[SETTINGS_NAME_CAP + 8];
    snprintf(you, sizeof you, "You  (%s)", settings.handle);
    DrawFitText(you, 212, rowTop + 5, 15, 682 - 10 - 212, C_GOLD_L); // up to "Make Leader"
    if (LeaderControl(rowTop, g->leader == -1)) newLeader = -1;
    for (int i = 0; i < g->memberCount; i++) {
        // Members begin one slot below the player. The literal 30 is ROSTER_PITCH and must stay
        // equal to it, or the rows disagree with the scroll range.
        rowTop = top - s + 30 * (i + 1);
        // Rows a full pitch above the viewport or below its end are skipped. With top at 324, a
        // row at 293 is left out, while one at 294 is still drawn and left to the clip.
        if (rowTop + 30 < top || rowTop > LIST_BOTTOM) continue;
        DrawRectangleRounded(Rectangle{200, (float)rowTop, 672, 26}, 0.12f, 6, i % 2 == 0 ? C_LIFT : C_PANEL);
        DrawFitText(g->members[i], 212, rowTop + 5, 15, 682 - 10 - 212, C_TEXT); // up to "Make Leader"
        if (LeaderControl(rowTop, g->leader == i)) newLeader = i;
        // The player counts as number one, so member 0 is "#2".
        snprintf(buf, sizeof buf, "#%d", i + 2);
        DrawUiText(buf, 858 - MeasureUiText(buf, 13), rowTop + 7, 13, C_MUTED);
    }
    EndClip();
    DrawScrollThumb(Rect(THUMB_X, top, THUMB_W, LIST_BOTTOM - top), gs.guildScroll,
                    ROSTER_PITCH * (float)(g->memberCount + 1), THUMB_MIN);

    bool leave = Btn(Rectangle{200, 524, 200, 38}, "Leave Guild", C_RED, C_TEXT);

    const int index = (int)(g - guilds);
    if (newLeader != -2) ShowOutcome(ActGuildSetLeader(index, newLeader));
    if (minus || plus) ShowOutcome(ActGuildResizeRoster(index, minus ? -1 : 1, UiShiftDown()));
    if (leave) {
        ActionOutcome o = ActGuildLeave();
        // A leave that changed nothing keeps the roster where it was, while its outcome is still
        // shown.
        if (ActionChanged(o)) gs.guildScroll = 0.0f;
        ShowOutcome(o);
    }
}

// Chooses between the roster and the invitation to join. After "< Back" the page is drawn to its
// end once more, and the menu follows in the next frame.
static void DrawYourGuild(void) {
    bool joined = joinedGuild >= 0 && joinedGuild < guildCount;
    if (PageHeader(joined ? guilds[joinedGuild].name : "Your Guild")) guild_view = GUILD_MENU;
    if (joined) DrawJoined(&guilds[joinedGuild]);
    else DrawNotJoined();
}

// ---------------------------------------------------------------------------------------------
// Join / Switch Guild
// ---------------------------------------------------------------------------------------------

// A rounded status box with its word centred.
static void StatusBox(Rectangle r, const char *word, Color fill, float border, Color borderColor, Color text) {
    RoundedBox(r, 0.2f, 8, fill, border, borderColor);
    // Centres the word for a box 120 wide, whatever r.width says: a word of 50 starts 35 in.
    // Callers must pass that width.
    DrawUiText(word, (int)(r.x + (120.0f - (float)MeasureUiText(word, 15)) * 0.5f), (int)r.y + 10, 15, text);
}

// One card; false when the guild was disbanded, which ends the list for this frame.
static bool DrawGuildCard(int i, int c, const int *attributes, const int *skills, const int *totalStats) {
    // The parameter i is the guild's index in the register, not its row on the page, and c is the
    // card's top edge after scrolling. Confirmation, modal and actions all take i.
    const Guild *g = &guilds[i];
    bool joined = i == joinedGuild;
    // The stored count leaves the player out, so he is added in his own guild alone: 12 stored
    // members read 13/50 there and 12/50 elsewhere.
    int total = g->memberCount + (joined ? 1 : 0);
    bool eligible = GuildEligible(g, attributes, skills, totalStats);
    RoundedBox(Rectangle{200, (float)c, 672, 104}, 0.05f, 8, C_LIFT, 1.5f,
               joined     ? C_GOLD
               : eligible ? C_GREEN
                          : C_BORDER);

    // One index holds the question, so at most one card asks at a time. Pressing the cross on
    // another card moves the question there.
    if (gs.deleteConfirmGuild != i) {
        Rectangle del = {844, (float)(c + 6), 22, 22};
        DrawRectangleRounded(del, 0.3f, 4, UiHover(del) ? C_CLOSE_HOT : C_LIFT);
        DrawXMark(del, 1.5f, C_RED);
        if (UiPressed(del)) gs.deleteConfirmGuild = i;
    } else {
        ConfirmAnswer answer = DeleteConfirm(868, c + 6);
        if (answer == CONFIRM_YES) {
            // The index is cleared first, as it is good only for the register as it stands before
            // the action. The return ends the list whatever the outcome, because g and the rows
            // still to come were also taken from that register.
            gs.deleteConfirmGuild = -1;
            ShowOutcome(ActGuildDisband(i));
            return false;
        }
        if (answer == CONFIRM_NO) gs.deleteConfirmGuild = -1;
    }

    char buf[32];
    snprintf(buf, sizeof buf, "%d/%d", total, GUILD_CAP_SHOWN);
    // Name and badge end before "Delete?" and its buttons.
    int nameW = DrawFitText(g->name, 216, c + 12, 20, 752 - 216 - 12 - (MeasureUiText(buf, 12) + 16),
                            joined ? C_GOLD_L : C_TEXT);
    // Turns red at 50, the same limit that gives the "Full" box below.
    Badge(216 + nameW + 12, c + 15, buf, C_VIOLET, total <= GUILD_CAP_SHOWN - 1 ? C_MUTED : C_RED_L);
    if (g->reqCount == 0) {
        DrawUiText("No requirements - open to all.", 216, c + 48, 13, C_GREEN_L);
    } else if (SmallBtn(Rectangle{216, (float)(c + 44), 176, 24}, "Show Requirements", C_VIOLET, C_MUTED)) {
        OpenReqModal(i);
    }

    Rectangle box = {736, (float)(c + 56), 120, 36};
    // The order of the tests decides the box. Being joined comes first, so the player's own full
    // guild reads "Joined". Full comes before eligible, so no button is offered for a guild
    // without room. What is left fails a requirement.
    if (joined) {
        StatusBox(box, "Joined", C_DONE_BOX, 1.5f, C_GREEN, C_GREEN_L);
    } else if (total >= GUILD_CAP_SHOWN) {
        StatusBox(box, "Full", C_VIOLET, 0.0f, C_VIOLET, C_MUTED);
    } else if (eligible) {
        // Picks the label only: joining and switching go through the same action.
        bool inGuild = joinedGuild >= 0;
        if (Btn(box, inGuild ? "Switch" : "Join", C_GOLD, C_INK)) ShowOutcome(ActGuildJoin(i));
    } else {
        StatusBox(box, "Locked", C_LOCKED_BOX, 1.0f, C_RED, C_RED_L);
    }
    return true;
}

// Filters the register by the find, then scrolls and draws the guilds that are left. An empty
// register gets a panel leading to the founding form instead, and neither the find bar nor the
// list is drawn.
static void DrawJoinPage(const int *attributes, const int *skills, const int *totalStats) {
    if (PageHeader("Join / Switch Guild")) {
        guild_view = GUILD_MENU;
        gs.deleteConfirmGuild = -1;
    }
    if (guildCount == 0) {
        Panel(Rectangle{200, 182, 672, 300}, C_LIFT, C_BORDER);
        TextCentred("No guilds have been founded yet.", 200, 672, 292, 18, C_TEXT);
        if (Btn(Rectangle{426, 332, 220, 42}, "Create a Guild", C_GOLD, C_INK)) {
            guild_view = GUILD_CREATE;
            // Coming from here the form starts empty, while the menu's card opens it as it was
            // left.
            ResetCreateBuffers();
        }
        return;
    }
    // The guilds the find lets through, by name.
    const char *find = FindBar(FIND_GUILDS, Rectangle{470, 118, 300, 30});
    // Maps a row on the page to an index in the register. With a find active the two differ, so
    // cards are drawn for shown[row].
    int shown[MAX_GUILDS], n = 0;
    for (int i = 0; i < guildCount; i++)
        if (FindHolds(find, guilds[i].name)) shown[n++] = i;
    // Measured by the matches, not by the register: ten guilds need 1160 units, but two matches
    // need 232 and fit the 400 without scrolling.
    gs.joinScroll = ScrollBy(gs.joinScroll, JOIN_LIST, CARD_WHEEL, CARD_PITCH * (float)n, JOIN_LIST.height);
    int s = (int)gs.joinScroll;
    // The cards are drawn a little wider than the area they take the pointer in.
    BeginClip(197, 166, 678, 402);
    UiNarrowClip(JOIN_LIST);
    if (n == 0) DrawUiText("No guild matches the find.", 216, 186, 14, C_MUTED);
    for (int row = 0; row < n; row++) {
        // Row 2 at offset 46 lands on 166 - 46 + 232 = 352.
        int c = 166 - s + (int)CARD_PITCH * row;
        if (c + 104 < 166 || c > 566) continue;
        // Leaves the loop but not the function, so the clip opened above is still closed.
        if (!DrawGuildCard(shown[row], c, attributes, skills, totalStats)) break;
    }
    EndClip();
    DrawScrollThumb(Rect(THUMB_X + 3, (int)JOIN_LIST.y, THUMB_W, (int)JOIN_LIST.height), gs.joinScroll,
                    CARD_PITCH * (float)n, THUMB_MIN);
}

// ---------------------------------------------------------------------------------------------
// Create Guild: requirement editor and founding form
// ---------------------------------------------------------------------------------------------

static void DrawReqEditor(const int *attributes, const int *skills, const int *totalStats) {
    ReqEditor *ed = &gs.editor;
    for (int k = 0; k < REQ_CATEGORY_COUNT; k++) {
        // Tabs of 218 at a pitch of 226 start at 200, 426 and 652. The third ends at 870, so the
        // page's right edge at 872 leaves no room for another.
        Rectangle tab = {(float)(200 + 226 * k), 288, 218, 30};
        bool chosen = ed->createCat == k;
        bool hover = UiHover(tab);
        RoundedBox(tab, 0.25f, 8, chosen ? C_VIOLET : hover ? C_LIFT : C_PANEL, 1.0f, chosen ? C_GOLD : C_BORDER);
        const char *label = reqCategoryNames[k];
        DrawUiText(label, (int)(tab.x + (218.0f - (float)MeasureUiText(label, 14)) * 0.5f), 296, 14,
                   chosen ? C_GOLD_L : C_MUTED);
        // The offset belongs to the category just left, whose list may be longer, so the new one
        // starts at its top.
        if (UiPressed(tab)) {
            ed->createCat = (ReqCategory)k;
            ed->createScroll = 0.0f;
        }
    }
    // Read after the tabs, so a press on one already shows its rows in this frame.
    ReqCategory cat = ed->createCat;
    int set = ReqEditorSetCount(ed);
    char buf[96];
    snprintf(buf, sizeof buf, "Requirements set: %d", set);
    DrawUiText(buf, 200, 328, 13, set > 0 ? C_GREEN_L : C_MUTED);
    snprintf(buf, sizeof buf, "Set a minimum > 0 to require it. Hold SHIFT for +%d.", ReqCategoryStep(cat, true));
    DrawUiText(buf, 872 - MeasureUiText(buf, 12), 329, 12, C_MUTED);

    int rows = ReqCategoryRows(cat);
    ed->createScroll =
        ScrollBy(ed->createScroll, EDITOR_LIST, EDITOR_PITCH, EDITOR_PITCH * (float)rows, EDITOR_LIST.height);
    // Names, player values and minimums run in parallel: row j means the same requirement in each
    // of them.
    const int *player = ReqCategoryValues(cat, attributes, skills, totalStats);
    int *mins = ReqEditorValues(ed, cat);
    // A press is kept until the rows are drawn. The changed minimum therefore shows from the next
    // frame on.
    int stepRow = -1, stepDir = 0;
    BeginClip(200, 350, 672, 164);
    for (int j = 0; j < rows; j++) {
        int r = 350 - (int)ed->createScroll + (int)EDITOR_PITCH * j;
        if (r + 36 < 350 || r > LIST_BOTTOM) continue;
        bool on = mins[j] > 0;
        RoundedBox(Rectangle{200, (float)r, 672, 30}, 0.1f, 6,
                   on           ? C_REQ_SET
                   : j % 2 == 0 ? C_LIFT
                                : C_PANEL,
                   1.0f, on ? C_GOLD : C_BORDER);
        DrawUiText(ReqRowName(cat, j), 212, r + 7, 15, on ? C_GOLD_L : C_TEXT);
        snprintf(buf, sizeof buf, "you: %d", player[j]);
        DrawUiText(buf, 420, r + 9, 12, C_MUTED);
        if (SmallBtn(Rectangle{722, (float)(r + 3), 30, 24}, "-", C_VIOLET, C_TEXT)) stepRow = j, stepDir = -1;
        if (SmallBtn(Rectangle{832, (float)(r + 3), 30, 24}, "+", C_VIOLET, C_TEXT)) stepRow = j, stepDir = 1;
        snprintf(buf, sizeof buf, "%d", mins[j]);
        // Centres the number in the 70 units from 757 to 827, which leaves 5 on each side to the
        // "-" ending at 752 and the "+" starting at 832.
        DrawUiText(buf, 757 + (70 - MeasureUiText(buf, 16)) / 2, r + 8, 16, on ? C_GOLD_L : C_MUTED);
    }
    EndClip();
    DrawScrollThumb(Rect(THUMB_X, (int)EDITOR_LIST.y, THUMB_W, (int)EDITOR_LIST.height), ed->createScroll,
                    EDITOR_PITCH * (float)rows, THUMB_MIN);
    if (stepRow >= 0) ReqEditorStep(ed, cat, stepRow, stepDir, UiShiftDown());
}

static void FoundGuild(void) {
    ActionOutcome o = ActGuildFound(gs.tbGuildName.text, &gs.editor, gs.newMemberCount);
    ShowOutcome(o);
    // A refused founding returns here with the form untouched, so the player can correct it.
    // Otherwise the form is emptied, and the menu opens.
    if (!ActionChanged(o)) return;
    ResetCreateBuffers();
    guild_view = GUILD_MENU;
}

// Draws the form from top to bottom and applies its buttons at the end. Founding comes last, so it
// reads a form that already holds this frame's steps in the editor and the count.
static void DrawCreatePage(const int *attributes, const int *skills, const int *totalStats) {
    if (PageHeader("Create Guild")) guild_view = GUILD_MENU;

    DrawUiText("GUILD NAME", 200, 166, 12, C_MUTED);
    TBoxField(&gs.tbGuildName, Rectangle{200, 184, 672, 38}, "e.g.  Emberguard,  The Silver Pact ...",
              GUILD_NAME_CAP - 1);

    DrawUiText("MEMBER COUNT", 200, 236, 12, C_MUTED);
    bool minus = SmallBtn(Rectangle{200, 254, 32, 26}, "-", C_VIOLET, C_TEXT);
    bool plus = SmallBtn(Rectangle{238, 254, 32, 26}, "+", C_VIOLET, C_TEXT);
    // Any negative count means Random. Zero is a real choice: a guild founded without other
    // members.
    bool random = gs.newMemberCount < 0;
    if (random) {
        DrawUiText("Random", 280, 259, 16, C_MUTED);
    } else {
        char buf[32];
        snprintf(buf, sizeof buf, "%d / %d", gs.newMemberCount, MAX_GUILD_MEMBERS);
        DrawUiText(buf, 280, 259, 16, C_GOLD_L);
    }
    bool toRandom =
        SmallBtn(Rectangle{762, 254, 110, 26}, "Random", random ? C_GOLD_D : C_VIOLET, random ? C_GOLD_L : C_MUTED);

    DrawReqEditor(attributes, skills, totalStats);

    bool found = Btn(Rectangle{200, 524, 240, 38}, "Found Guild", C_GOLD, C_INK);
    bool clear = Btn(Rectangle{456, 524, 160, 38}, "Clear", C_VIOLET, C_TEXT);

    if (minus || plus) gs.newMemberCount = NewMemberCountStep(gs.newMemberCount, minus ? -1 : 1, UiShiftDown());
    if (toRandom) gs.newMemberCount = NEW_MEMBERS_RANDOM;
    if (clear) ResetCreateBuffers();
    // Enter founds the guild only while the name box is active, so the key does nothing here when
    // the box has let go.
    if (found || (gs.tbGuildName.active && FieldEnterPressed())) FoundGuild();
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

GuildScreen *GuildScreenState(void) { return &gs; }

// Serves the "Clear" button, a successful founding, the empty Join page and the full reset. The
// page shown does not change, and the editor is left to ReqEditorClear.
void ResetCreateBuffers(void) {
    gs.tbGuildName = TextBox{};
    ReqEditorClear(&gs.editor);
    gs.newMemberCount = NEW_MEMBERS_RANDOM;
}

// After a reload an index may name another guild, and a confirmed delete would then hit the wrong
// one. Page, scroll offsets and the founding form are kept.
void GuildScreenOnReload(void) {
    guild_req_modal = -1;
    gs.deleteConfirmGuild = -1;
}

void GuildScreenReset(void) {
    guild_view = GUILD_MENU;
    guild_req_modal = -1;
    gs.guildScroll = gs.joinScroll = gs.reqModalScroll = 0.0f;
    gs.deleteConfirmGuild = -1;
    ResetCreateBuffers();
}

// Pages use fixed coordinates, and the offset moves them as a whole: an x of 220 shifts them 20 to
// the right. The page is picked once per frame, so a change of guild_view made while drawing shows
// in the next.
void DrawTabGuild(int x, int y, const int *attributes, const int *skills, const int *totalStats) {
    bool shifted = x != LAYOUT_X || y != LAYOUT_Y;
    if (shifted) UiBeginOffset(x - LAYOUT_X, y - LAYOUT_Y);
    switch (guild_view) {
    case GUILD_YOURS: DrawYourGuild(); break;
    case GUILD_JOIN: DrawJoinPage(attributes, skills, totalStats); break;
    case GUILD_CREATE: DrawCreatePage(attributes, skills, totalStats); break;
    default: DrawMenu(); break;
    }
    if (shifted) UiEndOffset();
}

// Placed at fixed canvas coordinates, outside the offset DrawTabGuild sets. The guard must stay
// ahead of guilds[guild_req_modal], as the index can be -1 or past the register's end.
void DrawGuildReqModal(const int *attributes, const int *skills, const int *totalStats) {
    if (!GuildReqModalOpen()) return;
    const Guild *g = &guilds[guild_req_modal];
    char buf[GUILD_NAME_CAP + 32], title[FIT_CAP];
    snprintf(buf, sizeof buf, "Requirements  -  %s", g->name);
    // The panel's right edge is 170 + 560 = 730. Less a margin of 16 and the start at 188, the
    // title has 526 units.
    FitText(buf, 18, 730 - 16 - 188, title, (int)sizeof title);
    ModalFrame(Rectangle{170, 80, 560, 440},
               {.band = Rectangle{170, 80, 560, 46}, .title = title, .titleX = 188, .titleY = 93});
    DrawUiText("REQUIREMENT", 188, 138, 12, C_MUTED);
    DrawUiText("REQUIRED", 488, 138, 12, C_MUTED);
    DrawUiText("YOU", 608, 138, 12, C_MUTED);
    HDivider(188, 156, 524);
    if (g->reqCount == 0) DrawUiText("Open charter - no requirements to join.", 188, 172, 14, C_GREEN_L);

    gs.reqModalScroll =
        ScrollBy(gs.reqModalScroll, MODAL_LIST, MODAL_PITCH, MODAL_PITCH * (float)g->reqCount, MODAL_LIST.height);
    BeginClip(170, 164, 560, 298);
    for (int i = 0; i < g->reqCount; i++) {
        int r = 164 - (int)gs.reqModalScroll + (int)MODAL_PITCH * i;
        // Leaves out rows that cannot show: 132 is one pitch above the list's top at 164, and 462
        // is its bottom.
        if (r < 132 || r > 462) continue;
        const GuildRequirement *req = &g->reqs[i];
        bool met = GuildReqMet(req, attributes, skills, totalStats);
        DrawRectangleRounded(Rectangle{188, (float)r, 524, 26}, 0.08f, 6, i % 2 == 0 ? C_LIFT : C_PANEL);
        DrawRectangle(188, r, 3, 26, met ? C_GREEN : C_RED);
        DrawUiText(GuildReqName(req), 200, r + 7, 14, C_TEXT);
        snprintf(buf, sizeof buf, "%d", req->minimum);
        TextCentred(buf, 488, 90, r + 7, 14, C_MUTED);
        snprintf(buf, sizeof buf, "%d", GuildReqPlayerValue(req, attributes, skills, totalStats));
        TextCentred(buf, 608, 90, r + 7, 14, met ? C_GREEN_L : C_RED_L);
    }
    EndClip();
    DrawScrollThumb(Rect(712 + THUMB_GAP * 2, (int)MODAL_LIST.y, THUMB_W, (int)MODAL_LIST.height), gs.reqModalScroll,
                    MODAL_PITCH * (float)g->reqCount, THUMB_MIN);

    // The scroll offset can stay as it is, since OpenReqModal resets it at the next opening.
    if (Btn(Rectangle{360, 474, 180, 36}, "Close", C_VIOLET, C_TEXT)) guild_req_modal = -1;
}

bool GuildReqModalOpen(void) { return guild_req_modal >= 0 && guild_req_modal < guildCount; }

bool GuildPageOpen(void) { return guild_view != GUILD_MENU; }

bool GuildFormOpen(void) { return guild_view == GUILD_CREATE; }

// Each press takes one step back: from the form with its name box active, the first lets go of the
// box and the second leads to the menu. An open "Delete?" is not cleared here, but DrawMenu does
// so when a page is next chosen.
void GuildEscape(void) {
    // A chosen guild is let go first, also one the register no longer holds (nothing shows it).
    if (guild_req_modal >= 0) guild_req_modal = -1;
    else if (guild_view == GUILD_CREATE && gs.tbGuildName.active) gs.tbGuildName.active = false;
    else guild_view = GUILD_MENU;
}
