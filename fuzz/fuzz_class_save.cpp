// The class save file reader: any bytes of a saves/rpg_save.dat. What it reads keeps the records'
// limits, every class name maps to a level-file path inside levels/, and once written and read back
// the class list is stable: writing it again gives the same bytes.
#include "classes.h"
#include "fuzz_support.h"

#include <cstdlib>
#include <cstring>

static bool Read(const char *data, size_t size) {
    ResetClasses();
    return ClassStateRead(data, size);
}

static void Check(void) {
    if (classCount < 0 || classCount > MAX_CLASSES) abort();
    for (int i = 0; i < classCount; i++) {
        const ClassEntry *c = &classes[i];
        if (c->cap > CLASS_MAX_LEVELS || strnlen(c->name, CLASS_NAME_CAP) >= CLASS_NAME_CAP) abort();
        int level = ClassLevelOf(c);
        if (level < 0 || level > CLASS_MAX_LEVELS) abort();
        (void)ClassAtMaxLevel(c);
        char path[CLASS_PATH_CAP];
        ClassLevelPath(c->name, path, sizeof path);
        if (strncmp(path, "levels/", 7) != 0 || strchr(path + 7, '/') || strchr(path + 7, '\\')) abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool levelFile = false;
    if (!levelFile) {
        // Names "a" and "A" read this one, so the level reader runs on loaded records too.
        static const char text[] = "Level 1: 0\nLevel 2: 10\nLevel 20: 2000\n";
        FuzzEnterFolder();
        FuzzWriteFile("levels/a_levels.txt", (const uint8_t *)text, sizeof text - 1);
        FuzzLeaveFolder();
        levelFile = true;
    }
    FuzzRoundTrip(data, size, Read, ClassStateWrite, Check);
    cls_totalXP = size > 0 ? (int)data[0] * 1000 : 0;
    (void)AvailableClassXP();
    return 0;
}
