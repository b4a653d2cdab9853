// The character sheet readers: any bytes in any of the five files. Whatever is loaded, saving the
// four save files and loading again gives the same sheet, reads them whole, and a file with values
// the reader could not take is kept aside as its .bak.
#include "char_sheet.h"
#include "fuzz_support.h"
#include "storage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzEnterFolder();
    static const char *const files[] = {PATH_LEVELS, PATH_SKILLS, PATH_ATTRIBUTES, PATH_STATS, PATH_PLAYER};
    // The first byte picks the file; all files are read, as at start-up.
    size_t which = size ? data[0] % 5 : 0;
    for (size_t i = 0; i < 5; i++) remove(files[i]);
    FuzzWriteFile(files[which], size ? data + 1 : data, size ? size - 1 : 0);
    CharacterSheet cs;
    CharacterSheetDefaults(&cs);
    LoadCharacterSheet(&cs);
    RecomputeStats(&cs);
    (void)LevelRequirement(&cs, cs.level);

    if (!SaveData(cs.attributes, cs.skills, cs.stats) || !SavePlayerStats(cs.level, cs.xp, cs.cp)) abort();
    // The levels file is never written, so nothing of it is kept aside.
    if (which > 0) FuzzCheckBackup(files[which], size ? data + 1 : data, size ? size - 1 : 0);
    else if (StorageFirstDropped()) abort();
    StorageForget();
    // Start from other values than the defaults, so a number the reader skips shows.
    CharacterSheet back;
    memset(&back, 0x5a, sizeof back);
    memcpy(back.levelTable, cs.levelTable, sizeof back.levelTable);
    LoadCharacterSheet(&back);
    RecomputeStats(&back);
    if (memcmp(&back, &cs, sizeof cs) != 0) abort();
    if (StorageFirstDropped() || StorageFirstUnreadable()) abort(); // what was written reads whole
    FuzzLeaveFolder();
    return 0;
}
