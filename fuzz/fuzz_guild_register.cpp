// The guild register reader: any file content. What it loads must keep the register's bounds, and
// once written and read back, the register must come out of a second round unchanged.
#include "fuzz_support.h"
#include "guild_register.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static size_t ReadBack(char *buf, size_t cap) {
    FILE *f = fopen(PATH_GUILDS, "rb");
    if (!f) abort();
    size_t n = fread(buf, 1, cap, f);
    fclose(f);
    return n;
}

static void CheckBounds(void) {
    if (guildCount < 0 || guildCount > MAX_GUILDS) abort();
    if (joinedGuild < -1 || joinedGuild >= guildCount) abort();
    for (int i = 0; i < guildCount; i++) {
        const Guild *g = &guilds[i];
        if (g->reqCount < 0 || g->reqCount > MAX_GUILD_REQS) abort();
        if (g->memberCount < 0 || g->memberCount > MAX_GUILD_MEMBERS) abort();
        if (strnlen(g->name, GUILD_NAME_CAP) >= GUILD_NAME_CAP) abort();
        for (int m = 0; m < g->memberCount; m++)
            if (strnlen(g->members[m], GUILD_NAME_CAP) >= GUILD_NAME_CAP) abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzEnterFolder();
    static char first[1 << 20], second[1 << 20];
    FuzzWriteFile(PATH_GUILDS, data, size);
    GuildRegisterClear();
    GuildLoad();
    CheckBounds();
    // The first round settles what only a hand-made file can hold (an unclosed block, a name
    // ending in a carriage return); from then on a save reads back to the same bytes.
    if (!GuildSave()) abort();
    GuildLoad();
    CheckBounds();
    if (!GuildSave()) abort();
    size_t n1 = ReadBack(first, sizeof first);
    GuildLoad();
    if (!GuildSave()) abort();
    size_t n2 = ReadBack(second, sizeof second);
    if (n1 != n2 || memcmp(first, second, n1) != 0) abort();
    return 0;
}
