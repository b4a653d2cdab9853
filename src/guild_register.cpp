// guild_register: not built yet.
#include "guild_register.h"

void GuildLoad(void) {}
bool GuildSave(void) { return true; }
