// char_sheet: defaults, readers and writers of the character sheet files.
#include "char_sheet.h"

#include "storage.h"
#include "text.h"

#include <cstring>

// Fills a CharacterSheet from text files of whole numbers and writes its values back. Loading lays
// the files' numbers over what the sheet already holds, so CharacterSheetDefaults has to run
// first. A file holds no names, only numbers in array order, so changing the order of the entries
// would give saved numbers to other ones. The derived stats are not saved: RecomputeStats has to
// run again after the base stats change.
const char *const stats_names[STAT_COUNT] = {
    "HEALTH", "DEFENSE",      "STRENGTH", "ATTACK SPEED", "CRIT DAMAGE",    "SPEED",
    "MANA",   "REGENERATION", "RANGE",    "FORTUNE",      "BREAKING POWER", "LABOR SPEED",
};
const char *const stats_units[STAT_COUNT] = {
    "HP", "DEF", "STR", "%", "%", "SPD", "MP", "HP/min", "m", "LUCK", "BP", "LSPD",
};
const char *const attributes_names[ATTRIBUTE_COUNT] = {
    "STRENGTH", "AGILITY", "VITALITY", "INTELLECT", "RESOLVE", "KARMA",
};
const char *const skill_names[SKILL_COUNT] = {
    "Mining",     "Combat",  "Trading", "Farming", "Crafting",      "Building", "Forestry", "Enchanting",
    "Alchemy",    "Fishing", "Casting", "Cooking", "Taming",        "Stealth",  "Music",    "Exploration",
    "Excavation", "Archery", "Defense", "Agility", "Dungeoneering", "Questing",
};

void CharacterSheetDefaults(CharacterSheet *cs) {
    memset(cs, 0, sizeof *cs);
    cs->level = 4;
    cs->xp = 1673;
    cs->cp = 1650;
}

bool SheetValuesRead(const char *data, size_t len, int *out, int count) {
    bool rest;
    ReadInts(data, len, out, count, &rest);
    return !rest;
}

// A save file's values past the ones taken would be gone after its next save: storage keeps a copy.
void ReadSheetFile(const char *path, int *out, int count) {
    FileBytes b = StorageRead(path);
    if (b.state == READ_OK) StorageNoteRead(path, b, SheetValuesRead(b.data, b.len, out, count));
}

// Never written, so nothing of it needs keeping.
static void ReadLevelTable(CharacterSheet *cs) {
    FileBytes b = StorageRead(PATH_LEVELS);
    if (b.state == READ_OK) ReadInts(b.data, b.len, cs->levelTable, LEVEL_TABLE_SIZE);
}

void LoadLevelTable(CharacterSheet *cs) {
    // Reading leaves alone the entries a file does not hold, so without this a shortened table
    // would keep its old upper levels.
    memset(cs->levelTable, 0, sizeof cs->levelTable);
    ReadLevelTable(cs);
}

void LoadCharacterSheet(CharacterSheet *cs) {
    ReadLevelTable(cs);
    ReadSheetFile(PATH_SKILLS, cs->skills, SKILL_COUNT);
    ReadSheetFile(PATH_ATTRIBUTES, cs->attributes, ATTRIBUTE_COUNT);
    ReadSheetFile(PATH_STATS, cs->stats, STAT_COUNT);
    // Starts from the sheet's own values: a file holding just "7" sets level 7 and keeps XP and
    // CP.
    int player[3] = {cs->level, cs->xp, cs->cp};
    ReadSheetFile(PATH_PLAYER, player, 3);
    cs->level = player[0];
    cs->xp = player[1];
    cs->cp = player[2];
}

void RecomputeStats(CharacterSheet *cs) {
    for (int i = 0; i < STAT_COUNT; i++) {
        // Set, not added to, so running this every frame does not pile up: a base of 10 gives gear
        // 10 and total 20 each time.
        cs->gearStats[i] = cs->stats[i];
        // Saturate instead of overflowing: the base stats have no bounds.
        cs->totalStats[i] = SaturatingAdd(cs->stats[i], cs->gearStats[i]);
    }
}

int LevelRequirement(const CharacterSheet *cs, int level) {
    // Level 100 is still inside, as the last of the table's 101 entries.
    if (level < 0 || level > LEVEL_MAX) return 0;
    return cs->levelTable[level];
}

void IntArrayWrite(SafeWriter *w, const int *values, int count) {
    // The space after the last number is harmless: SheetValuesRead does not count white space as
    // something left over.
    for (int i = 0; i < count; i++) SafeWriterPrintf(w, "%d ", values[i]);
}

void PlayerWrite(SafeWriter *w, int level, int xp, int cp) { SafeWriterPrintf(w, "%d %d %d", level, xp, cp); }

static bool WriteIntArray(const char *path, const int *values, int count) {
    SafeWriter w;
    if (!SafeWriterOpen(&w, path)) return false;
    IntArrayWrite(&w, values, count);
    return SafeWriterCommit(&w);
}

bool SaveData(const int *attributes, const int *skills, const int *stats, const char **failed) {
    const struct {
        const char *path;
        const int *values;
        int count;
    } files[] = {{PATH_SKILLS, skills, SKILL_COUNT},
                 {PATH_ATTRIBUTES, attributes, ATTRIBUTE_COUNT},
                 {PATH_STATS, stats, STAT_COUNT}};
    bool ok = true;
    if (failed) *failed = nullptr;
    for (const auto &f : files) {
        if (WriteIntArray(f.path, f.values, f.count)) continue;
        // ok is still true only at the first failure, so a later one cannot replace the path
        // already named.
        if (ok && failed) *failed = f.path;
        ok = false;
    }
    return ok;
}

bool SavePlayerStats(int level, int xp, int cp) {
    SafeWriter w;
    if (!SafeWriterOpen(&w, PATH_PLAYER)) return false;
    PlayerWrite(&w, level, xp, cp);
    return SafeWriterCommit(&w);
}
