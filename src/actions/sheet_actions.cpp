// sheet_actions: the keyboard step over the character sheet, saved and recorded.
#include "sheet_actions.h"

#include "outside.h"
#include "undo.h"

#include <cstring>

// Every value of the sheet that moved in a step, as its kind of change.
static void RecordValues(const CharacterSheet &was, const CharacterSheet &now) {
    if (now.level != was.level) UndoRecordValue(CK_LEVEL, -1, nullptr, was.level, now.level);
    if (now.xp != was.xp) UndoRecordValue(CK_XP, -1, nullptr, was.xp, now.xp);
    if (now.cp != was.cp) UndoRecordValue(CK_CP, -1, nullptr, was.cp, now.cp);
    for (int i = 0; i < STAT_COUNT; i++)
        if (now.stats[i] != was.stats[i]) UndoRecordValue(CK_STAT, i, stats_names[i], was.stats[i], now.stats[i]);
    for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        if (now.attributes[i] != was.attributes[i])
            UndoRecordValue(CK_ATTRIBUTE, i, attributes_names[i], was.attributes[i], now.attributes[i]);
    for (int i = 0; i < SKILL_COUNT; i++)
        if (now.skills[i] != was.skills[i]) UndoRecordValue(CK_SKILL, i, skill_names[i], was.skills[i], now.skills[i]);
}

SheetStep ActSheetKeys(KeyModes *km, const KeyInput *in, float dt, SheetPart shown) {
    SheetStep s = {};
    s.outcome = ActionIgnored();
    CharacterSheet *sheet = TrackedSheet();
    if (!sheet) return s;
    // Tried on copies first: the files a step would save are checked against the disk before it
    // changes anything, so one changed outside is read again instead of written over.
    KeyModes triedKeys = *km;
    CharacterSheet tried = *sheet;
    KeyStepResult would = KeyModesStep(&triedKeys, &tried, in, dt, shown);
    unsigned files = (would.savePlayer ? FileBit(TF_PLAYER) : 0) |
                     (would.saveData ? FileBit(TF_SKILLS) | FileBit(TF_ATTRIBUTES) | FileBit(TF_STATS) : 0);
    if (files && ActionsStale(files, &s.outcome)) {
        s.keys.clicksAllowed = !km->playerEdit;
        return s;
    }
    const CharacterSheet was = *sheet;
    s.keys = KeyModesStep(km, sheet, in, dt, shown);
    s.changed = memcmp(sheet, &was, sizeof was) != 0;
    if (s.changed) RecordValues(was, *sheet);
    if (s.keys.savePlayer) s.outcome = ActionSave(TF_PLAYER);
    // The three value files are written together, as the tab-edit mode has always written them.
    static const TrackedFile VALUE_FILES[] = {TF_SKILLS, TF_ATTRIBUTES, TF_STATS};
    if (s.keys.saveData) {
        for (TrackedFile f : VALUE_FILES) {
            ActionOutcome o = ActionSave(f);
            if (s.outcome.result != ACTION_FAILED) s.outcome = o;
        }
    }
    return s;
}
