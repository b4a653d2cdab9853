// tab_stats: base stats on the left, gear stats on the right, the selected row marked in tab-edit.
#include "tab_stats.h"

#include "char_sheet.h"
#include "common.h"

#include <cstdio>

constexpr Color GEAR_STRIPE = {20, 24, 48, 255}; // the gear column's even rows, a blue cast of C_LIFT

int DrawTabStats(int x, int y, const int *stats, const int *gearStats, int selected, bool editing) {
    DrawUiText("BASE STATS", x, y, 22, C_GOLD_L);
    DrawUiText("GEAR STATS", x + 360, y, 22, C_BLUE_L);
    HDivider(x, y + 28, 650);

    char buf[48];
    int pressed = -1;
    for (int i = 0; i < STAT_COUNT; i++) {
        int ty = y + 43 + 30 * i;
        Rectangle base = {(float)x, (float)(ty - 5), 340.0f, 26.0f};
        DrawRectangleRec(base, i % 2 == 0 ? C_LIFT : C_PANEL);
        if (UiPressed(base)) pressed = i;
        bool marked = editing && i == selected;
        if (marked) {
            DrawRectangleRoundedLinesEx(base, 0.08f, 8, 1.5f, C_GOLD);
            DrawRectangle(x, ty - 5, 3, 26, C_GOLD);
        }
        DrawUiText(stats_names[i], x + 10, ty, 14, marked ? C_GOLD_L : C_TEXT);

        snprintf(buf, sizeof buf, "%d %s", stats[i], stats_units[i]);
        DrawUiText(buf, x + 330 - MeasureUiText(buf, 14), ty, 14, SignColor(stats[i]));

        DrawRectangle(x + 360, ty - 5, 290, 26, i % 2 == 0 ? GEAR_STRIPE : C_PANEL);
        snprintf(buf, sizeof buf, "%d %s", gearStats[i], stats_units[i]);
        DrawUiText(buf, x + 370, ty, 14, C_BLUE_L);
    }
    return pressed;
}
