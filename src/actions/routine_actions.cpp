// routine_actions: the routines' changes.
#include "routine_actions.h"

#include "clock.h"
#include "commit.h"
#include "payments.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool ValidRoutine(int index) { return index >= 0 && index < routineCount; }

// The form's rule and rewards checked and put on r; refused with the words that say what to mend.
static bool FromForm(const RoutineForm *f, Routine *r, ActionOutcome *refused) {
    const char *name = f->name;
    while (IsBlank(*name)) name++;
    if (!*name) {
        *refused = ActionRefused("Give the routine a name.");
        return false;
    }
    int xp = 0, cp = 0;
    // An empty field is not parsed and stays at 0, so leaving XP or CP blank means no reward. Each
    // number is held to the range from 0 to ROUTINE_REWARD_MAX.
    if ((f->xp[0] && !ParseWholeInt(f->xp, &xp)) || xp < 0 || xp > ROUTINE_REWARD_MAX ||
        (f->cp[0] && !ParseWholeInt(f->cp, &cp)) || cp < 0 || cp > ROUTINE_REWARD_MAX) {
        *refused = ActionRefusedF("XP and CP are whole numbers from 0 to %d.", ROUTINE_REWARD_MAX);
        return false;
    }
    int remind;
    if (!ParseRemindTime(f->remind, &remind)) {
        *refused = ActionRefused("A reminder time is HH:MM, from 00:00 to 23:59, or blank for none.");
        return false;
    }
    switch (f->rule) {
    case RULE_WEEKDAYS:
        // Seven bits stand for the seven days. Bits above them are ignored, so a value with only
        // such bits counts as no day chosen.
        if ((f->weekdays & 127u) == 0) {
            *refused = ActionRefused("Choose at least one day of the week.");
            return false;
        }
        break;
    case RULE_EVERY:
        if (f->every < ROUTINE_EVERY_MIN || f->every > ROUTINE_EVERY_MAX) {
            *refused = ActionRefusedF("Every %d to %d days.", ROUTINE_EVERY_MIN, ROUTINE_EVERY_MAX);
            return false;
        }
        break;
    case RULE_WEEKLY:
        // Here the same field counts times a week, so its range is 1 to 7 and not the range for a
        // number of days.
        if (f->every < 1 || f->every > 7) {
            *refused = ActionRefused("1 to 7 times a week.");
            return false;
        }
        break;
    case RULE_DAILY: break;
    case RULE_COUNT: return false;
    }
    CopyUtf8(r->name, name, sizeof r->name);
    CopyUtf8(r->note, f->note, sizeof r->note);
    r->rule = f->rule;
    r->weekdays = f->weekdays & 127u;
    // Rules that do not use the number store the minimum. A number left in the form from another
    // rule therefore does not count as a change.
    r->every = f->rule == RULE_EVERY || f->rule == RULE_WEEKLY ? f->every : ROUTINE_EVERY_MIN;
    r->xp = xp;
    r->cp = cp;
    r->remind = remind;
    RoutinesTouched();
    return true;
}

// The form's first day: blank is `blank`; a date from ROUTINE_YEARS_BACK years ago to today, else
// refused with the range in words. A day the routine already has stands, wherever it lies.
static bool StartFromForm(const RoutineForm *f, long today, long blank, long *start, ActionOutcome *refused) {
    const char *p = f->start, *end = p;
    while (IsBlank(*p)) p++;
    if (!*p) {
        *start = blank;
        return true;
    }
    long day;
    // ParseDay leaves end behind the date it read. Only blanks may follow it, so a date with other
    // text after it is refused.
    bool read = ParseDay(p, &day, &end);
    while (read && IsBlank(*end)) end++;
    // The day given as blank passes before the range is looked at. An old routine whose first day
    // lies further back than a new one may start can still be saved with that day unchanged.
    if (read && !*end && (day == blank || (day >= RoutineEarliestStart(today) && day <= today))) {
        *start = day;
        return true;
    }
    char earliest[16];
    FormatDay(RoutineEarliestStart(today), earliest, sizeof earliest);
    *refused = ActionRefusedF("The first day is a date from %s to today, as YYYY-MM-DD.", earliest);
    return false;
}

static void RoutineLine(Change &c, ChangeKind kind, int index, const Routine *r) {
    HistoryLine *h = c.Line(kind, r->name);
    HistoryInt(h, "index", index);
    HistoryText(h, "name", r->name);
    char rule[64];
    // The rule is logged in words from the routine handed in, so the caller decides by its order
    // of steps whether the old or the new rule is named.
    RoutineRuleText(r, rule, sizeof rule);
    HistoryText(h, "rule", rule);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void RoutineFormFrom(int i, RoutineForm *f) {
    memset(f, 0, sizeof *f);
    f->rule = RULE_DAILY;
    f->weekdays = 0x1fu; // Monday to Friday, when weekdays are chosen
    f->every = 3;
    if (!ValidRoutine(i)) return;
    const Routine *r = &routines[i];
    safe_strncpy(f->name, r->name, sizeof f->name);
    safe_strncpy(f->note, r->note, sizeof f->note);
    f->rule = r->rule;
    // Weekdays and the number are taken over only when the routine's rule uses them. For other
    // rules the defaults above stay, ready for when the user switches the rule in the form.
    if (r->rule == RULE_WEEKDAYS) f->weekdays = r->weekdays;
    if (r->rule == RULE_EVERY || r->rule == RULE_WEEKLY) f->every = r->every;
    snprintf(f->xp, sizeof f->xp, "%d", r->xp);
    snprintf(f->cp, sizeof f->cp, "%d", r->cp);
    FormatRemindTime(r->remind, f->remind, sizeof f->remind);
    FormatDay(r->start, f->start, sizeof f->start);
}

ActionOutcome ActRoutineCreate(const RoutineForm *f, long today) {
    return Commit(FileBit(TF_ROUTINES), [&](Change &c) {
        if (routineCount >= MAX_ROUTINES) return ActionRefusedF("At most %d routines.", MAX_ROUTINES);
        Routine tried;
        memset(&tried, 0, sizeof tried);
        ActionOutcome refused;
        long start;
        // The second check runs only when the first has passed, so the first mistake found is the
        // one the user reads. Today is passed twice: as the end of the allowed range and as the
        // day a blank field means.
        if (!FromForm(f, &tried, &refused) || !StartFromForm(f, today, today, &start, &refused)) return refused;
        Routine *r = RoutineAppend(start);
        // The copy was cleared and knows no first day, so it takes the one the append gave before
        // it overwrites the new routine.
        tried.start = r->start;
        *r = tried;
        // The id is made last, since the copy would overwrite it.
        RecordIdNew(r->id);
        RoutineLine(c, CK_ROUTINE_CREATED, routineCount - 1, r);
        return ActionDoneF("Routine added.");
    });
}

ActionOutcome ActRoutineChange(int index, const RoutineForm *f) {
    return Commit(FileBit(TF_ROUTINES), [&](Change &c) {
        if (!ValidRoutine(index)) return ActionIgnored();
        Routine *r = &routines[index];
        ActionOutcome refused;
        // The rule and rewards are checked on a copy: a refusal changes nothing.
        static Routine tried;
        tried = *r;
        long start;
        // A blank first day means the routine's present one, so clearing the field moves nothing.
        // Today comes from the clock, as the caller hands in no day.
        if (!FromForm(f, &tried, &refused) || !StartFromForm(f, LocalDay(ClockWall()), r->start, &start, &refused))
            return refused;
        long first, last;
        // The move is tried on the copy, so when it fails the routine and its marks stay as they
        // were.
        if (start != r->start && !RoutineMoveStart(&tried, start)) {
            // The two refusals are told apart by the first marked day. With a first mark on day
            // 100, a start on day 105 would leave that mark outside, and the words name the day. A
            // start on day 90 lies before the mark, so only the reach of the marks can be the
            // cause.
            if (!RoutineMarkedDays(r, &first, &last) || first >= start)
                return ActionRefused("Its marks reach more than 40 years past that first day.");
            char day[16];
            FormatDay(first, day, sizeof day);
            return ActionRefusedF("%s is marked: the first day can be that day at the latest.", day);
        }
        if (memcmp(&tried, r, sizeof tried) == 0) return ActionIgnored();
        char ruleWas[64], ruleNow[64];
        // Both rule texts are made before the routine is overwritten, while the old rule can still
        // be read. A new name or reward alone leaves them equal, so the words about streaks are
        // not said.
        RoutineRuleText(r, ruleWas, sizeof ruleWas);
        RoutineRuleText(&tried, ruleNow, sizeof ruleNow);
        const bool ruleMoved = strcmp(ruleWas, ruleNow) != 0, startMoved = start != r->start;
        *r = tried;
        RoutineLine(c, CK_ROUTINE_CHANGED, index, r);
        // Streaks are never kept: they are worked out from the first day under the rule as it is now.
        if (ruleMoved) return ActionDoneF("Routine saved. %s", ROUTINE_RULE_MOVED);
        if (startMoved) return ActionDoneF("Routine saved. Its streaks are worked out again from the new first day.");
        return ActionDoneF("Routine saved.");
    });
}

ActionOutcome ActRoutineDelete(int index) {
    return Commit(FileBit(TF_ROUTINES), [&](Change &c) {
        if (!ValidRoutine(index)) return ActionIgnored();
        static Routine gone;
        // The routine is copied out before the deletion, because the line written afterwards still
        // needs its name and rule.
        gone = routines[index];
        RoutineDelete(index);
        RoutineLine(c, CK_ROUTINE_DELETED, index, &gone);
        return ActionDoneF("Routine deleted.");
    });
}

ActionOutcome ActRoutineMark(int index, long day, DayMark mark, long today) {
    CharacterSheet *sheet = TrackedSheet();
    if (!ValidRoutine(index) || !sheet) return ActionIgnored();
    return Commit(FileBit(TF_ROUTINES) | FileBit(TF_PLAYER), [&](Change &c) {
        Routine *r = &routines[index];
        // Today and the six days before it are allowed: if today is day 100, days 94 to 100 pass.
        if (day > today || day < today - 6) return ActionRefused("Only the last seven days can be marked.");
        if (day < r->start) return ActionRefused("That day is before the routine's first day: Edit can move it back.");
        DayMark was = RoutineMarkOf(r, day);
        if (was == mark) return ActionIgnored();
        // The mark is set before anything is paid, so a day that cannot take it moves no XP or CP.
        if (!RoutineSetMark(r, day, mark)) return ActionIgnored();

        // This is 1 when the day becomes done, -1 when it stops being done and 0 otherwise. Done
        // to skipped takes the reward back, skipped to done pays it, and unmarked to skipped pays
        // nothing.
        long long give = (mark == MARK_DONE) - (was == MARK_DONE);
        // The player's file is written only when the reward moved something.
        const Payment p = PayInChange(c, give * r->xp, give * r->cp);
        char date[16];
        FormatDay(day, date, sizeof date);
        // A mark that is neither done nor skipped is logged as a mark taken back.
        HistoryLine *h = c.Line(mark == MARK_DONE   ? CK_ROUTINE_DONE
                                : mark == MARK_SKIP ? CK_ROUTINE_SKIPPED
                                                    : CK_ROUTINE_UNMARKED,
                                r->name, date);
        HistoryInt(h, "index", index);
        HistoryText(h, "name", r->name);
        HistoryText(h, "day", date);
        PaymentFields(h, p);
        if (mark == MARK_DONE) return ActionDoneF("Done: %s (+%d XP, +%d CP).", r->name, r->xp, r->cp);
        if (mark == MARK_SKIP) return ActionDoneF("Skipped %s for %s: the streak holds.", r->name, date);
        return ActionDoneF("Took back the mark of %s for %s.", r->name, date);
    });
}
