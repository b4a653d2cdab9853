// tab_attributes: the Attributes tab, six panels with a number and a bar. Display only.
#pragma once

void DrawTabAttributes(int x, int y, const int *attributes, int selected, bool editing);
