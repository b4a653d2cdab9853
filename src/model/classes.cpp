// classes: class records, the level rule, lifetime XP, the save file and the level files.
#include "classes.h"

#include "char_sheet.h"
#include "storage.h"
#include "text.h"

#include <climits>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

ClassEntry classes[MAX_CLASSES];
int classCount = 0;
int cls_totalXP = 0;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

int ClassLevelCount(const ClassEntry *c) { return c->cap < CLASS_MAX_LEVELS ? c->cap : CLASS_MAX_LEVELS; }

// "Level %d: %d" as scanf matches it: the word at the very start, free white space before each
// number, the colon right after the first number. False unless both numbers are there.
static bool ParseLevelLine(const char *line, int *level, int *value) {
    if (strncmp(line, "Level", 5) != 0) return false;
    const char *p = line + 5;
    const char *end;
    int l = ParseLeadingInt(p, &end);
    if (end == p) return false;
    p = end;
    if (*p != ':') return false;
    p++;
    int v = ParseLeadingInt(p, &end);
    if (end == p) return false;
    *level = l;
    *value = v;
    return true;
}

static bool OnlySpaceLeft(const char *p) {
    while (*p == ' ' || *p == '\t' || *p == '\r') p++;
    return *p == 0;
}

// One "CLASS " line of the save file into a fresh entry. False when some of the line was not taken:
// no two bars, a name past its capacity, a number missing or followed by more, a cap above the table.
static bool ParseClassLine(const char *rest, ClassEntry *c) {
    ClassEntryInit(c);
    const char *bar1 = strchr(rest, '|');
    const char *bar2 = bar1 ? strchr(bar1 + 1, '|') : nullptr;
    if (!bar2) return false;
    size_t len = (size_t)(bar1 - rest);
    bool whole = len <= CLASS_NAME_CAP - 1;
    if (!whole) len = Utf8Fit(rest, CLASS_NAME_CAP - 1); // never inside a character
    memcpy(c->name, rest, len);
    c->name[len] = 0;
    const char *end;
    c->cap = ParseLeadingInt(bar1 + 1, &end);
    whole = whole && end != bar1 + 1 && end == bar2;
    c->xp = ParseLeadingInt(bar2 + 1, &end);
    whole = whole && end != bar2 + 1 && OnlySpaceLeft(end);
    // The requirement table holds 20 levels; a larger cap only comes from a hand-edited file.
    if (c->cap > CLASS_MAX_LEVELS) {
        c->cap = CLASS_MAX_LEVELS;
        whole = false;
    }
    return whole;
}

// ---------------------------------------------------------------------------------------------
// Records and rules
// ---------------------------------------------------------------------------------------------

void ClassEntryInit(ClassEntry *c) {
    memset(c, 0, sizeof *c);
    for (int i = 0; i < CLASS_MAX_LEVELS; i++) c->levelXP[i] = -1;
}

void ResetClasses(void) {
    for (int i = 0; i < MAX_CLASSES; i++) ClassEntryInit(&classes[i]);
    classCount = 0;
    cls_totalXP = 0;
}

int ClassLevelOf(const ClassEntry *c) {
    int level = 0;
    int n = ClassLevelCount(c);
    for (int l = 1; l <= n; l++) {
        int need = c->levelXP[l - 1];
        if (need >= 0 && c->xp >= need) level = l;
    }
    return level;
}

bool ClassAtMaxLevel(const ClassEntry *c) { return ClassLevelOf(c) == c->cap; }

void UpdateTotalXP(int level, int xp, const int *levelTable) {
    int n = level < 0 ? 0 : level > LEVEL_TABLE_SIZE ? LEVEL_TABLE_SIZE : level;
    long long sum = xp;
    for (int i = 0; i < n; i++) sum += levelTable[i];
    cls_totalXP = ClampToInt(sum);
}

int AvailableClassXP(void) {
    long long avail = cls_totalXP;
    for (int i = 0; i < classCount && i < MAX_CLASSES; i++) avail -= classes[i].xp;
    return ClampToInt(avail);
}

bool AppendClass(const char *name, int cap) {
    if (classCount < 0 || classCount >= MAX_CLASSES) return false;
    ClassEntry *c = &classes[classCount++];
    ClassEntryInit(c);
    safe_strncpy(c->name, name, sizeof c->name);
    c->cap = cap;
    return true;
}

void DeleteClassAt(int index) {
    if (index < 0 || index >= classCount) return;
    for (int i = index; i + 1 < classCount; i++) classes[i] = classes[i + 1];
    classCount--;
    ClassEntryInit(&classes[classCount]);
}

int ClassGiveXP(ClassEntry *c, int amount) {
    int avail = AvailableClassXP();
    int add = amount < avail ? amount : avail;
    if (add < 0) add = 0;
    int old = c->xp;
    c->xp = ClampToInt((long long)old + add);
    return (int)((long long)c->xp - old);
}

void ClassTakeXP(ClassEntry *c, int amount) {
    long long left = (long long)c->xp - amount;
    c->xp = left < 0 ? 0 : ClampToInt(left);
}

void ReloadClassLevels(ClassEntry *c) {
    for (int i = 0; i < CLASS_MAX_LEVELS; i++) c->levelXP[i] = -1;
    LoadClassLevels(c);
}

// ---------------------------------------------------------------------------------------------
// Level files
// ---------------------------------------------------------------------------------------------

void ClassLevelPath(const char *name, char *out, size_t cap) {
    if (cap == 0) return;
    snprintf(out, cap, "levels/%s_levels.txt", name);
    const size_t prefix = sizeof "levels/" - 1;
    for (size_t i = prefix; i < cap && out[i]; i++) {
        char ch = out[i];
        if (ch >= 'A' && ch <= 'Z') out[i] = (char)(ch - 'A' + 'a');
        // A separator in a typed name must not lead out of levels/.
        else if (ch == ' ' || ch == '/' || ch == '\\') out[i] = '_';
    }
}

void ClassLevelsRead(ClassEntry *c, const char *data, size_t size) {
    ByteStream in = StreamOf(data, size);
    char line[CLASS_LINE_CAP];
    int n = ClassLevelCount(c);
    while (ReadTextLine(&in, line, sizeof line)) {
        if (line[0] == '#' || line[0] == 0) continue;
        int level, value;
        if (!ParseLevelLine(line, &level, &value)) continue;
        if (level >= 1 && level <= n) c->levelXP[level - 1] = value;
    }
}

void LoadClassLevels(ClassEntry *c) {
    char path[CLASS_PATH_CAP];
    ClassLevelPath(c->name, path, sizeof path);
    FileBytes b = StorageRead(path);
    if (b.state == READ_OK) ClassLevelsRead(c, b.data, b.len);
}

// Every level costs 100 XP more than the one before (0, 100, 300, 600, ...): a table of zeros would
// put a new class at its cap the next time the file is read.
int ClassStarterRequirement(int level) { return level <= 1 ? 0 : 50 * level * (level - 1); }

bool CreateClassLevelFile(const ClassEntry *c) {
    char path[CLASS_PATH_CAP];
    ClassLevelPath(c->name, path, sizeof path);
    if (PathExists(path)) return true;
    SafeWriter w;
    if (!SafeWriterOpen(&w, path)) return false;
    SafeWriterPrintf(&w, "# %s  -  Level XP Requirements\n", c->name);
    SafeWriterPrintf(&w, "# Edit the numbers after each colon.\n");
    SafeWriterPrintf(&w, "# Level 1 is usually 0 XP (starting level).\n");
    SafeWriterPrintf(&w, "# After saving this file, click [Reload] in the app.\n");
    SafeWriterPrintf(&w, "#\n");
    int n = ClassLevelCount(c);
    for (int l = 1; l <= n; l++) SafeWriterPrintf(&w, "Level %d: %d\n", l, ClassStarterRequirement(l));
    return SafeWriterCommit(&w);
}

// ---------------------------------------------------------------------------------------------
// Save file
// ---------------------------------------------------------------------------------------------

bool ClassStateRead(const char *data, size_t size) {
    classCount = 0;
    ByteStream in = StreamOf(data, size);
    char line[CLASS_LINE_CAP];
    bool cut, dropped = false;
    while (ReadTextLine(&in, line, sizeof line, &cut)) {
        dropped = dropped || cut;
        // An editor may have turned the space after the word into a tab, or into several.
        const char *rest = AfterWord(line, "CLASS");
        if (!rest) {
            // What the writer puts there, blank lines and comments hold nothing to lose.
            if (!AfterWord(line, "CLASS_COUNT") && line[0] != '#' && !OnlySpaceLeft(line)) dropped = true;
            continue;
        }
        if (classCount >= MAX_CLASSES) {
            dropped = true;
            continue;
        }
        if (!ParseClassLine(rest, &classes[classCount++])) dropped = true;
    }
    // Once the bytes are read: the level files come through the same reading buffer.
    for (int i = 0; i < classCount; i++) LoadClassLevels(&classes[i]);
    return !dropped;
}

void LoadClassState(void) { StorageLoad(PATH_CLASS_SAVE, ClassStateRead); }

void ClassWriteLine(SafeWriter *w, const ClassEntry *c) {
    SafeWriterPrintf(w, "CLASS %s|%d|%d\n", c->name, c->cap, c->xp);
}

void ClassStateWrite(SafeWriter *w) {
    SafeWriterPrintf(w, "CLASS_COUNT %d\n", classCount);
    for (int i = 0; i < classCount && i < MAX_CLASSES; i++) ClassWriteLine(w, &classes[i]);
}

bool SaveClassState(void) { return SaveWith(PATH_CLASS_SAVE, ClassStateWrite); }
