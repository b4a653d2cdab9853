// quest_widgets: the field column, page buttons, badges and difficulty colours of the quest screens.
#include "quest_widgets.h"

#include <cstdio>

// ---------------------------------------------------------------------------------------------
// Difficulty
// ---------------------------------------------------------------------------------------------

Color DifficultyColor(int diff) {
    switch (diff) {
    case 0: return C_GREEN_L;
    case 1: return C_BLUE_L;
    case 2: return Q_CP;
    case 3: return C_RED_L;
    // 4 has no case of its own and takes this colour.
    default: return Q_GPALE;
    }
}

// ---------------------------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------------------------

void QuestFields(const QuestField *fields, int count, FormFocus *focus, bool keys) {
    // A field's index doubles as its FormFocus value, so the array must follow the enum's order
    // from FOCUS_NAME, which is 0.
    for (int i = 0; i < count; i++) {
        const FieldStyle style = {.look = LOOK_LABELLED,
                                  .filter = fields[i].digitsOnly ? FILTER_DIGITS : FILTER_TEXT,
                                  .label = fields[i].label};
        FormField(fields[i].r, fields[i].buffer, fields[i].capacity, style, focus, (FormFocus)i, keys);
    }
    // Comes after the loop, so the newly focused field takes typing from the next frame. From
    // FOCUS_NONE (-1) Tab goes to field 0, and from the last of four (3 + 1) % 4 wraps to 0. The
    // remainder needs a count of at least 1.
    if (keys && UiKeyPressed(KEY_TAB)) *focus = (FormFocus)((*focus + 1) % count);
}

// *mscale holds the linear progress, not the scale returned, which eases in and out. At dt = 1/60
// it grows by 0.1 a frame, and a progress of 0.25 gives a scale of (3 - 0.5) * 0.0625, about 0.16.
float QuestCreateScale(float *mscale, float dt) {
    float t = *mscale + 6.0f * dt;
    if (t > 1.0f) {
        *mscale = 1.0f;
        return 1.0f;
    }
    *mscale = t;
    WantNextFrame(); // still growing
    return (3.0f - 2.0f * t) * t * t;
}

// ---------------------------------------------------------------------------------------------
// Buttons and badges
// ---------------------------------------------------------------------------------------------

void QBadge(int x, int y, const char *label, int value, Color fill, Color accent) {
    char text[32];
    snprintf(text, sizeof text, "%s %d", label, value);
    // The width follows the text, with 5 units on either side.
    Rectangle pill = {(float)x, (float)y, (float)(MeasureUiText(text, 11) + 10), 18.0f};
    DrawRectangleRounded(pill, 0.5f, 6, fill);
    DrawRectangleRoundedLinesEx(pill, 0.5f, 6, 1.0f, accent);
    DrawUiText(text, x + 5, y + 3, 11, accent);
}

void QuestLevelBadges(int x, int y, int lvl, int diff) {
    char level[16];
    snprintf(level, sizeof level, "Lv %d", lvl);
    Badge(x, y, level, C_VIOLET, C_GOLD_L);
    Color c = DifficultyColor(diff);
    Badge(x + MeasureUiText(level, 12) + 22, y, DifficultyName(diff), WithAlpha(c, 40), c);
}

// Repeats the texts, size and offsets of QuestLevelBadges, so a change there belongs here too.
// Texts 30 and 40 wide give 30 + 22 + 40 + 16 = 108.
int QuestLevelBadgesWidth(int lvl, int diff) {
    char level[16];
    snprintf(level, sizeof level, "Lv %d", lvl);
    return MeasureUiText(level, 12) + 22 + MeasureUiText(DifficultyName(diff), 12) + 16;
}

// Draws and reads the press in one call, so it answers only in frames where it is drawn.
bool QuestPageButton(Rectangle r, const char *label, Color fill, Color hotOutline, Color hotLabel) {
    bool hot = UiHover(r);
    DrawRectangleRounded(r, 0.2f, 6, fill);
    DrawRectangleRoundedLinesEx(r, 0.2f, 6, 1.0f, hot ? hotOutline : Q_BORDER2);
    int tx = (int)r.x + (int)r.width / 2 - MeasureUiText(label, 15) / 2;
    DrawUiText(label, tx, (int)r.y + 11, 15, hot ? hotLabel : Q_TDIM);
    return UiPressed(r);
}
