// export_actions: the data folder's export, written into a folder.
//
// Owns: writing the export's files (export_format's) into a folder from the registers, the character
// and the log as the disk holds it, and the History view's Export: a folder of its own, named by the
// program (exports/kestovar-YYYY-MM-DD-HHMM under the data folder), so that nothing typed can point
// anywhere else. An export changes no data file and is no change: no history line, no undo step.
// Depends on: export_format, the models, history (the log's path), actions (the held key's line is
// written first), storage, clock. No raylib.
#pragma once

#include "outcome.h"

#include <cstddef>
#include <ctime>

struct CharacterSheet;

// Writes every export file into `folder` (made when missing; files of the same names there are
// replaced), naming it `shownAs` in the words, with `when` as the export's time. True, with `words`
// saying what went where; false, with `words` saying why, when a data file or the log could not be
// read (the export would miss it: nothing is written), the folder cannot be made, or a file cannot be
// written.
bool ExportIntoFolder(const char *folder, const char *shownAs, const CharacterSheet *sheet, time_t when, char *words,
                      size_t cap);

// The export into a new folder exports/kestovar-YYYY-MM-DD-HHMM (-2, -3, ... when that is taken), made
// under the data folder: done with words naming it, or refused with the reason.
ActionOutcome ActExport(void);
