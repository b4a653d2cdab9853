// tab_classes: the Classes tab (lifetime XP, class list, class detail) and the add-class modal.
#include "tab_classes.h"

#include "focus.h"

#include "class_actions.h"
#include "find_bar.h"
#include "classes.h"
#include "report.h"
#include "text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Layout: offsets from the tab origin (200, 122)
// ---------------------------------------------------------------------------------------------

constexpr Color REACHED_FILL = {26, 48, 24, 255};
constexpr Color DIMMER = {0, 0, 0, 155};

constexpr int COLUMN_W = 200;
constexpr int AREA_H = 450;   // both areas end on the footer line
constexpr int LIST_TOP = 193; // class list viewport
constexpr int LIST_H = 247;
constexpr int ROW_PITCH = 62;
constexpr int ROW_H = 56;
constexpr float LIST_WHEEL_STEP = 60.0f;

constexpr int DETAIL_W = 500;
constexpr int DETAIL_LEFT = 222; // left edge of the detail rows
constexpr int DETAIL_CONTENT_W = 456;
constexpr int DETAIL_TOP = 18;   // first detail row before scrolling
constexpr int DETAIL_REST = 390; // the detail area scrolls until "Delete Class" rises this far
constexpr float DETAIL_WHEEL_STEP = 52.0f;
constexpr int CELLS_PER_ROW = 4;
constexpr int CELL_PITCH_X = 114; // a quarter of the 456-unit content width
constexpr int CELL_PITCH_Y = 64;

// The modal, in canvas units.
constexpr float SLIDER_X = 232.0f;
constexpr float SLIDER_W = 436.0f;
constexpr int NEW_CAP_START = 10;

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

bool showModal = false;
ClassTabState clsTab = {-1, 0.0f, 0.0f, {}};
ClassModalState clsModal = {{}, NEW_CAP_START};
// The selected class's name, so that the selection can find its class again in a list read anew.
static char selectedName[CLASS_NAME_CAP];

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static int RequirementRows(const ClassEntry *c) {
    int levels = ClassLevelCount(c);
    return levels > 0 ? (levels + CELLS_PER_ROW - 1) / CELLS_PER_ROW : 0;
}

// ---------------------------------------------------------------------------------------------
// Left column
// ---------------------------------------------------------------------------------------------

static void DrawSummary(int x, int y) {
    Panel(Rect(x, y, 172, 118), C_LIFT, C_BORDER);
    char buf[32];
    DrawUiText("TOTAL XP", x + 12, y + 10, 11, C_MUTED);
    snprintf(buf, sizeof buf, "%d", cls_totalXP);
    DrawUiText(buf, x + 12, y + 26, 26, C_GOLD_L);
    DrawLine(x + 12, y + 62, x + 160, y + 62, C_BORDER);
    DrawUiText("AVAILABLE", x + 12, y + 70, 11, C_MUTED);
    int avail = AvailableClassXP();
    snprintf(buf, sizeof buf, "%d", avail);
    DrawUiText(buf, x + 12, y + 86, 22, avail > 0 ? C_GREEN : C_RED);
}

// Draws the class list (the classes the find lets through, its field over the list's title); returns
// the class clicked in this frame, or -1, and its place in the list shown.
static int DrawClassList(int x, int y, int selected, int *clickedPos) {
    char buf[32];
    const char *find = FindBar(FIND_CLASSES, Rect(x + 2, y + 173, 170, 20));
    if (!FindShown(FIND_CLASSES)) {
        snprintf(buf, sizeof buf, "CLASSES  (%d)", classCount);
        DrawUiText(buf, x, y + 180, 11, C_MUTED);
    }
    int shown[MAX_CLASSES], n = 0;
    for (int i = 0; i < classCount; i++)
        if (FindHolds(find, classes[i].name)) shown[n++] = i;

    Rectangle view = Rect(x, y + LIST_TOP, COLUMN_W, LIST_H);
    // Kept in range every frame, so a shorter list never stays scrolled past its end.
    clsTab.sideScroll = ScrollBy(clsTab.sideScroll, view, LIST_WHEEL_STEP, (float)(ROW_PITCH * n), (float)LIST_H);

    int clicked = -1;
    int first = y + LIST_TOP - (int)clsTab.sideScroll;
    BeginClip((int)view.x, (int)view.y, (int)view.width, (int)view.height);
    for (int pos = 0; pos < n; pos++) {
        int i = shown[pos];
        int top = first + ROW_PITCH * pos;
        if (top + ROW_H < (int)view.y || top > (int)(view.y + view.height)) continue;
        const ClassEntry *c = &classes[i];
        Rectangle row = Rect(x + 2, top, 170, ROW_H);
        // Only the visible part of a row takes the mouse: rows scrolled out lie under other controls.
        bool hover = UiHover(row);
        bool sel = i == selected;
        RoundedBox(row, 0.08f, 8, sel ? C_VIOLET : hover ? C_LIFT : C_PANEL, 1.5f, sel ? C_GOLD : C_BORDER);
        DrawFitText(c->name, x + 12, top + 7, 16, 150, sel ? C_GOLD_L : C_TEXT);
        bool atMax = ClassAtMaxLevel(c);
        snprintf(buf, sizeof buf, "Lv %d/%d", ClassLevelOf(c), c->cap);
        ClsBadge(x + 12, top + 30, buf, atMax ? C_GREEN : C_VIOLET, atMax ? C_GREEN_L : C_MUTED);
        if (UiPressed(row)) clicked = i, *clickedPos = pos;
    }
    EndClip();
    DrawScrollThumb(Rect(x + 172 + THUMB_GAP * 2, (int)view.y, THUMB_W, LIST_H), clsTab.sideScroll,
                    (float)(ROW_PITCH * n), THUMB_MIN);
    return clicked;
}

// ---------------------------------------------------------------------------------------------
// Right area
// ---------------------------------------------------------------------------------------------

enum DetailAction { ACT_NONE, ACT_ADD, ACT_SUB, ACT_RELOAD, ACT_DELETE };

static DetailAction DrawClassDetail(int x, int y, ClassEntry *c) {
    Rectangle area = Rect(x + COLUMN_W, y, DETAIL_W, AREA_H);
    // The area scrolls until "Delete Class" has risen to DETAIL_REST.
    const int deleteTopUnscrolled = DETAIL_TOP + 246 + CELL_PITCH_Y * RequirementRows(c) + 24;
    clsTab.detailScroll =
        ScrollBy(clsTab.detailScroll, area, DETAIL_WHEEL_STEP, (float)deleteTopUnscrolled, (float)DETAIL_REST);

    const int lx = x + DETAIL_LEFT;
    const int t = y + DETAIL_TOP - (int)clsTab.detailScroll;
    char buf[48];
    DetailAction act = ACT_NONE;

    // Controls scrolled out of the area must not act on clicks meant for the header or footer.
    BeginClip((int)area.x, (int)area.y, (int)area.width, (int)area.height);

    int level = ClassLevelOf(c);
    bool atMax = level == c->cap;
    snprintf(buf, sizeof buf, "Lv %d / %d", level, c->cap);
    // The name leaves room for the level badges within the detail's width.
    int badges = MeasureUiText(buf, 13) + 16 + (atMax ? 20 + MeasureUiText("MAX LEVEL", 13) + 16 : 0);
    int bx = lx + DrawFitText(c->name, lx, t, 28, DETAIL_CONTENT_W - 14 - badges, C_GOLD_L) + 14;
    ClsBadge(bx, t + 6, buf, atMax ? C_GREEN : C_VIOLET, atMax ? C_GREEN_L : C_MUTED);
    if (atMax) ClsBadge(bx + MeasureUiText(buf, 13) + 36, t + 6, "MAX LEVEL", C_GREEN, C_GREEN_L);

    snprintf(buf, sizeof buf, "Allocated XP:  %d", c->xp);
    DrawUiText(buf, lx, t + 48, 16, C_TEXT);
    ProgBar(Rect(lx, t + 74, 456, 8), c->cap > 0 ? (float)level / (float)c->cap : 0.0f, C_GOLD);

    Panel(Rect(lx, t + 96, 456, 100), C_LIFT, C_BORDER);
    DrawUiText("Distribute XP", x + 236, t + 107, 14, C_MUTED);
    TBoxField(&clsTab.tbDistXP, Rect(x + 236, t + 130, 172, 38), "Amount...");
    if (Btn(Rect(x + 494, t + 130, 88, 38), "+ Add", C_GOLD, C_INK)) act = ACT_ADD;
    else if (clsTab.tbDistXP.active && FieldEnterPressed()) act = ACT_ADD;
    if (Btn(Rect(x + 588, t + 130, 80, 38), "- Sub", C_VIOLET, C_TEXT)) act = ACT_SUB;

    DrawUiText("Level Requirements", lx, t + 212, 15, C_TEXT);
    if (SmallBtn(Rect(x + 536, t + 210, 136, 26), "Reload from file", C_VIOLET, C_MUTED)) act = ACT_RELOAD;

    int levels = ClassLevelCount(c);
    for (int j = 0; j < levels; j++) {
        int cx = lx + CELL_PITCH_X * (j % CELLS_PER_ROW);
        int cy = t + 246 + CELL_PITCH_Y * (j / CELLS_PER_ROW);
        int need = c->levelXP[j];
        bool reached = need >= 0 && c->xp >= need;
        RoundedBox(Rect(cx, cy, 108, 58), 0.1f, 8, reached ? REACHED_FILL : C_LIFT, 1.5f, reached ? C_GREEN : C_BORDER);
        snprintf(buf, sizeof buf, "Lv %d", j + 1);
        DrawUiText(buf, cx + 8, cy + 6, 12, C_MUTED);
        if (need >= 0) {
            snprintf(buf, sizeof buf, "%d XP", need);
            DrawUiText(buf, cx + 8, cy + 24, 14, C_TEXT);
        } else {
            DrawUiText("\u2014 XP", cx + 8, cy + 24, 14, C_MUTED);
        }
    }

    if (Btn(Rect(x + 518, t - DETAIL_TOP + deleteTopUnscrolled, 152, 38), "Delete Class", C_RED, C_TEXT))
        act = ACT_DELETE;

    EndClip();
    // The area holds what lies below the fold ("Delete Class" of a class with many levels): its thumb
    // says so. Its content is what scrolls past, on top of the area itself.
    float content = (float)(deleteTopUnscrolled - DETAIL_REST + AREA_H);
    DrawScrollThumb(Rect((int)(area.x + area.width) - THUMB_W - 6, (int)area.y + 4, THUMB_W, AREA_H - 8),
                    clsTab.detailScroll, content, THUMB_MIN);
    return act;
}

static void ActOnClass(int index, DetailAction act) {
    switch (act) {
    case ACT_ADD: ShowOutcome(ActClassGiveXP(index, clsTab.tbDistXP.text)); return;
    case ACT_SUB: ShowOutcome(ActClassTakeXP(index, clsTab.tbDistXP.text)); return;
    case ACT_RELOAD: ShowOutcome(ActClassReload(index)); return;
    case ACT_DELETE: {
        ActionOutcome o = ActClassDelete(index);
        if (ActionChanged(o)) {
            clsTab.selectedCls = -1;
            clsTab.detailScroll = 0.0f;
        }
        ShowOutcome(o);
        return;
    }
    case ACT_NONE: return;
    }
}

// ---------------------------------------------------------------------------------------------
// The modal's add
// ---------------------------------------------------------------------------------------------

static void CloseModal(void) {
    clsModal.tbNewName.text[0] = 0;
    showModal = false;
}

static void AddClassFromModal(void) {
    ActionOutcome o = ActClassAdd(clsModal.tbNewName.text, clsModal.newCap);
    ShowOutcome(o);
    if (!ActionChanged(o)) return;
    clsTab.sideScroll = (float)(ROW_PITCH * MAX_CLASSES); // the list's clamp brings it to the new row
    CloseModal();
    clsModal.newCap = NEW_CAP_START;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void DrawTabClasses(int x, int y) {
    DrawRectangle(x, y, COLUMN_W, AREA_H, C_PANEL);
    DrawLine(x + COLUMN_W - 1, y, x + COLUMN_W - 1, y + AREA_H, C_BORDER);
    DrawSummary(x, y);
    bool openModal = Btn(Rect(x, y + 132, 172, 40), "+ Add New Class", C_GOLD, C_INK);

    int selected = clsTab.selectedCls >= 0 && clsTab.selectedCls < classCount ? clsTab.selectedCls : -1;
    safe_strncpy(selectedName, selected >= 0 ? classes[selected].name : "", sizeof selectedName);
    int clickedPos = -1;
    int clickedRow = DrawClassList(x, y, selected, &clickedPos);

    DetailAction act = ACT_NONE;
    if (selected < 0) {
        const char *hint = "<-- Select a class or add a new one.";
        DrawUiText(hint, x + COLUMN_W + (DETAIL_W - MeasureUiText(hint, 14)) / 2, y + 217, 14, C_MUTED);
    } else {
        act = DrawClassDetail(x, y, &classes[selected]);
    }

    if (clickedRow >= 0) {
        clsTab.selectedCls = clickedRow;
        clsTab.tbDistXP.text[0] = 0;
        clsTab.detailScroll = 0.0f;
        // A row clicked at the list's edge scrolls into full view.
        float rowTop = (float)(ROW_PITCH * clickedPos), rowEnd = rowTop + (float)ROW_H;
        if (rowTop < clsTab.sideScroll) clsTab.sideScroll = rowTop;
        else if (rowEnd > clsTab.sideScroll + (float)LIST_H) clsTab.sideScroll = rowEnd - (float)LIST_H;
    } else if (selected >= 0) {
        ActOnClass(selected, act);
    }
    if (openModal) {
        showModal = true;
        // The name box has the keys from the start; the opening press, still held, drags nothing.
        clsModal.tbNewName.active = true;
        UiSwallowPress();
    }
}

void DrawClassModal(void) {
    // A held button over the slider's band puts the knob under the pointer.
    if (UiHeld() && UiHover(Rect(220, 234, 461, 41))) {
        float f = fminf(fmaxf((GetMousePosition().x - SLIDER_X) / SLIDER_W, 0.0f), 1.0f);
        clsModal.newCap = (int)roundf((float)CLASS_NEW_CAP_MIN + (float)(CLASS_NEW_CAP_MAX - CLASS_NEW_CAP_MIN) * f);
    }

    ModalFrame(Rect(208, 82, 484, 436), {.veil = DIMMER,
                                         .fill = C_PANEL,
                                         .outline = C_GOLD,
                                         .title = "Add New Class",
                                         .titleX = 230,
                                         .titleY = 98,
                                         .titleSize = 22,
                                         .titleColor = C_GOLD_L});
    DrawLineEx(Vector2{230, 134}, Vector2{670, 134}, 1.0f, C_BORDER);
    DrawUiText("Class Name", 232, 146, 13, C_MUTED);
    TBoxField(&clsModal.tbNewName, Rect(232, 164, 436, 40), "e.g.  Warrior,  Mage,  Ranger ...", CLASS_NAME_CAP - 1);

    // The slider is one of the controls the keyboard reaches (a held button moves it above): with the
    // focus on it, Left and Right move the cap by one.
    const int mark = FocusMark();
    (void)UiPressed(Rect(220, 234, 461, 41));
    if (FocusRingShown() && FocusSince(mark)) {
        const int by = UiKeyPressed(KEY_RIGHT) - UiKeyPressed(KEY_LEFT);
        const int cap = clsModal.newCap + by;
        clsModal.newCap = cap < CLASS_NEW_CAP_MIN   ? CLASS_NEW_CAP_MIN
                          : cap > CLASS_NEW_CAP_MAX ? CLASS_NEW_CAP_MAX
                                                    : cap;
    }

    char buf[40];
    snprintf(buf, sizeof buf, "Level Cap  \u2014  %d", clsModal.newCap);
    DrawUiText(buf, 232, 220, 13, C_MUTED);
    float t = (float)(clsModal.newCap - CLASS_NEW_CAP_MIN) / (float)(CLASS_NEW_CAP_MAX - CLASS_NEW_CAP_MIN);
    DrawRectangleRounded(Rectangle{SLIDER_X, 248, SLIDER_W, 6}, 0.5f, 8, C_BORDER);
    if (t > 0.0f) DrawRectangleRounded(Rectangle{SLIDER_X, 248, SLIDER_W * t, 6}, 0.5f, 8, C_GOLD);
    int knobX = (int)SLIDER_X + (int)(SLIDER_W * t);
    DrawCircle(knobX, 251, 11, C_VIOLET);
    DrawCircle(knobX, 251, 9, C_GOLD_L);
    DrawUiText("5", 232, 264, 12, C_MUTED);
    DrawUiText("20", 656, 264, 12, C_MUTED);
    DrawUiText("A .txt file is created automatically. Open it in any", 232, 296, 13, C_MUTED);
    DrawUiText("text editor, fill in XP values, then click Reload.", 232, 314, 13, C_MUTED);

    bool cancel = Btn(Rect(232, 360, 200, 42), "Cancel", C_VIOLET, C_TEXT);
    bool add = Btn(Rect(468, 360, 200, 42), "Add Class + Create File", C_GOLD, C_INK);
    if (cancel) CloseModal();
    else if (add || (clsModal.tbNewName.active && FieldEnterPressed())) AddClassFromModal();
}

bool ClassModalOpen(void) { return showModal; }

void ClassTabEscape(void) {
    if (showModal) CloseModal();
}

void ClassTabOnReload(void) {
    int found = -1;
    for (int i = 0; i < classCount && selectedName[0]; i++)
        if (strcmp(classes[i].name, selectedName) == 0) found = i;
    if (found != clsTab.selectedCls) clsTab.detailScroll = 0.0f;
    clsTab.selectedCls = found;
}

void ResetClassTab(void) {
    showModal = false;
    clsTab = ClassTabState{-1, 0.0f, 0.0f, {}};
    clsModal = ClassModalState{{}, NEW_CAP_START};
}
