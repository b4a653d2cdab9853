// tab_quests: sub-tabs, quest lists, the Tree Quests placeholder, the create and view modals.
#include "tab_quests.h"

#include "common.h"
#include "quest_gen.h"
#include "quest_widgets.h"
#include "storage.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr int SUBTAB_COUNT = 4;
// The clip, the cards and the panel share this width. So does the row of sub-tabs: four of 162 at
// a step of 166 end at 3 * 166 + 162 = 660.
constexpr int PAGE_W = 660;
constexpr int LIST_BOTTOM = 524; // quest lists end here; the buttons row follows
constexpr int BUTTON_ROW_Y = 528;
constexpr int BUTTON_ROW_H = 38;
// A card is ROW_H high, so a step of 58 leaves a gap of 4 below it; the content height counts
// whole steps.
constexpr int ROW_STEP = 58;
constexpr int ROW_H = 54;
constexpr int WHEEL_STEP = 22;
// Counted in bytes. The "%.44s..." format in QuestListDescLine repeats the number, so the two have
// to change together.
constexpr int DESC_LINE_SHOWN = 44;
constexpr int WORD_MAX = 63; // longer words are broken when wrapped
// Limits both the line and the candidate (line, space, next word) in WrapDescription; a candidate
// is cut at 511 bytes, so the width limit should be reached well before that.
constexpr int WRAP_LINE_CAP = 512;

// Indexed by quest_tab. Positions 0 and 1 are also handed to DrawQuestList as the quest type,
// which ties their order to the types stored in the quests.
static const char *const subTabNames[SUBTAB_COUNT] = {"Quests", "Story Quests", "Chain Quests", "Tree Quests"};

constexpr Color BUTTON_VIOLET = {25, 18, 50, 255};
constexpr Color BUTTON_TEAL = {20, 40, 55, 255};
constexpr Color FIELD_FILL_DARK = {7, 5, 14, 255};
constexpr Color GREEN_FILL = {20, 45, 20, 255};
constexpr Color RED_FILL = {40, 10, 10, 255};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

bool quest_create = false;
// An index into quests. List rows take no clicks while it is 0 or more, so a delete from the list
// cannot shift the quest under the open modal.
int quest_view = -1;
int quest_tab = 0;
// Pixels scrolled down from the first row. The lists of the sub-tabs share it, and a click on a
// sub-tab sets it to 0.
int quest_scroll = 0;

// Holds the form's texts, its focused field and its opening progress. The texts outlive a cancel
// and are cleared at the next opening.
static QuestCreateForm qc;
// The click that opens the view modal must not also press a button of the modal drawn under the
// pointer in the same frame.
static bool viewOpenedThisFrame = false;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool QuestModalOpen(void) { return quest_create || quest_view >= 0 || ChainModalOpen(); }
static bool LeftPressed(void) { return IsMouseButtonPressed(MOUSE_BUTTON_LEFT); }
static bool Over(Rectangle r) { return CheckCollisionPointRec(GetMousePosition(), r); }
static Color WithAlpha(Color c, unsigned char a) { return Color{c.r, c.g, c.b, a}; }

// Text wider than w starts left of x and sticks out on both sides, since nothing is cut here.
static void DrawCentred(const char *text, int x, int w, int y, int size, Color c) {
    DrawText(text, x + (w - MeasureText(text, size)) / 2, y, size, c);
}

// ---------------------------------------------------------------------------------------------
// Pure rules
// ---------------------------------------------------------------------------------------------

void QuestListDescLine(const char *desc, char *out) {
    // A text of 44 bytes is copied whole; one of 45 becomes 44 bytes and three dots, which needs a
    // QUEST_DESC_LINE_CAP of at least 48 with the terminator.
    if (strlen(desc) > (size_t)DESC_LINE_SHOWN) snprintf(out, QUEST_DESC_LINE_CAP, "%.44s...", desc);
    else safe_strncpy(out, desc, QUEST_DESC_LINE_CAP);
}

// The list has lost one row, so the scroll goes back by one: 100 becomes 42. A scroll of 58 or
// less is returned as it is, so the subtraction cannot go below zero.
int QuestScrollAfterDelete(int scroll) { return scroll > ROW_STEP ? scroll - ROW_STEP : scroll; }

// mscale stores linear progress, not the returned scale. It grows by 6 a second, so opening takes
// about a sixth of a second. The returned value is eased: progress 0.25 gives 2.5 * 0.0625 =
// 0.156, and 0.5 gives 0.5.
float QuestCreateScale(float *mscale, float dt) {
    float t = *mscale + 6.0f * dt;
    // Beyond 1 the curve falls again (1.2 would give 0.864), so progress is held at 1.
    if (t > 1.0f) {
        *mscale = 1.0f;
        return 1.0f;
    }
    *mscale = t;
    // Asked for only while the modal still grows; once it has its full size this function wants no
    // more frames.
    WantNextFrame();
    return (3.0f - 2.0f * t) * t * t;
}

// A greedy wrap: line is what has been accepted, cand is that line with the next word added, and
// cand is measured whole. The caller supplies both measuring and output, so the rules need no
// window. emit is handed a buffer that is overwritten afterwards, so it must draw or copy the text
// before it returns.
void WrapDescription(const char *text, int maxWidth, int fontSize, TextWidthFn measure, WrapLineFn emit, void *ctx) {
    char line[WRAP_LINE_CAP] = "";
    char cand[WRAP_LINE_CAP];
    const char *p = text;
    for (;;) {
        char word[WORD_MAX + 1];
        int wl = 0;
        while (*p && *p != ' ' && *p != '\n' && wl < WORD_MAX) word[wl++] = *p++;
        word[wl] = 0;
        // Empty words keep doubled spaces inside a line and vanish at its start.
        if (line[0]) snprintf(cand, sizeof cand, "%s %s", line, word);
        else snprintf(cand, sizeof cand, "%s", word);
        // With room for seven characters, "aaa bbb ccc" accepts "aaa bbb", finds the next
        // candidate too wide, emits "aaa bbb" and starts again with "ccc". The test on line[0]
        // lets a first word that is too wide stand alone instead of emitting an empty line before
        // it.
        if (line[0] && measure(cand, fontSize) > maxWidth) {
            emit(line, ctx);
            safe_strncpy(line, word, sizeof line);
        } else {
            safe_strncpy(line, cand, sizeof line);
        }
        if (*p == ' ') {
            p++;
        } else if (*p == '\n') {
            // Emitted even when empty, so a blank line in the text survives: "a", two newlines and
            // "b" give three lines.
            emit(line, ctx);
            line[0] = 0;
            p++;
        } else if (*p == 0) {
            break;
        }
        // else: a long word was broken; its rest is the next word.
    }
    // The last line has no separator behind it to send it out. Empty text, or text ending in a
    // newline, has nothing left here.
    if (line[0]) emit(line, ctx);
}

// ---------------------------------------------------------------------------------------------
// Quest list
// ---------------------------------------------------------------------------------------------

enum RowAction { ROW_NONE, ROW_TOGGLE, ROW_VIEW, ROW_DELETE };

// Draws the quests of one type as cards and carries out at most one click. The loop just notes the
// action and its target; the change waits until the rows are drawn, because a delete halfway would
// alter the array that rows still points into.
void DrawQuestList(int x, int y, int height, int type) {
    // Turns a row on screen into an index in quests. For stored types 1, 0, 1 and type 1 it holds
    // 0 and 2; actions keep this index, not the row number.
    int rows[MAX_QUESTS];
    int n = 0;
    for (int k = 0; k < questCount; k++)
        if (quests[k].type == type) rows[n++] = k;
    const int content = ROW_STEP * n;
    // Nine rows make a content of 522; in a height of 390 the scroll can reach 132. A list that
    // fits gets 0.
    const int maxScroll = content > height ? content - height : 0;

    Vector2 m = GetMousePosition();
    bool modal = QuestModalOpen();
    bool press = LeftPressed();
    float wheel = GetMouseWheelMove();
    bool strictlyInside = m.x > (float)x && m.x < (float)(x + PAGE_W) && m.y > (float)y && m.y < (float)(y + height);
    if (strictlyInside && !modal && wheel != 0.0f) {
        // The wheel is positive when turned up, which has to bring earlier rows back, hence the
        // minus. maxScroll is never negative, so the two limits below leave a value from 0 to
        // maxScroll.
        quest_scroll -= (int)(wheel * (float)WHEEL_STEP);
        if (quest_scroll > maxScroll) quest_scroll = maxScroll;
        if (quest_scroll < 0) quest_scroll = 0;
    }
    // Rows scrolled past the list's edges are clipped away; so is their share of the pointer, or a
    // click on a sub-tab or a bottom button could reach a hidden row's "Delete".
    Rectangle visible = Rect(x, y, PAGE_W, height);
    bool pointerInList = CheckCollisionPointRec(m, visible);

    BeginClip(x, y, PAGE_W, height);
    if (n == 0) {
        DrawText("No quests yet \u2014 create one below.", x + 16, y + 20, 14, Q_TDARK);
        // This early way out needs its own EndClip, or the clip would stay open for whatever is
        // drawn next.
        EndClip();
        return;
    }
    RowAction action = ROW_NONE;
    int target = -1;
    for (int k = 0; k < n; k++) {
        int r = y + ROW_STEP * k - quest_scroll;
        // Skips rows that lie wholly outside. With y = 134, a row at 60 ends its step at 118 and
        // is dropped, while one at 100 reaches 158 and is drawn in part.
        if (r + ROW_STEP < y || r > y + height) continue;
        Quest *q = &quests[rows[k]];
        Rectangle card = Rect(x, r, PAGE_W, ROW_H);
        // The box, "View" and "Delete" all depend on this flag, so an open modal or a pointer
        // outside the list switches off the whole card.
        bool hovered = !modal && pointerInList && CheckCollisionPointRec(m, card);

        Color fill, outline, stripe, title;
        if (q->done) {
            // A finished card keeps these colours under the pointer; its controls still respond.
            fill = Color{10, 35, 18, 255}, outline = Color{20, 80, 40, 255}, stripe = C_GREEN, title = Q_TDIM;
        } else {
            fill = hovered ? Color{35, 27, 65, 255} : C_PANEL;
            outline = hovered ? Q_BORDER2 : C_BORDER;
            stripe = C_RED, title = Q_GPALE;
        }
        DrawRectangleRounded(card, 0.05f, 4, fill);
        DrawRectangleRoundedLinesEx(card, 0.05f, 4, 1.0f, outline);
        DrawRectangle(x, r, 4, ROW_H, stripe);

        Rectangle box = Rect(x + 12, r + 17, 20, 20);
        DrawRectangleRec(box, FIELD_FILL_DARK);
        DrawRectangleLinesEx(box, 1.5f, q->done ? C_GREEN : Q_BORDER2);
        if (q->done) DrawXMark(box, 2.0f, C_GREEN);
        // The box and the two buttons do not overlap, nor do the cards, so one press sets at most
        // one action and no later assignment replaces it.
        if (hovered && press && CheckCollisionPointRec(m, box)) action = ROW_TOGGLE, target = rows[k];

        DrawText(q->name, x + 40, r + 8, 15, title);
        // The name starts at x + 40, so adding its width to x + 50 leaves 10 pixels before the
        // badges.
        if (q->gen) QuestLevelBadges(x + 50 + MeasureText(q->name, 15), r + 6, q->lvl, q->diff);
        char descLine[QUEST_DESC_LINE_CAP];
        QuestListDescLine(q->desc, descLine);
        DrawText(descLine, x + 40, r + 28, 12, Q_TDIM);
        QBadge(x + 476, r + 8, "CP", q->cp, Q_CP_DIM, Q_CP);
        QBadge(x + 566, r + 8, "XP", q->xp, Q_XP_DIM, Q_XP);

        Rectangle view = Rect(x + 476, r + 30, 88, 22);
        bool viewHot = hovered && CheckCollisionPointRec(m, view);
        QButton(view, "View", C_LIFT, Q_BORDER2, viewHot);
        if (viewHot && press) action = ROW_VIEW, target = rows[k];
        Rectangle del = Rect(x + 570, r + 30, 86, 22);
        bool delHot = hovered && CheckCollisionPointRec(m, del);
        QButton(del, "Delete", RED_FILL, C_RED, delHot);
        if (delHot && press) action = ROW_DELETE, target = rows[k];
    }
    EndClip();

    if (content > height) {
        // Start and length are shares of the content. Ten rows (580) in a height of 390, scrolled
        // to 190, put the thumb about 128 down with a length of about 262, which ends at the
        // list's bottom.
        float top = (float)y + (float)quest_scroll / (float)content * (float)height;
        float len = (float)height / (float)content * (float)height;
        DrawRectangleRounded(Rectangle{(float)(x + 654), top, 5.0f, len > 24.0f ? len : 24.0f}, 0.5f, 4, Q_BORDER2);
    }

    switch (action) {
    case ROW_TOGGLE:
        quests[target].done = !quests[target].done;
        // The flag has been flipped already, so the message names the new state.
        QuestSaveAndNotify(quests[target].done ? "Quest completed!" : "Quest reopened.");
        break;
    case ROW_VIEW:
        quest_view = target;
        viewOpenedThisFrame = true;
        break;
    case ROW_DELETE:
        // Removed before the save, so the saved list no longer has it. From here on target may
        // name another quest or none.
        QuestDelete(target);
        QuestSaveAndNotify("Quest deleted.");
        quest_scroll = QuestScrollAfterDelete(quest_scroll);
        break;
    case ROW_NONE: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Tab
// ---------------------------------------------------------------------------------------------

static void OpenStoryQuestCreate(void) {
    // Also puts the opening progress at 0, so the modal grows again, and the focus on field 0, the
    // name. QuestCreateForm has to stay plain data for this to be valid.
    memset(&qc, 0, sizeof qc);
    quest_create = true;
}

static void DrawTreeQuestsPlaceholder(int x, int y) {
    // The height is worked out from a fixed bottom edge, so the panel ends at 570 whatever y is.
    int top = y + 74, h = 570 - top;
    Panel(Rect(x, top, PAGE_W, h), C_LIFT, C_BORDER);
    int m = top + h / 2;
    DrawCentred("Tree Quests", x, PAGE_W, m - 20, 18, C_GOLD_L);
    DrawCentred("Coming soon...", x, PAGE_W, m + 8, 14, C_MUTED);
}

static void DrawSubTabs(int x, int y) {
    bool press = LeftPressed();
    bool modal = QuestModalOpen();
    // A click takes effect for the sub-tabs drawn after it in the same frame.
    for (int i = 0; i < SUBTAB_COUNT; i++) {
        int tx = x + 166 * i;
        Rectangle r = Rect(tx, y + 40, 162, 26);
        bool hovered = !modal && Over(r);
        // Read before the click is handled: the clicked sub-tab itself still looks unselected in
        // this frame and changes in the next.
        bool selected = quest_tab == i;
        Color fill = selected ? C_VIOLET : hovered ? C_LIFT : C_PANEL;
        DrawRectangleRounded(r, 0.25f, 6, fill);
        DrawRectangleRoundedLinesEx(r, 0.25f, 6, 1.0f, selected ? C_GOLD : C_BORDER);
        if (selected) DrawRectangle(tx, y + 40, 162, 3, C_GOLD);
        DrawCentred(subTabNames[i], tx, 162, y + 47, 12, selected ? C_GOLD_L : C_MUTED);
        if (hovered && press) {
            // DrawTabQuests reads quest_tab after this function returns, so the page below is the
            // new one in this same frame.
            quest_tab = i;
            // An offset kept from a long list could leave a shorter one scrolled out of sight.
            quest_scroll = 0;
        }
    }
}

// The sub-tabs go first because they may change quest_tab, which picks the page. Chains and trees
// return early with pages of their own; 0 and 1 share the list and differ in the buttons row.
void DrawTabQuests(int x, int y, float dt, int level) {
    (void)dt;
    DrawText("QUESTS", x, y, 22, C_GOLD_L);
    HDivider(x, y + 34, PAGE_W);
    DrawSubTabs(x, y);

    if (quest_tab == 2) {
        DrawChainQuestsPage(x, y);
        return;
    }
    if (quest_tab == 3) {
        DrawTreeQuestsPlaceholder(x, y);
        return;
    }
    // With y = 60 the list starts at 134 and is 390 high; its bottom stays at LIST_BOTTOM, clear
    // of the buttons.
    DrawQuestList(x, y + 74, LIST_BOTTOM - (y + 74), quest_tab);

    // Asked after the list has run: a press on "View" has set quest_view by now, and the buttons
    // are off in the same frame.
    bool enabled = !QuestModalOpen();
    bool press = LeftPressed();
    if (quest_tab == 0) {
        Rectangle add = Rect(x, BUTTON_ROW_Y, 326, BUTTON_ROW_H);
        bool addHot = enabled && Over(add);
        QuestPageButton(add, "+ New Quest", BUTTON_VIOLET, C_GOLD, C_GOLD_L, addHot);
        // Two buttons of 326 with 8 between them fill the page width of 660.
        Rectangle gen = Rect(x + 334, BUTTON_ROW_Y, 326, BUTTON_ROW_H);
        bool genHot = enabled && Over(gen);
        QuestPageButton(gen, "Generate Quest", BUTTON_TEAL, C_BLUE_L, C_BLUE_L, genHot);
        if (addHot && press) OpenQuestBuilder(level);
        if (genHot && press) GenerateQuestNow(level);
    } else {
        Rectangle add = Rect(x, BUTTON_ROW_Y, PAGE_W, BUTTON_ROW_H);
        bool addHot = enabled && Over(add);
        QuestPageButton(add, "+ New Story-Quest", BUTTON_VIOLET, C_GOLD, C_GOLD_L, addHot);
        if (addHot && press) OpenStoryQuestCreate();
    }
}

// ---------------------------------------------------------------------------------------------
// Create modal
// ---------------------------------------------------------------------------------------------

QuestCreateForm *QuestCreateFormState(void) { return &qc; }

// Checks, appends, fills and saves, in that order. The name is checked before QuestAppend so that
// a refused form leaves no blank quest behind. A name made of spaces passes, as just the first
// byte is tested.
static void CreateStoryQuest(int type) {
    if (qc.name[0] == 0) {
        ShowNotif("Please enter a quest name!");
        return;
    }
    Quest *q = QuestAppend();
    if (!q) return; // a full journal: the modal stays open
    // Bounded by the quest's own arrays rather than the form's, since the two need not be the same
    // size.
    safe_strncpy(q->name, qc.name, sizeof q->name);
    safe_strncpy(q->desc, qc.desc, sizeof q->desc);
    q->cp = ParseLeadingInt(qc.cp, nullptr);
    q->xp = ParseLeadingInt(qc.xp, nullptr);
    q->type = type;
    quest_create = false;
    QuestSaveAndNotify("Quest created!");
}

// Draws the frame at its eased size, then the contents at fixed places, and answers clicks last.
// Mouse and keys are read after the 80 % return, so nothing can be pressed or typed while the
// panel is still small.
void DrawQuestCreateModal(int type, float dt) {
    float s = QuestCreateScale(&qc.mscale, dt);
    DrawRectangle(0, 0, 900, 600, Q_OVERLAY);
    // The panel grows about the canvas centre (450, 300): at s = 0.5 it is 260 by 230 with its
    // corner at (320, 185).
    float w = 520.0f * s, h = 460.0f * s;
    // The first moments show just the veil, as a panel of 9 pixels or less on a side is left out.
    if (s < 1.0f && ((int)w <= 9 || (int)h <= 9)) return;
    Rectangle panel = Rect((int)(450.0f - w / 2), (int)(300.0f - h / 2), (int)w, (int)h);
    DrawRectangleRounded(panel, 0.07f, 8, Color{15, 11, 32, 255});
    DrawRectangleRoundedLinesEx(panel, 0.07f, 8, 1.5f, Q_BORDER2);
    Rectangle glow = {panel.x - 2, panel.y - 2, panel.width + 4, panel.height + 4};
    DrawRectangleRoundedLinesEx(glow, 0.07f, 8, 1.0f, WithAlpha(C_GOLD, 50));
    // The contents appear from 80 % of the full size on, always at their full-size places.
    if (s < 0.8f) return;

    bool press = LeftPressed();
    DrawRectangleRounded(Rect(190, 70, 520, 46), 0.06f, 6, BUTTON_VIOLET);
    DrawText(type == QUEST_TYPE_STORY ? "New Story-Quest" : "New Quest", 208, 83, 18, Q_GPALE);
    Rectangle close = Rect(670, 78, 30, 30);
    bool closeHot = Over(close);
    DrawRectangleRounded(close, 0.3f, 4, closeHot ? Color{60, 20, 20, 255} : C_LIFT);
    DrawXMark(close, 2.0f, C_RED);

    // A field's place in this table is its number in qc.focus: 0 name, 1 description, 2 CP, 3 XP.
    // The Enter test at the end relies on the description being 1. The entries point at qc's own
    // buffers, so nothing has to be copied back.
    QuestField fields[] = {
        {Rect(208, 148, 484, 34), "Quest Name", qc.name, (int)sizeof qc.name, false},
        {Rect(208, 214, 484, 58), "Description", qc.desc, (int)sizeof qc.desc, false},
        {Rect(208, 310, 236, 34), "CP Reward", qc.cp, (int)sizeof qc.cp, true},
        {Rect(456, 310, 236, 34), "XP Reward", qc.xp, (int)sizeof qc.xp, true},
    };
    QuestFields(fields, (int)(sizeof fields / sizeof fields[0]), &qc.focus, true, press, dt);

    Rectangle create = Rect(208, 476, 236, 40);
    bool createHot = Over(create);
    QButton(create, "Create Quest", GREEN_FILL, C_GREEN, createHot);
    Rectangle cancel = Rect(456, 476, 236, 40);
    bool cancelHot = Over(cancel);
    QButton(cancel, "Cancel", RED_FILL, C_RED, cancelHot);

    // Closing is tested first and returns, so Enter in the same frame as "Cancel" creates no
    // quest.
    if (press && (closeHot || cancelHot)) {
        quest_create = false;
        return;
    }
    // Enter in the description does nothing: it stays one line.
    if ((createHot && press) || (IsKeyPressed(KEY_ENTER) && qc.focus != 1)) CreateStoryQuest(type);
}

// ---------------------------------------------------------------------------------------------
// View modal
// ---------------------------------------------------------------------------------------------

struct ViewLayout {
    // Positions for one size of the view modal. statusRight is the panel's right edge, and the
    // status text ends 16 before it; dividerEnd is where the divider stops, not its length.
    Rectangle panel;
    int left, titleY, statusY, statusRight, badgeY, xpBadgeX, dividerY, dividerEnd, sectionY, firstLineY, buttonsY,
        buttonW;
};
// Built and generated quests show objectives and need the larger panel.
static const ViewLayout VIEW_LARGE = {{190, 60, 520, 480}, 208, 74, 77, 710, 116, 310, 146, 692, 156, 174, 488, 236};
// In both layouts the first button ends at 444 (208 + 236, 218 + 226), 6 short of the fixed 450
// where "Close" starts.
static const ViewLayout VIEW_SMALL = {{200, 110, 500, 380}, 218, 124, 127, 700, 166, 320, 196, 682, 206, 224, 438, 226};

// Where the next wrapped line goes; it travels through WrapDescription as ctx.
struct WrapPen {
    int x, y;
};

static int MeasureDefault(const char *text, int size) { return MeasureText(text, size); }

// ctx has to be a WrapPen. Moving it down by 18 is what stacks the lines, and an empty line moves
// it too, so blank lines show as gaps.
static void DrawWrappedLine(const char *line, void *ctx) {
    WrapPen *pen = (WrapPen *)ctx;
    DrawText(line, pen->x, pen->y, 14, C_TEXT);
    pen->y += 18;
}

// Returns the objective whose "Complete" was pressed, or -1.
static int DrawObjectives(const Quest *q, const ViewLayout &L, bool press) {
    // The click is handed back rather than applied, so the quest stays unchanged while its rows
    // are drawn.
    int clicked = -1;
    DrawText("OBJECTIVES", L.left, L.sectionY, 12, Q_TDIM);
    for (int i = 0; i < q->objectiveCount; i++) {
        const QuestObjective *o = &q->objectives[i];
        // Rows are 28 high at a step of 32, so in the large layout the third starts at 174 + 64 =
        // 238. The fixed x values here match that layout, the one chosen for the quests that get
        // this far.
        int r = L.firstLineY + 32 * i;
        // Progress beyond the amount counts as complete too.
        bool complete = o->progress >= o->amount;
        DrawRectangleRounded(Rect(208, r, 484, 28), 0.12f, 6, complete ? Color{16, 38, 20, 255} : C_LIFT);
        char text[OBJECTIVE_TEXT_CAP];
        ObjectiveText(o, text);
        char counts[32];
        snprintf(counts, sizeof counts, "%d / %d", o->progress, o->amount);
        DrawText(text, 218, r + 7, 13, complete ? C_GREEN_L : C_TEXT);
        DrawText(counts, 542, r + 7, 13, complete ? C_GREEN_L : C_MUTED);
        if (complete) {
            DrawText("Done", 630, r + 7, 13, C_GREEN_L);
            // A complete objective gets no button and so cannot be pressed again.
            continue;
        }
        Rectangle btn = Rect(608, r + 3, 76, 22);
        bool hot = Over(btn);
        QButton(btn, "Complete", GREEN_FILL, C_GREEN_L, hot);
        if (hot && press) clicked = i;
    }
    if (q->rewardItemCount > 0) {
        // The first free line below the objectives: three rows give 174 + 96 = 270.
        int b = L.firstLineY + 32 * q->objectiveCount;
        DrawText("ITEM REWARDS", 208, b + 6, 12, Q_TDIM);
        int px = 208;
        for (int i = 0; i < q->rewardItemCount; i++) {
            Badge(px, b + 22, q->rewardItems[i], Q_XP_DIM, Q_XP);
            // A badge is 16 wider than its text, so 24 leaves about 8 between neighbours.
            px += MeasureText(q->rewardItems[i], 12) + 24;
        }
    }
    return clicked;
}

void DrawQuestViewModal(void) {
    // Taken and cleared before any return, so the flag cannot live on and swallow a later click.
    bool fresh = viewOpenedThisFrame;
    viewOpenedThisFrame = false;
    // -1 is the closed modal; the upper test keeps an index beyond the last quest from being read.
    if (quest_view < 0 || quest_view >= questCount) return;
    Quest *q = &quests[quest_view];
    const ViewLayout &L = q->gen ? VIEW_LARGE : VIEW_SMALL;
    bool press = LeftPressed() && !fresh;

    DrawRectangle(0, 0, 900, 600, Q_OVERLAY);
    Rectangle p = L.panel;
    DrawRectangleRounded(p, 0.07f, 8, Color{14, 11, 30, 255});
    DrawRectangleRoundedLinesEx(p, 0.07f, 8, 1.5f, Q_GDIM);
    DrawRectangleRoundedLinesEx(Rectangle{p.x - 2, p.y - 2, p.width + 4, p.height + 4}, 0.07f, 8, 1.0f,
                                WithAlpha(C_GOLD, 35));
    DrawRectangleRounded(Rectangle{p.x, p.y, p.width, 48}, 0.07f, 6, Color{22, 17, 48, 255});

    DrawText(q->name, L.left, L.titleY, 17, q->done ? Q_TDIM : Q_GPALE);
    const char *status = q->done ? "Completed" : "Active";
    // Placed by its right edge, because "Completed" and "Active" differ in width.
    DrawText(status, L.statusRight - MeasureText(status, 13) - 16, L.statusY, 13, q->done ? C_GREEN : C_RED);
    QBadge(L.left, L.badgeY, "CP", q->cp, Q_CP_DIM, Q_CP);
    QBadge(L.xpBadgeX, L.badgeY, "XP", q->xp, Q_XP_DIM, Q_XP);
    if (q->gen) QuestLevelBadges((int)p.x + 222, L.badgeY, q->lvl, q->diff);
    DrawLine(L.left, L.dividerY, L.dividerEnd, L.dividerY, C_BORDER);

    int objectiveClicked = -1;
    if (q->gen) {
        objectiveClicked = DrawObjectives(q, L, press);
    } else {
        DrawText("Description:", L.left, L.sectionY, 12, Q_TDIM);
        if (q->desc[0] == 0) {
            DrawText("No description.", L.left, L.firstLineY, 14, Q_TDARK);
        } else {
            WrapPen pen = {L.left, L.firstLineY};
            // The 14 has to equal the size DrawWrappedLine draws with, or lines would be measured
            // for another font. A width of 456 from 218 ends at 674, inside the divider's end at
            // 682.
            WrapDescription(q->desc, 456, 14, MeasureDefault, DrawWrappedLine, &pen);
        }
    }

    Rectangle toggle = Rect(L.left, L.buttonsY, L.buttonW, 40);
    bool toggleHot = Over(toggle);
    if (q->done) QButton(toggle, "Mark unfinished", Color{35, 12, 12, 255}, C_RED, toggleHot);
    else QButton(toggle, "Mark finished", Color{12, 35, 18, 255}, C_GREEN, toggleHot);
    Rectangle close = Rect(450, L.buttonsY, L.buttonW, 40);
    bool closeHot = Over(close);
    QButton(close, "Close", Color{30, 22, 55, 255}, Q_BORDER2, closeHot);

    // One chain, applied after drawing, so a press changes one thing at most.
    if (objectiveClicked >= 0) {
        QuestObjective *o = &q->objectives[objectiveClicked];
        // One press finishes the objective whatever its progress was. The quest's own done flag
        // stays as it is, even after the last objective.
        o->progress = o->amount;
        QuestSaveAndNotify(nullptr);
    } else if (toggleHot && press) {
        q->done = !q->done;
        QuestSaveAndNotify(q->done ? "Quest completed" : "Quest reopened");
    } else if (closeHot && press) {
        quest_view = -1;
    }
}
