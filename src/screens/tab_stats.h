// tab_stats: the Stats tab, base and gear stats in two columns. Display only.
#pragma once

void DrawTabStats(int x, int y, const int *stats, const int *gearStats, int selected, bool editing);
