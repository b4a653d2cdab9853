// tab_skills: the Skills tab, twenty-two skills in two columns. Display only.
#pragma once

void DrawTabSkills(int x, int y, const int *skills, int selected, bool editing);
