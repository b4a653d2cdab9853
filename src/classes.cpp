// classes: not built yet.
#include "classes.h"

void LoadClassState(void) {}
bool SaveClassState(void) { return true; }
void UpdateTotalXP(int level, int xp, const int *levelTable) { (void)level, (void)xp, (void)levelTable; }
