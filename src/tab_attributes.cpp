// tab_attributes: not built yet; the placeholder stands in.
#include "tab_attributes.h"

#include "tab_comingsoon.h"

void DrawTabAttributes(int x, int y, const int *attributes, int selected, bool editing) {
    (void)attributes, (void)selected, (void)editing;
    DrawComingSoon(x, y, 1);
}
