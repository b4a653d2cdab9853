// guild_actions: the guild register's changes.
#include "guild_actions.h"

#include "guild_register.h"
#include "guild_rules.h"
#include "commit.h"
#include "history_log.h"
#include "text.h"

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool ValidGuild(int i) { return i >= 0 && i < guildCount; }

// Starts the history line of a change to guild i (named `name`).
static HistoryLine *GuildLine(Change &c, ChangeKind kind, int i, const char *name) {
    // The line belongs to the change `c`; it is returned so that the caller can add its own fields
    // after the index and the name.
    HistoryLine *h = c.Line(kind, name);
    HistoryInt(h, "index", i);
    HistoryText(h, "name", name);
    return h;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

ActionOutcome ActGuildSetLeader(int g, int who) {
    // Commit runs the function given to it, with the guild file named as the one the change
    // touches. Ignored cases return before a line is begun or a value changed; the other actions
    // here follow the same order. With five members, `who` may be -1 to 4.
    return Commit(FileBit(TF_GUILDS), [&](Change &c) {
        if (!ValidGuild(g) || who < -1 || who >= guilds[g].memberCount) return ActionIgnored();
        Guild *guild = &guilds[g];
        // Read before the leader is overwritten, since the line needs both values.
        int from = guild->leader;
        guild->leader = who;
        HistoryLine *h = GuildLine(c, CK_GUILD_LEADER, g, guild->name);
        HistoryInt(h, "from", from);
        HistoryInt(h, "to", who);
        return ActionDone();
    });
}

ActionOutcome ActGuildResizeRoster(int g, int dir, bool shift) {
    return Commit(FileBit(TF_GUILDS), [&](Change &c) {
        if (!ValidGuild(g)) return ActionIgnored();
        Guild *guild = &guilds[g];
        // A `dir` of 0 counts as growing, here and in the target below, so the rule checked is the
        // one for the direction taken.
        if (dir < 0 ? !RosterCanShrink(guild) : !RosterCanGrow(guild)) return ActionIgnored();
        // A new roster is drawn: the guild as it was goes into the line whole.
        HistoryLine *h = GuildLine(c, CK_GUILD_ROSTER, g, guild->name);
        // The old count and the record must be taken before RosterResize, which replaces what they
        // describe; "to" is read back from the guild afterwards.
        HistoryInt(h, "from", guild->memberCount);
        HistoryText(h, "record", GuildRecord(guild));
        // The size of `dir` is dropped and its sign kept: -5 asks for the same as -1. How far one
        // press goes is left to RosterTarget and `shift`.
        RosterResize(guild, RosterTarget(guild, dir < 0 ? -1 : 1, shift));
        HistoryInt(h, "to", guild->memberCount);
        return ActionDone();
    });
}

ActionOutcome ActGuildLeave(void) {
    return Commit(FileBit(TF_GUILDS), [&](Change &c) {
        // Kept because joinedGuild is set to -1 before the line is written. When no guild is
        // joined it is already -1, which ValidGuild turns down, so leaving twice changes nothing
        // the second time.
        int from = joinedGuild;
        if (!ValidGuild(from)) return ActionIgnored();
        const char *name = guilds[from].name;
        joinedGuild = -1;
        HistoryLine *h = c.Line(CK_GUILD_LEFT, name);
        HistoryText(h, "name", name);
        HistoryInt(h, "from", from);
        HistoryInt(h, "to", -1);
        return ActionDoneF("You left %s.", name);
    });
}

ActionOutcome ActGuildJoin(int i) {
    return Commit(FileBit(TF_GUILDS), [&](Change &c) {
        if (!ValidGuild(i) || i == joinedGuild) return ActionIgnored();
        // With guild 2 joined, joining guild 0 writes a switched line from 2 to 0; with none
        // joined, the line is a joined one from -1. Joining the guild already joined was ignored
        // above.
        int from = joinedGuild;
        bool switching = ValidGuild(from);
        joinedGuild = i;
        HistoryLine *h = c.Line(switching ? CK_GUILD_SWITCHED : CK_GUILD_JOINED, guilds[i].name);
        HistoryText(h, "name", guilds[i].name);
        HistoryInt(h, "from", from);
        HistoryInt(h, "to", i);
        return switching ? ActionDoneF("Transferred from %s to %s.", guilds[from].name, guilds[i].name)
                         : ActionDoneF("You joined %s!", guilds[i].name);
    });
}

ActionOutcome ActGuildDisband(int i) {
    return Commit(FileBit(TF_GUILDS), [&](Change &c) {
        if (!ValidGuild(i)) return ActionIgnored();
        // The line and the whole record are made while entry i still holds the guild; after
        // GuildDisband the index may no longer mean it.
        HistoryLine *h = GuildLine(c, CK_GUILD_DISBANDED, i, guilds[i].name);
        HistoryText(h, "record", GuildRecord(&guilds[i]));
        // A copy, because the closing words are made after the entry is gone and a pointer into
        // the register could not be relied on.
        char name[GUILD_NAME_CAP];
        safe_strncpy(name, guilds[i].name, sizeof name);
        GuildDisband(i);
        return ActionDoneF("'%s' has been disbanded.", name);
    });
}

ActionOutcome ActGuildFound(const char *typed, const ReqEditor *ed, int wantedMembers) {
    return Commit(FileBit(TF_GUILDS), [&](Change &c) {
        // GuildFound both checks and founds, so its result must be looked at before the register
        // is read. The refusals return with no line begun, and FOUND_OK alone goes on.
        switch (GuildFound(typed, ed, wantedMembers)) {
        case FOUND_NO_NAME: return ActionRefused("Enter a guild name first.");
        case FOUND_FULL: return ActionRefused("Guild register is full.");
        case FOUND_DUPLICATE: return ActionRefused("A guild with that name exists.");
        case FOUND_OK: break;
        }
        // The new guild is the last entry, and guildCount already includes it. Its record is
        // therefore taken after the change, unlike the other actions' records, and holds the
        // roster it was founded with.
        const Guild *g = &guilds[guildCount - 1];
        HistoryText(GuildLine(c, CK_GUILD_FOUNDED, guildCount - 1, g->name), "record", GuildRecord(g));
        return ActionDoneF("Guild '%s' founded with %d members.", g->name, g->memberCount);
    });
}
