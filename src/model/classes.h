// classes: player class records, their level files and the class save file.
//
// Owns: ClassEntry, the class list (classes / classCount), the character's lifetime XP (cls_totalXP),
// the class level rule, saves/rpg_save.dat (reader and writer) and the per-class level files under
// levels/ (path rule, reader, template); the readers take a file's bytes. Depends on: storage, text
// (the byte stream), char_sheet (the level table's size).
// No raylib: tests and fuzz targets link it alone.
#pragma once

#include <cstddef>

constexpr int MAX_CLASSES = 32;
constexpr int CLASS_NAME_CAP = 64;   // 63 bytes of name and the terminator
constexpr int CLASS_MAX_LEVELS = 20; // size of the requirement table; no cap goes above it
constexpr int CLASS_LINE_CAP = 256;  // a line of either file holds at most 255 bytes
constexpr int CLASS_PATH_CAP = 128;  // "levels/" + a 63-byte name + "_levels.txt" fits with room
constexpr int CLASS_NEW_CAP_MIN = 5;
constexpr int CLASS_NEW_CAP_MAX = 20;

#define PATH_CLASS_SAVE "saves/rpg_save.dat"

struct ClassEntry {
    char name[CLASS_NAME_CAP];
    int cap;
    int xp;
    int levelXP[CLASS_MAX_LEVELS]; // entry L-1: allocated XP that reaches level L; negative = not set
};

extern ClassEntry classes[MAX_CLASSES];
extern int classCount;
extern int cls_totalXP;

// A fresh record: all zero, every requirement unset.
void ClassEntryInit(ClassEntry *c);
// Empties the class list and the lifetime XP (the start state).
void ResetClasses(void);

// The last level 1..cap whose requirement is set and met by xp; 0 when none is.
int ClassLevelOf(const ClassEntry *c);
// The levels a class has requirements for: its cap, at most CLASS_MAX_LEVELS.
int ClassLevelCount(const ClassEntry *c);
bool ClassAtMaxLevel(const ClassEntry *c);

// "levels/<name>_levels.txt" with the name lower-cased and spaces turned to '_'. Path separators
// in the name become '_' too, so no name reaches outside levels/.
void ClassLevelPath(const char *name, char *out, size_t cap);
// Reads a level file's bytes into the class's levelXP without clearing it first.
void ClassLevelsRead(ClassEntry *c, const char *data, size_t len);
// ClassLevelsRead of the class's level file; a missing or unreadable file changes nothing.
void LoadClassLevels(ClassEntry *c);
// The allocated XP the starter level file asks for a level: 0 for level 1, then rising per level.
int ClassStarterRequirement(int level);
// Writes the starter level file of a new class unless one is already there (it may hold the user's
// own numbers). True when the file exists afterwards.
bool CreateClassLevelFile(const ClassEntry *c);

// The list changes the Classes tab makes.
// Appends a fresh class (name cut to 63 bytes, cap as given); false when the list is full.
bool AppendClass(const char *name, int cap);
// Removes a class, moving the later ones forward; its level file stays on disk.
void DeleteClassAt(int index);
// Hands a class up to `amount` of the available XP (never less than 0); returns the XP added.
int ClassGiveXP(ClassEntry *c, int amount);
// Takes `amount` XP back from a class, leaving it no less than 0.
void ClassTakeXP(ClassEntry *c, int amount);
// Forgets the class's requirements and reads its level file again.
void ReloadClassLevels(ClassEntry *c);

// Replaces the class list with the classes of the bytes of a saves/rpg_save.dat, each with the
// requirements of its level file (read once the bytes are). False when some of them could not be
// taken: the next save would lose them.
bool ClassStateRead(const char *data, size_t len);
// ClassStateRead of saves/rpg_save.dat; a missing or unreadable file leaves the list as it is.
void LoadClassState(void);
// Writes saves/rpg_save.dat; false when it could not be written (the old file stays).
bool SaveClassState(void);
// What SaveClassState writes, into any writer, and one class's line of it.
struct SafeWriter;
void ClassStateWrite(SafeWriter *w);
void ClassWriteLine(SafeWriter *w, const ClassEntry *c);

// Works out the character's lifetime XP: xp plus the level-table entries below level.
void UpdateTotalXP(int level, int xp, const int *levelTable);
// Lifetime XP not yet handed to a class (may be negative).
int AvailableClassXP(void);
