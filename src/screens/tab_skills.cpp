// tab_skills: the twenty-two skills in two columns of eleven.
#include "tab_skills.h"

#include "char_sheet.h"
#include "common.h"

#include <cstdio>

// Draws the skills as striped rows, names on the left and values right-aligned, and returns the
// row pressed. The caller owns the selection and passes it back in, so a press is marked only once
// a later call names it while editing.
constexpr int SKILL_ROWS = 11; // per column

int DrawTabSkills(int x, int y, const int *skills, int selected, bool editing) {
    DrawUiText("SKILLS", x, y, 22, C_GOLD_L);
    HDivider(x, y + 28, 640);

    char buf[16];
    int pressed = -1;
    for (int i = 0; i < SKILL_COUNT; i++) {
        // Skill 13 goes to column 1, row 2: x + 330, y + 38 + 56 = y + 94.
        int c = i < SKILL_ROWS ? 0 : 1;
        int r = i % SKILL_ROWS;
        int cx = x + 330 * c;
        int ry = y + 38 + 28 * r;
        Rectangle row = {(float)cx, (float)ry, 310.0f, 24.0f};
        DrawRectangleRec(row, r % 2 == 0 ? C_LIFT : C_PANEL);
        if (UiPressed(row)) pressed = i;
        bool marked = editing && i == selected;
        if (marked) {
            DrawRectangleRoundedLinesEx(row, 0.1f, 8, 1.5f, C_GOLD);
            DrawRectangle(cx, ry, 3, 24, C_GOLD);
        }
        DrawUiText(skill_names[i], cx + 8, ry + 4, 14, marked ? C_GOLD_L : C_TEXT);

        snprintf(buf, sizeof buf, "%d", skills[i]);
        DrawUiText(buf, cx + 302 - MeasureUiText(buf, 14), ry + 4, 14, SignColor(skills[i]));
    }
    return pressed;
}
