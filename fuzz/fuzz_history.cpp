// The change log's reader, as the History view opens it: any bytes in saves/history.txt, in each
// range. The figures and the list stay within their limits, every sentence is one line of text with
// its time, the list reads newest first to its end, the log is never changed, and reading it again,
// or reading the same bytes from memory, gives the same.
#include "fuzz_support.h"
#include "history.h"
#include "history_stats.h"

#include <cstdlib>
#include <cstring>

static HistoryStats first, second;

static void Read(HistoryStats *s, HistoryRange range) {
    HistoryStatsReadRange(s, HISTORY_FOLDER, range, HistoryDayNumber(2026, 12, 15), 7);
}

static void CheckLimits(const HistoryStats *s, size_t size) {
    if (s->state != READ_OK) abort();
    if (s->changeCount < 0 || s->changeCount > HISTORY_CHANGES_MAX) abort();
    if (s->changeNext < 0 || s->changeNext >= HISTORY_CHANGES_MAX) abort();
    if (s->skipped < 0 || s->skipped > s->lines || (size_t)s->lines > size) abort();
    if (s->changeCount > s->lines - s->skipped) abort();
    for (int i = 0; i < s->changeCount; i++) {
        const HistoryChange *c = HistoryStatsChange(s, i);
        if (!c || !memchr(c->text, 0, sizeof c->text) || !memchr(c->when, 0, sizeof c->when)) abort();
        // "2026-12-15 14:03", with " +01:00" after it when the line gave its offset.
        size_t n = strlen(c->when);
        if ((n != 16 && n != 23) || c->when[4] != '-' || c->when[10] != ' ' || c->when[13] != ':') abort();
        if (n == 23 && (c->when[16] != ' ' || (c->when[17] != '+' && c->when[17] != '-') || c->when[20] != ':'))
            abort();
        if (c->text[0] == 0) abort();
        for (const char *p = c->text; *p; p++)
            if ((unsigned char)*p < 32 || *p == 127) abort();
    }
    if (HistoryStatsChange(s, s->changeCount) || HistoryStatsChange(s, -1)) abort();
    if (s->columns < 1 || s->columns > HISTORY_COLUMNS_MAX || HistoryColumnDay(s, s->columns - 1) > s->lastDay) abort();
    for (int i = s->columns; i < HISTORY_COLUMNS_MAX; i++)
        if (s->xp[i] != 0 || s->level[i] != s->level[s->columns - 1]) abort();
}

static void CheckSame(const HistoryStats *a, const HistoryStats *b) {
    if (a->lines != b->lines || a->skipped != b->skipped || a->changeCount != b->changeCount) abort();
    if (a->columns != b->columns || a->firstDay != b->firstDay) abort();
    if (memcmp(a->xp, b->xp, sizeof a->xp) != 0 || memcmp(a->level, b->level, sizeof a->level) != 0) abort();
    for (int i = 0; i < a->changeCount; i++)
        if (strcmp(HistoryStatsChange(a, i)->text, HistoryStatsChange(b, i)->text) != 0) abort();
}

static char after[1 << 20];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > sizeof after) return 0;
    FuzzEnterFolder();
    FuzzWriteFile(PATH_HISTORY, data, size);
    for (int range = 0; range < HISTORY_RANGE_COUNT; range++) {
        Read(&first, (HistoryRange)range);
        CheckLimits(&first, size);
        Read(&second, (HistoryRange)range);
        CheckSame(&first, &second);
        LogLines bytes;
        LogBytesOpen(&bytes, (const char *)data, size);
        HistoryStatsScan(&second, &bytes, (HistoryRange)range, HistoryDayNumber(2026, 12, 15), 7);
        CheckSame(&first, &second);
    }
    if (FuzzReadFile(PATH_HISTORY, after, sizeof after) != size || memcmp(after, data, size) != 0) abort();
    FuzzLeaveFolder();
    return 0;
}
