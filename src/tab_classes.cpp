// tab_classes: not built yet; the placeholder stands in.
#include "tab_classes.h"

#include "tab_comingsoon.h"

bool showModal = false;

void DrawTabClasses(int x, int y) { DrawComingSoon(x, y, 3); }
void DrawClassModal(void) {}
void CancelClassModal(void) { showModal = false; }
