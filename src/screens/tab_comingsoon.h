// tab_comingsoon: the placeholder page of the tabs that have no content yet.
#pragma once

void DrawComingSoon(int x, int y, int index);
