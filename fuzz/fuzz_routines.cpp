// The routines reader: any bytes. What it reads must keep the register's bounds and its rules' ranges,
// and once written and read back the register is stable: writing it again gives the same bytes.
#include "fuzz_support.h"
#include "routines.h"

#include <cstdlib>
#include <cstring>

static void CheckBounds(void) {
    if (routineCount < 0 || routineCount > MAX_ROUTINES) abort();
    for (int i = 0; i < routineCount; i++) {
        const Routine *r = &routines[i];
        if (strnlen(r->name, ROUTINE_NAME_CAP) >= ROUTINE_NAME_CAP || !r->name[0]) abort();
        if (strnlen(r->note, ROUTINE_NOTE_CAP) >= ROUTINE_NOTE_CAP) abort();
        if (r->rule < RULE_DAILY || r->rule >= RULE_COUNT) abort();
        if (r->rule == RULE_WEEKDAYS && (r->weekdays == 0 || r->weekdays > 127)) abort();
        if (r->rule == RULE_EVERY && (r->every < ROUTINE_EVERY_MIN || r->every > ROUTINE_EVERY_MAX)) abort();
        if (r->rule == RULE_WEEKLY && (r->every < 1 || r->every > 7)) abort();
        if (r->xp < 0 || r->xp > ROUTINE_REWARD_MAX || r->cp < 0 || r->cp > ROUTINE_REWARD_MAX) abort();
        if (r->remind < REMIND_NONE || r->remind >= 24 * 60) abort();
        RoutineStreak s = RoutineStreaks(r, r->start + 400);
        if (s.current < 0 || s.best < s.current) abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRoundTrip(data, size, RoutinesRead, RoutinesWrite, CheckBounds);
    return 0;
}
