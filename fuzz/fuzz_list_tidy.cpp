// The list tidy-up: any file content. A file it rewrote must come out tidy, so a second run leaves
// it alone; a file beyond its limits must be left byte for byte.
#include "fuzz_support.h"
#include "list_tidy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static size_t ReadBack(char *buf, size_t cap) {
    FILE *f = fopen("quests/list.txt", "rb");
    if (!f) abort();
    size_t n = fread(buf, 1, cap, f);
    fclose(f);
    return n;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzEnterFolder();
    static char back[1 << 20];
    if (size > sizeof back) return 0;
    FuzzWriteFile("quests/list.txt", data, size);
    TidyResult r = DedupeSortTextFile("quests/list.txt");
    if (r == TIDY_TOO_LARGE || r == TIDY_UNCHANGED) {
        if (ReadBack(back, sizeof back) != size || memcmp(back, data, size) != 0) abort();
    } else if (r == TIDY_REWRITTEN) {
        if (DedupeSortTextFile("quests/list.txt") != TIDY_UNCHANGED) abort();
    } else {
        abort();
    }
    return 0;
}
