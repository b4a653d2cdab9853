// tab_skills: the Skills tab, twenty-two skills in two columns. Display only.
//
// Owns: nothing between frames (the values and the selection are the shell's). Depends on: common,
// char_sheet (the skills' names).
#pragma once

// Returns the row pressed in this frame (a click selects it for tab-edit), -1 for none.
int DrawTabSkills(int x, int y, const int *skills, int selected, bool editing);
