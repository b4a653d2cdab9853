// focus: the list of controls, the focus over it, its keys and its ring.
#include "focus.h"

#include "canvas_view.h"

#include <cmath>
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

constexpr int LIST_CAP = 16;                   // scrolled lists one frame draws
constexpr Color RING = {232, 188, 72, 255};    // C_GOLD_L
constexpr Color RING_EDGE = {10, 10, 20, 255}; // C_INK: keeps the ring apart from a light fill beside it

struct ListArea {
    Rectangle area;
    bool overflows, hovered;
};

// Two lists: the one this frame fills and last frame's, which the keys move over.
static FocusItem items[2][FOCUS_CAP];
static int itemCount[2];
static ListArea lists[2][LIST_CAP];
static int listCount[2];
static int now = 0; // items[now] fills in this frame

static int focus = -1;           // the focused control's index in last frame's list
static Rectangle focusWas = {};  // where it lay then: this frame knows it by that place
static int focusNow = -1;        // its index in this frame's list, once one registered just there
static bool ringShown = false;   // a key has moved the focus
static bool lostPending = false; // the focus went with its control: the nearest one takes it next frame
// Where the focus lay each time it went with its control (a dialog opened over it), latest last: when
// the dialog goes, the focus goes back to the control it came from.
constexpr int CAME_FROM_CAP = 4;
static Rectangle cameFrom[CAME_FROM_CAP];
static int cameFromCount = 0;
static bool movedByKey = false; // in this frame
static bool activate = false;   // Enter or Space works the focused control in this frame
static bool nextTakes = false;  // FocusNext: the next control to register takes the focus
static int nextClaim = -1;      // ... and the one that did, in this frame
static int fieldClaim = -1;     // the field that has the keyboard in this frame
static int clickClaim = -1;     // the control a press landed on in this frame
static int pageList = -1;       // the list the page keys go to in this frame
static int pageKey = 0;         // ... and the key
static bool keepUpDown[2];      // a screen keeps Up and Down (this frame's ask, last frame's)
static bool confirmShown[2];    // a confirmation was drawn live (this frame, last frame)
static int confirmAnswer = 0;   // this frame's Enter (1) or Escape (-1) for it

// The keys the focus may take; a frame takes each at most once.
static const int KEYS[] = {KEY_TAB,   KEY_ENTER,   KEY_KP_ENTER,  KEY_SPACE, KEY_UP,  KEY_DOWN,  KEY_LEFT,
                           KEY_RIGHT, KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_HOME,  KEY_END, KEY_ESCAPE};
constexpr int KEY_KINDS = (int)(sizeof KEYS / sizeof KEYS[0]);
static bool took[KEY_KINDS];

// ---------------------------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------------------------

int FocusStep(int from, int count, bool back) {
    if (count <= 0) return -1;
    if (from < 0 || from >= count) return back ? count - 1 : 0;
    return ((from + (back ? -1 : 1)) % count + count) % count;
}

static Vector2 Centre(Rectangle r) { return Vector2{r.x + r.width / 2, r.y + r.height / 2}; }

int FocusNeighbour(const FocusItem *list, int count, int from, FocusDir dir) {
    if (from < 0 || from >= count || list[from].group == 0) return -1;
    const Vector2 c = Centre(list[from].r);
    int best = -1;
    float bestScore = 0;
    for (int i = 0; i < count; i++) {
        if (i == from || list[i].group != list[from].group) continue;
        const Vector2 o = Centre(list[i].r);
        const float dx = o.x - c.x, dy = o.y - c.y;
        float along, across;
        switch (dir) {
        case FOCUS_UP: along = -dy, across = dx; break;
        case FOCUS_DOWN: along = dy, across = dx; break;
        case FOCUS_LEFT: along = -dx, across = dy; break;
        default: along = dx, across = dy; break;
        }
        if (along < 1.0f) continue;
        const float score = along + 2.0f * fabsf(across);
        if (best < 0 || score < bestScore) best = i, bestScore = score;
    }
    return best;
}

int FocusNearest(const FocusItem *list, int count, Rectangle r) {
    const Vector2 c = Centre(r);
    int best = -1;
    float bestD = 0;
    for (int i = 0; i < count; i++) {
        const Vector2 o = Centre(list[i].r);
        const float d = (o.x - c.x) * (o.x - c.x) + (o.y - c.y) * (o.y - c.y);
        if (best < 0 || d < bestD) best = i, bestD = d;
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static bool Same(Rectangle a, Rectangle b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

static bool Pressed(int key) {
    for (int k = 0; k < KEY_KINDS; k++)
        if (KEYS[k] == key && took[k]) return false;
    return IsKeyPressed(key);
}

static void Take(int key) {
    for (int k = 0; k < KEY_KINDS; k++)
        if (KEYS[k] == key) took[k] = true;
}

static int Register(Rectangle r, FocusKind kind, bool clipped, Rectangle clip, int group) {
    if (itemCount[now] >= FOCUS_CAP) return -1;
    const int i = itemCount[now]++;
    items[now][i] = FocusItem{r, clip, group, kind, clipped};
    if (nextTakes) nextClaim = i, nextTakes = false, ringShown = true;
    if (focusNow < 0 && focus >= 0 && Same(r, focusWas)) focusNow = i;
    return i;
}

// Whether control i of this frame is the focused one: the one just where it lay, else (a list that
// scrolled under it) the one at its index.
static bool Current(int i) { return focusNow >= 0 ? i == focusNow : i == focus; }

// Whether the control, drawn in its clip, is one of the list drawn in area's clip.
static bool InList(const FocusItem &it, Rectangle area) {
    if (!it.clipped) return false;
    const Vector2 c = Centre(it.r);
    const bool across = c.x >= area.x && c.x <= area.x + area.width;
    const bool overlaps = it.clip.x < area.x + area.width && area.x < it.clip.x + it.clip.width &&
                          it.clip.y < area.y + area.height && area.y < it.clip.y + it.clip.height;
    return across && overlaps;
}

// The focused control of this frame, as far as drawn: -1 for none. Before the ring shows, the field
// that has the keyboard comes before what a press landed on (a press that opened a form, or one in a
// form whose field keeps the keyboard): Tab goes on from where the typing is.
static int Shown(void) {
    const int first = ringShown ? clickClaim : fieldClaim, second = ringShown ? fieldClaim : clickClaim;
    const int f = nextClaim >= 0  ? nextClaim
                  : first >= 0    ? first
                  : second >= 0   ? second
                  : focusNow >= 0 ? focusNow
                                  : focus;
    return f < itemCount[now] ? f : -1;
}

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

void FocusBeginFrame(void) {
    const FocusItem *drawn = items[now];
    const int n = itemCount[now], before = itemCount[now ^ 1];
    // Where the focus settled in the frame just drawn: on what a screen's keys chose, else what a
    // press landed on or the field that has the keyboard (Shown), else where it was, when that is
    // still the same control.
    const bool claimed = nextClaim >= 0 || clickClaim >= 0 || fieldClaim >= 0;
    int f = Shown();
    if (!claimed && focusNow < 0 && focus >= 0 && (n != before || focus >= n)) {
        // The list changed and no control lies where it lay: the focus went with its control.
        f = -1;
        lostPending = true;
        if (cameFromCount == CAME_FROM_CAP) {
            for (int k = 1; k < CAME_FROM_CAP; k++) cameFrom[k - 1] = cameFrom[k];
            cameFromCount--;
        }
        cameFrom[cameFromCount++] = focusWas;
    } else if (!claimed && f < 0 && lostPending) {
        // No field took the keyboard where the focus went: back to a control it came from, else the
        // control nearest to where it was.
        for (int k = cameFromCount - 1; k >= 0 && f < 0; k--)
            for (int i = 0; i < n && f < 0; i++)
                if (Same(drawn[i].r, cameFrom[k])) f = i, cameFromCount = k;
        if (f < 0) f = FocusNearest(drawn, n, focusWas);
        lostPending = false;
    } else if (claimed) {
        lostPending = false;
    }
    focus = f;
    focusNow = -1;
    if (f >= 0) focusWas = drawn[f].r;
    now ^= 1;
    itemCount[now] = 0;
    listCount[now] = 0;
    nextClaim = fieldClaim = clickClaim = -1;
    nextTakes = movedByKey = activate = false;
    pageList = -1, pageKey = 0;
    keepUpDown[now] = confirmShown[now] = false;
    confirmAnswer = 0;
    for (bool &t : took) t = false;
}

static void MoveTo(int to, const FocusItem *last) {
    focus = to, movedByKey = ringShown = true, focusWas = last[to].r;
    lostPending = false;
}

void FocusKeys(bool arrows, bool typing) {
    const FocusItem *last = items[now ^ 1];
    const int n = itemCount[now ^ 1];
    const bool shift = IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT);
    const bool ctrl = IsKeyDown(KEY_LEFT_CONTROL) || IsKeyDown(KEY_RIGHT_CONTROL);
    const bool alt = IsKeyDown(KEY_LEFT_ALT) || IsKeyDown(KEY_RIGHT_ALT);
    if (ctrl || alt) return;
    if (Pressed(KEY_TAB)) {
        const int to = FocusStep(focus < n ? focus : -1, n, shift);
        if (to >= 0) Take(KEY_TAB), MoveTo(to, last);
    }
    // A confirmation shown answers Enter and Escape before anything else.
    if (confirmShown[now ^ 1] && !typing) {
        if (Pressed(KEY_ENTER) || Pressed(KEY_KP_ENTER)) Take(KEY_ENTER), Take(KEY_KP_ENTER), confirmAnswer = 1;
        else if (Pressed(KEY_ESCAPE)) Take(KEY_ESCAPE), confirmAnswer = -1;
    }
    const bool onControl = ringShown && focus >= 0 && focus < n && last[focus].kind == FOCUS_CONTROL;
    if (arrows && onControl && last[focus].group != 0) {
        static const int ARROWS[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
        for (int d = 0; d < 4; d++) {
            if ((d < 2 && keepUpDown[now ^ 1]) || !Pressed(ARROWS[d])) continue;
            // The list keeps its arrows while the ring is in it, also at its ends.
            Take(ARROWS[d]);
            const int to = FocusNeighbour(last, n, focus, (FocusDir)d);
            if (to >= 0) MoveTo(to, last);
        }
    }
    if (onControl && !movedByKey) {
        static const int WORK[] = {KEY_ENTER, KEY_KP_ENTER, KEY_SPACE};
        for (int key : WORK)
            if (Pressed(key)) Take(key), activate = true;
    }
    // The page keys: to the list that holds the focus, else the one under the pointer, else the
    // first with more than it shows.
    static const int PAGE[] = {KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_HOME, KEY_END};
    for (int key : PAGE) {
        if (!Pressed(key) || (typing && (key == KEY_HOME || key == KEY_END))) continue;
        const ListArea *ls = lists[now ^ 1];
        const int lc = listCount[now ^ 1];
        int to = -1;
        for (int i = 0; i < lc && to < 0 && focus >= 0 && focus < n; i++)
            if (ls[i].overflows && InList(last[focus], ls[i].area)) to = i;
        for (int i = 0; i < lc && to < 0; i++)
            if (ls[i].overflows && ls[i].hovered) to = i;
        for (int i = 0; i < lc && to < 0; i++)
            if (ls[i].overflows) to = i;
        if (to < 0) continue;
        pageList = to, pageKey = key;
        Take(key);
        break;
    }
}

bool FocusTook(int key) {
    for (int k = 0; k < KEY_KINDS; k++)
        if (KEYS[k] == key) return took[k];
    return false;
}

void FocusReset(void) {
    focus = focusNow = fieldClaim = clickClaim = nextClaim = -1;
    ringShown = lostPending = movedByKey = activate = nextTakes = false;
    cameFromCount = 0;
    pageList = -1, pageKey = 0;
    confirmAnswer = 0;
    itemCount[0] = itemCount[1] = listCount[0] = listCount[1] = 0;
    keepUpDown[0] = keepUpDown[1] = confirmShown[0] = confirmShown[1] = false;
}

bool FocusControl(Rectangle r, bool pressed, bool clipped, Rectangle clip, int group) {
    const int i = Register(r, FOCUS_CONTROL, clipped, clip, group);
    if (i < 0) return false;
    if (pressed) clickClaim = i;
    // Only the very control the keys saw: a list that changed under them works nothing.
    if (!activate || i != focusNow) return false;
    activate = false;
    return true;
}

bool FocusField(Rectangle r, bool wants, bool pressed, bool clipped, Rectangle clip, int group) {
    const int i = Register(r, FOCUS_FIELD, clipped, clip, group);
    if (i < 0) return wants;
    bool has;
    if (!ringShown || i == nextClaim) has = wants || i == nextClaim;
    else if (Current(i)) has = movedByKey || wants;
    else if (focus >= 0) has = false;
    else has = wants;
    if (pressed) clickClaim = i;
    if (has) fieldClaim = i;
    return has;
}

void FocusNext(void) { nextTakes = true; }

int FocusMark(void) { return itemCount[now]; }

bool FocusSince(int from) {
    const int f = Shown();
    return f >= from && f >= 0;
}

void FocusKeepUpDown(void) { keepUpDown[now] = true; }

int FocusConfirmKeys(void) {
    confirmShown[now] = true;
    const int a = confirmAnswer;
    confirmAnswer = 0;
    return a;
}

int FocusListKeys(Rectangle area, bool overflows, bool hovered) {
    if (listCount[now] >= LIST_CAP) return 0;
    const int i = listCount[now]++;
    lists[now][i] = ListArea{area, overflows, hovered};
    return i == pageList ? pageKey : 0;
}

bool FocusMovedInto(Rectangle area, Rectangle *where) {
    const int n = itemCount[now ^ 1];
    if (!movedByKey || focus < 0 || focus >= n || !InList(items[now ^ 1][focus], area)) return false;
    *where = items[now ^ 1][focus].r;
    return true;
}

void DrawFocusRing(void) {
    const int f = Shown();
    if (!ringShown || f < 0) return;
    const FocusItem &it = items[now][f];
    if (it.clipped) CanvasScissor(it.clip);
    const Rectangle r = it.r;
    const float roundness = fminf(r.width, r.height) > 30 ? 0.12f : 0.3f;
    DrawRectangleRoundedLinesEx(Rectangle{r.x - 4, r.y - 4, r.width + 8, r.height + 8}, roundness, 6, 1.0f, RING_EDGE);
    DrawRectangleRoundedLinesEx(Rectangle{r.x - 3, r.y - 3, r.width + 6, r.height + 6}, roundness, 6, 2.0f, RING);
    if (it.clipped) EndScissorMode();
}

int FocusCount(void) { return itemCount[now]; }
const FocusItem *FocusItems(void) { return items[now]; }
int FocusCurrent(void) { return Shown(); }
bool FocusRingShown(void) { return ringShown; }
