// tab_stats: the Stats tab, base and gear stats in two columns. Display only.
//
// Owns: nothing between frames (the values and the selection are the shell's). Depends on: common,
// char_sheet (the stats' names).
#pragma once

// Returns the row pressed in this frame (a click selects it for tab-edit), -1 for none.
int DrawTabStats(int x, int y, const int *stats, const int *gearStats, int selected, bool editing);
