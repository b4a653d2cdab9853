// The record of reminders shown: any file content. What it keeps is today's lines only, each whole, and
// once written and read back the record is stable: writing it again writes the same bytes.
#include "fuzz_support.h"
#include "reminders.h"

#include <cstdlib>
#include <cstring>

static const long TODAY = 20801; // 2026-12-14, the day of the seed corpus
static RemindedLog record;

static bool Read(const char *data, size_t len) {
    RemindedReadBytes(&record, data, len, TODAY);
    return true;
}
static void Write(SafeWriter *w) { RemindedWriteTo(w, &record); }

static void Check(void) {
    if (record.count < 0 || record.count > REMINDED_MAX) abort();
    for (int i = 0; i < record.count; i++) {
        const Reminded *r = &record.lines[i];
        if (r->day != TODAY || !r->name[0] || strnlen(r->name, ROUTINE_NAME_CAP) >= ROUTINE_NAME_CAP) abort();
        if (!RemindedHas(&record, r->day, r->folder, r->name)) abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRoundTrip(data, size, Read, Write, Check);
    return 0;
}
