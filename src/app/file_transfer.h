// file_transfer: --import and --export, run from the command line without a window.
//
// Owns: the two commands: where they read and write, the data folder's lock for an import, what they
// print and their exit status. The formats and the merge rule are the model's (import_source,
// import_plan, export_format), the change the import makes is ActImport's. Depends on: the models,
// actions, storage, folder_lock. No raylib.
#pragma once

// kestovar [--data DIR] --import FILE: 0 when it was imported (or held nothing new), 1 when it was
// refused or a file could not be saved. dataDir null: the folder the program was started in.
int RunImport(const char *dataDir, const char *path);
// kestovar [--data DIR] --export OUT: 0 when every file was written, else 1.
int RunExport(const char *dataDir, const char *out);
