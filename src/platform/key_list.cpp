// key_list: the keys' table.
#include "key_list.h"

const KeyHelp KEY_LIST[] = {
    {"Up / Down", "previous / next tab"},
    {"O", "player edit: Up / Down choose level, XP or CP; Left / Right change it (hold to speed up; Shift steps "
          "100, Control 10000)"},
    {"P", "tab edit on Stats, Attributes and Skills: Up / Down choose a row; Left / Right change it (Shift steps "
          "10; Control 100 on skills)"},
    {"H", "the History view (also the History button in the header): the net XP of each of the last 30 days, the "
          "level over them and the latest changes; not while a text box has the keyboard or a dialog is open"},
    {"Left / Right", "in the History view: the range before or after"},
    {"R", "the Routines view (also the Routines button in the header), and R again closes it; not while a text box "
          "has the keyboard or a dialog is open"},
    {"S", "Settings (also the Settings button under the character's name), and S again closes it; not while a "
          "text box has the keyboard or a dialog is open"},
    {"F1, ?", "the list of keys, in the window; F1 again or Escape closes it; not while a text box has the "
              "keyboard or a dialog is open"},
    {"Page Up / Page Down", "on a routine's page: the year before or after"},
    {"Escape", "closes the open dialog or page; never the window"},
    {"F11", "full screen on and off"},
    {"Ctrl+Z", "undoes the last change of this run, and again, step by step back to the start of the run, on any "
               "tab or page"},
    {"Ctrl+Shift+Z, Ctrl+Y", "does an undone change again (a new change forgets what was undone)"},
    {"Enter", "in an import's preview: imports it (Escape cancels; Up / Down and Page Up / Page Down scroll its "
              "lines)"},
};
const int KEY_LIST_COUNT = (int)(sizeof KEY_LIST / sizeof KEY_LIST[0]);
