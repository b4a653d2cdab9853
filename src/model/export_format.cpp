// export_format: the CSV files, the JSON file, and the JSON file read back into a plan.
#include "export_format.h"

#include "char_sheet.h"
#include "classes.h"
#include "csv.h"
#include "guild_register.h"
#include "history.h"
#include "quest_gen.h"
#include "storage.h"
#include "text.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

static const char *const FILE_NAMES[EXPORT_FILE_COUNT] = {
    "routines.csv", "routine_marks.csv", "quests.csv",  "chains.csv",
    "classes.csv",  "character.csv",     "history.csv", "kestovar.json",
};

// The kind is the index into FILE_NAMES, so the names must stay in the order of ExportFileKind.
// EXPORT_FILE_COUNT itself is no valid argument: it lies one past the last name.
const char *ExportFileName(ExportFileKind kind) { return FILE_NAMES[kind]; }

// A type that is neither story nor ordinary loses its number here; the JSON file writes the number
// itself.
static const char *TypeWord(int type) {
    return type == QUEST_TYPE_STORY ? "story" : type == QUEST_TYPE_ORDINARY ? "ordinary" : "other";
}

// ---------------------------------------------------------------------------------------------
// The history log, line by line
// ---------------------------------------------------------------------------------------------

// Calls each(record, line) for every line of the log that reads as a history line.
template <typename Each> static void EachLogLine(const char *log, size_t len, Each each) {
    // The last line counts even without a line break after it, and a CR before the break is cut
    // off, so CRLF and LF logs give the same records. Empty lines and lines that HistoryParse
    // rejects are passed over silently.
    const char *p = log, *end = log + len;
    HistoryRecord rec;
    while (p < end) {
        const char *nl = (const char *)memchr(p, '\n', (size_t)(end - p));
        const char *stop = nl ? nl : end;
        size_t n = (size_t)(stop - p);
        if (n && p[n - 1] == '\r') n--;
        std::string line(p, n); // HistoryParse reads a terminated line
        if (HistoryParse(line.c_str(), line.size(), &rec)) each(rec, line);
        p = nl ? nl + 1 : end;
    }
}

// The value of the named field, or an empty string when the record has none, which lets HistoryCsv
// fall back from one key to the next. Keys are compared by length first, so 'to' does not match
// 'total'.
static std::string Field(const HistoryRecord &r, const char *key) {
    for (int i = 0; i < r.fieldCount; i++)
        if (r.fields[i].keyLen == strlen(key) && memcmp(r.fields[i].key, key, r.fields[i].keyLen) == 0) {
            // The buffer is sized from the value's stored length plus a terminator, then shrunk to
            // the text HistoryGet put there, so no padding zeros stay in the string.
            std::string out(r.fields[i].valueLen + 1, '\0');
            HistoryGet(&r, key, out.data(), out.size());
            out.resize(strlen(out.c_str()));
            return out;
        }
    return std::string();
}

static std::string Stamp(const HistoryRecord &r) {
    char s[32];
    snprintf(s, sizeof s, "%04d-%02d-%02dT%02d:%02d:%02d", r.year, r.month, r.day, r.hour, r.minute, r.second);
    return s;
}

// ---------------------------------------------------------------------------------------------
// CSV files
// ---------------------------------------------------------------------------------------------

static void RoutinesCsv(SafeWriter *w, const ExportData *d) {
    // The count given to CsvRecord and the order of the fields below must both follow this list,
    // or the values land under the wrong heading.
    static const char *const HEAD[] = {"name", "note",  "rule",           "remind",     "xp",
                                       "cp",   "start", "current streak", "best streak"};
    CsvRecord(w, HEAD, 9);
    for (int i = 0; i < routineCount; i++) {
        const Routine *r = &routines[i];
        char rule[64], start[16], remind[REMIND_TEXT_CAP];
        RoutineRuleText(r, rule, sizeof rule);
        FormatDay(r->start, start, sizeof start);
        FormatRemindTime(r->remind, remind, sizeof remind);
        // Streaks depend on the day they are counted for, so they use the export's own day rather
        // than reading the clock here.
        RoutineStreak s = RoutineStreaks(r, d->today);
        CsvField(w, r->name, true);
        CsvField(w, r->note);
        CsvField(w, rule);
        CsvField(w, remind);
        CsvInt(w, r->xp);
        CsvInt(w, r->cp);
        CsvField(w, start);
        CsvInt(w, s.current);
        CsvInt(w, s.best);
        CsvEndRecord(w);
    }
}

// One row per marked day. Days are found by asking for each of the ROUTINE_SPAN days from the
// routine's start, so rows come out in date order within a routine, and a routine without marks
// has no rows.
static void MarksCsv(SafeWriter *w) {
    static const char *const HEAD[] = {"routine", "date", "state"};
    CsvRecord(w, HEAD, 3);
    for (int i = 0; i < routineCount; i++) {
        const Routine *r = &routines[i];
        for (long day = r->start; day < r->start + ROUTINE_SPAN; day++) {
            DayMark m = RoutineMarkOf(r, day);
            if (m == MARK_NONE) continue;
            char date[16];
            FormatDay(day, date, sizeof date);
            CsvField(w, r->name, true);
            CsvField(w, date);
            CsvField(w, m == MARK_DONE ? "done" : "skipped");
            CsvEndRecord(w);
        }
    }
}

// The heading is built from the same limits as the rows, so raising MAX_QUEST_OBJECTIVES or
// MAX_QUEST_REWARD_ITEMS widens both together. Each objective takes three columns, and the rows
// must keep that grouping.
static void QuestsCsv(SafeWriter *w) {
    CsvField(w, "name", true);
    for (const char *h : {"description", "type", "done", "xp", "cp", "built", "level", "difficulty"}) CsvField(w, h);
    for (int i = 1; i <= MAX_QUEST_OBJECTIVES; i++) {
        char h[32];
        for (const char *what : {"objective", "amount", "progress"}) {
            snprintf(h, sizeof h, "%s %d", what, i);
            CsvField(w, h);
        }
    }
    for (int i = 1; i <= MAX_QUEST_REWARD_ITEMS; i++) {
        char h[32];
        snprintf(h, sizeof h, "reward item %d", i);
        CsvField(w, h);
    }
    CsvEndRecord(w);
    for (int k = 0; k < questCount; k++) {
        const Quest *q = &quests[k];
        CsvField(w, q->name, true);
        CsvField(w, q->desc);
        CsvField(w, TypeWord(q->type));
        CsvField(w, q->done ? "yes" : "no");
        CsvInt(w, q->xp);
        CsvInt(w, q->cp);
        CsvField(w, q->gen ? "yes" : "no");
        // A quest that was not built gets two empty fields instead, which keeps the objective
        // columns in place.
        if (q->gen) CsvInt(w, q->lvl), CsvField(w, DifficultyName(q->diff));
        else CsvField(w, ""), CsvField(w, "");
        // Runs to the limit and not to the quest's own count: an unused slot writes three empty
        // fields, so each row is as wide as the heading.
        for (int i = 0; i < MAX_QUEST_OBJECTIVES; i++) {
            if (i < q->objectiveCount) {
                char text[OBJECTIVE_TEXT_CAP];
                ObjectiveText(&q->objectives[i], text);
                CsvField(w, text);
                CsvInt(w, q->objectives[i].amount);
                CsvInt(w, q->objectives[i].progress);
            } else {
                CsvField(w, ""), CsvField(w, ""), CsvField(w, "");
            }
        }
        for (int i = 0; i < MAX_QUEST_REWARD_ITEMS; i++) CsvField(w, i < q->rewardItemCount ? q->rewardItems[i] : "");
        CsvEndRecord(w);
    }
}

// One row per step, with the chain's name repeated on each, so a chain without steps does not
// appear.
static void ChainsCsv(SafeWriter *w) {
    static const char *const HEAD[] = {"chain", "step", "name", "description", "xp", "cp", "done", "requires"};
    CsvRecord(w, HEAD, 8);
    for (int c = 0; c < chainCount; c++)
        for (int i = 0; i < chains[c].nodeCount; i++) {
            const ChainNode *n = &chains[c].nodes[i];
            char parents[64] = "";
            for (int j = 0; j < n->parentCount; j++) {
                size_t len = strlen(parents);
                // Appends at the current end of the text, with the room left as the limit, so a
                // long list is cut rather than written past the buffer. Parents are stored from 0
                // but steps are numbered from 1 in this file: parents 0 and 2 become '1 3'.
                snprintf(parents + len, sizeof parents - len, "%s%d", j ? " " : "", n->parents[j] + 1);
            }
            CsvField(w, chains[c].name, true);
            CsvInt(w, i + 1);
            CsvField(w, n->name);
            CsvField(w, n->desc);
            CsvInt(w, n->xp);
            CsvInt(w, n->cp);
            CsvField(w, n->done ? "yes" : "no");
            CsvField(w, parents);
            CsvEndRecord(w);
        }
}

// The level is worked out from the XP and the requirements at the time of the export; ClassEntry
// stores only the XP and the cap.
static void ClassesCsv(SafeWriter *w) {
    static const char *const HEAD[] = {"name", "level", "max level", "xp"};
    CsvRecord(w, HEAD, 4);
    for (int i = 0; i < classCount; i++) {
        CsvField(w, classes[i].name, true);
        CsvInt(w, ClassLevelOf(&classes[i]));
        CsvInt(w, classes[i].cap);
        CsvInt(w, classes[i].xp);
        CsvEndRecord(w);
    }
}

static void CharacterRow(SafeWriter *w, const char *kind, const char *name, int value) {
    CsvField(w, kind, true);
    CsvField(w, name);
    CsvInt(w, value);
    CsvEndRecord(w);
}

// The sheet is turned into one row per value, the first column telling the groups apart. The name
// arrays and the value arrays run in parallel, so an index must mean the same thing in both.
static void CharacterCsv(SafeWriter *w, const CharacterSheet *cs) {
    static const char *const HEAD[] = {"kind", "name", "value"};
    CsvRecord(w, HEAD, 3);
    CharacterRow(w, "level", "Level", cs->level);
    CharacterRow(w, "xp", "XP", cs->xp);
    CharacterRow(w, "cp", "CP", cs->cp);
    for (int i = 0; i < STAT_COUNT; i++) CharacterRow(w, "stat", stats_names[i], cs->stats[i]);
    for (int i = 0; i < ATTRIBUTE_COUNT; i++) CharacterRow(w, "attribute", attributes_names[i], cs->attributes[i]);
    for (int i = 0; i < SKILL_COUNT; i++) CharacterRow(w, "skill", skill_names[i], cs->skills[i]);
}

static void HistoryCsv(SafeWriter *w, const ExportData *d) {
    static const char *const HEAD[] = {"time", "kind", "what", "before", "after"};
    CsvRecord(w, HEAD, 5);
    EachLogLine(d->log, d->logLen, [w](const HistoryRecord &r, const std::string &) {
        // The first of these fields that is present and not empty names the subject of the line.
        std::string what = Field(r, "name");
        if (what.empty()) what = Field(r, "file");
        if (what.empty()) what = Field(r, "kind"); // an undo names the kind it took back
        std::string stamp = Stamp(r);
        CsvField(w, stamp.c_str(), true);
        CsvField(w, r.kind);
        CsvField(w, what.c_str());
        // The string Field returns lives until the end of the whole call, so its c_str() stays
        // valid while CsvField writes it.
        CsvField(w, Field(r, "from").c_str());
        CsvField(w, Field(r, "to").c_str());
        CsvEndRecord(w);
    });
}

// ---------------------------------------------------------------------------------------------
// The JSON file
// ---------------------------------------------------------------------------------------------

// A JSON string: quotes, backslashes and control characters escaped; a byte that starts no valid
// UTF-8 character becomes U+FFFD, so that the file is always valid JSON.
static void JsonString(SafeWriter *w, const char *s, size_t len) {
    SafeWriterWrite(w, "\"", 1);
    // i is the byte being looked at and run the start of the bytes not yet written, so plain text
    // goes out in one piece. For a"b the loop writes a and \" and sets run to 2; the write after
    // the loop adds b.
    size_t i = 0, run = 0;
    while (i < len) {
        unsigned char c = (unsigned char)s[i];
        const char *esc = nullptr;
        char hex[8];
        int step = 1;
        if (c == '"') esc = "\\\"";
        else if (c == '\\') esc = "\\\\";
        else if (c < 0x20) snprintf(hex, sizeof hex, "\\u%04x", c), esc = hex;
        else if (c >= 0x80) {
            // Bytes that decode to nothing, or to a character longer than the text left, are
            // replaced one byte at a time. With step back at 1, the next byte is looked at afresh
            // and a valid character after a bad byte is kept.
            int cp = Utf8Decode(s + i, &step);
            static const char REPLACEMENT[4] = {'\xEF', '\xBF', '\xBD', 0}; // U+FFFD
            if ((size_t)step > len - i || cp < 0) esc = REPLACEMENT, step = 1;
        }
        // The pending bytes must go out before the escape. run then skips the bytes the escape
        // stands for.
        if (esc) {
            SafeWriterWrite(w, s + run, i - run);
            SafeWriterWrite(w, esc, strlen(esc));
            run = i + (size_t)step;
        }
        i += (size_t)step;
    }
    SafeWriterWrite(w, s + run, len - run);
    SafeWriterWrite(w, "\"", 1);
}

// A writer of indented JSON whose small values (a list of dates, a history line) stay on one line.
constexpr int JSON_DEPTH_MAX = 16;

// first and flat are indexed by depth, and Open does not check the bound. The deepest path now is
// a chain step's 'requires' list at depth 6; nesting that would reach JSON_DEPTH_MAX needs a
// larger constant.
struct Json {
    SafeWriter *w;
    bool first[JSON_DEPTH_MAX];
    bool flat[JSON_DEPTH_MAX]; // this level's values on one line
    int depth;
};

static void Raw(Json &j, const char *s) { SafeWriterWrite(j.w, s, strlen(s)); }

static void Indent(Json &j, int depth) {
    Raw(j, "\n");
    for (int i = 0; i < depth; i++) Raw(j, "  ");
}

// Before a value: the comma after a sibling, and the key inside an object.
static void Key(Json &j, const char *key) {
    // first tells whether this level already holds a value. A flat level separates with a comma
    // and a space; any other level puts each value on a new line, so its comma needs no space.
    // Array elements pass a null key.
    if (!j.first[j.depth]) Raw(j, j.flat[j.depth] ? ", " : ",");
    if (!j.flat[j.depth]) Indent(j, j.depth);
    j.first[j.depth] = false;
    if (key) {
        JsonString(j.w, key, strlen(key));
        Raw(j, ": ");
    }
}

// Key must run before depth grows, because the comma and the indent belong to the level that holds
// the new object or array.
static void Open(Json &j, const char *key, const char *bracket, bool flat = false) {
    Key(j, key);
    Raw(j, bracket);
    j.depth++;
    j.first[j.depth] = true;
    // Flatness is inherited: once a level is on one line, whatever is opened inside it is too. The
    // history lines rely on this for their 'fields' object.
    j.flat[j.depth] = flat || j.flat[j.depth - 1];
}

// Reads the state of the level being closed before going back to its parent. An empty level still
// has first set, so it closes on the same line, as [] or {}.
static void Close(Json &j, const char *bracket) {
    bool indent = !j.first[j.depth] && !j.flat[j.depth];
    j.depth--;
    if (indent) Indent(j, j.depth);
    Raw(j, bracket);
}

static void Str(Json &j, const char *key, const char *v) {
    Key(j, key);
    JsonString(j.w, v, strlen(v));
}

static void Int(Json &j, const char *key, long long v) {
    Key(j, key);
    char n[24];
    snprintf(n, sizeof n, "%lld", v);
    Raw(j, n);
}

static void Bool(Json &j, const char *key, bool v) {
    Key(j, key);
    Raw(j, v ? "true" : "false");
}

// An array of name and value pairs rather than an object keyed by name, so the order is kept and
// two equal names would not collide.
static void NamedValues(Json &j, const char *key, const char *const *names, const int *values, int count) {
    Open(j, key, "[");
    for (int i = 0; i < count; i++) {
        Open(j, nullptr, "{", true);
        Str(j, "name", names[i]);
        Int(j, "value", values[i]);
        Close(j, "}");
    }
    Close(j, "]");
}

// Writes the dates of one kind of mark, so a routine needs two calls, and each goes through the
// whole span. Marks are thus stored as dates and do not depend on the start day, unlike offsets
// into the span.
static void JsonDays(Json &j, const char *key, const Routine *r, DayMark m) {
    Open(j, key, "[", true);
    for (long day = r->start; day < r->start + ROUTINE_SPAN; day++) {
        if (RoutineMarkOf(r, day) != m) continue;
        char date[16];
        FormatDay(day, date, sizeof date);
        Str(j, nullptr, date);
    }
    Close(j, "]");
}

static void JsonFile(SafeWriter *w, const ExportData *d) {
    // The outermost brace is written by hand: Open would call Key first, which puts a line break
    // in front of a value that is not flat. The Close at the end is the usual one and brings depth
    // back to 0.
    Json j = {w, {true}, {false}, 0};
    Raw(j, "{");
    j.depth = 1;
    j.first[1] = true;
    // ExportReadJson looks at this key before it takes anything, and refuses a version outside
    // 1..EXPORT_VERSION. A change to the layout that older readers would misread needs a higher
    // version.
    Int(j, EXPORT_JSON_KEY, EXPORT_VERSION);
    char stamp[HISTORY_STAMP_LEN + 1];
    HistoryStamp(d->when, stamp);
    Str(j, "exported", stamp);
    const CharacterSheet *cs = d->sheet;
    Open(j, "character", "{");
    Int(j, "level", cs->level);
    Int(j, "xp", cs->xp);
    Int(j, "cp", cs->cp);
    NamedValues(j, "stats", stats_names, cs->stats, STAT_COUNT);
    NamedValues(j, "attributes", attributes_names, cs->attributes, ATTRIBUTE_COUNT);
    NamedValues(j, "skills", skill_names, cs->skills, SKILL_COUNT);
    Open(j, "level_table", "[", true);
    for (int i = 0; i < LEVEL_TABLE_SIZE; i++) Int(j, nullptr, cs->levelTable[i]);
    Close(j, "]");
    Close(j, "}");

    Open(j, "routines", "[");
    for (int i = 0; i < routineCount; i++) {
        const Routine *r = &routines[i];
        char rule[64], start[16], remind[REMIND_TEXT_CAP];
        RoutineRuleText(r, rule, sizeof rule);
        FormatDay(r->start, start, sizeof start);
        FormatRemindTime(r->remind, remind, sizeof remind);
        Open(j, nullptr, "{");
        // A record without an id gets no key at all, and TakeId then leaves the imported record
        // without one.
        if (r->id[0]) Str(j, "id", r->id);
        Str(j, "name", r->name);
        Str(j, "note", r->note);
        Str(j, "rule", rule);
        Str(j, "remind", remind);
        Int(j, "xp", r->xp);
        Int(j, "cp", r->cp);
        Str(j, "start", start);
        JsonDays(j, "done", r, MARK_DONE);
        JsonDays(j, "skipped", r, MARK_SKIP);
        Close(j, "}");
    }
    Close(j, "]");

    Open(j, "quests", "[");
    for (int k = 0; k < questCount; k++) {
        const Quest *q = &quests[k];
        Open(j, nullptr, "{");
        if (q->id[0]) Str(j, "id", q->id);
        Str(j, "name", q->name);
        Str(j, "description", q->desc);
        // Type and difficulty go out as numbers here, where the CSV file has words, because
        // ReadQuest takes them back as numbers.
        Int(j, "type", q->type);
        Bool(j, "done", q->done);
        Int(j, "xp", q->xp);
        Int(j, "cp", q->cp);
        Bool(j, "built", q->gen);
        Int(j, "level", q->lvl);
        Int(j, "difficulty", q->diff);
        Open(j, "objectives", "[");
        // Both limits apply, so a count larger than the array cannot lead the loop past its end.
        for (int i = 0; i < q->objectiveCount && i < MAX_QUEST_OBJECTIVES; i++) {
            const QuestObjective *o = &q->objectives[i];
            Open(j, nullptr, "{", true);
            Str(j, "type", o->typeName);
            Str(j, "target", o->target);
            Int(j, "amount", o->amount);
            Int(j, "progress", o->progress);
            Str(j, "text", o->customText);
            Close(j, "}");
        }
        Close(j, "]");
        Open(j, "reward_items", "[", true);
        for (int i = 0; i < q->rewardItemCount && i < MAX_QUEST_REWARD_ITEMS; i++) Str(j, nullptr, q->rewardItems[i]);
        Close(j, "]");
        Close(j, "}");
    }
    Close(j, "]");

    Open(j, "chains", "[");
    for (int c = 0; c < chainCount; c++) {
        Open(j, nullptr, "{");
        if (chains[c].id[0]) Str(j, "id", chains[c].id);
        Str(j, "name", chains[c].name);
        Open(j, "steps", "[");
        for (int i = 0; i < chains[c].nodeCount; i++) {
            const ChainNode *n = &chains[c].nodes[i];
            Open(j, nullptr, "{");
            Str(j, "name", n->name);
            Str(j, "description", n->desc);
            Int(j, "xp", n->xp);
            Int(j, "cp", n->cp);
            Bool(j, "done", n->done);
            Open(j, "requires", "[", true);
            // Parents keep their stored numbering from 0, which is what ReadChain expects.
            // ChainsCsv adds 1 for its readers; adding it here would shift each link by one step
            // when the file is read back.
            for (int p = 0; p < n->parentCount; p++) Int(j, nullptr, n->parents[p]);
            Close(j, "]");
            Close(j, "}");
        }
        Close(j, "]");
        Close(j, "}");
    }
    Close(j, "]");

    // Classes, guilds, the character and the history are written for completeness, but
    // ExportReadJson does not take them back; it only notes that they were left out.
    Open(j, "classes", "[");
    for (int i = 0; i < classCount; i++) {
        const ClassEntry *c = &classes[i];
        Open(j, nullptr, "{");
        Str(j, "name", c->name);
        Int(j, "max_level", c->cap);
        Int(j, "xp", c->xp);
        Open(j, "level_xp", "[", true);
        // ClassLevelCount limits the list to the class's cap, so requirements beyond it are not
        // written. An unset requirement goes out as its negative number.
        for (int l = 0; l < ClassLevelCount(c); l++) Int(j, nullptr, c->levelXP[l]);
        Close(j, "]");
        Close(j, "}");
    }
    Close(j, "]");

    Open(j, "guilds", "[");
    for (int g = 0; g < guildCount; g++) {
        const Guild *gu = &guilds[g];
        Open(j, nullptr, "{");
        Str(j, "name", gu->name);
        // Membership is kept as one index for the whole list; the file turns it into a flag on
        // each guild.
        Bool(j, "joined", g == joinedGuild);
        Int(j, "leader", gu->leader);
        Open(j, "requirements", "[");
        for (int r = 0; r < gu->reqCount; r++) {
            Open(j, nullptr, "{", true);
            Int(j, "category", gu->reqs[r].category);
            Int(j, "index", gu->reqs[r].index);
            Int(j, "minimum", gu->reqs[r].minimum);
            Close(j, "}");
        }
        Close(j, "]");
        Open(j, "members", "[", true);
        for (int m = 0; m < gu->memberCount; m++) Str(j, nullptr, gu->members[m]);
        Close(j, "]");
        Close(j, "}");
    }
    Close(j, "]");

    Open(j, "history", "[");
    EachLogLine(d->log, d->logLen, [&j](const HistoryRecord &r, const std::string &) {
        Open(j, nullptr, "{", true);
        std::string at = Stamp(r);
        Str(j, "time", at.c_str());
        Str(j, "kind", r.kind);
        Open(j, "fields", "{");
        for (int i = 0; i < r.fieldCount; i++) {
            // A key in the record comes with its length, so it is copied into a terminated string
            // for Str and Field.
            std::string key(r.fields[i].key, r.fields[i].keyLen);
            Str(j, key.c_str(), Field(r, key.c_str()).c_str());
        }
        Close(j, "}");
        Close(j, "}");
    });
    Close(j, "]");
    Close(j, "}");
    Raw(j, "\n");
}

// Routes a kind to its writer. Each writer produces the whole contents of one file, and
// EXPORT_FILE_COUNT writes nothing. Without a default case, a compiler can warn when a new kind
// has no writer.
void ExportWrite(ExportFileKind kind, SafeWriter *w, const ExportData *d) {
    switch (kind) {
    case EXPORT_ROUTINES: return RoutinesCsv(w, d);
    case EXPORT_MARKS: return MarksCsv(w);
    case EXPORT_QUESTS: return QuestsCsv(w);
    case EXPORT_CHAINS: return ChainsCsv(w);
    case EXPORT_CLASSES: return ClassesCsv(w);
    case EXPORT_CHARACTER: return CharacterCsv(w, d->sheet);
    case EXPORT_HISTORY: return HistoryCsv(w, d);
    case EXPORT_JSON: return JsonFile(w, d);
    case EXPORT_FILE_COUNT: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading the JSON file back
// ---------------------------------------------------------------------------------------------

static const cJSON *Get(const cJSON *o, const char *key) { return cJSON_GetObjectItemCaseSensitive(o, key); }

// A text field into a record's buffer; a text too long for it is cut and noted.
static void TextInto(ImportPlan *p, const cJSON *o, const char *key, char *dst, size_t cap, const char *owner) {
    const cJSON *v = Get(o, key);
    // A field that is missing or is no string becomes an empty text. cap counts the terminator,
    // which is why the note gives one byte less.
    const char *s = cJSON_IsString(v) && v->valuestring ? v->valuestring : "";
    if (!ImportTextExact(dst, cap, s, strlen(s)))
        ImportNoteF(p, NOTE_ADAPTED, "The %s of '%s' was cut to %d bytes.", key, owner, (int)cap - 1);
}

// A whole number that an int holds, else `otherwise` (a file may hold 1e300 or 2.5 where a count goes).
static int WholeOr(const cJSON *v, int otherwise) {
    // The range is checked before the cast, because converting a double that an int cannot hold is
    // undefined in C++. Both 2.5 and a missing value give `otherwise`.
    if (!cJSON_IsNumber(v) || !std::isfinite(v->valuedouble) || v->valuedouble != std::floor(v->valuedouble) ||
        v->valuedouble < INT_MIN || v->valuedouble > INT_MAX)
        return otherwise;
    return (int)v->valuedouble;
}

// Unlike WholeOr, this bends a number to fit: with the range 0..10, 2.7 becomes 2, -3 becomes 0
// and 1e300 becomes 10. A value that is missing or no number gives the number in the range closest
// to 0.
static int IntOf(const cJSON *o, const char *key, int lo, int hi) {
    const cJSON *v = Get(o, key);
    if (!cJSON_IsNumber(v) || !std::isfinite(v->valuedouble)) return lo > 0 ? lo : hi < 0 ? hi : 0;
    double d = std::floor(v->valuedouble);
    return d < lo ? lo : d > hi ? hi : (int)d;
}

// True when the list is longer than cap, after the refusal has been recorded with the names of its
// entries. A list of exactly cap entries passes, and a missing list counts as empty.
static bool TooMany(ImportPlan *p, const cJSON *list, const char *what, int cap) {
    int n = cJSON_GetArraySize(list);
    if (n <= cap) return false;
    std::vector<const char *> names;
    const cJSON *e;
    cJSON_ArrayForEach(e, list) {
        const cJSON *v = Get(e, "name");
        // An entry without a name still adds an empty one, so the names stay in step with the
        // count. The pointers lead into the parsed JSON, which must stay alive during the call
        // below.
        names.push_back(cJSON_IsString(v) && v->valuestring ? v->valuestring : "");
    }
    ImportRefuseTooMany(p, what, n, cap, names.data(), (int)names.size());
    return true;
}

// A record's id as its own file keeps it; one that is no id leaves the record without (matched by
// its content, as an older file's).
static void TakeId(const cJSON *o, char *id) {
    const cJSON *v = Get(o, "id");
    if (cJSON_IsString(v) && v->valuestring) RecordIdTake(v->valuestring, id);
}

// Fills one routine of the plan. The order matters: the name goes in first because the notes quote
// it, and the start day must be settled before the marks can be placed. When ImportAddRoutine
// gives no record, the entry is skipped.
static void ReadRoutine(ImportPlan *p, const cJSON *o) {
    const cJSON *nv = Get(o, "name");
    const char *name = cJSON_IsString(nv) && nv->valuestring ? nv->valuestring : "";
    ImportedRoutine *ir = ImportAddRoutine(p, name, strlen(name), "routine");
    if (!ir) return;
    Routine *r = &ir->routine;
    TakeId(o, r->id);
    TextInto(p, o, "note", r->note, sizeof r->note, r->name);
    const cJSON *rule = Get(o, "rule");
    // A rule that is missing, is no string or does not parse falls back to daily, and the note
    // tells the user so.
    if (!cJSON_IsString(rule) || !RoutineParseRule(rule->valuestring, r)) {
        r->rule = RULE_DAILY;
        ImportNoteF(p, NOTE_ADAPTED, "'%s' has no rule Kestovar reads: here it is 'every day'.", r->name);
    }
    const cJSON *remind = Get(o, "remind");
    // Only a reminder that is a string and fails to parse gets a note. The value is set again here
    // because the parser was handed the field itself.
    if (cJSON_IsString(remind) && !ParseRemindTime(remind->valuestring, &r->remind)) {
        r->remind = REMIND_NONE;
        ImportNoteF(p, NOTE_LEFT_OUT, "The reminder time '%s' of '%s', which is no HH:MM.", remind->valuestring,
                    r->name);
    }
    r->xp = IntOf(o, "xp", 0, ROUTINE_REWARD_MAX);
    r->cp = IntOf(o, "cp", 0, ROUTINE_REWARD_MAX);
    // Marks are collected first and set later: a file without a start takes its first day from the
    // earliest of them.
    std::vector<ImportDay> days;
    int outside = 0;
    const char *end;
    long day;
    // Done days come before skipped ones, so a day listed under both stays done, and its second
    // entry is counted as left out.
    for (DayMark m : {MARK_DONE, MARK_SKIP}) {
        const cJSON *e;
        cJSON_ArrayForEach(e, Get(o, m == MARK_DONE ? "done" : "skipped")) {
            // The test on end requires the date to be the whole text; a date with anything after
            // it is counted as outside.
            if (cJSON_IsString(e) && ParseDay(e->valuestring, &day, &end) && !*end) days.push_back(ImportDay{day, m});
            else outside++;
        }
    }
    // Its first day as the export gives it (a hand-made file without one: its earliest mark).
    const cJSON *start = Get(o, "start");
    // The file's own start wins over the marks. Without one, the earliest mark is used, and 0 when
    // there are no marks either.
    if (cJSON_IsString(start) && ParseDay(start->valuestring, &day, &end) && !*end) r->start = day;
    else
        r->start =
            days.empty() ? 0 : std::min_element(days.begin(), days.end(), [](const ImportDay &a, const ImportDay &b) {
                                   return a.day < b.day;
                               })->day;
    // The day is looked up before it is set, so a repeated day keeps its first mark. Repeats and
    // days that RoutineSetMark turns down add to the same count as unreadable dates, and one note
    // covers them.
    for (const ImportDay &d : days)
        if (RoutineMarkOf(r, d.day) != MARK_NONE || !RoutineSetMark(r, d.day, d.mark)) outside++;
    if (outside)
        ImportNoteF(p, NOTE_LEFT_OUT, "%d marks of '%s' that are no date of its span, or a day marked twice.", outside,
                    r->name);
}

static void ReadQuest(ImportPlan *p, const cJSON *o) {
    const cJSON *nv = Get(o, "name");
    const char *name = cJSON_IsString(nv) && nv->valuestring ? nv->valuestring : "";
    Quest *q = ImportAddQuest(p, name, strlen(name), "quest");
    if (!q) return;
    TakeId(o, q->id);
    TextInto(p, o, "description", q->desc, sizeof q->desc, q->name);
    // The full int range means no limit beyond what an int holds, and a missing number becomes 0.
    // Only the difficulty below is held to a narrower range.
    q->type = IntOf(o, "type", INT_MIN, INT_MAX);
    // Only a JSON true counts: a missing value, the number 1 or the text "true" leaves the quest
    // open.
    q->done = cJSON_IsTrue(Get(o, "done"));
    q->xp = IntOf(o, "xp", INT_MIN, INT_MAX);
    q->cp = IntOf(o, "cp", INT_MIN, INT_MAX);
    q->gen = cJSON_IsTrue(Get(o, "built"));
    q->lvl = IntOf(o, "level", INT_MIN, INT_MAX);
    q->diff = IntOf(o, "difficulty", 0, QUEST_DIFF_MAX);
    const cJSON *e;
    cJSON_ArrayForEach(e, Get(o, "objectives")) {
        // Tested before the count grows, so the index below stays inside the array. Leaving the
        // loop here gives one note however many objectives follow.
        if (q->objectiveCount == MAX_QUEST_OBJECTIVES) {
            ImportNoteF(p, NOTE_LEFT_OUT, "Objectives of '%s' past its %d.", q->name, MAX_QUEST_OBJECTIVES);
            break;
        }
        QuestObjective *ob = &q->objectives[q->objectiveCount++];
        TextInto(p, e, "type", ob->typeName, sizeof ob->typeName, q->name);
        TextInto(p, e, "target", ob->target, sizeof ob->target, q->name);
        TextInto(p, e, "text", ob->customText, sizeof ob->customText, q->name);
        ob->amount = IntOf(e, "amount", INT_MIN, INT_MAX);
        ob->progress = IntOf(e, "progress", INT_MIN, INT_MAX);
    }
    cJSON_ArrayForEach(e, Get(o, "reward_items")) {
        if (q->rewardItemCount == MAX_QUEST_REWARD_ITEMS) break;
        // An entry that is no string still takes a slot, as an empty text.
        const char *s = cJSON_IsString(e) && e->valuestring ? e->valuestring : "";
        ImportTextExact(q->rewardItems[q->rewardItemCount++], QUEST_WORD_CAP, s, strlen(s));
    }
}

// Takes the next slot of the plan without a bounds check, relying on ExportReadJson to have
// refused a list longer than MAX_CHAINS. Clearing the slot sets the step and parent counts to 0,
// which the loops below build on.
static void ReadChain(ImportPlan *p, const cJSON *o) {
    ChainQuest *c = &p->chains[p->chainCount++];
    memset(c, 0, sizeof *c);
    TextInto(p, o, "name", c->name, sizeof c->name, "a chain");
    if (!c->name[0]) safe_strncpy(c->name, "Chain", sizeof c->name);
    TakeId(o, c->id);
    const cJSON *e;
    int dropped = 0;
    cJSON_ArrayForEach(e, Get(o, "steps")) {
        // Steps are dropped from the end only, so the ones kept have the same index as in the file
        // and their links still point at the right step.
        if (c->nodeCount == MAX_CHAIN_NODES) {
            ImportNoteF(p, NOTE_LEFT_OUT, "Steps of chain '%s' past its %d.", c->name, MAX_CHAIN_NODES);
            break;
        }
        int index = c->nodeCount;
        ChainNode *n = &c->nodes[c->nodeCount++];
        TextInto(p, e, "name", n->name, sizeof n->name, c->name);
        TextInto(p, e, "description", n->desc, sizeof n->desc, c->name);
        n->xp = IntOf(e, "xp", INT_MIN, INT_MAX);
        n->cp = IntOf(e, "cp", INT_MIN, INT_MAX);
        n->done = cJSON_IsTrue(Get(e, "done"));
        // As the chain file's reader: a step needs only steps before it.
        const cJSON *pe;
        cJSON_ArrayForEach(pe, Get(e, "requires")) {
            int parent = WholeOr(pe, -1);
            // Taking only earlier steps as parents rules out cycles and links to steps not read
            // yet. For the step at index 2, a list of 0, 2 and 1.5 keeps the 0 and drops the
            // others: 2 is the step itself, and 1.5 turns into -1. Links past MAX_NODE_PARENTS are
            // dropped too.
            if (parent < 0 || parent >= index || n->parentCount == MAX_NODE_PARENTS) {
                dropped++;
                continue;
            }
            n->parents[n->parentCount++] = parent;
        }
    }
    if (dropped) ImportNoteF(p, NOTE_LEFT_OUT, "%d links of chain '%s' to no earlier step.", dropped, c->name);
    // The file holds links only from a step to its parents, so this has to wait until the parents
    // of all steps are in place.
    ChainRebuildChildren(c);
}

// Fills the plan from a parsed export in three stages: the version, then the length of each list,
// then the records. A refusal comes before any record is added, so a file that is too new or too
// large is not imported in part.
void ExportReadJson(const cJSON *root, ImportPlan *p) {
    p->format = IMPORT_KESTOVAR;
    p->exactTexts = true;
    const cJSON *version = Get(root, EXPORT_JSON_KEY);
    // A missing version, or one that is no whole number, reads as 0 and is refused below.
    int v = WholeOr(version, 0);
    snprintf(p->source, sizeof p->source, "a Kestovar export (schema %d)", v);
    if (v < 1 || v > EXPORT_VERSION) {
        ImportRefuse(p,
                     "The Kestovar export has schema version %d; this Kestovar reads version %d. Nothing was "
                     "imported.",
                     v, EXPORT_VERSION);
        return;
    }
    // A list missing from the file is null here, which counts as empty both in TooMany and in the
    // loops, so a file with only quests is still read.
    const cJSON *list[3] = {Get(root, "routines"), Get(root, "quests"), Get(root, "chains")};
    if (TooMany(p, list[0], "routine", MAX_ROUTINES) || TooMany(p, list[1], "quest", MAX_QUESTS) ||
        TooMany(p, list[2], "chain", MAX_CHAINS))
        return;
    const cJSON *e;
    cJSON_ArrayForEach(e, list[0]) ReadRoutine(p, e);
    cJSON_ArrayForEach(e, list[1]) ReadQuest(p, e);
    cJSON_ArrayForEach(e, list[2]) ReadChain(p, e);
    if (Get(root, "character") || Get(root, "classes") || Get(root, "guilds") || Get(root, "history"))
        ImportNoteF(p, NOTE_LEFT_OUT,
                    "The export's character, classes, guilds and history: this folder keeps its own.");
}
