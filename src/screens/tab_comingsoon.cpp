// tab_comingsoon: title, empty panel and "Coming soon...". Display only.
#include "tab_comingsoon.h"

#include "common.h"

void DrawComingSoon(int x, int y, const char *title) {
    DrawUiText(title, x, y, 22, C_GOLD_L);
    HDivider(x, y + 28, 640);
    Panel(Rectangle{(float)x, (float)(y + 50), 640.0f, 380.0f}, C_LIFT, C_BORDER);
    const char *msg = "Coming soon...";
    int w = MeasureUiText(msg, 22);
    DrawUiText(msg, x + (640 - w) / 2, y + 220, 22, C_MUTED);
}
