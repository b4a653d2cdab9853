// tab_classes: the Classes tab and the add-class modal.
#pragma once

extern bool showModal; // the add-class modal is open

void DrawTabClasses(int x, int y);
void DrawClassModal(void);
void CancelClassModal(void);
