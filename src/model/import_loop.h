// import_loop: Loop Habit Tracker's files into an import plan.
//
// Owns: the readers of Loop's full backup (its SQLite database, every schema from version 8 on, told
// apart by the columns its tables have: read with SQLite from memory, read-only) and of its CSV
// export (Habits.csv and each habit's own Checkmarks.csv, from the zip Loop writes or from its
// unpacked folder), and the mapping of a Loop habit to a routine (README: "Importing"). Depends on:
// import_plan, csv, routines, text; SQLite and libzip. No raylib.
#pragma once

#include "import_plan.h"

#include <string>
#include <vector>

// A file of an unpacked export: its name inside the folder ("001 Run/Checkmarks.csv") and its bytes.
struct ImportFile {
    std::string name;
    std::string bytes;
};

// The bytes of a backup file. `today` is the first day of a habit without any check-in.
void ImportLoopBackup(const std::string &bytes, long today, ImportPlan *p);
// The bytes of a CSV export's zip: every entry name is checked (none may leave the archive's folder)
// and what it unpacks to is bounded by IMPORT_FILE_MAX, however its headers state its sizes.
void ImportLoopZip(const std::string &bytes, long today, ImportPlan *p);
// The files of a CSV export: Habits.csv and "<NNN name>/Checkmarks.csv", possibly all in one folder.
void ImportLoopCsvFiles(const std::vector<ImportFile> &files, long today, ImportPlan *p);
// Whether a file of a CSV export is one the reader needs (Habits.csv, a habit's Checkmarks.csv).
bool ImportLoopCsvWants(const char *name);
