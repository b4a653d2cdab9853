// tab_quests_builder: the quest builder modal, its target picker and one-click generation.
#include "tab_quests_builder.h"

#include "common.h"
#include "quest_actions.h"
#include "quest_builder.h"
#include "quest_journal.h"
#include "quest_tab_state.h"
#include "quest_widgets.h"
#include "report.h"
#include "text_field.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr Color CELL_SELECTED = {60, 45, 10, 255};
constexpr Color DIMMER = {0, 0, 0, 150};

// Levels moved by one click while Shift is held; without Shift a click moves one. From level 7,
// "+" with Shift asks QBStepLevel for +10. The limits of the level are not checked in this file.
constexpr int LEVEL_STEP_SHIFT = 10;

// The staged objectives sit between the objective count and the bottom buttons; four of them fit
// there only at this spacing, so nothing they show lies under "Create Quest" or "Cancel".
constexpr int OBJ_ROW_TOP = 470;
// Row i starts at 470 + 22 * i, so the fourth one starts at 536 and ends at 556 with its height of
// 20. That is two pixels above the bottom buttons at 558, so a taller step or a fifth row needs a
// new layout.
constexpr int OBJ_ROW_STEP = 22;
constexpr int OBJ_ROW_H = 20;
// The text starts at x 176, so it ends by 664, eight pixels before "Remove" at 672.
constexpr int OBJ_TEXT_MAX_W = 488; // up to the "Remove" button
constexpr int BOTTOM_BUTTONS_Y = 558;
constexpr int BOTTOM_BUTTONS_H = 34;

// The picker's entry grid.
constexpr int GRID_COLUMNS = 3;
// Cells are 208 wide and leave a gap of eight. The third column starts at 126 + 432 = 558 and ends
// at 766, inside the right edge of the search field at 774.
constexpr int CELL_STEP_X = 216;
constexpr int CELL_STEP_Y = 28;
constexpr int CELL_W = 208;
constexpr int CELL_H = 22;
constexpr int GRID_VIEW_H = 292;
// With the cell height of 22, a cell above this top ends before y 220 and so lies wholly over the
// clip area, which starts at 223. Raising this value much would drop cells that are still partly
// visible.
constexpr int CELL_TOP_MIN = 198;
// The clip area ends at 223 + 295 = 518, so a cell that starts below this shows nothing.
constexpr int CELL_TOP_MAX = 518;
constexpr int CELL_TEXT_MAX_W = 196;

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static QuestBuilder qb;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// A field of the builder or its picker: a click focuses it, and the focused one takes the typing.
static void Field(Rectangle r, char *buffer, int capacity, const FieldStyle &style, QBFocus focus) {
    // Every field of the builder and of the picker hands over the same qb.focus, so one field at a
    // time can hold the focus across both dialogs.
    FormField(r, buffer, capacity, style, &qb.focus, focus);
}

// The builder's own fields, with their label above.
static void InputField(Rectangle r, const char *label, char *buffer, int capacity, bool digitsOnly, QBFocus focus) {
    Field(r, buffer, capacity,
          {.look = LOOK_LABELLED, .filter = digitsOnly ? FILTER_DIGITS : FILTER_TEXT, .label = label}, focus);
}

// The flat fields of the target row and the picker, with the text where the row puts it.
static FieldStyle Flat(int textX, int textY, const char *placeholder, FieldFilter filter = FILTER_TEXT) {
    return {.look = LOOK_FLAT, .filter = filter, .placeholder = placeholder, .textX = textX, .textY = textY};
}

// ---------------------------------------------------------------------------------------------
// One-click generation
// ---------------------------------------------------------------------------------------------

void GenerateQuestNow(int playerLevel) {
    // The list jumps to its last quest just when the action changed something; the outcome is
    // reported in either case.
    ActionOutcome o = ActQuestGenerate(playerLevel);
    if (ActionChanged(o)) QuestListShowLast();
    ShowOutcome(o);
}

// ---------------------------------------------------------------------------------------------
// Builder
// ---------------------------------------------------------------------------------------------

QuestBuilder *QuestBuilderState(void) { return &qb; }

// The result tells the caller whether there was a picker to close. On false nothing was changed,
// so an Escape can go on to the next dialog. The builder's own fields are left as they are.
bool QuestBuilderClosePicker(void) {
    if (!qb.targetPickerOpen) return false;
    qb.targetPickerOpen = false;
    return true;
}

// Resets with level 0 because no player level is at hand; OpenQuestBuilder resets again with the
// real one. The open flag quest_create is not touched.
void QuestBuilderReset(void) { ResetQuestBuilder(&qb, 0); }

void OpenQuestBuilder(int playerLevel) {
    quest_create = true;
    // The focus is set after this reset, so typing starts in the name field whatever the reset
    // leaves there.
    ResetQuestBuilder(&qb, playerLevel);
    qb.focus = QB_FOCUS_NAME;
    UiSwallowPress();
}

static void DrawLevelRow(void) {
    DrawUiText("LEVEL", 168, 124, 12, Q_TDIM);
    // The buttons act before the level text is drawn, so a click shows its new level in the same
    // frame.
    int step = UiShiftDown() ? LEVEL_STEP_SHIFT : 1;
    if (SmallBtn(Rect(168, 140, 32, 28), "-", C_VIOLET, C_TEXT)) QBStepLevel(&qb, -step);
    if (SmallBtn(Rect(206, 140, 32, 28), "+", C_VIOLET, C_TEXT)) QBStepLevel(&qb, step);
    DrawUiText(TextFormat("Lv %d", qb.level), 248, 146, 16, C_GOLD_L);
}

static void DrawDifficultyRow(void) {
    DrawUiText("DIFFICULTY", 168, 180, 12, Q_TDIM);
    // The click is remembered and applied after the loop, so all buttons of one frame are drawn
    // against the same qb.diff and two never appear selected.
    int clicked = -1;
    for (int i = 0; i < DIFFICULTY_COUNT; i++) {
        Rectangle r = Rect(168 + 114 * i, 196, 106, 28);
        bool hovered = UiHover(r);
        Color c = DifficultyColor(i);
        bool selected = qb.diff == i;
        DrawRectangleRounded(r, 0.25f, 8, selected ? WithAlpha(c, 60) : hovered ? C_VIOLET : C_LIFT);
        DrawRectangleRoundedLinesEx(r, 0.25f, 8, 1.0f, selected ? c : C_BORDER);
        const char *label = difficultyNames[i];
        // Centres the label in its 106 pixel button: a label 40 wide starts (106 - 40) / 2 = 33
        // pixels in.
        DrawUiText(label, 168 + 114 * i + (106 - MeasureUiText(label, 12)) / 2, 204, 12, selected ? c : C_MUTED);
        if (UiPressed(r)) clicked = i;
    }
    if (clicked >= 0) QBSetDifficulty(&qb, clicked);
}

static void DrawTypeRow(void) {
    DrawUiText("OBJECTIVE", 168, 296, 12, Q_TDIM);
    const char *name =
        (qb.typeIdx >= 0 && qb.typeIdx < genQuestTypeDefCount) ? genQuestTypeDefs[qb.typeIdx].name : "Kill";
    // Both arrows are read here but applied after the name is drawn, so the new name appears in
    // the next frame. DrawTargetRow runs later in this frame and already follows the new type.
    bool prev = SmallBtn(Rect(168, 312, 28, 30), "<", C_VIOLET, C_TEXT);
    bool next = SmallBtn(Rect(704, 312, 28, 30), ">", C_VIOLET, C_TEXT);
    // 450 is the middle between the left edge of "<" at 168 and the right edge of ">" at 732.
    DrawUiText(name, 450 - MeasureUiText(name, 16) / 2, 319, 16, C_GOLD_L);
    if (prev) QBStepType(&qb, -1);
    if (next) QBStepType(&qb, 1);
}

// Starts each visit at the top with an empty search, and puts the focus there so that typing
// filters at once. The text of the new entry field is kept.
static void OpenPicker(void) {
    qb.targetPickerOpen = true;
    qb.targetPickerScroll = 0.0f;
    qb.focus = QB_FOCUS_SEARCH;
    qb.targetSearch[0] = 0;
}

// The selected target with its "Choose..." button at chooseX; the text stops short of the button.
static void DrawTargetChoice(int chooseX) {
    char shown[QUEST_WORD_CAP];
    // The room left for the name is chooseX - 8 - 168: 466 pixels with the button at 642, and 178
    // with it at 354, where the amount field takes the other half. An empty target shows as "-".
    FitText(qb.target[0] ? qb.target : "-", 14, chooseX - 8 - 168, shown, (int)sizeof shown);
    DrawUiText(shown, 168, 381, 14, C_TEXT);
    if (QButton(Rect(chooseX, 374, 90, 28), "Choose...", C_VIOLET, C_MUTED)) OpenPicker();
}

static void DrawTargetRow(void) {
    // May be null; the row then falls through to the plain layout of target and amount. Custom
    // text has neither of these, and a boss target has no amount, so both return early. A timed
    // type uses the same qb.amount buffer under the label "Hours".
    const QuestTypeDef *t = QBTypeRow(&qb);
    if (t && t->form == FORM_CUSTOM) {
        DrawUiText("Custom Objective Text", 168, 358, 12, Q_TDIM);
        Field(Rect(168, 374, 564, 30), qb.customText, (int)sizeof qb.customText,
              Flat(176, 382, "Write exactly what this objective should say..."), QB_FOCUS_CUSTOM);
        return;
    }
    DrawUiText("Target", 168, 358, 12, Q_TDIM);
    if (t && t->pool == POOL_BOSSES) {
        DrawTargetChoice(642);
        return;
    }
    DrawUiText(t && t->form == FORM_TIMED ? "Hours" : "Amount", 456, 358, 12, Q_TDIM);
    DrawTargetChoice(354);
    Field(Rect(456, 374, 276, 28), qb.amount, (int)sizeof qb.amount, Flat(464, 381, nullptr, FILTER_DIGITS),
          QB_FOCUS_AMOUNT);
}

static void DrawStagedObjectives(void) {
    DrawUiText(TextFormat("Objectives: %d / %d", qb.stagedCount, MAX_QUEST_OBJECTIVES), 168, 454, 12,
               qb.stagedCount > 0 ? C_GREEN_L : C_MUTED);
    // Removal waits until the loop is over, because it would change the list and stagedCount while
    // the rows are still being drawn from them.
    int removed = -1;
    for (int i = 0; i < qb.stagedCount; i++) {
        int y = OBJ_ROW_TOP + OBJ_ROW_STEP * i;
        DrawRectangleRounded(Rect(168, y, 564, OBJ_ROW_H), 0.12f, 6, i % 2 == 0 ? C_LIFT : C_PANEL);
        char text[OBJECTIVE_TEXT_CAP], shown[OBJECTIVE_TEXT_CAP];
        ObjectiveText(&qb.staged[i], text);
        FitText(text, 13, OBJ_TEXT_MAX_W, shown, (int)sizeof shown);
        DrawUiText(shown, 176, y + 4, 13, C_TEXT);
        if (QButton(Rect(672, y + 2, 54, OBJ_ROW_H - 4), "Remove", C_CANCEL_FILL, C_RED)) removed = i;
    }
    if (removed >= 0) QBRemoveObjective(&qb, removed);
}

static void AddObjective(void) {
    // A staged objective needs no message, since its row appears in the list below.
    switch (QBAddObjective(&qb)) {
    case QB_ADD_FULL: ShowError("Max 4 objectives."); break;
    case QB_ADD_NO_TEXT: ShowError("Write the objective text first."); break;
    case QB_ADDED: break;
    }
}

static void CreateQuest(void) {
    ActionOutcome o = ActQuestBuild(&qb);
    ShowOutcome(o);
    // When nothing was changed the modal stays open with its input, so the player can correct it
    // and try again.
    if (!ActionChanged(o)) return;
    quest_create = false;
    QuestListShowLast();
}

// ---------------------------------------------------------------------------------------------
// Target picker
// ---------------------------------------------------------------------------------------------

static void DrawPicker(void) {
    // The close button is only noted here. What the picker does with this frame's input is decided
    // at the end, once everything is drawn.
    bool closed = ModalFrame(Rect(110, 70, 680, 460), {.veil = DIMMER,
                                                       .fill = C_PICKER_FILL,
                                                       .outline = C_GOLD,
                                                       .roundness = 0.05f,
                                                       .band = Rect(110, 70, 680, 42),
                                                       .bandFill = C_PICKER_BAND,
                                                       .title = "Choose Target",
                                                       .titleX = 126,
                                                       .titleY = 81,
                                                       .titleSize = 17,
                                                       .close = Rect(752, 76, 30, 30)});

    Field(Rect(126, 124, 648, 30), qb.targetSearch, (int)sizeof qb.targetSearch, Flat(134, 131, "Search..."),
          QB_FOCUS_SEARCH);
    Field(Rect(126, 166, 564, 30), qb.newTargetName, (int)sizeof qb.newTargetName, Flat(134, 173, "New entry..."),
          QB_FOCUS_NEW_TARGET);
    bool addPressed = QButton(Rect(698, 166, 76, 30), "Add", C_OK_FILL, C_GREEN_L);
    DrawLine(126, 206, 774, 206, C_BORDER);

    const GenList *list = QBTargetList(&qb);
    // Scratch for the entries the search lets through: too large for the stack of every frame.
    static int shown[GEN_LIST_CAP];
    // shown holds indices into list->entries, n of them. Selecting and highlighting must go
    // through shown[k]; k itself is just the place in the grid.
    int n = PickerShownEntries(list, qb.targetSearch, shown);
    // Rounds up to whole rows: 7 entries give (7 + 2) / 3 = 3 rows, and none give 0. Ten rows are
    // 280 pixels and fit the view of 292; eleven are 308 and need scrolling.
    int rows = (n + GRID_COLUMNS - 1) / GRID_COLUMNS;
    qb.targetPickerScroll = ScrollBy(qb.targetPickerScroll, Rect(110, 226, 680, GRID_VIEW_H), (float)CELL_STEP_Y,
                                     (float)(CELL_STEP_Y * rows), (float)GRID_VIEW_H);

    // Cells scrolled past the grid's edges are clipped away, and so is their share of the pointer.
    int s = (int)qb.targetPickerScroll;
    int picked = -1;
    BeginClip(110, 223, 680, 295);
    // A missing or empty list is tested first, so that it is not reported as a search without
    // matches.
    if (!list || list->entryCount == 0) DrawUiText("No entries yet - add one above.", 126, 236, 14, C_MUTED);
    else if (n == 0) DrawUiText("No matches.", 126, 236, 14, C_MUTED);
    for (int k = 0; k < n; k++) {
        // Fills the grid row by row: k = 7 falls in column 1 of row 2, at x 342 and y 282 less the
        // scroll.
        int cx = 126 + CELL_STEP_X * (k % GRID_COLUMNS);
        int cy = 226 + CELL_STEP_Y * (k / GRID_COLUMNS) - s;
        if (cy < CELL_TOP_MIN || cy > CELL_TOP_MAX) continue;
        Rectangle cell = Rect(cx, cy, CELL_W, CELL_H);
        bool hovered = UiHover(cell);
        // Compares list indices, so the highlight stays on its entry when the search moves it to
        // another cell.
        bool selected = shown[k] == qb.targetIdx;
        Color fill = selected ? CELL_SELECTED : hovered ? C_VIOLET : C_LIFT;
        Color outline = selected ? C_GOLD : hovered ? C_BORDER : C_LIFT;
        DrawRectangleRounded(cell, 0.15f, 6, fill);
        DrawRectangleRoundedLinesEx(cell, 0.15f, 6, 1.0f, outline);
        char text[QUEST_WORD_CAP];
        FitText(list->entries[shown[k]], 13, CELL_TEXT_MAX_W, text, (int)sizeof text);
        DrawUiText(text, cx + 8, cy + 6, 13, selected ? C_GOLD_L : C_TEXT);
        if (UiPressed(cell)) picked = shown[k];
    }
    EndClip();
    DrawScrollThumb(Rect(774 + THUMB_GAP, 226, THUMB_W, GRID_VIEW_H), qb.targetPickerScroll,
                    (float)(CELL_STEP_Y * rows), THUMB_MIN);

    // One action at most per frame, in this order: close, a clicked cell, adding an entry, Enter
    // in the search. Closing therefore leaves the target unchanged. The adding branch does not
    // close the picker itself, so the outcome can be seen and the entry chosen.
    if (closed) {
        qb.targetPickerOpen = false;
    } else if (picked >= 0) {
        QBSelectTarget(&qb, picked);
        qb.targetPickerOpen = false;
    } else if (addPressed || (qb.focus == QB_FOCUS_NEW_TARGET && FieldEnterPressed())) {
        ShowOutcome(ActListAddEntry(&qb));
    } else if (qb.focus == QB_FOCUS_SEARCH && n > 0 && FieldEnterPressed()) {
        // Enter takes the first entry the search shows.
        QBSelectTarget(&qb, shown[0]);
        qb.targetPickerOpen = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Modal
// ---------------------------------------------------------------------------------------------

void DrawQuestBuilderModal(void) {
    // Under the open picker the builder neither lights up nor acts.
    const bool pickerOpen = qb.targetPickerOpen;
    // UiSetLevel returns the level it replaces. Each way out below must put that back, or whatever
    // is drawn after the builder would inherit the disabled state.
    UiLevel level = UiSetLevel(pickerOpen ? UI_DISABLED : UI_LIVE);

    bool closed = ModalFrame(Rect(150, 2, 600, 596), {.band = Rect(150, 2, 600, 46),
                                                      .title = "New Quest - Build From Parameters",
                                                      .titleX = 168,
                                                      .titleY = 15,
                                                      .titleSize = 17,
                                                      .close = Rect(710, 10, 30, 30)});
    if (closed) {
        quest_create = false;
        UiSetLevel(level);
        return;
    }

    InputField(Rect(168, 78, 564, 32), "Quest Name (optional - auto-generated if left blank)", qb.name,
               (int)sizeof qb.name, false, QB_FOCUS_NAME);
    DrawLevelRow();
    // Beside the level, the description stays in one place however many objectives are staged.
    InputField(Rect(330, 140, 402, 28), "Description (optional)", qb.desc, (int)sizeof qb.desc, false, QB_FOCUS_DESC);
    DrawDifficultyRow();
    InputField(Rect(168, 256, 276, 30), "CP Reward", qb.cp, (int)sizeof qb.cp, true, QB_FOCUS_CP);
    InputField(Rect(456, 256, 276, 30), "XP Reward", qb.xp, (int)sizeof qb.xp, true, QB_FOCUS_XP);
    DrawTypeRow();
    DrawTargetRow();

    if (QButton(Rect(168, 416, 564, 30), "+ Add Objective", C_OK_FILL, C_GREEN_L)) AddObjective();
    DrawStagedObjectives();

    bool create = QButton(Rect(168, BOTTOM_BUTTONS_Y, 276, BOTTOM_BUTTONS_H), "Create Quest", C_OK_FILL, C_GREEN);
    bool cancelled = QButton(Rect(456, BOTTOM_BUTTONS_Y, 276, BOTTOM_BUTTONS_H), "Cancel", C_CANCEL_FILL, C_RED);
    // Cancel wins if both buttons report a press in one frame.
    bool created = !cancelled && create;
    // Restored before the picker is drawn, since the picker has to react while the builder beneath
    // it does not.
    UiSetLevel(level);
    if (cancelled) {
        quest_create = false;
        return;
    }
    // The button comes before Enter in one chain, so a frame creates at most one quest. Enter is
    // ignored under the picker: its search field also holds qb.focus, and Enter there would
    // otherwise count as a quest field and create the quest.
    if (created) CreateQuest();
    else if (!pickerOpen && FieldEnterPressed()) {
        // Enter in an objective's fields stages it; in the quest's own fields it creates the quest.
        if (qb.focus == QB_FOCUS_AMOUNT || qb.focus == QB_FOCUS_CUSTOM) AddObjective();
        else if (qb.focus != QB_FOCUS_NONE) CreateQuest();
    }

    // Drawn last to lie over the builder. It goes by the value read at the start of the frame, so
    // a picker opened by "Choose..." appears in the next frame, when the builder is already
    // disabled.
    if (pickerOpen) DrawPicker();
}
