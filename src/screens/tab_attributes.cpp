// tab_attributes: one panel per attribute with its value and a bar out of 100.
#include "tab_attributes.h"

#include "char_sheet.h"
#include "common.h"

#include <cstdio>

// Draws one row per attribute, 48 units apart, and reports the row pressed. It changes neither
// values nor selection: the caller acts on the returned index, and the mark shows only while
// editing.
int DrawTabAttributes(int x, int y, const int *attributes, int selected, bool editing) {
    DrawUiText("ATTRIBUTES", x, y, 22, C_GOLD_L);
    HDivider(x, y + 28, 640);

    char buf[16];
    int pressed = -1;
    for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
        int ry = y + 40 + 48 * i;
        if (UiPressed(Rectangle{(float)x, (float)ry, 460.0f, 40.0f})) pressed = i;
        bool marked = editing && i == selected;
        Panel(Rectangle{(float)x, (float)ry, 460.0f, 40.0f}, marked ? C_VIOLET : C_LIFT, marked ? C_GOLD : C_BORDER);
        if (marked) DrawRectangle(x, ry, 4, 40, C_GOLD);
        DrawUiText(attributes_names[i], x + 16, ry + 11, 17, marked ? C_GOLD_L : C_TEXT);

        int v = attributes[i];
        snprintf(buf, sizeof buf, "%d", v);
        DrawUiText(buf, x + 460 - MeasureUiText(buf, 20) - 18, ry + 10, 20, SignColor(v));

        // The share is the value over 100, so 37 gives 0.37; values outside 0 to 100 are passed on
        // unclamped.
        ProgBar(Rectangle{(float)(x + 480), (float)(ry + 12), 140.0f, 8.0f}, (float)v / 100.0f, C_GOLD);
    }
    return pressed;
}
