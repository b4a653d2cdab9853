// tab_register: the Register card with six registered skills. Display only.
#pragma once

void DrawTabRegister(int x, int y, const int *skills);
