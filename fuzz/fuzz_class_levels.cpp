// The level-file reader: the first byte picks the class's cap (-2..23, so caps past the table are
// tried too), the rest is the bytes of its level file. Only levels 1..cap may be given a
// requirement, and the class's level stays within them.
#include "classes.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ClassEntry c;
    ClassEntryInit(&c);
    c.name[0] = 'F';
    c.cap = size ? (int)(data[0] % 26) - 2 : 10;
    c.xp = 500;
    if (size) ClassLevelsRead(&c, (const char *)data + 1, size - 1);
    for (int l = 1; l <= CLASS_MAX_LEVELS; l++)
        if (l > c.cap && c.levelXP[l - 1] != -1) abort();
    int level = ClassLevelOf(&c);
    if (level < 0 || level > CLASS_MAX_LEVELS || (c.cap >= 0 && level > c.cap)) abort();
    return 0;
}
