// export_format: everything the data folder holds, in files every tool reads, and back.
//
// Owns: the export's files (README: "Exporting"): one CSV file per kind (RFC 4180, UTF-8, a header
// row) for spreadsheets, and one JSON file of everything under a schema version; and the reader of
// that JSON file, which gives back the routines, quests and chains exactly as they were, so that an
// export imported into an empty folder writes the same files byte for byte. Depends on: csv,
// import_plan, the models (routines, quests, chains, classes, guilds, the character), history; cJSON
// (reading). No raylib.
#pragma once

#include "import_plan.h"

#include <cstddef>
#include <ctime>

#define EXPORT_JSON_KEY "kestovar_export" // the JSON file's first key: its schema version
constexpr int EXPORT_VERSION = 1;

struct CharacterSheet;

// What the files are written from besides the registers: the character, the history log's bytes (as
// saves/history.txt holds them), the moment of the export and the day the streaks are counted to.
struct ExportData {
    const CharacterSheet *sheet;
    const char *log;
    size_t logLen;
    time_t when;
    long today;
};

enum ExportFileKind {
    EXPORT_ROUTINES,
    EXPORT_MARKS,
    EXPORT_QUESTS,
    EXPORT_CHAINS,
    EXPORT_CLASSES,
    EXPORT_CHARACTER,
    EXPORT_HISTORY,
    EXPORT_JSON,
    EXPORT_FILE_COUNT
};

// The file's name in the export folder ("routines.csv", ..., "kestovar.json").
const char *ExportFileName(ExportFileKind kind);
struct SafeWriter;
void ExportWrite(ExportFileKind kind, SafeWriter *w, const ExportData *d);

// The export's JSON file (its parsed root) into a plan: its routines, quests and chains as they were.
// A later schema version, or records no register could hold, refuse it.
struct cJSON;
void ExportReadJson(const cJSON *root, ImportPlan *p);
