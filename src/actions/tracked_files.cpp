// tracked_files: the table of the files a change can touch.
#include "tracked_files.h"

#include "chains.h"
#include "classes.h"
#include "gen_lists.h"
#include "guild_register.h"
#include "quest_journal.h"
#include "routines.h"
#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// The character's four files, written from and read into the sheet in use
// ---------------------------------------------------------------------------------------------

static CharacterSheet *sheet = nullptr;

static void WritePlayer(SafeWriter *w) { PlayerWrite(w, sheet->level, sheet->xp, sheet->cp); }
static void WriteStats(SafeWriter *w) { IntArrayWrite(w, sheet->stats, STAT_COUNT); }
static void WriteAttributes(SafeWriter *w) { IntArrayWrite(w, sheet->attributes, ATTRIBUTE_COUNT); }
static void WriteSkills(SafeWriter *w) { IntArrayWrite(w, sheet->skills, SKILL_COUNT); }

// A value the file does not hold keeps what memory has.
static void ReadPlayer(const char *path) {
    int p[3] = {sheet->level, sheet->xp, sheet->cp};
    ReadSheetFile(path, p, 3);
    sheet->level = p[0], sheet->xp = p[1], sheet->cp = p[2];
}
static void ReadStats(const char *path) { ReadSheetFile(path, sheet->stats, STAT_COUNT); }
static void ReadAttributes(const char *path) { ReadSheetFile(path, sheet->attributes, ATTRIBUTE_COUNT); }
static void ReadSkills(const char *path) { ReadSheetFile(path, sheet->skills, SKILL_COUNT); }

// ---------------------------------------------------------------------------------------------
// The register files, whose models are the register arrays
// ---------------------------------------------------------------------------------------------

static void ReadClasses(const char *) { LoadClassState(); }
static void ReadQuests(const char *) { QuestLoad(); }
static void ReadGuilds(const char *) { GuildLoad(); }
static void ReadRoutines(const char *) { RoutinesLoad(); }
static void ReadChains(const char *) { ChainLoad(); }

// ---------------------------------------------------------------------------------------------
// The table, in the enum's order
// ---------------------------------------------------------------------------------------------

static constexpr TrackedFileRow FILES[] = {
    {TF_PLAYER, PATH_PLAYER, WritePlayer, ReadPlayer, nullptr},
    {TF_STATS, PATH_STATS, WriteStats, ReadStats, nullptr},
    {TF_ATTRIBUTES, PATH_ATTRIBUTES, WriteAttributes, ReadAttributes, nullptr},
    {TF_SKILLS, PATH_SKILLS, WriteSkills, ReadSkills, nullptr},
    {TF_CLASSES, PATH_CLASS_SAVE, ClassStateWrite, ReadClasses, "ERROR: Could not save classes!"},
    {TF_QUESTS, PATH_QUESTS, QuestWrite, ReadQuests, "ERROR: Could not save quests!"},
    {TF_CHAINS, PATH_CHAINS, ChainWrite, ReadChains, "ERROR: Could not save chain quests!"},
    {TF_GUILDS, PATH_GUILDS, GuildWrite, ReadGuilds, "ERROR: Could not save guilds!"},
    {TF_ROUTINES, PATH_ROUTINES, RoutinesWrite, ReadRoutines, "ERROR: Could not save routines!"},
    {TF_LIST, nullptr, nullptr, GenListReload, nullptr},
};

static_assert(sizeof FILES / sizeof FILES[0] == TF_COUNT, "one row for every file");

static constexpr bool InEnumOrder(void) {
    for (int i = 0; i < TF_COUNT; i++)
        if (FILES[i].file != i) return false;
    return true;
}
static_assert(InEnumOrder(), "the rows in the enum's order");

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void TrackedFilesUse(CharacterSheet *s) { sheet = s; }
CharacterSheet *TrackedSheet(void) { return sheet; }

const TrackedFileRow &TrackedFileOf(TrackedFile f) { return FILES[f]; }

bool SaveTracked(TrackedFile f) {
    const TrackedFileRow &row = FILES[f];
    if (!row.write || (f <= TF_SKILLS && !sheet)) return false;
    return SaveWith(row.path, row.write);
}

bool TrackedFileMatchesDisk(TrackedFile f) {
    const TrackedFileRow &row = FILES[f];
    if (!row.write || (f <= TF_SKILLS && !sheet)) return false;
    // As large as the largest file a model writes (a full journal is well under it).
    static char model[1 << 20], disk[sizeof model];
    SafeWriter w;
    SafeWriterOpenMemory(&w, model, sizeof model);
    row.write(&w);
    size_t n = SafeWriterMemoryEnd(&w);
    FileReader r;
    if (n == (size_t)-1 || !ReaderPeek(&r, row.path)) return false;
    size_t got = fread(disk, 1, sizeof disk, r.f);
    bool same = ReaderClose(&r) == READ_OK && got == n && memcmp(model, disk, n) == 0;
    return same;
}

void SaveErrorText(TrackedFile f, const char *path, char *out, size_t cap) {
    const TrackedFileRow &row = FILES[f];
    if (row.saveError) safe_strncpy(out, row.saveError, cap);
    else snprintf(out, cap, "ERROR: Could not save %s!", path ? path : row.path ? row.path : "a file");
}
