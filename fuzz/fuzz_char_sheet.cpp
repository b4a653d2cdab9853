// The character sheet readers: any bytes of any of the five files (the first byte picks which).
// Whatever is read, the four save files written and read back give the same sheet, and read whole.
#include "char_sheet.h"
#include "fuzz_support.h"
#include "storage.h"
#include "text.h"

#include <cstdlib>
#include <cstring>

// The values each save file holds, in the order of `files` below (the level table first).
struct SheetFile {
    int *values;
    int count;
};

static void FilesOf(CharacterSheet *cs, int player[3], SheetFile out[5]) {
    out[0] = {cs->levelTable, LEVEL_TABLE_SIZE};
    out[1] = {cs->skills, SKILL_COUNT};
    out[2] = {cs->attributes, ATTRIBUTE_COUNT};
    out[3] = {cs->stats, STAT_COUNT};
    out[4] = {player, 3};
}

// The four save files as their writers write them, read into `back` (whose other values stay).
static void WriteAndReadBack(const CharacterSheet &cs, CharacterSheet *back) {
    static char bytes[1 << 16];
    int player[3] = {cs.level, cs.xp, cs.cp}, backPlayer[3];
    CharacterSheet copy = cs;
    SheetFile from[5], to[5];
    FilesOf(&copy, player, from);
    FilesOf(back, backPlayer, to);
    for (int i = 1; i < 5; i++) {
        SafeWriter w;
        SafeWriterOpenMemory(&w, bytes, sizeof bytes);
        if (i == 4) PlayerWrite(&w, cs.level, cs.xp, cs.cp);
        else IntArrayWrite(&w, from[i].values, from[i].count);
        size_t n = SafeWriterMemoryEnd(&w);
        if (n == (size_t)-1 || !SheetValuesRead(bytes, n, to[i].values, to[i].count)) abort();
    }
    back->level = backPlayer[0], back->xp = backPlayer[1], back->cp = backPlayer[2];
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    size_t which = size ? data[0] % 5 : 0;
    const char *bytes = (const char *)data + (size ? 1 : 0);
    size_t len = size ? size - 1 : 0;
    CharacterSheet cs;
    CharacterSheetDefaults(&cs);
    int player[3] = {cs.level, cs.xp, cs.cp};
    SheetFile files[5];
    FilesOf(&cs, player, files);
    if (which == 0) ReadInts(bytes, len, files[0].values, files[0].count);
    else (void)SheetValuesRead(bytes, len, files[which].values, files[which].count);
    cs.level = player[0], cs.xp = player[1], cs.cp = player[2];
    RecomputeStats(&cs);
    (void)LevelRequirement(&cs, cs.level);

    // Start from other values than the defaults, so a number the reader skips shows.
    CharacterSheet back;
    memset(&back, 0x5a, sizeof back);
    memcpy(back.levelTable, cs.levelTable, sizeof back.levelTable);
    WriteAndReadBack(cs, &back);
    RecomputeStats(&back);
    if (memcmp(&back, &cs, sizeof cs) != 0) abort();
    return 0;
}
