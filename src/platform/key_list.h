// key_list: every key of the program, with what it does.
//
// Owns: the one table of the keys, in the order they are listed. --help prints it and the key list
// (F1) shows it; the README's key table says the same words. Depends on nothing.
#pragma once

struct KeyHelp {
    const char *keys; // "Ctrl+Shift+Z, Ctrl+Y": the keys that do it, a comma between two
    const char *does; // what they do, one sentence without its full stop
};

extern const KeyHelp KEY_LIST[];
extern const int KEY_LIST_COUNT;
