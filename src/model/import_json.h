// import_json: the JSON files an import takes, into an import plan.
//
// Owns: the JSON parse of an import (cJSON, bounded in size by the caller and in depth by cJSON
// itself), telling Habitica's data export from Kestovar's own, and the Habitica mapping: dailies
// become routines with the days their history marks done, to-dos become quests (done or not), and
// habits, rewards and the account's character are named as left out (README: "Importing"). Kestovar's
// own export is read by export_format. Depends on: import_plan, export_format, routines, text; cJSON.
// No raylib.
#pragma once

#include "import_plan.h"

#include <string>

// The bytes of a JSON file. `today` is the first day of a daily without any day done.
void ImportJson(const std::string &bytes, long today, ImportPlan *p);
// A date and time as JavaScript's JSON writes it ("2024-03-01T08:30:00.000Z", an offset instead of
// Z, or a date alone), as seconds since 1970. False for anything else.
bool ImportParseIsoTime(const char *s, long long *seconds);
