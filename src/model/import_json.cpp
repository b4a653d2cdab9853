// import_json: the parse, the kind of file, and Habitica's export into a plan.
#include "import_json.h"

#include "export_format.h"
#include "history.h"
#include "text.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static const cJSON *Get(const cJSON *o, const char *key) {
    // Null stands for a missing key, a null parent and a parent that is no object, so lookups
    // chain without a check at each step. Key case must match.
    return cJSON_IsObject(o) ? cJSON_GetObjectItemCaseSensitive(o, key) : nullptr;
}

// Gives "" rather than null when the key is missing or holds no string, so callers may pass the
// result straight to strlen and strcmp. The pointer belongs to the parsed tree and dies with it.
static const char *Text(const cJSON *o, const char *key) {
    const cJSON *v = Get(o, key);
    return cJSON_IsString(v) && v->valuestring ? v->valuestring : "";
}

static bool Flag(const cJSON *o, const char *key) { return cJSON_IsTrue(Get(o, key)); }

// A number too large for a double is parsed as infinity; the finite test turns it into the
// fallback before a caller casts it to int.
static double Number(const cJSON *o, const char *key, double fallback) {
    const cJSON *v = Get(o, key);
    return cJSON_IsNumber(v) && std::isfinite(v->valuedouble) ? v->valuedouble : fallback;
}

// Accepts a date alone (midnight UTC) or a date with hours and minutes, where seconds, fraction
// and zone are optional; without a zone the time counts as UTC. *seconds is written only on
// success.
bool ImportParseIsoTime(const char *s, long long *seconds) {
    int y, mo, d, h = 0, mi = 0, sec = 0;
    // The order of the tests matters: each separator is looked at only once the digits before it
    // matched, so text that ends early fails before a later index is read.
    if (!FixedDigits(s, 4, &y) || s[4] != '-' || !FixedDigits(s + 5, 2, &mo) || s[7] != '-' ||
        !FixedDigits(s + 8, 2, &d) || mo < 1 || mo > 12 || d < 1 || d > 31)
        return false;
    const char *p = s + 10;
    long long offset = 0;
    if (*p == 'T' || *p == ' ') {
        if (!FixedDigits(p + 1, 2, &h) || p[3] != ':' || !FixedDigits(p + 4, 2, &mi) || h > 23 || mi > 59) return false;
        p += 6;
        if (*p == ':') {
            if (!FixedDigits(p + 1, 2, &sec) || sec > 60) return false;
            p += 3;
        }
        if (*p == '.')
            for (p++; *p >= '0' && *p <= '9'; p++) {
            }
        if (*p == 'Z') {
            p++;
        } else if (*p == '+' || *p == '-') {
            int oh, om;
            if (!FixedDigits(p + 1, 2, &oh) || p[3] != ':' || !FixedDigits(p + 4, 2, &om)) return false;
            // The sign covers hours and minutes alike: -03:30 is -12600 seconds. The offset is
            // subtracted below, so 14:03+01:00 becomes 13:03 UTC.
            offset = (*p == '-' ? -1 : 1) * (oh * 3600LL + om * 60LL);
            p += 6;
        }
    }
    // Leftover text rejects the whole string. That includes a zone straight after a date, since
    // zones are read only behind a time.
    if (*p) return false;
    *seconds = HistoryDayNumber(y, mo, d) * 86400LL + h * 3600LL + mi * 60LL + sec - offset;
    return true;
}

// A moment of Habitica's: milliseconds since 1970, or the ISO text of a Date.
static bool Moment(const cJSON *v, long long *seconds) {
    // The bound keeps the cast to long long in range. Floor, not truncation, keeps moments before
    // 1970 in their own second: -1 ms gives -1, not 0.
    if (cJSON_IsNumber(v) && std::isfinite(v->valuedouble) && std::fabs(v->valuedouble) < 1e15) {
        *seconds = (long long)std::floor(v->valuedouble / 1000.0);
        return true;
    }
    return cJSON_IsString(v) && v->valuestring && ImportParseIsoTime(v->valuestring, seconds);
}

// ---------------------------------------------------------------------------------------------
// Habitica
// ---------------------------------------------------------------------------------------------

// Habitica's repeat days, in the program's order (bit 0 Monday).
static unsigned RepeatDays(const cJSON *daily) {
    // The position in this table is the bit: "s" is Saturday (bit 5), "su" Sunday (bit 6). Monday,
    // Wednesday and Friday give 1 + 4 + 16 = 21.
    static const char *const KEYS[7] = {"m", "t", "w", "th", "f", "s", "su"};
    const cJSON *repeat = Get(daily, "repeat");
    unsigned days = 0;
    for (int i = 0; i < 7; i++)
        if (Flag(repeat, KEYS[i])) days |= 1u << i;
    return days;
}

static int PopCount(unsigned v) {
    int n = 0;
    // v & (v - 1) clears the lowest set bit, so the loop runs once per chosen day: 21, 20, 16, 0
    // counts 3.
    for (; v; v &= v - 1) n++;
    return n;
}

// A daily's rule: every day, every N days, chosen weekdays; what has no rule of its own here takes the
// nearest and is noted.
static void DailyRule(ImportPlan *p, const cJSON *daily, Routine *r) {
    const char *freq = Text(daily, "frequency");
    double x = Number(daily, "everyX", 1);
    // Fractions are cut (2.7 gives 2) and anything outside 1 to 100000 counts as 1, which also
    // keeps the products below within int.
    int every = x >= 1 && x <= 100000 ? (int)x : 1;
    unsigned days = RepeatDays(daily);
    // Stays null while the rule is matched exactly; once set, it is the wording of the note at the
    // end.
    const char *nearest = nullptr;
    if (strcmp(freq, "daily") == 0) {
        r->rule = every <= 1 ? RULE_DAILY : RULE_EVERY;
        r->every = Clamp(every, ROUTINE_EVERY_MIN, ROUTINE_EVERY_MAX);
        if (every > ROUTINE_EVERY_MAX) nearest = "every few days";
    } else if (strcmp(freq, "weekly") == 0 && days && every <= 1) {
        r->rule = days == 127u ? RULE_DAILY : RULE_WEEKDAYS;
        r->weekdays = days;
    } else if (strcmp(freq, "weekly") == 0 && days) {
        r->rule = RULE_WEEKLY;
        // Days per week, rounded to nearest with halves up: 3 days every 2 weeks is (6 + 2) / 4 =
        // 2. One day every 4 weeks gives 6 / 8 = 0, which the clamp lifts to 1.
        r->every = Clamp((PopCount(days) * 2 + every) / (2 * every), 1, 7);
        nearest = "weekly, every few weeks";
    } else if (strcmp(freq, "monthly") == 0 || strcmp(freq, "yearly") == 0) {
        r->rule = RULE_EVERY;
        // A month counts as 30 days, so every 2 months asks for 60 before the clamp; a yearly
        // daily takes 365 whatever its everyX.
        r->every = Clamp(freq[0] == 'm' ? 30 * every : 365, ROUTINE_EVERY_MIN, ROUTINE_EVERY_MAX);
        nearest = freq;
    } else {
        // A weekly daily with no weekday chosen ends up here too, beside unknown and missing
        // frequencies.
        r->rule = RULE_DAILY;
        nearest = freq[0] ? freq : "no frequency";
    }
    if (nearest) {
        char rule[64];
        RoutineRuleText(r, rule, sizeof rule);
        ImportNoteF(p, NOTE_ADAPTED, "'%s' is %s in Habitica: here it is '%s', the nearest.", r->name, nearest, rule);
    }
}

static void AddDaily(ImportPlan *p, const cJSON *daily, ImportDays *days) {
    const char *text = Text(daily, "text");
    ImportedRoutine *ir = ImportAddRoutine(p, text, strlen(text), "daily");
    if (!ir) return;
    Routine *r = &ir->routine;
    const char *notes = Text(daily, "notes");
    if (!ImportText(r->note, sizeof r->note, notes, strlen(notes)))
        ImportNoteF(p, NOTE_ADAPTED, "The notes of '%s' were cut to %d bytes.", r->name, ROUTINE_NOTE_CAP - 1);
    // Must come before the reminder is read, which takes its days from the rule set here.
    DailyRule(p, daily, r);
    // Each check of a daily is an entry with completed = true at the moment it was checked; the
    // entries cron leaves for a missed day say completed = false. Older entries carry only a value.
    int older = 0, outside = 0;
    const cJSON *e;
    cJSON_ArrayForEach(e, Get(daily, "history")) {
        const cJSON *completed = Get(e, "completed");
        long long at;
        if (!cJSON_IsBool(completed) || !Moment(Get(e, "date"), &at)) {
            older++;
            continue;
        }
        // Missed days are dropped without being counted in a note.
        if (!cJSON_IsTrue(completed)) continue;
        // The day is the local one, so a check late in the evening UTC can fall on the next date
        // here.
        long day = LocalDay((time_t)at);
        if (ImportDayInRange(day)) days->push_back(ImportDay{day, MARK_DONE});
        else outside++;
    }
    if (older)
        ImportNoteF(p, NOTE_LEFT_OUT,
                    "%d history entries of '%s' that do not say whether it was done (Habitica's "
                    "older entries and averages keep only a score).",
                    older, r->name);
    if (outside) ImportNoteF(p, NOTE_LEFT_OUT, "%d days of '%s' dated before 1900 or after 9999.", outside, r->name);
    const cJSON *reminder = cJSON_GetArrayItem(Get(daily, "reminders"), 0);
    long long at;
    if (reminder && Moment(Get(reminder, "time"), &at)) {
        time_t t = (time_t)at;
        struct tm tm = {};
        if (localtime_r(&t, &tm)) {
            ir->remindMinutes = tm.tm_hour * 60 + tm.tm_min;
            // weekdays is filled only for the weekday rule; under the others the reminder gets all
            // seven days.
            ir->remindDays = r->rule == RULE_WEEKDAYS ? r->weekdays : 127u;
        }
    }
}

static void AddTodo(ImportPlan *p, const cJSON *todo) {
    const char *text = Text(todo, "text");
    Quest *q = ImportAddQuest(p, text, strlen(text), "to-do");
    if (!q) return;
    q->type = QUEST_TYPE_ORDINARY;
    q->done = Flag(todo, "completed");
    const char *notes = Text(todo, "notes");
    if (!ImportText(q->desc, sizeof q->desc, notes, strlen(notes)))
        ImportNoteF(p, NOTE_ADAPTED, "The notes of to-do '%s' were cut to %d bytes.", q->name, QUEST_DESC_CAP - 1);
    int items = cJSON_GetArraySize(Get(todo, "checklist"));
    if (items) ImportNoteF(p, NOTE_LEFT_OUT, "The checklist of to-do '%s' (%d items).", q->name, items);
}

// Refuses a file with more of a kind than its register keeps, naming what does not fit.
static bool TooMany(ImportPlan *p, const cJSON *list, const char *what, int cap) {
    int n = cJSON_GetArraySize(list);
    if (n <= cap) return false;
    std::vector<const char *> names;
    const cJSON *e;
    cJSON_ArrayForEach(e, list) names.push_back(Text(e, "text"));
    ImportRefuseTooMany(p, what, n, cap, names.data(), (int)names.size());
    return true;
}

static void ReadHabitica(const cJSON *root, long today, ImportPlan *p) {
    p->format = IMPORT_HABITICA;
    safe_strncpy(p->source, "a Habitica data export", sizeof p->source);
    const cJSON *tasks = Get(root, "tasks");
    const cJSON *dailys = Get(tasks, "dailys"), *todos = Get(tasks, "todos");
    // Both lists are checked before anything is added, so a refusal here leaves no half-filled
    // plan.
    if (TooMany(p, dailys, "daily", MAX_ROUTINES) || TooMany(p, todos, "to-do", MAX_QUESTS)) return;
    std::vector<ImportDays> days(MAX_ROUTINES);
    const cJSON *e;
    cJSON_ArrayForEach(e, dailys) {
        // routineCount is read before the daily is added, so it is the index the new routine will
        // take: days[i] belongs to routine i.
        AddDaily(p, e, &days[(size_t)p->routineCount]);
        if (p->error[0]) return;
    }
    cJSON_ArrayForEach(e, todos) {
        AddTodo(p, e);
        if (p->error[0]) return;
    }
    cJSON_ArrayForEach(e, Get(tasks, "habits"))
        ImportNoteF(p, NOTE_LEFT_OUT, "Habit '%.80s': Habitica's habits are scored up and down, not kept on days.",
                    Text(e, "text"));
    cJSON_ArrayForEach(e, Get(tasks, "rewards"))
        ImportNoteF(p, NOTE_LEFT_OUT, "Reward '%.80s': rewards are bought with gold, not practised.", Text(e, "text"));
    const cJSON *stats = Get(root, "stats");
    if (stats)
        ImportNoteF(p, NOTE_LEFT_OUT,
                    "The Habitica character (level %.0f, %.0f XP, %.0f gold): this folder's "
                    "character stays as it is.",
                    Number(stats, "lvl", 0), Number(stats, "exp", 0), Number(stats, "gp", 0));
    // Runs last because it needs each routine with its days collected; a refusal above returns
    // before it.
    ImportFinishRoutines(p, days.data(), today);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void ImportJson(const std::string &bytes, long today, ImportPlan *p) {
    cJSON *root = cJSON_ParseWithLength(bytes.data(), bytes.size());
    if (!root || !cJSON_IsObject(root)) {
        ImportRefuse(p, "The file is not JSON that can be read: it may be damaged or cut short. Nothing was imported.");
    } else if (Get(root, EXPORT_JSON_KEY)) {
        // The program's own key is tested before "tasks", so a file holding both is read as its
        // own export.
        ExportReadJson(root, p);
    } else if (cJSON_IsObject(Get(root, "tasks"))) {
        ReadHabitica(root, today, p);
    } else {
        ImportRefuse(p, "The JSON file is neither a Habitica data export nor a Kestovar export. Nothing was imported.");
    }
    // Reached on every branch, null root included. It frees all strings Text handed out, so the
    // plan must not keep such pointers.
    cJSON_Delete(root);
}
