// name_pool: the first and last name pools under data/ and roster generation.
// Depends on: list_tidy, storage. No raylib.
#pragma once

void EnsureNamePool(void);
