// chains: not built yet.
#include "chains.h"

void ChainLoad(void) {}
