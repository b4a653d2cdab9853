// key_list: the keys' table.
#include "key_list.h"

// Holds the help text for the program's keys as constant rows, a label for the keys beside what
// they do. Nothing here reads the keyboard or binds a key, so when a key's behaviour changes in
// the code that handles it, its row has to be edited by hand. A key may stand in several rows,
// since its work depends on where the focus is: Escape closes a dialog in one row and answers no
// to a question in another. Long texts are split into adjacent literals, which the compiler joins
// with nothing between, so the space at a break must stand inside the quotes.
const KeyHelp KEY_LIST[] = {
    {"Up / Down", "previous / next tab"},
    {"O", "player edit: Up / Down choose level, XP or CP; Left / Right change it (hold to speed up; Shift steps "
          "100, Control 10000)"},
    {"P", "tab edit on Stats, Attributes and Skills: Up / Down choose a row; Left / Right change it (Shift steps "
          "10; Control 100 on skills); a click on a row turns it on with that row chosen"},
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
               "tab or page; in a text box, the box's own edits"},
    {"Ctrl+Shift+Z, Ctrl+Y", "does an undone change again (a new change forgets what was undone)"},
    {"Enter", "in an import's preview: imports it (Escape cancels; Up / Down and Page Up / Page Down scroll its "
              "lines)"},
    {"Left / Right, Home / End",
     "in a text box: move the caret by character (with Ctrl, by word) or to either end; with Shift they select, and "
     "Ctrl+A selects all; Backspace and Delete take a character or the selection (with Ctrl, a word)"},
    {"Ctrl+C, Ctrl+X, Ctrl+V",
     "in a text box: copy, cut and paste with the desktop's clipboard; a paste the box cannot take whole (too long, or "
     "with a character it does not take) is not pasted, and says so"},
    {"Enter, in a form", "submits it: a quest, a story quest, a chain (in a step's fields it adds the step), a chain "
                         "step, a class, a class's XP amount (as + Add), a guild, a routine, a reward; the quest "
                         "builder's target picker takes the first entry found"},
    {"Ctrl+F, /",
     "find in the list on screen (the quest lists, the chain list, the classes, the guilds to join, the "
     "routines, the History's changes): only what holds the text typed is shown, in any script and either "
     "case; Enter leaves the find standing, Escape clears it; not while another text box has the keyboard"},
    {"Tab, Shift+Tab",
     "moves the keyboard's focus to the next / previous control of the screen or dialog in reading order (buttons, "
     "boxes, rows, cards, days, text boxes), shown by a gold ring once a key has moved it; a click moves it too"},
    {"Enter, Space", "work the focused control as a click does"},
    {"arrows", "with the focus in a list or grid (quests, chains, guild cards, classes, routines' days): move it "
               "within; on the new class's level cap Left / Right change it; elsewhere they do what this list says"},
    {"Page Up / Page Down, Home / End",
     "scroll the list the focus is in (else the one under the pointer, else the screen's list), the History's changes "
     "too, by a page or to its start / end; not Home / End in a text box"},
    {"Enter, Escape on Delete?", "answer the question: yes / no"},
    {"Routines: Up / Down", "choose a routine (the focus goes to its today box)"},
    {"Routines: Space", "marks the chosen routine done today, again skipped, again open"},
    {"Routines: 1 .. 7", "mark a day of the last week the same way: 1 six days ago, 7 today"},
    {"Routines: N, E", "a new routine; edits the chosen one"},
    {"Routines: Delete", "asks to delete the chosen routine (Enter deletes it, Escape keeps it)"},
};
// Worked out from the array, so adding or removing a row needs no change here: ten rows of 16
// bytes would give 160 / 16 = 10. The header declares KEY_LIST without a length, and sizeof does
// not compile on such an array, so other files need this count to loop over it, from 0 to one less
// than the count; no empty row marks the end. The header's extern declarations must be seen before
// these definitions, because a const at file level is otherwise private to its file in C++ and the
// link would fail.
const int KEY_LIST_COUNT = (int)(sizeof KEY_LIST / sizeof KEY_LIST[0]);
