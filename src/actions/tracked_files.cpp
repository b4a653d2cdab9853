// tracked_files: the table of the files a change can touch.
#include "tracked_files.h"

#include "chains.h"
#include "classes.h"
#include "gen_lists.h"
#include "guild_register.h"
#include "name_pool.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "rewards.h"
#include "routines.h"
#include "settings.h"
#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// The character's four files, written from and read into the sheet in use
// ---------------------------------------------------------------------------------------------

static CharacterSheet *sheet = nullptr;

// These four writers use `sheet` without a check of their own. In this file they are reached only
// after Writable has refused the four character files while it is null.
static void WritePlayer(SafeWriter *w) { PlayerWrite(w, sheet->level, sheet->xp, sheet->cp); }
static void WriteStats(SafeWriter *w) { IntArrayWrite(w, sheet->stats, STAT_COUNT); }
static void WriteAttributes(SafeWriter *w) { IntArrayWrite(w, sheet->attributes, ATTRIBUTE_COUNT); }
static void WriteSkills(SafeWriter *w) { IntArrayWrite(w, sheet->skills, SKILL_COUNT); }

// A value the file does not hold keeps what memory has.
static bool ReadPlayer(const char *, const char *data, size_t len) {
    // The order level, xp, cp is the one WritePlayer hands to PlayerWrite; changing it in one
    // place alone would swap values between fields.
    int p[3] = {sheet->level, sheet->xp, sheet->cp};
    bool whole = SheetValuesRead(data, len, p, 3);
    // Copied back even when `whole` is false, so a partial read still moves the values that could
    // be taken.
    sheet->level = p[0], sheet->xp = p[1], sheet->cp = p[2];
    return whole;
}
static bool ReadStats(const char *, const char *data, size_t len) {
    return SheetValuesRead(data, len, sheet->stats, STAT_COUNT);
}
static bool ReadAttributes(const char *, const char *data, size_t len) {
    return SheetValuesRead(data, len, sheet->attributes, ATTRIBUTE_COUNT);
}
static bool ReadSkills(const char *, const char *data, size_t len) {
    return SheetValuesRead(data, len, sheet->skills, SKILL_COUNT);
}

// ---------------------------------------------------------------------------------------------
// The register files, whose models are the register arrays
// ---------------------------------------------------------------------------------------------

static bool ReadClasses(const char *, const char *data, size_t len) { return ClassStateRead(data, len); }
// The automatic names count on after the journal's, whoever made them.
static bool ReadQuests(const char *, const char *data, size_t len) {
    bool whole = QuestRead(data, len);
    // Runs after QuestRead and whatever it returned, because the count has to follow the journal
    // as it now stands.
    QuestGenFollowJournal();
    return whole;
}
static bool ReadGuilds(const char *, const char *data, size_t len) { return GuildRead(data, len); }
static bool ReadRoutines(const char *, const char *data, size_t len) { return RoutinesRead(data, len); }
static bool ReadChains(const char *, const char *data, size_t len) { return ChainRead(data, len); }
static bool ReadRewards(const char *, const char *data, size_t len) { return RewardsRead(data, len); }
// The routines' weeks follow the week's first day however the settings come in.
static bool ReadSettings(const char *, const char *data, size_t len) {
    bool whole = SettingsRead(data, len);
    RoutinesSetWeekStart(settings.weekFirst);
    return whole;
}

// A word list of the generator's or a name pool: an undo or a merge puts either back.
static bool ReadList(const char *path, const char *data, size_t len) {
    // The path goes to both readers and the result is true only when both return true; if
    // GenListRead returns false, NamePoolRead is not called.
    return GenListRead(path, data, len) && NamePoolRead(path, data, len);
}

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
    {TF_SETTINGS, PATH_SETTINGS, SettingsWrite, ReadSettings, "ERROR: Could not save settings!"},
    {TF_REWARDS, PATH_REWARDS, RewardsWrite, ReadRewards, "ERROR: Could not save rewards!"},
    {TF_LIST, nullptr, nullptr, ReadList, nullptr},
};

// FILES[f] is indexed by the enum value with no range check, so a value without a row would read
// past the end of the table.
static_assert(sizeof FILES / sizeof FILES[0] == TF_COUNT, "one row for every file");

// Checked while compiling. With the TF_CHAINS (6) and TF_GUILDS (7) rows swapped, i = 6 would find
// 7 and stop the build; otherwise a save of chains would write the guilds' file.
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

// `f` must be below TF_COUNT, which has no row. Undo's outcome carries TF_COUNT as its failed file
// unless a save failed, so look at the result before asking for the row.
const TrackedFileRow &TrackedFileOf(TrackedFile f) { return FILES[f]; }

// Whether the row has a model to write: the four character files need the sheet.
static bool Writable(TrackedFile f) { return FILES[f].write && (f > TF_SKILLS || sheet); }

size_t TrackedFileBytes(TrackedFile f, const char *listPath, char *out, size_t cap) {
    const TrackedFileRow &row = FILES[f];
    if (!row.write) {
        if (!listPath) return (size_t)-1;
        FileBytes b = StoragePeek(listPath);
        // A missing list counts as an empty file, so undo can still take a difference from it; any
        // other failure must stay distinct from 0 bytes.
        if (b.state != READ_OK) return b.state == READ_MISSING ? 0 : (size_t)-1;
        // Undo would take a partial copy for the whole file, so none is given. An exact fit is
        // refused too: with a cap of 1048576 the longest list accepted is 1048575 bytes.
        if (b.cut || b.len >= cap) return (size_t)-1;
        memcpy(out, b.data, b.len);
        return b.len;
    }
    if (!Writable(f)) return (size_t)-1;
    SafeWriter w;
    SafeWriterOpenMemory(&w, out, cap);
    // The same row function SaveTracked uses for a direct save, so these bytes can stand in for
    // the model's own output.
    row.write(&w);
    return SafeWriterMemoryEnd(&w);
}

bool SaveTracked(TrackedFile f, const char *bytes, size_t len) {
    const TrackedFileRow &row = FILES[f];
    // TF_LIST is refused here even when bytes are passed, since its row has no writer.
    if (!Writable(f)) return false;
    // Without bytes the model writes straight to the file, so a file too big for a
    // TRACKED_BYTES_CAP buffer can still be saved.
    return bytes ? SaveFileSafely(row.path, bytes, len, OUTSIDE_CHECKED)
                 : SaveWith(row.path, row.write, OUTSIDE_CHECKED);
}

bool TrackedFileLoad(TrackedFile f, const char *path) {
    // The character readers write into the sheet, so they cannot run before TrackedFilesUse has
    // set it. The test relies on those four coming first in the enum.
    if (f <= TF_SKILLS && !sheet) return false;
    FileBytes b = StorageRead(path);
    if (b.state != READ_OK) return false;
    // The reader runs first, as its result is an argument here. That result goes to storage alone:
    // the function returns true even if some values could not be taken.
    StorageNoteRead(path, b, FILES[f].read(path, b.data, b.len));
    return true;
}

bool TrackedFileMatchesDisk(TrackedFile f) {
    if (!Writable(f)) return false;
    // Static because a megabyte is too much for the stack; calls share it, so they must not
    // overlap.
    static char model[TRACKED_BYTES_CAP];
    size_t n = TrackedFileBytes(f, nullptr, model, sizeof model);
    if (n == (size_t)-1) return false;
    FileBytes disk = StoragePeek(FILES[f].path);
    // The lengths are compared before memcmp, which keeps it inside both buffers.
    return disk.state == READ_OK && !disk.cut && disk.len == n && memcmp(model, disk.data, n) == 0;
}

void SaveErrorText(TrackedFile f, const char *path, char *out, size_t cap) {
    const TrackedFileRow &row = FILES[f];
    // A row's own text wins and `path` is then ignored. Otherwise the path given is named, then
    // the row's, and "a file" for a list without a path.
    if (row.saveError) safe_strncpy(out, row.saveError, cap);
    else snprintf(out, cap, "ERROR: Could not save %s!", path ? path : row.path ? row.path : "a file");
}
