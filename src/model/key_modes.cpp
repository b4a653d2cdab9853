// key_modes: tab navigation and the two edit modes.
#include "key_modes.h"

#include "progress.h"
#include "text.h"

#include <climits>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

// Player-edit hold: repeats start after HOLD_START and speed up after HOLD_FAST and HOLD_FASTER.
constexpr float HOLD_START = 0.6f;
constexpr float HOLD_FAST = 3.0f;
constexpr float HOLD_FASTER = 5.0f;
// Tab-edit hold: the first repeat after REPEAT_DELAY, then one every REPEAT_EVERY.
constexpr float REPEAT_DELAY = 0.45f;
constexpr float REPEAT_EVERY = 0.05f;

// Both caps are upper bounds used only by tab-edit mode; stats have no cap there, and none of the
// three parts is held at zero.
constexpr int ATTRIBUTE_CAP = 100;
constexpr int SKILL_CAP = 1000;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static int Wrap(int value, int count) { return ((value % count) + count) % count; }

// A selection of `count` rows moved with Up and Down, Up first, wrapping at both ends.
static int MovedSelection(int sel, int count, const KeyInput *in) {
    // With 3 rows, Up on row 0 gives (-1 % 3 + 3) % 3 = 2, the last row. Both keys in one frame
    // cancel out.
    if (in->upPressed) sel = Wrap(sel - 1, count);
    if (in->downPressed) sel = Wrap(sel + 1, count);
    return sel;
}

// XP or CP moved by a step; XP by progress's rule where levels follow it.
static void StepField(CharacterSheet *cs, int *field, long long by, bool levels) {
    // The field is recognised by its address, so CP takes the plain saturating add even when
    // levels follow XP.
    if (levels && field == &cs->xp) PayProgress(cs, by, 0, true);
    else *field = SaturatingAdd(*field, by);
}

// Returns whether a save is due.
static bool PlayerEditKeys(KeyModes *km, CharacterSheet *cs, const KeyInput *in, float dt, bool levels) {
    // The row moves before the field is picked, so an arrow pressed in the same frame already acts
    // on the new row.
    km->playerField = (PlayerField)MovedSelection(km->playerField, FIELD_COUNT, in);
    int step = in->ctrl ? 10000 : in->shift ? 100 : 1;
    // Left wins when both are held; tab-edit mode decides the other way, for Right.
    int dir = in->leftDown ? -1 : in->rightDown ? 1 : 0;
    // Null stands for the level, which has no hold repeat: the test of field below keeps it to one
    // step per press.
    int *field = km->playerField == FIELD_XP ? &cs->xp : km->playerField == FIELD_CP ? &cs->cp : nullptr;
    bool changed = false;

    if (dir == 0) {
        km->hold_timer = 0.0f;
    } else {
        km->hold_timer += dt;
        if (in->leftPressed || in->rightPressed) {
            // Set for the press, not for a difference: Right on a level already at LEVEL_MAX still
            // asks for a save.
            changed = true;
            if (km->playerField == FIELD_LEVEL) {
                // The level moves by one whatever the modifiers; a level beyond 100 read from the file
                // can only come down.
                if (dir > 0 && cs->level < LEVEL_MAX) cs->level++;
                else if (dir < 0) cs->level = cs->level < 1 ? 0 : cs->level - 1;
            } else {
                StepField(cs, field, (long long)dir * step, levels);
            }
        }
        if (field && km->hold_timer > HOLD_START) {
            // The repeat runs on every call past HOLD_START, and this factor multiplies the
            // modifier's step: Shift held for 4 seconds moves 100 * 10 = 1000 per call.
            int m = km->hold_timer <= HOLD_FAST ? 1 : km->hold_timer <= HOLD_FASTER ? 10 : 100;
            StepField(cs, field, (long long)dir * step * m, levels);
            changed = true;
        }
    }
    // The saturating add stops only at the int range, so a step down can leave a negative value.
    // The clamp also runs when no key is down, and does not itself ask for a save.
    if (cs->xp < 0) cs->xp = 0;
    if (cs->cp < 0) cs->cp = 0;
    return changed;
}

// Returns whether a save is due.
static bool TabEditKeys(KeyModes *km, CharacterSheet *cs, const KeyInput *in, float dt, SheetPart part) {
    if (part == PART_STATS) km->statSel = MovedSelection(km->statSel, STAT_COUNT, in);
    else if (part == PART_ATTRIBUTES) km->attrSel = MovedSelection(km->attrSel, ATTRIBUTE_COUNT, in);
    else if (part == PART_SKILLS) km->skillSel = MovedSelection(km->skillSel, SKILL_COUNT, in);

    int step = in->shift ? 10 : 1;
    // Only skills, with their wider range, have a Ctrl step; elsewhere Ctrl changes nothing.
    if (part == PART_SKILLS) step = in->ctrl ? 100 : in->shift ? 10 : 1;
    int dir = in->rightDown ? 1 : in->leftDown ? -1 : 0;
    if (dir == 0) {
        km->valHoldTimer = 0.0f;
        return false;
    }
    if (in->leftPressed || in->rightPressed) {
        // A fresh press restarts the delay and falls through to change the value at once.
        km->valHoldTimer = 0.0f;
    } else {
        km->valHoldTimer += dt;
        if (km->valHoldTimer < REPEAT_DELAY) return false;
        // Taking off the interval instead of zeroing keeps the remainder: a repeat at 0.46 leaves
        // 0.41, so the next is due 0.04 later. One call makes at most one repeat.
        km->valHoldTimer -= REPEAT_EVERY;
    }

    long long delta = (long long)dir * step;
    if (part == PART_STATS) {
        int *v = &cs->stats[Wrap(km->statSel, STAT_COUNT)];
        *v = SaturatingAdd(*v, delta);
    } else if (part == PART_ATTRIBUTES) {
        int *v = &cs->attributes[Wrap(km->attrSel, ATTRIBUTE_COUNT)];
        // The cap applies in both directions: an attribute of 150 stepped down by 1 becomes 149
        // and is then cut to 100.
        int next = SaturatingAdd(*v, delta);
        *v = next > ATTRIBUTE_CAP ? ATTRIBUTE_CAP : next;
    } else if (part == PART_SKILLS) {
        int *v = &cs->skills[Wrap(km->skillSel, SKILL_COUNT)];
        int next = SaturatingAdd(*v, delta);
        *v = next > SKILL_CAP ? SKILL_CAP : next;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void KeyModesReset(KeyModes *km) { memset(km, 0, sizeof *km); }

void KeyModesChoose(KeyModes *km, SheetPart part, int row) {
    // PART_NONE also lands on the skill selection here, so the check below must come before the
    // write.
    int *sel = part == PART_STATS ? &km->statSel : part == PART_ATTRIBUTES ? &km->attrSel : &km->skillSel;
    const int count = part == PART_STATS ? STAT_COUNT : part == PART_ATTRIBUTES ? ATTRIBUTE_COUNT : SKILL_COUNT;
    if (part == PART_NONE || row < 0 || row >= count) return;
    *sel = row;
    km->tabEdit = true;
    // KeyModesStep looks at playerEdit first, so leaving it on would keep the keys from the chosen
    // row.
    km->playerEdit = false;
}

KeyStepResult KeyModesStep(KeyModes *km, CharacterSheet *cs, const KeyInput *in, float dt, SheetPart shown,
                           bool levelsFollowXp) {
    KeyStepResult r = {};
    if (in->oPressed) {
        km->playerEdit = !km->playerEdit;
        if (km->playerEdit) km->tabEdit = false;
    }
    // Handled after O, so both keys in one frame end in tab-edit mode if the tab has a part to
    // change.
    if (in->pPressed && shown != PART_NONE) {
        km->tabEdit = !km->tabEdit;
        if (km->tabEdit) km->playerEdit = false;
    }

    // The toggles are done by now, so a mode gets the other keys of the very frame that turns it
    // on.
    if (km->playerEdit) {
        r.savePlayer = PlayerEditKeys(km, cs, in, dt, levelsFollowXp);
    } else if (km->tabEdit) {
        r.saveData = TabEditKeys(km, cs, in, dt, shown);
    } else {
        r.tabUp = in->upPressed;
        r.tabDown = in->downPressed;
    }
    r.clicksAllowed = !km->playerEdit;
    return r;
}
