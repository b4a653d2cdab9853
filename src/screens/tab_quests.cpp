// tab_quests: sub-tabs, quest lists, the Tree Quests placeholder, the create and view modals.
#include "tab_quests.h"

#include "common.h"
#include "find_bar.h"
#include "quest_actions.h"
#include "quest_gen.h"
#include "quest_widgets.h"
#include "report.h"
#include "settings_actions.h"
#include "text.h"
#include "tab_quests_builder.h"
#include "tab_quests_chains.h"

#include <cstdio>
#include <cstring>

// The name of the quest the view shows, to find it again after its file changed under it.
static char viewedName[QUEST_NAME_CAP];

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr int PAGE_W = 660;
constexpr int LIST_BOTTOM = 524; // quest lists end here; the buttons row follows
constexpr int BUTTON_ROW_Y = 528;
constexpr int BUTTON_ROW_H = 38;
constexpr int ROW_STEP = QUEST_ROW_STEP;
constexpr int ROW_H = 54;
constexpr int WHEEL_STEP = 22;
// Counted in characters, not bytes, so text with accents is cut at the same length as plain text.
constexpr int DESC_LINE_SHOWN = 44;
constexpr int WORD_MAX = 63; // longer words are broken when wrapped
// In bytes, ending zero included. It bounds both the line being filled and the candidate that is
// measured.
constexpr int WRAP_LINE_CAP = 512;
// A badge advances by its text plus 24, so three of the widest take 3 * 160 = 480 of the 484 units
// the objective rows span.
constexpr int REWARD_ITEM_MAX_W = 136;

// Indexed by the sub-tab's number, so the order must follow QuestSubTab.
static const char *const subTabNames[SUBTAB_COUNT] = {"Quests", "Story Quests", "Chain Quests", "Tree Quests"};

constexpr Color BUTTON_TEAL = {20, 40, 55, 255};
constexpr Color OBJECTIVE_DONE = {16, 38, 20, 255};
constexpr Color FINISH_FILL = {12, 35, 18, 255};
constexpr Color UNFINISH_FILL = {35, 12, 12, 255};
constexpr Color CLOSE_FILL = {30, 22, 55, 255};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static QuestCreateForm qc;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static void DrawCentred(const char *text, int x, int w, int y, int size, Color c) {
    DrawUiText(text, x + (w - MeasureUiText(text, size)) / 2, y, size, c);
}

// ---------------------------------------------------------------------------------------------
// Pure rules
// ---------------------------------------------------------------------------------------------

void QuestListDescLine(const char *desc, char *out) {
    // Here at counts bytes and chars counts characters. A text of 44 characters passes unchanged,
    // while one of 45 becomes its first 44 and "...". As UTF-8 takes up to 4 bytes a character,
    // out needs room for 44 * 4 + 4 = 180 bytes.
    size_t at = 0;
    int chars = 0;
    while (desc[at] && chars < DESC_LINE_SHOWN) {
        int n;
        Utf8Decode(desc + at, &n);
        at += (size_t)n, chars++;
    }
    memcpy(out, desc, at);
    // The 4 bytes are three dots and the ending zero, which the copy above does not write.
    if (desc[at]) memcpy(out + at, "...", 4);
    else out[at] = 0;
}

// Fills lines greedily: a word joins the current line if the result still fits, else the line is
// emitted and the word starts the next. With room for five equal letters, "aa bb cc" gives "aa bb"
// and "cc". Width and output come from the callbacks, so the rule needs no font or screen, and ctx
// is passed through to emit untouched.
void WrapDescription(const char *text, int maxWidth, int fontSize, TextWidthFn measure, WrapLineFn emit, void *ctx) {
    char line[WRAP_LINE_CAP] = "";
    char cand[WRAP_LINE_CAP];
    const char *p = text;
    for (;;) {
        // Words and their breaks go by whole characters.
        char word[WORD_MAX + 4];
        int wl = 0;
        while (*p && *p != ' ' && *p != '\n' && wl < WORD_MAX) {
            int n;
            Utf8Decode(p, &n);
            // A character that would cross the limit is left for the next word instead of being
            // split: after 62 bytes, a two-byte one waits. The word therefore holds at most 63
            // bytes and its ending zero.
            if (wl + n > WORD_MAX && wl > 0) break;
            memcpy(word + wl, p, (size_t)n);
            wl += n, p += n;
        }
        word[wl] = 0;
        // A word wider than a whole line is broken where it stops fitting.
        while (Utf8Back(word, (size_t)wl) > 0 && measure(word, fontSize) > maxWidth) {
            // The last character is dropped and the reading position moves back by the same bytes,
            // so what is cut off is read again as the next word. The loop keeps at least one
            // character even if that is too wide, as p would otherwise stop advancing.
            int back = (int)Utf8Back(word, (size_t)wl);
            p -= wl - back;
            wl = back;
            word[wl] = 0;
        }
        // Empty words keep doubled spaces inside a line and vanish at its start.
        if (line[0]) snprintf(cand, sizeof cand, "%s %s", line, word);
        else snprintf(cand, sizeof cand, "%s", word);
        // Applies only when something is on the line already. A first word is accepted as it is,
        // so no empty line is emitted ahead of it.
        if (line[0] && measure(cand, fontSize) > maxWidth) {
            emit(line, ctx);
            safe_strncpy(line, word, sizeof line);
        } else {
            safe_strncpy(line, cand, sizeof line);
        }
        if (*p == ' ') {
            p++;
        } else if (*p == '\n') {
            // Emitted even when empty, so "a", two line breaks and "b" give three lines, the
            // middle one blank.
            emit(line, ctx);
            line[0] = 0;
            p++;
        } else if (*p == 0) {
            break;
        }
        // else: a long word was broken; its rest is the next word.
    }
    // The last line has no break after it and is emitted here. An empty text emits nothing, and a
    // break at the very end adds no blank line.
    if (line[0]) emit(line, ctx);
}

// ---------------------------------------------------------------------------------------------
// Quest list
// ---------------------------------------------------------------------------------------------

enum RowAction { ROW_NONE, ROW_TOGGLE, ROW_VIEW, ROW_DELETE };

// Collects the quests to show, scrolls and draws them as cards, then carries out the one press
// that was noted. Quests are named by their index in quests throughout, since sorting and
// filtering make a card's position something else.
void DrawQuestList(int x, int y, int height, int type, const char *find) {
    int rows[MAX_QUESTS];
    // QuestListRows chooses and orders by the settings, and the find then thins the same array in
    // place. That works because n never runs ahead of k, so no entry is overwritten before it is
    // read.
    int listed = QuestListRows(type, settings.questSort, settings.hideDone, rows), n = 0;
    for (int k = 0; k < listed; k++) {
        const char *texts[] = {quests[rows[k]].name, quests[rows[k]].desc};
        if (FindHolds(find, texts, 2)) rows[n++] = rows[k];
    }
    const int content = ROW_STEP * n;

    // Kept in range every frame, so a shorter list never stays scrolled past its end.
    quest_scroll = (int)ScrollBy((float)quest_scroll, Rect(x, y, PAGE_W, height), (float)WHEEL_STEP, (float)content,
                                 (float)height, true);
    // Rows scrolled past the list's edges are clipped away, and so is their share of the pointer: a
    // click on a sub-tab or a bottom button cannot reach a hidden row's "Delete".
    BeginClip(x, y, PAGE_W, height);
    if (n == 0) {
        bool any = false;
        // Asks whether the type has quests at all, hidden ones included. This tells an empty tab
        // from one whose quests are held back by the find or by "Hide done", and the message names
        // the cause in that order.
        for (int k = 0; k < questCount; k++) any = any || quests[k].type == type;
        const char *empty = !any      ? "No quests yet \u2014 create one below."
                            : find[0] ? "No quest here matches the find."
                                      : "Every quest here is completed: Hide done is on.";
        DrawUiText(empty, x + 16, y + 20, 14, Q_TDARK);
        // This early return must close the clip itself, or it would still be set for whatever is
        // drawn next.
        EndClip();
        return;
    }
    // Deleting or toggling inside the loop could change the quests, and with them the meaning of
    // rows, while cards are still being drawn. The press is kept and acted on after the clip has
    // ended.
    RowAction action = ROW_NONE;
    int target = -1;
    for (int k = 0; k < n; k++) {
        int r = y + ROW_STEP * k - quest_scroll;
        // Cards a whole step above the list or below its end are skipped, and those cut by an edge
        // are left to the clip.
        if (r + ROW_STEP < y || r > y + height) continue;
        Quest *q = &quests[rows[k]];
        Rectangle card = Rect(x, r, PAGE_W, ROW_H);
        bool hovered = UiHover(card);

        Color fill, outline, stripe, title;
        if (q->done) {
            fill = C_DONE_FILL, outline = C_DONE_OUTLINE, stripe = C_GREEN, title = Q_TDIM;
        } else {
            fill = hovered ? C_CARD_HOT : C_PANEL;
            outline = hovered ? Q_BORDER2 : C_BORDER;
            stripe = C_RED, title = Q_GPALE;
        }
        DrawRectangleRounded(card, 0.05f, 4, fill);
        DrawRectangleRoundedLinesEx(card, 0.05f, 4, 1.0f, outline);
        DrawRectangle(x, r, 4, ROW_H, stripe);

        Rectangle box = Rect(x + 12, r + 17, 20, 20);
        DrawRectangleRec(box, C_FIELD_FILL);
        DrawRectangleLinesEx(box, 1.5f, q->done ? C_GREEN : Q_BORDER2);
        if (q->done) DrawXMark(box, 2.0f, C_GREEN);
        if (UiPressed(box)) action = ROW_TOGGLE, target = rows[k];

        // The title and a built quest's badges end before the CP badge.
        int badges = q->gen ? 10 + QuestLevelBadgesWidth(q->lvl, q->diff) : 0;
        // The title may use 476 - 8 - 40 = 428 units, less the level badges of a built quest,
        // which follow 10 units behind it.
        int titleW = DrawFitText(q->name, x + 40, r + 8, 15, 476 - 8 - 40 - badges, title);
        if (q->gen) QuestLevelBadges(x + 50 + titleW, r + 6, q->lvl, q->diff);
        char descLine[QUEST_DESC_LINE_CAP];
        QuestListDescLine(q->desc, descLine);
        DrawUiText(descLine, x + 40, r + 28, 12, Q_TDIM);
        QBadge(x + 476, r + 8, "CP", q->cp, Q_CP_DIM, Q_CP);
        QBadge(x + 566, r + 8, "XP", q->xp, Q_XP_DIM, Q_XP);

        Rectangle view = Rect(x + 476, r + 30, 88, 22);
        if (QButton(view, "View", C_LIFT, Q_BORDER2)) action = ROW_VIEW, target = rows[k];
        Rectangle del = Rect(x + 570, r + 30, 86, 22);
        if (QButton(del, "Delete", C_CANCEL_FILL, C_RED)) action = ROW_DELETE, target = rows[k];
    }
    EndClip();

    // Beside the cards, not over their "Delete" buttons.
    DrawScrollThumb(Rect(x + PAGE_W + THUMB_GAP, y, 5, height), (float)quest_scroll, (float)content, 24.0f);

    switch (action) {
    case ROW_TOGGLE: ShowOutcome(ActQuestToggleDone(target, QUEST_FROM_LIST)); break;
    case ROW_VIEW:
        // The index opens the view, and the name is what QuestTabOnReload searches for if that
        // index no longer fits. The press is used up, as the dialog may be drawn in this same
        // frame with its buttons under the pointer.
        quest_view = target;
        safe_strncpy(viewedName, quests[target].name, sizeof viewedName);
        UiSwallowPress();
        break;
    case ROW_DELETE: {
        ActionOutcome o = ActQuestDelete(target);
        ShowOutcome(o);
        // A refused delete leaves the list as long as it was, so the offset is corrected only
        // after a real one.
        if (ActionChanged(o)) quest_scroll = QuestScrollAfterDelete(quest_scroll);
        break;
    }
    case ROW_NONE: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Tab
// ---------------------------------------------------------------------------------------------

static void OpenStoryQuestCreate(void) {
    // Empties the texts and returns focus and opening scale to zero, so the dialog starts anew
    // whatever was typed before a cancel. Clearing by bytes requires QuestCreateForm to stay plain
    // data.
    memset(&qc, 0, sizeof qc);
    quest_create = true;
    UiSwallowPress();
}

static void DrawTreeQuestsPlaceholder(int x, int y) {
    int top = y + 74, h = 570 - top;
    Panel(Rect(x, top, PAGE_W, h), C_LIFT, C_BORDER);
    int m = top + h / 2;
    DrawCentred("Tree Quests", x, PAGE_W, m - 20, 18, C_GOLD_L);
    DrawCentred("Coming soon...", x, PAGE_W, m + 8, 14, C_MUTED);
}

// The title row's right: the find field while open, the order (a press takes the next one) and
// whether completed quests are hidden. Returns the find.
static const char *DrawListHeader(int x, int y, int type) {
    // Indexed by the current order, so the labels must follow QuestSort. The button names the
    // order in force, not the one a press would choose.
    static const char *const ORDER_LABELS[QUEST_SORT_COUNT] = {"Order: As kept", "Order: Newest", "Order: Name",
                                                               "Order: Reward"};
    // The two lists have separate find ids, so the field is told which of them it serves.
    const char *find = FindBar(type == QUEST_TYPE_STORY ? FIND_STORY : FIND_QUESTS, Rect(x + 130, y - 2, 290, 32));
    bool hide = settings.hideDone;
    bool order = SmallBtn(Rect(x + PAGE_W - 236, y + 2, 134, 26), ORDER_LABELS[settings.questSort], C_VIOLET, C_MUTED);
    bool done = SmallBtn(Rect(x + PAGE_W - 96, y + 2, 96, 26), "Hide done", hide ? C_GOLD_D : C_VIOLET,
                         hide ? C_GOLD_L : C_MUTED);
    // The remainder brings the last order back to the first. Both settings are changed ahead of
    // DrawQuestList, which the tab calls after this header.
    if (order) ShowOutcome(ActSetQuestSort((QuestSort)((settings.questSort + 1) % QUEST_SORT_COUNT)));
    if (done) ShowOutcome(ActSetHideDone(!hide));
    return find;
}

static void DrawSubTabs(int x, int y) {
    // A click takes effect for the sub-tabs drawn after it in the same frame.
    for (int i = 0; i < SUBTAB_COUNT; i++) {
        // Four tabs of 162 at a pitch of 166 end at 3 * 166 + 162 = 660, exactly the page width.
        int tx = x + 166 * i;
        Rectangle r = Rect(tx, y + 40, 162, 26);
        bool hovered = UiHover(r);
        bool selected = quest_tab == i;
        Color fill = selected ? C_VIOLET : hovered ? C_LIFT : C_PANEL;
        DrawRectangleRounded(r, 0.25f, 6, fill);
        DrawRectangleRoundedLinesEx(r, 0.25f, 6, 1.0f, selected ? C_GOLD : C_BORDER);
        if (selected) DrawRectangle(tx, y + 40, 162, 3, C_GOLD);
        DrawCentred(subTabNames[i], tx, 162, y + 47, 12, selected ? C_GOLD_L : C_MUTED);
        if (UiPressed(r)) {
            quest_tab = (QuestSubTab)i;
            // One offset serves the quest and the story list, so it is cleared on a switch.
            // Pressing the tab already selected also returns to the top.
            quest_scroll = 0;
        }
    }
}

// Sub-tabs come first, so a press decides which page is drawn in this same frame. Chain and tree
// pages draw themselves and return early; the other two share header and list and differ in their
// type and their buttons. The level is handed on to the builder and the generator.
void DrawTabQuests(int x, int y, int level) {
    DrawUiText("QUESTS", x, y, 22, C_GOLD_L);
    HDivider(x, y + 34, PAGE_W);
    DrawSubTabs(x, y);

    if (quest_tab == SUBTAB_CHAINS) {
        DrawChainQuestsPage(x, y);
        return;
    }
    if (quest_tab == SUBTAB_TREE) {
        DrawTreeQuestsPlaceholder(x, y);
        return;
    }
    const char *find = DrawListHeader(x, y, SubTabQuestType(quest_tab));
    // The list takes what lies between the header and the button row: with y at 122, that is 524 -
    // 196 = 328 units.
    DrawQuestList(x, y + 74, LIST_BOTTOM - (y + 74), SubTabQuestType(quest_tab), find);

    if (quest_tab == SUBTAB_QUESTS) {
        bool add =
            QuestPageButton(Rect(x, BUTTON_ROW_Y, 326, BUTTON_ROW_H), "+ New Quest", C_PAGE_BUTTON, C_GOLD, C_GOLD_L);
        bool gen = QuestPageButton(Rect(x + 334, BUTTON_ROW_Y, 326, BUTTON_ROW_H), "Generate Quest", BUTTON_TEAL,
                                   C_BLUE_L, C_BLUE_L);
        if (add) OpenQuestBuilder(level);
        if (gen) GenerateQuestNow(level);
    } else {
        if (QuestPageButton(Rect(x, BUTTON_ROW_Y, PAGE_W, BUTTON_ROW_H), "+ New Story-Quest", C_PAGE_BUTTON, C_GOLD,
                            C_GOLD_L))
            OpenStoryQuestCreate();
    }
}

// ---------------------------------------------------------------------------------------------
// Create modal
// ---------------------------------------------------------------------------------------------

QuestCreateForm *QuestCreateFormState(void) { return &qc; }

void QuestTabReset(void) {
    QuestTabStateReset();
    memset(&qc, 0, sizeof qc);
}

// Keeps an open view on its quest after the list was read again. The old index stays if it still
// holds the same name, which also settles the case of two quests sharing one. Otherwise the first
// quest of that name is taken, and if there is none, the view closes through the -1.
void QuestTabOnReload(void) {
    if (quest_view < 0) return;
    // The bound must be tested before the name, as the list may now be shorter than the index.
    if (quest_view < questCount && strcmp(quests[quest_view].name, viewedName) == 0) return;
    int found = -1;
    for (int i = 0; i < questCount && found < 0; i++)
        if (strcmp(quests[i].name, viewedName) == 0) found = i;
    quest_view = found;
}

// Hands the fields over as typed, the rewards still being text. A refusal leaves the dialog open
// with its contents, and only a quest really created closes it and moves the list.
static void CreateStoryQuest(int type) {
    ActionOutcome o = ActQuestCreate(qc.name, qc.desc, qc.cp, qc.xp, type);
    ShowOutcome(o);
    if (!ActionChanged(o)) return;
    quest_create = false;
    QuestListShowLast();
}

void DrawQuestCreateModal(int type, float dt) {
    // The scale lives in the form and moves on with dt. The panel grows around its centre at 450,
    // 300: at 0.5 it is 260 by 230 and starts at 320, 185, and at full size it starts at 190, 70,
    // where the title band is fixed.
    float s = QuestCreateScale(&qc.mscale, dt);
    float w = 520.0f * s, h = 460.0f * s;
    Rectangle panel = Rect((int)(450.0f - w / 2), (int)(300.0f - h / 2), (int)w, (int)h);
    // The contents appear from 80 % of the full size on, always at their full-size places.
    const ModalLook look = {.roundness = 0.07f,
                            .glow = 50,
                            .band = Rect(190, 70, 520, 46),
                            .bandRoundness = 0.06f,
                            .title = type == QUEST_TYPE_STORY ? "New Story-Quest" : "New Quest",
                            .titleX = 208,
                            .titleY = 83,
                            .close = Rect(670, 78, 30, 30)};
    bool closed = ModalFrame(panel, look, s >= 0.8f);
    // Until the contents appear, neither fields nor buttons run, so Enter cannot create a quest
    // from a dialog that is still opening.
    if (s < 0.8f) return;

    QuestField fields[] = {
        {Rect(208, 148, 484, 34), "Quest Name", qc.name, (int)sizeof qc.name, false},
        {Rect(208, 214, 484, 58), "Description", qc.desc, (int)sizeof qc.desc, false},
        {Rect(208, 310, 236, 34), "CP Reward", qc.cp, (int)sizeof qc.cp, true},
        {Rect(456, 310, 236, 34), "XP Reward", qc.xp, (int)sizeof qc.xp, true},
    };
    QuestFields(fields, (int)(sizeof fields / sizeof fields[0]), &qc.focus, true);

    bool create = QButton(Rect(208, 476, 236, 40), "Create Quest", C_OK_FILL, C_GREEN);
    bool cancel = QButton(Rect(456, 476, 236, 40), "Cancel", C_CANCEL_FILL, C_RED);

    // Tested before creating, so a cancel wins over Enter in the same frame. The text stays in the
    // form, but OpenStoryQuestCreate clears it before the next use.
    if (closed || cancel) {
        quest_create = false;
        return;
    }
    // Enter in the description does nothing: it stays one line.
    if (create || (UiKeyPressed(KEY_ENTER) && qc.focus != FOCUS_DESC)) CreateStoryQuest(type);
}

// ---------------------------------------------------------------------------------------------
// View modal
// ---------------------------------------------------------------------------------------------

struct ViewLayout {
    Rectangle panel;
    int left;    // left edge of the title, badges, texts and the first button
    int titleY;  // the quest's name
    int statusY; // "Active" / "Completed", right-aligned 16 units short of statusRight
    int statusRight;
    int badgeY; // the CP and XP badges (and the level badges of a built quest)
    int xpBadgeX;
    int dividerY, dividerEnd;
    int sectionY;   // "OBJECTIVES" or "Description:"
    int firstLineY; // the first objective row or description line
    int buttonsY;   // the two buttons at the bottom
    int buttonW;
};
// Built and generated quests show objectives and need the larger panel.
static const ViewLayout VIEW_LARGE = {.panel = {190, 60, 520, 480},
                                      .left = 208,
                                      .titleY = 74,
                                      .statusY = 77,
                                      .statusRight = 710,
                                      .badgeY = 116,
                                      .xpBadgeX = 310,
                                      .dividerY = 146,
                                      .dividerEnd = 692,
                                      .sectionY = 156,
                                      .firstLineY = 174,
                                      .buttonsY = 488,
                                      .buttonW = 236};
// Title, badges and texts keep their distance from the panel's corner: the panel starts 10 further
// right and 50 lower than the large one, and so do they. The buttons end 12 above the bottom edge
// in both.
static const ViewLayout VIEW_SMALL = {.panel = {200, 110, 500, 380},
                                      .left = 218,
                                      .titleY = 124,
                                      .statusY = 127,
                                      .statusRight = 700,
                                      .badgeY = 166,
                                      .xpBadgeX = 320,
                                      .dividerY = 196,
                                      .dividerEnd = 682,
                                      .sectionY = 206,
                                      .firstLineY = 224,
                                      .buttonsY = 438,
                                      .buttonW = 226};

// The drawing position handed to WrapDescription as ctx. DrawWrappedLine moves y down 18 for each
// line, blank ones included, and so keeps the place between calls.
struct WrapPen {
    int x, y;
};

static int MeasureDefault(const char *text, int size) { return MeasureUiText(text, size); }

static void DrawWrappedLine(const char *line, void *ctx) {
    WrapPen *pen = (WrapPen *)ctx;
    DrawUiText(line, pen->x, pen->y, 14, C_TEXT);
    pen->y += 18;
}

// Returns the objective whose "Complete" was pressed, or -1.
static int DrawObjectives(const Quest *q, const ViewLayout &L) {
    // The rows stand at fixed x positions that fit VIEW_LARGE, the layout built quests get.
    // Passing the small layout would put them off its panel's margins.
    int clicked = -1;
    DrawUiText("OBJECTIVES", L.left, L.sectionY, 12, Q_TDIM);
    for (int i = 0; i < q->objectiveCount; i++) {
        const QuestObjective *o = &q->objectives[i];
        int r = L.firstLineY + 32 * i;
        // Progress beyond the amount also counts as complete, and so does an amount of zero.
        bool complete = o->progress >= o->amount;
        DrawRectangleRounded(Rect(208, r, 484, 28), 0.12f, 6, complete ? OBJECTIVE_DONE : C_LIFT);
        char text[OBJECTIVE_TEXT_CAP];
        ObjectiveText(o, text);
        char counts[32];
        snprintf(counts, sizeof counts, "%d / %d", o->progress, o->amount);
        // Wide counts move left, never under "Complete" or "Done"; the text ends before them.
        int countsX = Min(542, (complete ? 630 : 608) - 8 - MeasureUiText(counts, 13));
        // For an open row the counts must end by 600. At 40 wide they stay at 542 and leave the
        // text 314 units; at 80 wide they move to 520 and leave it 292.
        DrawFitText(text, 218, r + 7, 13, countsX - 10 - 218, complete ? C_GREEN_L : C_TEXT);
        DrawUiText(counts, countsX, r + 7, 13, complete ? C_GREEN_L : C_MUTED);
        if (complete) {
            DrawUiText("Done", 630, r + 7, 13, C_GREEN_L);
            // A finished objective gets no button, so it cannot be reported as clicked.
            continue;
        }
        Rectangle btn = Rect(608, r + 3, 76, 22);
        if (QButton(btn, "Complete", C_OK_FILL, C_GREEN_L)) clicked = i;
    }
    if (q->rewardItemCount > 0) {
        // Rewards follow directly below the last objective: with three of them b is 174 + 96 =
        // 270, the heading stands at 276 and the badges at 292.
        int b = L.firstLineY + 32 * q->objectiveCount;
        DrawUiText("ITEM REWARDS", 208, b + 6, 12, Q_TDIM);
        int px = 208;
        // Three badges share the panel's width.
        for (int i = 0; i < q->rewardItemCount; i++) {
            char item[FIT_CAP];
            FitText(q->rewardItems[i], 12, REWARD_ITEM_MAX_W, item, (int)sizeof item);
            Badge(px, b + 22, item, Q_XP_DIM, Q_XP);
            px += MeasureUiText(item, 12) + 24;
        }
    }
    return clicked;
}

// Shows the quest at quest_view, with objectives if it was built and a wrapped description if not.
// Buttons are read while drawing, but their actions wait until the end, because q points into the
// list they may change.
void DrawQuestViewModal(void) {
    if (quest_view < 0 || quest_view >= questCount) return;
    Quest *q = &quests[quest_view];
    // Noted again in every frame the view is drawn, so a reload can also follow a quest whose view
    // was opened from elsewhere or whose name has changed meanwhile.
    safe_strncpy(viewedName, q->name, sizeof viewedName);
    const ViewLayout &L = q->gen ? VIEW_LARGE : VIEW_SMALL;
    Rectangle p = L.panel;
    const char *status = q->done ? "Completed" : "Active";
    int statusX = L.statusRight - MeasureUiText(status, 13) - 16;
    char title[FIT_CAP];
    // The title ends 12 units before the status. In the large panel, a status 56 wide starts at
    // 710 - 56 - 16 = 638, which leaves the name 418.
    FitText(q->name, 17, statusX - 12 - L.left, title, (int)sizeof title);
    ModalFrame(p, {.fill = C_PICKER_FILL,
                   .outline = Q_GDIM,
                   .roundness = 0.07f,
                   .glow = 35,
                   .band = {p.x, p.y, p.width, 48},
                   .bandFill = C_PICKER_BAND,
                   .title = title,
                   .titleX = L.left,
                   .titleY = L.titleY,
                   .titleSize = 17,
                   .titleColor = q->done ? Q_TDIM : Q_GPALE});

    DrawUiText(status, statusX, L.statusY, 13, q->done ? C_GREEN : C_RED);
    QBadge(L.left, L.badgeY, "CP", q->cp, Q_CP_DIM, Q_CP);
    QBadge(L.xpBadgeX, L.badgeY, "XP", q->xp, Q_XP_DIM, Q_XP);
    if (q->gen) QuestLevelBadges((int)p.x + 222, L.badgeY, q->lvl, q->diff);
    DrawLine(L.left, L.dividerY, L.dividerEnd, L.dividerY, C_BORDER);

    // Stays -1 for a quest without objectives, so the test at the end falls through to the two
    // buttons.
    int objectiveClicked = -1;
    if (q->gen) {
        objectiveClicked = DrawObjectives(q, L);
    } else {
        DrawUiText("Description:", L.left, L.sectionY, 12, Q_TDIM);
        // WrapDescription emits nothing for an empty text, which would leave the space below the
        // heading blank.
        if (q->desc[0] == 0) {
            DrawUiText("No description.", L.left, L.firstLineY, 14, Q_TDARK);
        } else {
            WrapPen pen = {L.left, L.firstLineY};
            WrapDescription(q->desc, 456, 14, MeasureDefault, DrawWrappedLine, &pen);
        }
    }

    Rectangle toggle = Rect(L.left, L.buttonsY, L.buttonW, 40);
    bool toggled = q->done ? QButton(toggle, "Mark unfinished", UNFINISH_FILL, C_RED)
                           : QButton(toggle, "Mark finished", FINISH_FILL, C_GREEN);
    // The fixed 450 suits both layouts, as the first button ends at 444 in each: 208 + 236 and 218
    // + 226.
    bool closed = QButton(Rect(450, L.buttonsY, L.buttonW, 40), "Close", CLOSE_FILL, Q_BORDER2);

    // At most one of the three happens in a frame, and the objective comes first. Completing or
    // toggling leaves the view open, so the new state can be seen there.
    if (objectiveClicked >= 0) {
        ShowOutcome(ActQuestCompleteObjective(quest_view, objectiveClicked));
    } else if (toggled) {
        ShowOutcome(ActQuestToggleDone(quest_view, QUEST_FROM_VIEW));
    } else if (closed) {
        quest_view = -1;
    }
}

// ---------------------------------------------------------------------------------------------
// The tab as the shell sees it
// ---------------------------------------------------------------------------------------------

bool QuestTabDialogOpen(void) { return quest_create || quest_view >= 0 || ChainModalOpen(); }

// Leaves out the quest view, which QuestTabDialogOpen counts: it has no fields to type in, while
// the create dialogs and chain modals are treated as forms.
bool QuestTabFormOpen(void) { return quest_create || ChainModalOpen(); }

// One press closes one thing, tried in a fixed order: the create dialog, then the quest view, then
// the chain modals. In the builder, an open target picker goes before the dialog itself.
void QuestTabEscape(void) {
    if (quest_create) {
        // In the target picker, Escape closes the picker only: the build stays.
        if (!(quest_tab == SUBTAB_QUESTS && QuestBuilderClosePicker())) quest_create = false;
    } else if (quest_view >= 0) {
        quest_view = -1;
    } else if (ChainModalOpen()) {
        ChainHandleEscape();
    }
}

void DrawQuestTabDialogs(float dt) {
    // One flag serves both create dialogs, and the sub-tab decides which is meant. Changing
    // quest_tab while the flag is set would therefore swap one dialog for the other.
    if (quest_create) {
        if (quest_tab == SUBTAB_QUESTS) DrawQuestBuilderModal();
        else DrawQuestCreateModal(QUEST_TYPE_STORY, dt);
    }
    if (quest_view >= 0) DrawQuestViewModal();
    if (ChainModalOpen()) DrawChainModals(dt);
}

// Chain modals have their own state and are not touched. What was typed in the create form stays
// in memory too, as only the flag is cleared.
void CloseQuestModals(void) {
    quest_create = false;
    quest_view = -1;
}
