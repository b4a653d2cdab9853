// key_modes: the keyboard step's state and rules, apart from raylib.
//
// Owns: which tab is shown, the two edit modes and their selections, the key-repeat timers, and the
// rules that turn one frame's keys into changes of the character sheet. The shell reads raylib's
// keys into a KeyInput and calls KeyModesStep after the Escape routing. Depends on: char_sheet.
#pragma once

#include "char_sheet.h"

constexpr int TAB_COUNT = 10;
constexpr int TAB_STATS = 0;
constexpr int TAB_ATTRIBUTES = 1;
constexpr int TAB_SKILLS = 2;
constexpr int TAB_CLASSES = 3;
constexpr int TAB_QUESTS = 4;
constexpr int TAB_GUILD = 5;
constexpr int TAB_REGISTER = 9;

extern const char *const tab_names[TAB_COUNT];

// The header values player-edit mode steps through, top to bottom.
enum PlayerField { FIELD_LEVEL, FIELD_XP, FIELD_CP, FIELD_COUNT };

struct KeyModes {
    int activeTab;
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
    bool savePlayer;       // SavePlayerStats is due
    bool saveData;         // SaveData is due
    bool closeQuestModals; // the tab moved onto a tab other than Quests
    bool clicksAllowed;    // the sidebar may take clicks in this frame
};

void KeyModesReset(KeyModes *km);
// The keyboard step after the Escape routing, for a frame in which the active tab does not hold the
// keyboard: O and P, then the keys of the mode that is on. XP and CP stay within 0..INT_MAX; stats,
// attributes and skills stop at the ends of the int range instead of wrapping.
KeyStepResult KeyModesStep(KeyModes *km, CharacterSheet *cs, const KeyInput *in, float dt);
