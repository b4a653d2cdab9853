// sheet_actions: the keyboard step over the character sheet, saved and recorded.
#include "sheet_actions.h"

#include "commit.h"
#include "payments.h"
#include "settings.h"

#include <cstdio>
#include <cstring>

// Every value of the sheet that moved in a step, as its kind of change.
static void MovedValues(Change &c, const CharacterSheet &was, const CharacterSheet &now) {
    if (now.level != was.level) c.Value(CK_LEVEL, -1, nullptr, was.level, now.level);
    if (now.xp != was.xp) c.Value(CK_XP, -1, nullptr, was.xp, now.xp);
    if (now.cp != was.cp) c.Value(CK_CP, -1, nullptr, was.cp, now.cp);
    for (int i = 0; i < STAT_COUNT; i++)
        if (now.stats[i] != was.stats[i]) c.Value(CK_STAT, i, stats_names[i], was.stats[i], now.stats[i]);
    for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        if (now.attributes[i] != was.attributes[i])
            c.Value(CK_ATTRIBUTE, i, attributes_names[i], was.attributes[i], now.attributes[i]);
    for (int i = 0; i < SKILL_COUNT; i++)
        if (now.skills[i] != was.skills[i]) c.Value(CK_SKILL, i, skill_names[i], was.skills[i], now.skills[i]);
}

// A step of XP that moved the level with it, where progress is earned: a line and an undo step of
// its own (what a held key did before it is written first), which names both ends and the XP gained.
static void LevelledXp(Change &c, const CharacterSheet &was, const CharacterSheet &now) {
    const Payment p = {was.level,
                       now.level,
                       was.xp,
                       now.xp,
                       was.cp,
                       now.cp,
                       XpAcrossLevels(&now, was.level, was.xp, now.level, now.xp)};
    HistoryLine *h = c.Line(CK_XP, nullptr);
    HistoryInt(h, "from", p.xpFrom);
    HistoryInt(h, "to", p.xpTo);
    HistoryInt(h, "lvfrom", p.levelFrom);
    HistoryInt(h, "lvto", p.levelTo);
    HistoryInt(h, "gained", p.gained);
    snprintf(c.label, sizeof c.label, "XP from %d to %d, level %d to %d", p.xpFrom, p.xpTo, p.levelFrom, p.levelTo);
    PaymentsNoteRise(p);
}

// The files a step asks to save. The three value files are written together, as the tab-edit mode
// has always written them.
static unsigned FilesOf(const KeyStepResult &r) {
    return (r.savePlayer ? FileBit(TF_PLAYER) : 0) |
           (r.saveData ? FileBit(TF_SKILLS) | FileBit(TF_ATTRIBUTES) | FileBit(TF_STATS) : 0);
}

SheetStep ActSheetKeys(KeyModes *km, const KeyInput *in, float dt, SheetPart shown) {
    SheetStep s = {};
    s.outcome = ActionIgnored();
    CharacterSheet *sheet = TrackedSheet();
    if (!sheet) return s;
    // Tried on copies first, to learn which files the step saves: the commit step looks at those on
    // the disk before anything changes, so one changed outside is read again instead of written over.
    KeyModes triedKeys = *km;
    CharacterSheet tried = *sheet;
    const bool levels = ProgressEarned();
    unsigned files = FilesOf(KeyModesStep(&triedKeys, &tried, in, dt, shown, levels));
    bool stepped = false;
    ActionOutcome o = Commit(files, [&](Change &c) {
        stepped = true;
        const CharacterSheet was = *sheet;
        s.keys = KeyModesStep(km, sheet, in, dt, shown, levels);
        s.changed = memcmp(sheet, &was, sizeof was) != 0;
        if (s.changed && levels && sheet->level != was.level && km->playerField == FIELD_XP) LevelledXp(c, was, *sheet);
        else if (s.changed) MovedValues(c, was, *sheet);
        c.files = FilesOf(s.keys);
        return c.files ? ActionDone() : ActionIgnored();
    });
    if (!stepped) {
        s.keys.clicksAllowed = !km->playerEdit;
        s.outcome = o;
        return s;
    }
    if (o.result != ACTION_REFUSED) s.outcome = o;
    return s;
}
