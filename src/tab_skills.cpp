// tab_skills: not built yet; the placeholder stands in.
#include "tab_skills.h"

#include "tab_comingsoon.h"

void DrawTabSkills(int x, int y, const int *skills, int selected, bool editing) {
    (void)skills, (void)selected, (void)editing;
    DrawComingSoon(x, y, 2);
}
