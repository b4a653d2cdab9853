// tab_guild: not built yet; the placeholder stands in.
#include "tab_guild.h"

#include "tab_comingsoon.h"

// Keeps the guild page number and the modal's guild index, and draws a shared placeholder for the
// tab; the three pointers passed in are not read.
int guild_view = 0;
int guild_req_modal = -1;

void DrawTabGuild(int x, int y, const int *attributes, const int *skills, const int *totalStats) {
    (void)attributes, (void)skills, (void)totalStats;
    DrawComingSoon(x, y, 5);
}
void DrawGuildReqModal(const int *attributes, const int *skills, const int *totalStats) {
    (void)attributes, (void)skills, (void)totalStats;
}
void GuildHandleEscape(void) { guild_view = 0; }
