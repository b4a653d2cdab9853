// char_sheet: the character sheet record, its name tables and its five files.
//
// Owns: CharacterSheet, the stat, attribute and skill names, the readers of levels/levels.txt and the
// four files under saves/ (of their bytes), and their writers SaveData and SavePlayerStats. Depends
// on: storage, text (the number reader).
// No raylib: tests and fuzz targets link it alone.
#pragma once

#include <cstddef>

constexpr int STAT_COUNT = 12;
constexpr int ATTRIBUTE_COUNT = 6;
constexpr int SKILL_COUNT = 22;
constexpr int LEVEL_TABLE_SIZE = 101; // entries for levels 0..100
constexpr int LEVEL_MAX = 100;

struct CharacterSheet {
    int level;
    int xp;
    int cp;
    int stats[STAT_COUNT];
    int gearStats[STAT_COUNT];
    int totalStats[STAT_COUNT];
    int attributes[ATTRIBUTE_COUNT];
    int skills[SKILL_COUNT];
    int levelTable[LEVEL_TABLE_SIZE];
};

extern const char *const stats_names[STAT_COUNT];
extern const char *const stats_units[STAT_COUNT];
extern const char *const attributes_names[ATTRIBUTE_COUNT];
extern const char *const skill_names[SKILL_COUNT];

// File names, relative to the working folder.
#define PATH_LEVELS "levels/levels.txt"
#define PATH_SKILLS "saves/skills.txt"
#define PATH_ATTRIBUTES "saves/attributes.txt"
#define PATH_STATS "saves/stats.txt"
#define PATH_PLAYER "saves/player_stats.txt"

// The defaults: level 4, XP 1673, CP 1650, everything else 0.
void CharacterSheetDefaults(CharacterSheet *cs);
// Fills the sheet from its files in start-up order; whatever cannot be read keeps its default. A save
// file with content past the values taken is noted with storage, which keeps it before its next save.
void LoadCharacterSheet(CharacterSheet *cs);
// The bytes of one of the four save files read into `values` (count of them): values they do not
// hold keep what they were. False when something but white space is left after them: the next save
// would lose it.
bool SheetValuesRead(const char *data, size_t len, int *values, int count);
// SheetValuesRead of the file at path, as start-up reads it (a missing file changes nothing).
void ReadSheetFile(const char *path, int *values, int count);
// The level table read again: 0 where the file holds no entry.
void LoadLevelTable(CharacterSheet *cs);
// The per-frame derived arrays: gear is a copy of the base stats, total their sum.
void RecomputeStats(CharacterSheet *cs);
// The level-table entry of a level; 0 for a level outside 0..100.
int LevelRequirement(const CharacterSheet *cs, int level);

// Writers. Each file that cannot be written is skipped and the others are still written; the
// result says whether every file was written, and *failed (when given) names the first that was not.
bool SaveData(const int *attributes, const int *skills, const int *stats, const char **failed = nullptr);
bool SavePlayerStats(int level, int xp, int cp);
// What the writers write, into any writer.
struct SafeWriter;
void IntArrayWrite(SafeWriter *w, const int *values, int count);
void PlayerWrite(SafeWriter *w, int level, int xp, int cp);
