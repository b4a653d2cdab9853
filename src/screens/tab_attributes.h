// tab_attributes: the Attributes tab, six panels with a number and a bar. Display only.
//
// Owns: nothing between frames (the values and the selection are the shell's). Depends on: common,
// char_sheet (the attributes' names).
#pragma once

// Returns the row pressed in this frame (a click selects it for tab-edit), -1 for none.
int DrawTabAttributes(int x, int y, const int *attributes, int selected, bool editing);
