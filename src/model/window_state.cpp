// window_state: the window's file and the rule that places a new window.
#include "window_state.h"

#include "storage.h"
#include "text.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------------------------

constexpr int LINE_CAP = 128;

// Two whole numbers from 0 to WINDOW_STATE_MOST (either sign for a position), and nothing else.
static bool TwoInts(const char *s, bool signedOk, int *a, int *b) {
    // The first number must be there and be followed by a blank, so "12x 5" is refused.
    const char *end;
    int x = ParseLeadingInt(s, &end);
    if (end == s || !IsBlank(*end)) return false;
    int y;
    if (!ParseWholeInt(end, &y)) return false;
    // A size starts at 1, so "size 0 960" fails; a position may go down to -32768, for a screen
    // left of or above the desktop's origin.
    int least = signedOk ? -WINDOW_STATE_MOST : 1;
    // Both numbers are checked before either is stored: a refused line leaves *a and *b as they
    // were.
    if (x < least || y < least || x > WINDOW_STATE_MOST || y > WINDOW_STATE_MOST) return false;
    *a = x, *b = y;
    return true;
}

bool WindowStateRead(const char *path, WindowState *s) {
    FileBytes bytes = StoragePeek(path);
    if (bytes.state != READ_OK) {
        memset(s, 0, sizeof *s);
        return false;
    }
    return WindowStateReadBytes(bytes.data, bytes.len, s);
}

bool WindowStateReadBytes(const char *data, size_t len, WindowState *s) {
    // Zeroed first, so a line the file lacks leaves its field at 0 or false. Of repeated lines the
    // last one counts.
    memset(s, 0, sizeof *s);
    ByteStream in = StreamOf(data, len);
    char line[LINE_CAP];
    bool cut;
    while (ReadTextLine(&in, line, sizeof line, &cut)) {
        size_t n = strlen(line);
        // A '\r' left on the line would make "yes\r" differ from "yes" below.
        if (n > 0 && line[n - 1] == '\r') line[n - 1] = 0;
        const char *rest;
        // A line too long for the buffer is dropped whole, since its end, perhaps half a number,
        // is lost.
        if (cut) continue;
        if ((rest = AfterWord(line, "size"))) {
            if (!TwoInts(rest, false, &s->w, &s->h)) s->w = s->h = 0;
        } else if ((rest = AfterWord(line, "position"))) {
            s->hasPosition = TwoInts(rest, true, &s->x, &s->y);
        } else if ((rest = AfterWord(line, "fullscreen"))) {
            s->fullscreen = strcmp(rest, "yes") == 0;
        }
    }
    // Without a usable size the position and the full screen flag are dropped too.
    bool read = s->w > 0 && s->h > 0;
    if (!read) memset(s, 0, sizeof *s);
    return read;
}

// WriteState is handed only the writer, so the record reaches it through this pointer, borrowed
// from WindowStateWrite's caller.
static const WindowState *writing;

static void WriteState(SafeWriter *w) {
    SafeWriterPrintf(w, "size %d %d\n", writing->w, writing->h);
    if (writing->hasPosition) SafeWriterPrintf(w, "position %d %d\n", writing->x, writing->y);
    SafeWriterPrintf(w, "fullscreen %s\n", writing->fullscreen ? "yes" : "no");
}

bool WindowStateWrite(const char *path, const WindowState *s) {
    writing = s;
    return SaveWith(path, WriteState);
}

// ---------------------------------------------------------------------------------------------
// Placing a new window
// ---------------------------------------------------------------------------------------------

static bool On(const ScreenArea &a, int x, int y) { return x >= a.x && y >= a.y && x < a.x + a.w && y < a.y + a.h; }

WindowState WindowPlace(const WindowState *left, const ScreenArea *screens, int count, WindowLimits limits) {
    WindowState p = {};
    p.w = left && left->w > 0 ? left->w : limits.defaultW;
    p.h = left && left->h > 0 ? left->h : limits.defaultH;
    const ScreenArea *on = nullptr;
    // The first screen that holds the middle of the top edge wins: x 1800 with width 1440 tests
    // 2520, past a screen spanning 0 to 1919.
    for (int i = 0; left && left->hasPosition && i < count && !on; i++)
        if (On(screens[i], left->x + Min(p.w, WINDOW_STATE_MOST) / 2, left->y)) on = &screens[i];
    if (on) {
        // Cut before the clamps, so their upper bound is not below the lower. On a 1920 wide
        // screen at 0, a 1440 wide window left at 600 moves to 480.
        p.w = Min(p.w, on->w), p.h = Min(p.h, on->h);
        p.hasPosition = true;
        p.x = Clamp(left->x, on->x, on->x + on->w - p.w);
        p.y = Clamp(left->y, on->y, on->y + on->h - p.h);
        p.fullscreen = left->fullscreen;
    } else if (count > 0) {
        // Its screen is gone: the default, as on a first start.
        if (left && left->hasPosition) p.w = limits.defaultW, p.h = limits.defaultH;
        // A window larger than the screen opens centred on it, its corner and title off the screen:
        // cut to the screen, it is put on it.
        const ScreenArea &s = screens[0];
        // 2560 x 900 on a 1920 x 1080 screen at 0, 0 becomes 1920 x 900 at 0, 90.
        if (p.w > s.w || p.h > s.h) {
            p.w = Min(p.w, s.w), p.h = Min(p.h, s.h);
            p.hasPosition = true;
            p.x = s.x + (s.w - p.w) / 2;
            p.y = s.y + (s.h - p.h) / 2;
        }
    }
    // Applied last, so the least size wins even over a smaller screen.
    p.w = Max(p.w, limits.leastW), p.h = Max(p.h, limits.leastH);
    return p;
}
