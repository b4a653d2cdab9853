// The name list reader and the start-up step that uses it: any file content. Every name read is
// trimmed, non-empty, no comment, and fits its buffer; both pools end up holding names.
#include "fuzz_support.h"
#include "name_pool.h"

#include <cstdlib>
#include <cstring>

static void CheckPool(char (*pool)[NAME_CAP], int n) {
    if (n < 0 || n > NAME_POOL_CAP) abort();
    for (int i = 0; i < n; i++) {
        size_t len = strnlen(pool[i], NAME_CAP);
        if (len == 0 || len >= NAME_CAP) abort();
        char c0 = pool[i][0], cl = pool[i][len - 1];
        if (c0 == ' ' || c0 == '\t' || c0 == '#') abort();
        // A name cut to 47 characters may end in a blank; a whole one never does.
        if (len < NAME_CAP - 1 && (cl == ' ' || cl == '\t' || cl == '\r')) abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzEnterFolder();
    static char pool[NAME_POOL_CAP][NAME_CAP];
    FuzzWriteFile(PATH_FIRST_NAMES, data, size);
    CheckPool(pool, ReadNameList(PATH_FIRST_NAMES, pool));
    FuzzWriteFile(PATH_LAST_NAMES, data, size);
    EnsureNamePool();
    if (firstNameCount < 1 || lastNameCount < 1) abort();
    CheckPool(firstNames, firstNameCount);
    CheckPool(lastNames, lastNameCount);
    FuzzLeaveFolder();
    return 0;
}
