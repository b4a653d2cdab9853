// guild_register: guild records and the guild register file saves/guild_save.txt.
// Depends on: storage. No raylib.
#pragma once

void GuildLoad(void);
// Writes the register; false when it could not be written (the old file stays).
bool GuildSave(void);
