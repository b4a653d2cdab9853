// key_modes: tab navigation and the two edit modes.
#include "key_modes.h"

#include <cstring>

// Steps the active tab with the up and down keys, wrapping at both ends, and tells the caller what
// changed.
const char *const tab_names[TAB_COUNT] = {
    "Stats", "Attributes", "Skills", "Classes", "Quests", "Guild", "Abilities", "Gear", "Enhancements", "Register",
};

void KeyModesReset(KeyModes *km) { memset(km, 0, sizeof *km); }

KeyStepResult KeyModesStep(KeyModes *km, CharacterSheet *cs, const KeyInput *in, float dt) {
    (void)cs;
    (void)dt;
    KeyStepResult r = {};
    int before = km->activeTab;
    // TAB_COUNT keeps the remainder from going negative: tab 0 gives (0 + 10 - 1) % 10 = 9.
    if (in->upPressed) km->activeTab = (km->activeTab + TAB_COUNT - 1) % TAB_COUNT;
    if (in->downPressed) km->activeTab = (km->activeTab + 1) % TAB_COUNT;
    // Up and down in one frame cancel out, which counts as no change.
    r.tabChanged = km->activeTab != before;
    r.clicksAllowed = !km->playerEdit;
    return r;
}
