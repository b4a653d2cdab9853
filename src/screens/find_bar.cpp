// find_bar: the one find field, its keys, and the lists' test of their rows.
#include "find_bar.h"

#include "text_match.h"

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

constexpr int FIND_KEEP = 63; // bytes of a find

static FindList owner = FIND_NONE;
static bool wanted = false;    // Ctrl+F or "/" asked for the find of the list drawn next
static bool drawn = false;     // the find's list was drawn since the last FindKeys ...
static bool drawnLive = false; // ... and took the pointer and keys then (no dialog over it)
static TextBox box;

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void FindReset(void) {
    owner = FIND_NONE;
    wanted = drawn = drawnLive = false;
    box = TextBox{};
}

TextBox *FindBox(void) { return &box; }

bool FindShown(FindList list) { return list != FIND_NONE && owner == list; }

bool FindKeys(void) {
    if (owner != FIND_NONE && !drawn) FindReset();
    bool live = drawnLive;
    drawn = drawnLive = false;
    // Never while another text box has the keyboard: two boxes would take the same keys.
    bool field = UiTextFocused() && !box.active;
    wanted = !field && ((UiCtrlDown() && IsKeyPressed(KEY_F)) || (!box.active && !UiCtrlDown() && UiTyped('/')));
    if (wanted || owner == FIND_NONE || !live || !IsKeyPressed(KEY_ESCAPE)) return false;
    FindReset();
    return true;
}

const char *FindBar(FindList list, Rectangle r) {
    bool opening = wanted && UiLive();
    if (opening) {
        wanted = false;
        if (owner != list) box = TextBox{};
        owner = list;
    }
    if (owner != list) return "";
    drawn = true;
    drawnLive = UiLive();
    bool was = box.active;
    TBoxField(&box, r, "Find...", FIND_KEEP);
    // The key that opened the find typed nothing into it: typing starts with the next frame.
    if (opening) box.active = true;
    else if (box.active && FieldEnterPressed()) box.active = false;
    // Let go of with nothing in it, the find closes.
    if (was && !box.active && box.text[0] == 0) {
        FindReset();
        return "";
    }
    return box.text;
}

bool FindHolds(const char *find, const char *const *texts, int count) {
    return !find || !find[0] || AnyTextHolds(texts, count, find);
}
