// tab_comingsoon: the placeholder page of the tabs that have no content yet.
//
// Owns: nothing between frames. Depends on: common.
#pragma once

// The page of the tab named title.
void DrawComingSoon(int x, int y, const char *title);
