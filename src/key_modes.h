// key_modes: the keyboard step's state and rules, apart from raylib.
//
// Owns: which tab is shown, the two edit modes and their selections, the key-repeat timers, and the
// rules that turn one frame's keys into changes of the character sheet. The shell reads raylib's
// keys into a KeyInput and calls KeyModesStep after the Escape routing. Depends on: char_sheet.
#pragma once

#include "char_sheet.h"

constexpr int TAB_COUNT = 10;
constexpr int TAB_QUESTS = 4;

extern const char *const tab_names[TAB_COUNT];

struct KeyModes {
    int activeTab;
    bool playerEdit;
    bool tabEdit;
    int playerField; // 0 level, 1 XP, 2 CP
    int statSel;
    int attrSel;
    int skillSel;
    float hold_timer;   // how long Left or Right has been held in player-edit mode
    float valHoldTimer; // key-repeat accumulator of Left and Right in tab-edit mode
};

// One frame's keys: "pressed" is true only in the frame the key went down, "down" while it is held.
struct KeyInput {
    bool oPressed, pPressed;
    bool upPressed, downPressed, leftPressed, rightPressed;
    bool leftDown, rightDown;
    bool shift, ctrl;
};

// What a step asks the shell to do after it.
struct KeyStepResult {
    bool savePlayer;   // SavePlayerStats is due
    bool saveData;     // SaveData is due
    bool tabChanged;   // activeTab changed (the shell closes the quest modals when it left Quests)
    bool clicksAllowed; // the sidebar may take clicks in this frame
};

void KeyModesReset(KeyModes *km);
// Steps 2 to 7 of the keyboard step, for a frame in which the active tab does not hold the keyboard.
KeyStepResult KeyModesStep(KeyModes *km, CharacterSheet *cs, const KeyInput *in, float dt);
