// name_pool: not built yet.
#include "name_pool.h"

void EnsureNamePool(void) {}
