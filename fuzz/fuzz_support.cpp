#include "fuzz_support.h"

#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

void FuzzEnterFolder(void) {
    static bool done = false;
    if (done) return;
    // /dev/shm keeps the per-input file writes in memory where it exists.
    char tmpl[] = "/dev/shm/kvfuzz.XXXXXX";
    char tmpl2[] = "/tmp/kvfuzz.XXXXXX";
    const char *dir = mkdtemp(tmpl);
    if (!dir) dir = mkdtemp(tmpl2);
    if (!dir || chdir(dir) != 0) abort();
    for (const char *d : {"saves", "levels", "quests", "data"}) mkdir(d, 0755);
    done = true;
}

void FuzzWriteFile(const char *path, const uint8_t *data, size_t size) {
    FILE *f = fopen(path, "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

size_t FuzzReadFile(const char *path, char *buf, size_t cap) {
    FILE *f = fopen(path, "rb");
    if (!f) abort();
    size_t n = fread(buf, 1, cap, f);
    fclose(f);
    return n;
}

static size_t SaveAndRead(const char *path, bool (*save)(void), char *buf, size_t cap) {
    if (!save()) abort();
    return FuzzReadFile(path, buf, cap);
}

void FuzzRoundTrip(const char *path, const uint8_t *data, size_t size, void (*load)(void), bool (*save)(void),
                   void (*check)(void)) {
    FuzzEnterFolder();
    static char first[1 << 20], second[1 << 20];
    FuzzWriteFile(path, data, size);
    load();
    check();
    SaveAndRead(path, save, first, sizeof first);
    load();
    check();
    size_t n1 = SaveAndRead(path, save, first, sizeof first);
    load();
    size_t n2 = SaveAndRead(path, save, second, sizeof second);
    if (n1 != n2 || memcmp(first, second, n1) != 0) abort();
}
