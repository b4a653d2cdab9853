// The window file's reader: any file content. What it takes is a size on no screen larger than the
// bound, a position within it, and it writes back as a file that reads as the same state.
#include "fuzz_support.h"
#include "window_state.h"

#include <cstdlib>

static bool Within(int v, int least) { return v >= least && v <= WINDOW_STATE_MOST; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzEnterFolder();
    WindowState s;
    if (WindowStateReadBytes((const char *)data, size, &s)) {
        if (!Within(s.w, 1) || !Within(s.h, 1)) abort();
        if (s.hasPosition && (!Within(s.x, -WINDOW_STATE_MOST) || !Within(s.y, -WINDOW_STATE_MOST))) abort();
        if (!WindowStateWrite("window", &s)) abort();
        WindowState back;
        if (!WindowStateRead("window", &back)) abort();
        if (back.w != s.w || back.h != s.h || back.hasPosition != s.hasPosition || back.fullscreen != s.fullscreen)
            abort();
        if (s.hasPosition && (back.x != s.x || back.y != s.y)) abort();
    } else if (s.w != 0 || s.h != 0 || s.hasPosition) {
        abort();
    }
    FuzzLeaveFolder();
    return 0;
}
