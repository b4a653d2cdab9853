// name_pool: the name pools that guild rosters are drawn from, and roster generation.
//
// Owns: the first- and last-name pools, their files data/first_names.txt and data/last_names.txt
// (tidied, read, and written with the built-in tables when they yield no name), the built-in tables
// and PopulateRoster. Depends on: guild_register (the Guild record), list_tidy, rng, storage.
// No raylib.
#pragma once

#include "guild_register.h"

constexpr int NAME_POOL_CAP = 1024;
constexpr int NAME_CAP = GUILD_NAME_CAP; // 47 characters and the terminator
constexpr int DEFAULT_FIRST_NAME_COUNT = 409;
constexpr int DEFAULT_LAST_NAME_COUNT = 428;
constexpr int ROSTER_TRIES = 25; // candidates drawn per member before a repeat is taken as it is

#define PATH_FIRST_NAMES "data/first_names.txt"
#define PATH_LAST_NAMES "data/last_names.txt"

extern char firstNames[NAME_POOL_CAP][NAME_CAP];
extern int firstNameCount;
extern char lastNames[NAME_POOL_CAP][NAME_CAP];
extern int lastNameCount;

extern const char *const defaultFirstNames[DEFAULT_FIRST_NAME_COUNT];
extern const char *const defaultLastNames[DEFAULT_LAST_NAME_COUNT];

// Reads the names of a list file into pool (at most NAME_POOL_CAP); 0 when it cannot be opened.
int ReadNameList(const char *path, char (*pool)[NAME_CAP]);
// The pool of the name file at path (first or last names) from the file's bytes; a file that yields
// no name leaves the pool as it was. Other paths change nothing. True: nothing is lost in memory.
bool NamePoolRead(const char *path, const char *data, size_t len);
// Start-up: tidies both files, reads them, and falls back on (and writes) the built-in tables for a
// file that yields no name. Both pools hold at least one name afterwards.
void EnsureNamePool(void);
// Replaces g's roster with `wanted` generated members (at most 50; negative: 8 to 49 at random).
// Leaves the leader alone.
void PopulateRoster(Guild *g, int wanted);
