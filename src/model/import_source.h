// import_source: the file or folder an import names, read and told apart.
//
// Owns: reading what --import names (a regular file of at most IMPORT_FILE_MAX bytes, never waiting
// on a pipe or device; or a folder, Loop's unpacked CSV export, of which only Habits.csv and each
// habit folder's Checkmarks.csv are read, links never followed), telling its kind from its first
// bytes (SQLite's header, a zip's, JSON), and handing it to its reader. Depends on: import_loop,
// import_json, import_plan, storage. No raylib.
#pragma once

#include "import_plan.h"

#include <string>

// Fills the plan from the file or folder at path (relative to the folder the program was started in),
// or refuses it with words saying why. `today` is the first day of a routine without any mark.
void ImportFromPath(const char *path, long today, ImportPlan *p);
// The same for a file's bytes already read.
void ImportFromBytes(const std::string &bytes, long today, ImportPlan *p);
// The file's name without its folders, for the report and the history line.
const char *ImportBaseName(const char *path);
