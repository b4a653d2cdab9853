// The word-list reader: any file content. Every entry it keeps is a trimmed, non-empty, non-comment
// text of at most 47 characters, at most 256 of them; seeding replaces the file only when it held
// no entry, and leaves a file with entries byte for byte.
#include "fuzz_support.h"
#include "quest_gen.h"

#include <cstdlib>
#include <cstring>

static GenList list;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static char back[1 << 20];
    if (size > sizeof back) return 0;
    FuzzEnterFolder();
    FuzzWriteFile("quests/list.txt", data, size);

    int n = ReadGenListFile("quests/list.txt", &list);
    if (n != list.entryCount || n < 0 || n > GEN_LIST_CAP) abort();
    for (int i = 0; i < n; i++) {
        const char *e = list.entries[i];
        size_t len = strnlen(e, GEN_ENTRY_CAP);
        if (len == 0 || len > GEN_ENTRY_CAP - 1) abort();
        if (e[0] == ' ' || e[0] == '\t' || e[0] == '#' || memchr(e, '\n', len)) abort();
    }

    static const char *const defaults[] = {"Zombie", "Skeleton"};
    int seeded = EnsureGenList("quests/list.txt", "Quest Generator - Test", &list, defaults, 2);
    size_t got = FuzzReadFile("quests/list.txt", back, sizeof back);
    if (n > 0) {
        if (seeded != n || got != size || memcmp(back, data, size) != 0) abort();
    } else {
        // Seeded as the tidy-up leaves it, the list in memory in the defaults' order.
        static const char fresh[] = "# Kestovar Quest Generator - Test\n"
                                    "# One entry per line. Lines starting with # are ignored.\n#\nSkeleton\nZombie\n";
        if (seeded != 2 || got != sizeof fresh - 1 || memcmp(back, fresh, got) != 0) abort();
    }
    FuzzLeaveFolder();
    return 0;
}
