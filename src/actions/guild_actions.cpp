// guild_actions: the guild register's changes.
#include "guild_actions.h"

#include "guild_register.h"
#include "guild_rules.h"
#include "outside.h"
#include "text.h"
#include "undo.h"

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool ValidGuild(int i) { return i >= 0 && i < guildCount; }

// Starts the history line of a change to guild i (named `name`).
static HistoryLine *BeginGuildLine(ChangeKind kind, int i, const char *name) {
    HistoryLine *h = ChangeBegin(kind);
    HistoryInt(h, "index", i);
    HistoryText(h, "name", name);
    return h;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

ActionOutcome ActGuildSetLeader(int g, int who) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_GUILDS), &stale)) return stale;
    if (!ValidGuild(g) || who < -1 || who >= guilds[g].memberCount) return ActionIgnored();
    Guild *guild = &guilds[g];
    int from = guild->leader;
    guild->leader = who;
    ActionOutcome o = ActionSave(TF_GUILDS);
    HistoryLine *h = BeginGuildLine(CK_GUILD_LEADER, g, guild->name);
    HistoryInt(h, "from", from);
    HistoryInt(h, "to", who);
    ChangeEnd(FileBit(TF_GUILDS), guild->name);
    return o;
}

ActionOutcome ActGuildResizeRoster(int g, int dir, bool shift) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_GUILDS), &stale)) return stale;
    if (!ValidGuild(g)) return ActionIgnored();
    Guild *guild = &guilds[g];
    if (dir < 0 ? !RosterCanShrink(guild) : !RosterCanGrow(guild)) return ActionIgnored();
    // A new roster is drawn: the guild as it was goes into the line whole.
    HistoryLine *h = BeginGuildLine(CK_GUILD_ROSTER, g, guild->name);
    HistoryInt(h, "from", guild->memberCount);
    HistoryText(h, "record", GuildRecord(guild));
    RosterResize(guild, RosterTarget(guild, dir < 0 ? -1 : 1, shift));
    ActionOutcome o = ActionSave(TF_GUILDS);
    HistoryInt(h, "to", guild->memberCount);
    ChangeEnd(FileBit(TF_GUILDS), guild->name);
    return o;
}

ActionOutcome ActGuildLeave(void) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_GUILDS), &stale)) return stale;
    int from = joinedGuild;
    if (!ValidGuild(from)) return ActionIgnored();
    const char *name = guilds[from].name;
    joinedGuild = -1;
    ActionOutcome o = ActionSaveF(TF_GUILDS, "You left %s.", name);
    HistoryLine *h = ChangeBegin(CK_GUILD_LEFT);
    HistoryText(h, "name", name);
    HistoryInt(h, "from", from);
    HistoryInt(h, "to", -1);
    ChangeEnd(FileBit(TF_GUILDS), name);
    return o;
}

ActionOutcome ActGuildJoin(int i) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_GUILDS), &stale)) return stale;
    if (!ValidGuild(i) || i == joinedGuild) return ActionIgnored();
    int from = joinedGuild;
    bool switching = ValidGuild(from);
    joinedGuild = i;
    ActionOutcome o = switching
                          ? ActionSaveF(TF_GUILDS, "Transferred from %s to %s.", guilds[from].name, guilds[i].name)
                          : ActionSaveF(TF_GUILDS, "You joined %s!", guilds[i].name);
    HistoryLine *h = ChangeBegin(switching ? CK_GUILD_SWITCHED : CK_GUILD_JOINED);
    HistoryText(h, "name", guilds[i].name);
    HistoryInt(h, "from", from);
    HistoryInt(h, "to", i);
    ChangeEnd(FileBit(TF_GUILDS), guilds[i].name);
    return o;
}

ActionOutcome ActGuildDisband(int i) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_GUILDS), &stale)) return stale;
    if (!ValidGuild(i)) return ActionIgnored();
    HistoryLine *h = BeginGuildLine(CK_GUILD_DISBANDED, i, guilds[i].name);
    HistoryText(h, "record", GuildRecord(&guilds[i]));
    char name[GUILD_NAME_CAP];
    safe_strncpy(name, guilds[i].name, sizeof name);
    GuildDisband(i);
    ActionOutcome o = ActionSaveF(TF_GUILDS, "'%s' has been disbanded.", name);
    ChangeEnd(FileBit(TF_GUILDS), name);
    return o;
}

ActionOutcome ActGuildFound(const char *typed, const ReqEditor *ed, int wantedMembers) {
    ActionOutcome stale;
    if (ActionsStale(FileBit(TF_GUILDS), &stale)) return stale;
    switch (GuildFound(typed, ed, wantedMembers)) {
    case FOUND_NO_NAME: return ActionRefused("Enter a guild name first.");
    case FOUND_FULL: return ActionRefused("Guild register is full.");
    case FOUND_DUPLICATE: return ActionRefused("A guild with that name exists.");
    case FOUND_OK: break;
    }
    const Guild *g = &guilds[guildCount - 1];
    ActionOutcome o = ActionSaveF(TF_GUILDS, "Guild '%s' founded with %d members.", g->name, g->memberCount);
    HistoryLine *h = BeginGuildLine(CK_GUILD_FOUNDED, guildCount - 1, g->name);
    HistoryText(h, "record", GuildRecord(g));
    ChangeEnd(FileBit(TF_GUILDS), g->name);
    return o;
}
