// The guild register reader: any bytes. What it reads must keep the register's bounds, and once
// written and read back the register is stable: writing it again gives the same bytes.
#include "fuzz_support.h"
#include "guild_register.h"

#include <cstdlib>
#include <cstring>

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
    FuzzRoundTrip(data, size, GuildRead, GuildWrite, CheckBounds);
    return 0;
}
