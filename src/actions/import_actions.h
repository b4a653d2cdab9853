// import_actions: an import joined to the data folder as one change.
//
// Owns: ActImport, which takes a plan (import_plan: what a file brings, worked out before anything
// changed), joins it to the routines, quest journal and chains by the merge rule, saves the files it
// changed, and records it as one history line (kind `imported`) and one undo step. Depends on:
// import_plan, commit (the check, the saves, the line and the undo step). No raylib.
#pragma once

#include "import_plan.h"
#include "outcome.h"

// Refused (nothing changed) when the plan refuses its file, when a register cannot take what is new
// (result->error names it), or when the file brings nothing the folder lacks; done, or failed with the
// file that could not be saved. `file` names the imported file in the history line and the words.
ActionOutcome ActImport(const ImportPlan *plan, const char *file, ImportResult *result);
