// tab_stats: not built yet; the placeholder stands in.
#include "tab_stats.h"

#include "tab_comingsoon.h"

void DrawTabStats(int x, int y, const int *stats, const int *gearStats, int selected, bool editing) {
    (void)stats, (void)gearStats, (void)selected, (void)editing;
    DrawComingSoon(x, y, 0);
}
