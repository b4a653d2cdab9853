// What every import reader's target checks of the plan it made: the records keep their bounds, and the
// plan joins empty registers, after which joining it again changes nothing.
#pragma once

#include "chains.h"
#include "import_plan.h"
#include "quest_journal.h"
#include "routines.h"
#include "storage.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Gives the routines, quests and chains as their writers put them, joined in that order, so that
// comparing two results compares all three registers byte for byte. The writers share one static
// buffer: each text is copied into out before the next writer starts over it.
inline std::string FuzzRegisters(void) {
    static char buf[1 << 22];
    std::string out;
    for (void (*write)(SafeWriter *) : {RoutinesWrite, QuestWrite, ChainWrite}) {
        SafeWriter w;
        SafeWriterOpenMemory(&w, buf, sizeof buf);
        write(&w);
        size_t n = SafeWriterMemoryEnd(&w);
        if (n == (size_t)-1) abort();
        out.append(buf, n);
    }
    return out;
}

inline void FuzzCheckPlan(const ImportPlan *p) {
    if (p->routineCount < 0 || p->routineCount > MAX_ROUTINES || p->questCount < 0 || p->questCount > MAX_QUESTS ||
        p->chainCount < 0 || p->chainCount > MAX_CHAINS || p->noteCount > IMPORT_NOTES_MAX)
        abort();
    // strnlen gives the cap itself when no NUL lies within it, so equality means an unterminated
    // text.
    if (strnlen(p->error, IMPORT_ERROR_CAP) >= IMPORT_ERROR_CAP) abort();
    // A plan that carries an error is not merged, and its records are not looked into.
    if (p->error[0]) return;
    for (int i = 0; i < p->routineCount; i++) {
        const ImportedRoutine *ir = &p->routines[i];
        const Routine *r = &ir->routine;
        // Termination comes first: the strchr calls below would run past an unterminated text.
        if (strnlen(r->name, ROUTINE_NAME_CAP) >= ROUTINE_NAME_CAP ||
            strnlen(r->note, ROUTINE_NOTE_CAP) >= ROUTINE_NOTE_CAP)
            abort();
        if (strchr(r->name, '\n') || strchr(r->note, '\n') || strchr(r->name, '\r') || strchr(r->note, '\r')) abort();
        if (r->rule < RULE_DAILY || r->rule >= RULE_COUNT) abort();
        if (r->rule == RULE_WEEKDAYS && (r->weekdays == 0 || r->weekdays > 127)) abort();
        if (r->rule == RULE_EVERY && (r->every < ROUTINE_EVERY_MIN || r->every > ROUTINE_EVERY_MAX)) abort();
        if (r->rule == RULE_WEEKLY && (r->every < 1 || r->every > 7)) abort();
        // Minutes run from 0 to 1439 (23:59), with -1 allowed besides; remindDays has room for
        // seven bits.
        if (ir->remindMinutes < -1 || ir->remindMinutes >= 24 * 60 || ir->remindDays > 127) abort();
    }
    for (int i = 0; i < p->questCount; i++)
        if (strchr(p->quests[i].name, '\n') || strchr(p->quests[i].desc, '\n') || p->quests[i].objectiveCount < 0 ||
            p->quests[i].objectiveCount > MAX_QUEST_OBJECTIVES)
            abort();
    // The registers are globals that outlive one input, so what the last plan left must go before
    // this one is merged.
    RoutinesClear();
    questCount = 0;
    chainCount = 0;
    static ImportResult result;
    if (!ImportMerge(p, &result, true)) abort(); // empty registers take any plan
    const std::string once = FuzzRegisters();
    // The order matters: the second merge refills result, which ImportChangesAnything then judges,
    // and the bytes are compared last.
    if (!ImportMerge(p, &result, true) || ImportChangesAnything(&result) || FuzzRegisters() != once) abort();
    // The report's text is thrown away; this only makes the code run, on the second merge's
    // result.
    ImportReport(
        p, &result, [](const char *, void *) {}, nullptr);
}
