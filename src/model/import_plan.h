// import_plan: what an import brings, as a plain description, and how it joins the data folder.
//
// Owns: ImportPlan (the routines, quests and chains a file holds, each as the record it becomes, with
// what was left out of the file and what was changed to fit, and why), the rules that build one (texts
// made fit for a record, names made unique), the merge rule (ImportMerge: nothing already held is
// changed or lost; a routine of the same name gets only the marks it lacks, a quest of the same name
// only its completion; so the same file twice changes nothing), and the report in words. The readers
// of each format (import_loop, import_habitica, import_kestovar) fill a plan; nothing reads a file
// here. Depends on: routines, quest_journal, chains, text. No raylib.
//
// A plan is worked out before anything is changed: ImportMerge with apply = false says what would be
// added (a preview), and with apply = true adds it to the registers in one go (the caller saves and
// records it as one change).
#pragma once

#include "chains.h"
#include "quest_journal.h"
#include "routines.h"

#include <cstddef>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Limits
// ---------------------------------------------------------------------------------------------

// The largest file (or the most an archive unpacks to) an import reads: a ten-year backup with a
// hundred habits is a few MB.
constexpr size_t IMPORT_FILE_MAX = 64u << 20;
constexpr int IMPORT_NOTE_CAP = 240;
constexpr int IMPORT_NOTES_MAX = 512;
constexpr int IMPORT_ERROR_CAP = 1024;
constexpr int IMPORT_SOURCE_CAP = 160;

enum ImportFormat {
    IMPORT_UNKNOWN,
    IMPORT_LOOP_BACKUP, // Loop Habit Tracker's full backup (SQLite)
    IMPORT_LOOP_CSV,    // Loop Habit Tracker's CSV export (a zip or its unpacked folder)
    IMPORT_HABITICA,    // Habitica's data export (JSON)
    IMPORT_KESTOVAR,    // Kestovar's own export (JSON)
};

// The word the history line gives a format.
const char *ImportFormatWord(ImportFormat f);

enum ImportNoteKind {
    NOTE_LEFT_OUT, // something of the file that is not imported
    NOTE_ADAPTED,  // something imported in another form than the file has it
};

struct ImportNote {
    ImportNoteKind kind;
    char text[IMPORT_NOTE_CAP];
};

struct ImportedRoutine {
    Routine routine;     // name, note, rule, reward, first day and marks, as it will be added
    int remindMinutes;   // the file's reminder: minutes after midnight, -1 none
    unsigned remindDays; // ... on these days: bit 0 Monday .. bit 6 Sunday (0 with no reminder)
};

struct ImportPlan {
    ImportFormat format;
    char source[IMPORT_SOURCE_CAP]; // what the file is, in words ("Loop Habit Tracker backup, schema 25")
    // Set when the file is refused (damaged, of no known kind, past a limit): nothing of it is taken.
    char error[IMPORT_ERROR_CAP];
    ImportedRoutine routines[MAX_ROUTINES];
    int routineCount;
    Quest quests[MAX_QUESTS];
    int questCount;
    ChainQuest chains[MAX_CHAINS];
    int chainCount;
    ImportNote notes[IMPORT_NOTES_MAX];
    int noteCount;
    int notesUntold; // notes past IMPORT_NOTES_MAX, counted
    bool exactTexts; // names are taken as they are (Kestovar's own export), not tidied
};

// ---------------------------------------------------------------------------------------------
// Building a plan (the readers' helpers)
// ---------------------------------------------------------------------------------------------

void ImportPlanClear(ImportPlan *p);
// Refuses the whole file with these words (the first refusal stands).
void ImportRefuse(ImportPlan *p, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void ImportNoteF(ImportPlan *p, ImportNoteKind kind, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
// A text of the file as a record's field holds it: control characters (line breaks, tabs) become
// spaces, blanks at either end go, and what does not fit cap is cut at a character boundary. False
// when it was cut.
bool ImportText(char *dst, size_t cap, const char *src, size_t len);
// ImportText for a text of Kestovar's own: kept as it is but for a line break (which no record can
// hold), cut only to fit.
bool ImportTextExact(char *dst, size_t cap, const char *src, size_t len);
// A new routine at the end of the plan, named (cut and made unique among the plan's routines, with
// notes saying so), with no marks yet. Null, and the file refused, when the plan already holds as
// many routines as the register can.
ImportedRoutine *ImportAddRoutine(ImportPlan *p, const char *name, size_t len, const char *what);
// Refuses the file for holding `total` of `what`, more than `cap`, naming those that cannot fit (the
// names past the capacity, in the file's order).
void ImportRefuseTooMany(ImportPlan *p, const char *what, int total, int cap, const char *const *names, int count);

// The marks a reader finds for one planned routine, in any order.
struct ImportDay {
    long day;
    DayMark mark;
};
using ImportDays = std::vector<ImportDay>;
// Whether a day can be written as the routines file writes dates (1900-01-01 to 9999-12-31).
bool ImportDayInRange(long day);
// Puts the marks on each planned routine (days[i] for routine i): its first day is its earliest mark
// (`today` for one without any), done wins over skipped on a day marked twice, and a mark past the
// routine's span is left out and noted.
void ImportFinishRoutines(ImportPlan *p, ImportDays *days, long today);
// The same for one planned routine.
void ImportFinishRoutine(ImportPlan *p, ImportedRoutine *ir, ImportDays *days, long today);
// A new quest at the end of the plan, named like routines; null and refused when 200 are planned.
Quest *ImportAddQuest(ImportPlan *p, const char *name, size_t len, const char *what);
// A weekday mask in Loop's order (bit 0 Saturday, 1 Sunday, ... 6 Friday) in the program's own.
unsigned ImportWeekdaysFromSaturday(unsigned mask);
// The routine rule nearest to "num times in den days": every day, N times a week, every N days, or
// the nearest N times a week (7 x num / den rounded, 1 to 7). False when it is only the nearest.
bool ImportFrequencyRule(int num, int den, Routine *r);
// Marks and counts, for the report.
int ImportCountMarks(const Routine *r, DayMark m);

// ---------------------------------------------------------------------------------------------
// Merging
// ---------------------------------------------------------------------------------------------

enum ImportFate {
    FATE_NEW,    // added as a record of its own
    FATE_JOINED, // one of the same name was there: it got what it lacked
    FATE_SAME,   // one of the same name was there and lacked nothing
};

struct ImportRoutineResult {
    ImportFate fate;
    int target;              // its index in the register once added or joined
    int added;               // marks added
    int kept;                // days the register had marked otherwise: its mark stays
    int outside;             // marks that would take the held routine past its span
    bool moved;              // an earlier mark moved the held routine's first day ...
    long movedFrom, movedTo; // ... from this day to this one
};

struct ImportResult {
    ImportRoutineResult routines[MAX_ROUTINES];
    ImportFate quests[MAX_QUESTS];
    ImportFate chains[MAX_CHAINS];
    int routinesAdded, routinesJoined, marksAdded, marksKept;
    int questsAdded, questsCompleted, questsSame;
    int chainsAdded, chainsSame;
    char error[IMPORT_ERROR_CAP]; // the registers cannot take it: what does not fit, named
};

// Works out how the plan joins the registers (apply = false changes nothing) or joins it (apply =
// true). False, with result->error saying what does not fit and nothing changed, when a register
// cannot take what is new.
bool ImportMerge(const ImportPlan *p, ImportResult *result, bool apply);
// Whether the merge adds anything at all.
bool ImportChangesAnything(const ImportResult *r);

// ---------------------------------------------------------------------------------------------
// The report
// ---------------------------------------------------------------------------------------------

// What was added and what was left out and why, line by line (without line breaks).
void ImportReport(const ImportPlan *p, const ImportResult *r, void (*line)(const char *text, void *ctx), void *ctx);
