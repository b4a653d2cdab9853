// The name list reader and the start-up step that uses it: any file content. Every name read is
// trimmed, non-empty, no comment, and fits its buffer; both pools end up holding names, each pool is
// what its file holds afterwards (a file seeded afresh holds the built-in names as the tidy-up leaves
// them, the pool the table as it is), and a file that held a name is never replaced by the built-in
// names. (That the tidy-up keeps every name is fuzz_list_tidy's check.)
#include "fuzz_support.h"
#include "list_tidy.h"
#include "name_pool.h"

#include <cstdlib>
#include <cstring>

static char pool[NAME_POOL_CAP][NAME_CAP];

static void CheckPool(char (*names)[NAME_CAP], int n) {
    if (n < 0 || n > NAME_POOL_CAP) abort();
    for (int i = 0; i < n; i++) {
        size_t len = strnlen(names[i], NAME_CAP);
        if (len == 0 || len >= NAME_CAP) abort();
        char c0 = names[i][0], cl = names[i][len - 1];
        if (c0 == ' ' || c0 == '\t' || c0 == '#') abort();
        // A name cut to 47 characters may end in a blank; a whole one never does.
        if (len < NAME_CAP - 1 && (cl == ' ' || cl == '\t' || cl == '\r')) abort();
    }
}

// Whether names are the built-in table, as the pool holds it after falling back on it. A tidied
// file never is (the table holds repeats), so a file that was not the table before and is now was
// replaced.
static bool IsBuiltIn(char (*names)[NAME_CAP], int n, const char *const *table, int count) {
    if (n != count) return false;
    for (int i = 0; i < n; i++)
        if (strcmp(names[i], table[i]) != 0) return false;
    return true;
}

static char before[NAME_POOL_CAP][NAME_CAP];

static void CheckFile(const char *path, char (*names)[NAME_CAP], int count, int beforeCount, const char *const *table,
                      int tableCount) {
    CheckPool(names, count);
    if (beforeCount == 0) {
        static char bytes[1 << 16];
        size_t len = FuzzReadFile(path, bytes, sizeof bytes);
        if (!IsBuiltIn(names, count, table, tableCount) || TidyListRead(bytes, len) != TIDY_UNCHANGED) abort();
        return;
    }
    int n = ReadNameList(path, pool);
    if (n != count) abort();
    for (int i = 0; i < n; i++)
        if (strcmp(pool[i], names[i]) != 0) abort();
    if (beforeCount > 0 && !IsBuiltIn(before, beforeCount, table, tableCount) &&
        IsBuiltIn(names, count, table, tableCount))
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzEnterFolder();
    FuzzWriteFile(PATH_FIRST_NAMES, data, size);
    int n = ReadNameList(PATH_FIRST_NAMES, before);
    CheckPool(before, n);
    FuzzWriteFile(PATH_LAST_NAMES, data, size);
    EnsureNamePool();
    if (firstNameCount < 1 || lastNameCount < 1) abort();
    CheckFile(PATH_FIRST_NAMES, firstNames, firstNameCount, n, defaultFirstNames, DEFAULT_FIRST_NAME_COUNT);
    CheckFile(PATH_LAST_NAMES, lastNames, lastNameCount, n, defaultLastNames, DEFAULT_LAST_NAME_COUNT);
    FuzzLeaveFolder();
    return 0;
}
