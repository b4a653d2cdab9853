// guild_register: the guilds the user has founded and the file saves/guild_save.txt.
//
// Owns: the Guild and GuildRequirement records, the register (guilds, guildCount) and the index of
// the joined guild, the reader GuildRead of the file's bytes and GuildLoad of the file, the writer
// GuildSave, and disbanding with the joined index kept on its guild. Depends on: storage, text (the
// byte stream). No raylib: tests and fuzz targets link it alone.
#pragma once

#include <cstddef>

constexpr int MAX_GUILDS = 64;
constexpr int MAX_GUILD_REQS = 40;
constexpr int MAX_GUILD_MEMBERS = 50;
constexpr int GUILD_NAME_CAP = 48; // 47 characters and the terminator, for guild and member names

#define PATH_GUILDS "saves/guild_save.txt"

// What a requirement tests; the numbers are those of the register file, where any other number counts
// as a stat.
enum ReqCategory { REQ_ATTRIBUTE, REQ_SKILL, REQ_STAT, REQ_CATEGORY_COUNT };

// category: a ReqCategory; index into that category's table.
struct GuildRequirement {
    int category;
    int index;
    int minimum;
};

struct Guild {
    char name[GUILD_NAME_CAP];
    int reqCount;
    GuildRequirement reqs[MAX_GUILD_REQS];
    int memberCount;
    char members[MAX_GUILD_MEMBERS][GUILD_NAME_CAP];
    int leader; // -1 the player, else an index into members
};

extern Guild guilds[MAX_GUILDS];
extern int guildCount;
extern int joinedGuild; // -1 when the player is in no guild

// Replaces the register with the guilds of a register file's bytes. False when some of them could
// not be taken: the next save would lose them.
bool GuildRead(const char *data, size_t len);
// GuildRead of the file. A file that cannot be opened leaves everything as it was.
void GuildLoad(void);
// Writes the register; false when it could not be written (the old file stays).
bool GuildSave(void);
// What GuildSave writes, into any writer, and one guild's block of it.
struct SafeWriter;
void GuildWrite(SafeWriter *w);
void GuildWriteBlock(SafeWriter *w, const Guild *g);

// Empties the register and leaves the player in no guild.
void GuildRegisterClear(void);
// A leader beyond the roster passes to the first member, or to the player when there is none.
void GuildFixLeader(Guild *g);
// Removes guild i; later guilds move forward and the joined index follows its guild. False when i
// names no guild.
bool GuildDisband(int i);
