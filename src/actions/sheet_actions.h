// sheet_actions: the character sheet's changes from the keyboard.
//
// Owns: one frame's keyboard step over the sheet (the edit modes' level, XP, CP, stat, attribute and
// skill steps): the step's rules are key_modes'; through the commit step it saves the files the step
// asks for and records every value that moved, a held key's run as one step and one history line.
// Where progress is earned, XP moves the level with it, and a step that did is a line and a step of
// its own. Depends on: commit, key_modes, payments, settings, tracked_files (the sheet in use). No
// raylib.
#pragma once

#include "actions.h"
#include "key_modes.h"

struct SheetStep {
    KeyStepResult keys;    // what the step asks of the shell
    bool changed;          // a value moved: its line is written two seconds after the last step
    ActionOutcome outcome; // failed when a file of the sheet could not be saved
};

// The keyboard step over the tracked sheet, for a frame in which no modal holds the keyboard, on a tab
// whose tab-edit mode changes `shown`.
SheetStep ActSheetKeys(KeyModes *km, const KeyInput *in, float dt, SheetPart shown);
