// tab_guild: the Guild tab's pages and the requirements modal.
#pragma once

extern int guild_view;      // 0 menu, 1 your guild, 2 join / switch, 3 create
extern int guild_req_modal; // guild whose requirements are shown, -1 for none

void DrawTabGuild(int x, int y, const int *attributes, const int *skills, const int *totalStats);
void DrawGuildReqModal(const int *attributes, const int *skills, const int *totalStats);
void GuildHandleEscape(void);
