// record_id: making, reading and writing the id line.
#include "record_id.h"

#include "device.h"
#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// While on, new ids are t1, t2 and so on, repeatable between runs.
static bool counting = false;
static int counted = 0;

static bool TokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}

void RecordIdNew(char *id) {
    if (counting) snprintf(id, RECORD_ID_CAP, "t%d", ++counted);
    else UniqueToken(id, RECORD_ID_NEW_LEN);
}

bool RecordIdTake(const char *value, char *id) {
    // The scan may go one past the maximum, which is how an overlong id is told from one that just
    // fits.
    size_t n = 0;
    while (TokenChar(value[n]) && n <= (size_t)RECORD_ID_MAX) n++;
    // Cleared before the checks, so a refused value leaves no id rather than a cut one.
    id[0] = 0;
    if (n == 0 || n > (size_t)RECORD_ID_MAX || !IsBlankLine(value + n)) return false;
    memcpy(id, value, n);
    id[n] = 0;
    return true;
}

void RecordIdWrite(SafeWriter *w, const char *id) {
    if (id[0]) SafeWriterPrintf(w, "id=%s\n", id);
}

// Two empty ids never match.
bool RecordIdSame(const char *a, const char *b) { return a[0] && strcmp(a, b) == 0; }

void RecordIdCountForTest(bool on) {
    counting = on;
    counted = 0;
}
