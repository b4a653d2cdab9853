// tab_register: not built yet; the placeholder stands in.
#include "tab_register.h"

#include "tab_comingsoon.h"

void DrawTabRegister(int x, int y, const int *skills) {
    (void)skills;
    DrawComingSoon(x, y, 9);
}
