// guild_actions: every change the Guild pages make to the register.
//
// Owns: making a member (or the player) leader, drawing a larger or smaller roster, leaving,
// joining or switching, disbanding, and founding a guild. Each checks its rule, changes the register
// and begins its line; the commit step saves, logs and keeps the undo step. Depends on: commit,
// history_log (records), guild_register, guild_rules. No raylib.
#pragma once

#include "actions.h"

struct ReqEditor;

// who: a member's index, or -1 for the player.
ActionOutcome ActGuildSetLeader(int g, int who);
// One press of the Your Guild page's "-" (dir < 0) or "+": a new roster of the size asked for.
ActionOutcome ActGuildResizeRoster(int g, int dir, bool shift);
// Leaves the joined guild.
ActionOutcome ActGuildLeave(void);
// Joins guild i, or switches to it from the joined one.
ActionOutcome ActGuildJoin(int i);
ActionOutcome ActGuildDisband(int i);
// A guild named as typed, with the editor's requirements and the wanted member count
// (NEW_MEMBERS_RANDOM for a random one).
ActionOutcome ActGuildFound(const char *typed, const ReqEditor *ed, int wantedMembers);
