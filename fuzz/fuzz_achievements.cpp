// The change log as the achievements read it: any bytes in saves/history.txt. Judging stays within its
// limits (an earned one has reached its goal, its day is a real day or none), the log is never
// changed, and the same bytes give the same from the file, from memory, and fed line by line.
#include "achievements.h"
#include "fuzz_support.h"
#include "history.h"

#include <cstdlib>
#include <cstring>

static AchievementLog fromFile, fromBytes;
static Achievement first[ACH_COUNT], second[ACH_COUNT];
static char after[1 << 20];

static const long TODAY = HistoryDayNumber(2026, 12, 15);

static void CheckLimits(const AchievementLog *log, const Achievement *a, size_t size) {
    if (log->skipped < 0 || log->skipped > log->lines || (size_t)log->lines > size) abort();
    for (int i = 0; i < ACH_COUNT; i++) {
        const AchievementRow &row = AchievementRowOf((AchievementId)i);
        if (a[i].earned != (row.measure != MEASURE_REWARDS && a[i].progress >= row.goal)) abort();
        if (!a[i].earned && a[i].day != ACHIEVEMENT_NO_DAY) abort();
        if (a[i].day != ACHIEVEMENT_NO_DAY &&
            (a[i].day < ACHIEVEMENT_FIRST_DAY || a[i].day >= ACHIEVEMENT_FIRST_DAY + ACHIEVEMENT_DAY_SPAN))
            abort();
        char text[96];
        AchievementProgressText((AchievementId)i, &a[i], text, sizeof text);
        if (!memchr(text, 0, sizeof text) || text[0] == 0) abort();
    }
}

static void CheckSame(const Achievement *a, const Achievement *b) {
    for (int i = 0; i < ACH_COUNT; i++)
        if (a[i].earned != b[i].earned || a[i].day != b[i].day || a[i].progress != b[i].progress) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > sizeof after) return 0;
    FuzzEnterFolder();
    FuzzWriteFile(PATH_HISTORY, data, size);
    if (AchievementLogRead(&fromFile, HISTORY_FOLDER) != READ_OK) abort();
    AchievementsJudge(&fromFile, 7, 0, TODAY, first);
    CheckLimits(&fromFile, first, size);

    LogLines bytes;
    LogBytesOpen(&bytes, (const char *)data, size);
    AchievementLogScan(&fromBytes, &bytes);
    AchievementsJudge(&fromBytes, 7, 0, TODAY, second);
    CheckSame(first, second);

    // Line by line, as lines appended after each change are taken.
    AchievementLogClear(&fromBytes);
    LogBytesOpen(&bytes, (const char *)data, size);
    LogLine l;
    while (bytes.next(&bytes, &l))
        if (!l.overlong) AchievementLogTake(&fromBytes, l.text, l.len);
    AchievementsJudge(&fromBytes, 7, 0, TODAY, second);
    CheckSame(first, second);

    if (FuzzReadFile(PATH_HISTORY, after, sizeof after) != size || memcmp(after, data, size) != 0) abort();
    FuzzLeaveFolder();
    return 0;
}
