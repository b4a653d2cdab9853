// tab_register: the player's handle, a fixed rank, the register level and the skills it is worked out from.
#include "tab_register.h"

#include "common.h"
#include "settings.h"

#include <cstdio>

// Draws the register card from values passed in and keeps nothing between frames. RegisterLevel
// and the rows of DrawTabRegister both reach the skills array through register_indices, so a name
// here and an index there belong together by position. The caller's array must reach at least
// index 21.
const char *const register_skill_names[REGISTER_SKILL_COUNT] = {
    "Mining", "Combat", "Casting", "Exploration", "Dungeoneering", "Questing",
};
const int register_indices[REGISTER_SKILL_COUNT] = {0, 1, 10, 15, 20, 21};

int RegisterLevel(const int *skills) {
    // Summed wide: six skills near the int limits must not overflow.
    long long sum = 0;
    for (int k = 0; k < REGISTER_SKILL_COUNT; k++) sum += skills[register_indices[k]];
    // Division drops the fraction: a sum of 20 gives 3, and -20 gives -3. A mean of ints fits an
    // int, so the cast loses nothing.
    return (int)(sum / REGISTER_SKILL_COUNT);
}

void DrawTabRegister(int x, int y, const int *skills) {
    DrawUiText("REGISTER", x, y, 22, C_GOLD_L);
    HDivider(x, y + 28, 640);

    Panel(Rectangle{(float)x, (float)(y + 40), 320.0f, 100.0f}, C_LIFT, C_BORDER);
    DrawFitText(settings.handle, x + 16, y + 52, 24, 320 - 32, C_GOLD_L);
    Badge(x + 16, y + 84, "Rank: Gold", C_VIOLET, C_MUTED);
    char buf[32];
    snprintf(buf, sizeof buf, "Level %d", RegisterLevel(skills));
    Badge(x + 130, y + 84, buf, C_VIOLET, C_BLUE_L);

    HDivider(x, y + 156, 640);
    DrawUiText("REGISTERED SKILLS", x, y + 164, 13, C_MUTED);

    char val[16];
    for (int k = 0; k < REGISTER_SKILL_COUNT; k++) {
        int ry = y + 186 + 40 * k;
        Panel(Rectangle{(float)x, (float)ry, 460.0f, 32.0f}, C_LIFT, C_BORDER);
        DrawUiText(register_skill_names[k], x + 14, ry + 8, 16, C_TEXT);
        int v = skills[register_indices[k]];
        snprintf(val, sizeof val, "%d", v);
        // Right-aligned: the number ends 14 units inside the row's right edge whatever its width.
        DrawUiText(val, x + 460 - MeasureUiText(val, 16) - 14, ry + 8, 16, SignColor(v));
    }
}
