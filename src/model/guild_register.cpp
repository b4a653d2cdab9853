// guild_register: the register, its file and disbanding.
#include "guild_register.h"

#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

Guild guilds[MAX_GUILDS];
int guildCount = 0;
int joinedGuild = -1;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

constexpr int GUILD_LINE_CAP = 256; // a line holds at most 255 characters

// Reads exactly `count` whole numbers from s into out; false when fewer are there. *whole says
// whether nothing but blanks followed them.
static bool ReadNumbers(const char *s, int *out, int count, bool *whole) {
    for (int k = 0; k < count; k++) {
        const char *end;
        out[k] = ParseLeadingInt(s, &end);
        if (end == s) {
            *whole = false;
            return false;
        }
        s = end;
    }
    *whole = IsBlankLine(s);
    return true;
}

enum LineResult { LINE_TAKEN, LINE_DROPPED, LINE_END };

// One line of a guild block, applied to the guild being read: taken, dropped (not or not wholly
// taken: past a limit, not parsed, cut), or the closing "---".
static LineResult GuildLine(Guild *g, const char *line) {
    const char *v;
    bool whole = true;
    if ((v = After(line, "name="))) {
        whole = CopyWhole(g->name, v, sizeof g->name);
    } else if ((v = After(line, "leader="))) {
        int n;
        if (ReadNumbers(v, &n, 1, &whole)) g->leader = n;
    } else if ((v = After(line, "req="))) {
        int n[3];
        if (ReadNumbers(v, n, 3, &whole)) {
            if (g->reqCount < MAX_GUILD_REQS) g->reqs[g->reqCount++] = GuildRequirement{n[0], n[1], n[2]};
            else whole = false;
        }
    } else if ((v = After(line, "member="))) {
        whole = g->memberCount < MAX_GUILD_MEMBERS && CopyWhole(g->members[g->memberCount++], v, GUILD_NAME_CAP);
    } else if (strcmp(line, "---") == 0) {
        GuildFixLeader(g);
        return LINE_END;
    } else {
        whole = IsBlankLine(line);
    }
    return whole ? LINE_TAKEN : LINE_DROPPED;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void GuildRegisterClear(void) {
    guildCount = 0;
    joinedGuild = -1;
}

void GuildFixLeader(Guild *g) {
    if (g->leader >= 0 && g->leader >= g->memberCount) g->leader = g->memberCount > 0 ? 0 : -1;
}

bool GuildRead(const char *data, size_t size) {
    GuildRegisterClear();
    ByteStream in = StreamOf(data, size);
    Guild *cur = nullptr;
    char line[GUILD_LINE_CAP];
    bool cut, dropped = false;
    while (ReadTextLine(&in, line, sizeof line, &cut)) {
        dropped = dropped || cut;
        size_t len = strlen(line);
        while (len > 0 && line[len - 1] == '\r') line[--len] = 0; // CRLF files
        if (line[0] == '#') continue;
        const char *v;
        if ((v = AfterWord(line, "JOINED"))) {
            joinedGuild = ParseLeadingInt(v, nullptr);
        } else if (strcmp(line, "GUILD") == 0) {
            cur = nullptr;
            if (guildCount < MAX_GUILDS) {
                cur = &guilds[guildCount++];
                memset(cur, 0, sizeof *cur);
            } else {
                dropped = true;
            }
        } else if (cur) {
            LineResult res = GuildLine(cur, line);
            if (res == LINE_END) cur = nullptr;
            else if (res == LINE_DROPPED) dropped = true;
        } else if (!IsBlankLine(line)) {
            dropped = true; // outside any guild, or in a guild past the limit
        }
    }
    if (joinedGuild < -1 || joinedGuild >= guildCount) joinedGuild = -1;
    // With the player, the guild they are in holds at most MAX_GUILD_MEMBERS: a file that puts them in
    // a full one keeps its last member in the backup only.
    if (joinedGuild >= 0 && guilds[joinedGuild].memberCount > MAX_GUILD_MEMBERS - 1) {
        guilds[joinedGuild].memberCount = MAX_GUILD_MEMBERS - 1;
        GuildFixLeader(&guilds[joinedGuild]);
        dropped = true;
    }
    return !dropped;
}

void GuildLoad(void) { StorageLoad(PATH_GUILDS, GuildRead); }

void GuildWriteBlock(SafeWriter *w, const Guild *g) {
    SafeWriterPrintf(w, "GUILD\nname=%s\nleader=%d\n", g->name, g->leader);
    for (int r = 0; r < g->reqCount && r < MAX_GUILD_REQS; r++)
        SafeWriterPrintf(w, "req=%d %d %d\n", g->reqs[r].category, g->reqs[r].index, g->reqs[r].minimum);
    for (int m = 0; m < g->memberCount && m < MAX_GUILD_MEMBERS; m++) SafeWriterPrintf(w, "member=%s\n", g->members[m]);
    SafeWriterPrintf(w, "---\n");
}

void GuildWrite(SafeWriter *w) {
    SafeWriterPrintf(w, "# Kestovar Guild Register\nJOINED %d\n\n", joinedGuild);
    for (int i = 0; i < guildCount; i++) GuildWriteBlock(w, &guilds[i]);
}

bool GuildSave(void) { return SaveWith(PATH_GUILDS, GuildWrite); }

bool GuildDisband(int i) {
    if (i < 0 || i >= guildCount) return false;
    memmove(&guilds[i], &guilds[i + 1], sizeof guilds[0] * (size_t)(guildCount - 1 - i));
    guildCount--;
    if (joinedGuild == i) joinedGuild = -1;
    else if (joinedGuild > i) joinedGuild--;
    return true;
}
