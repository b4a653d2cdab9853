// key_modes: the keyboard step's state and rules, apart from raylib.
//
// Owns: the two edit modes and their selections, the key-repeat timers, and the rules that turn one
// frame's keys into changes of the character sheet and moves between the tabs. The shell reads
// raylib's keys into a KeyInput, says what the tab it shows lets tab-edit mode change, calls
// KeyModesStep after the Escape routing, and moves the tab as the step says. Depends on: char_sheet,
// progress (XP's rule where levels follow it), text (the saturating add).
#pragma once

#include "char_sheet.h"

// What tab-edit mode changes on the tab shown: one part of the sheet, or nothing.
enum SheetPart { PART_NONE, PART_STATS, PART_ATTRIBUTES, PART_SKILLS };

// The header values player-edit mode steps through, top to bottom.
enum PlayerField { FIELD_LEVEL, FIELD_XP, FIELD_CP, FIELD_COUNT };

struct KeyModes {
    bool playerEdit;
    bool tabEdit;
    PlayerField playerField;
    int statSel;
    int attrSel;
    int skillSel;
    float hold_timer;   // how long Left or Right has been held in player-edit mode
    float valHoldTimer; // key-repeat accumulator of Left and Right in tab-edit mode
};

// One frame's keys: "pressed" is true only in the frame the key went down, "down" while it is held.
struct KeyInput {
    bool oPressed = false, pPressed = false;
    bool upPressed = false, downPressed = false, leftPressed = false, rightPressed = false;
    bool leftDown = false, rightDown = false;
    bool shift = false, ctrl = false;
};

// What a step asks the shell to do after it.
struct KeyStepResult {
    bool savePlayer;    // SavePlayerStats is due
    bool saveData;      // SaveData is due
    bool tabUp;         // the shown tab moves up one, wrapping ...
    bool tabDown;       // ... and then down one (Up and Down in one frame make two moves)
    bool clicksAllowed; // the sidebar may take clicks in this frame
};

void KeyModesReset(KeyModes *km);
// A click on row `row` of the part a tab shows: tab-edit mode on (player-edit off) with that row
// selected. Nothing for PART_NONE or a row outside the part.
void KeyModesChoose(KeyModes *km, SheetPart part, int row);
// The keyboard step after the Escape routing, for a frame in which the tab shown, which lets tab-edit
// mode change `shown`, does not hold the keyboard: O and P (tab-edit mode only where there is a part
// to change), then the keys of the mode that is on, or the tab moves. XP and CP stay within
// 0..INT_MAX; stats, attributes and skills stop at the ends of the int range instead of wrapping.
// With levelsFollowXp (progress earned), XP moves by progress's rule, the level with it; the level's
// own field still sets the level alone.
KeyStepResult KeyModesStep(KeyModes *km, CharacterSheet *cs, const KeyInput *in, float dt, SheetPart shown,
                           bool levelsFollowXp = false);
