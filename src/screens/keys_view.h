// keys_view: the list of keys (F1 or ?), over everything, in the kit's modal frame.
//
// Owns: whether it is open, and the list's lines as wrapped to its column (worked out once: the
// words never change). It shows key_list's table, the same keys and words as --help. Depends on:
// common (the kit), key_list, tab_quests (the word wrap).
#pragma once

#include "common.h"

constexpr Rectangle KEYS_PANEL = {100, 40, 700, 520};

void KeysViewReset(void);
void KeysViewOpen(void);
void KeysViewClose(void);
bool KeysViewIsOpen(void);
// While open, the keys besides Escape: F1 or a typed ? closes it again.
void KeysViewKeys(void);
void DrawKeysView(void);
