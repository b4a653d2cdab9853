// tab_guild: the Guild tab's four pages (menu, Your Guild, Join / Switch Guild, Create Guild), the
// requirement editor on the Create Guild page, and the requirements modal.
//
// Owns: the tab's view state (page, scroll offsets, disband confirmation), the founding form and the
// requirements modal's state. Depends on: common (widgets, toast), text_field (the name box),
// guild_register and guild_rules, where the register and every rule live, guild_actions (every
// change), settings (the player's handle on the roster), report.
#pragma once

#include "common.h"
#include "text_field.h"
#include "guild_rules.h"

// The tab's pages, as guild_view holds them.
enum GuildPage { GUILD_MENU, GUILD_YOURS, GUILD_JOIN, GUILD_CREATE };

extern GuildPage guild_view;
extern int guild_req_modal; // guild whose requirements are shown, -1 for none

// Everything else the tab keeps between frames, in one place so a test can set it up and look at it.
struct GuildScreen {
    float guildScroll;      // roster on the Your Guild page
    float joinScroll;       // guild cards on the Join / Switch page
    int deleteConfirmGuild; // card asking "Delete?", -1 none
    float reqModalScroll;
    TextBox tbGuildName;
    int newMemberCount; // 0..50, or NEW_MEMBERS_RANDOM
    ReqEditor editor;   // category, minimums and scroll of the requirement editor
};

GuildScreen *GuildScreenState(void);
// The start state of the whole tab: the menu, no modal, an empty form.
void GuildScreenReset(void);
// The register was read again (changed outside): the requirements modal and a delete confirmation,
// which name their guild by index, close.
void GuildScreenOnReload(void);
// Empties the founding form: name, member count (Random) and the requirement editor.
void ResetCreateBuffers(void);

// The pages, at the content origin x, y.
void DrawTabGuild(int x, int y, const int *attributes, const int *skills, const int *totalStats);
// The requirements modal, while it is open.
void DrawGuildReqModal(const int *attributes, const int *skills, const int *totalStats);

// The requirements modal is open on a guild of the register: it covers the page.
bool GuildReqModalOpen(void);
// A page other than the menu is shown: it takes the arrows and Escape.
bool GuildPageOpen(void);
// The founding form (Create Guild) is shown: undo waits.
bool GuildFormOpen(void);
// One Escape: the requirements modal's guild is let go, else the name box lets go, else the page goes
// back to the menu.
void GuildEscape(void);
