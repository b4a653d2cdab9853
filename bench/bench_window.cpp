// Window bench: the real program in a real window (under Xvfb, its software GL), for what only a window
// shows. Run from the capacity data folder; each mode prints one line of figures.
//
//   kv_bench_window frames W H ROUNDS FRAMES
//       the Quests tab at W x H, drawn at the window's resolution and, alternately, as earlier versions
//       drew it (a 900 x 600 texture stretched): "SHARP_CPU_MS STRETCHED_CPU_MS" per frame, the
//       medians of ROUNDS rounds of FRAMES frames each
//   kv_bench_window first-cjk
//       the frame that first shows a Japanese name (fontconfig asked, its font opened, the glyphs made)
//       against the same frame once they are made: "FIRST_MS LATER_MS"
//   kv_bench_window cjk-memory COUNT
//       COUNT different CJK characters drawn at 1440 x 960: "ATLAS_BYTES GLYPHS ANONYMOUS_GROWTH_BYTES"
#include "app.h"
#include "canvas_view.h"
#include "quest_journal.h"
#include "screen_table.h"
#include "tab_quests.h"
#include "text.h"
#include "ui_text.h"

#include "raylib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <vector>

static double Seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// One frame as the program's loop runs it: drawn and presented.
static void Frame(void) {
    AppFrame(1.0f / 60.0f);
#if KV_IDLE_WAIT
    SwapScreenBuffer();
#endif
}

static void Open(int w, int h) {
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_WINDOW_RESIZABLE); // as the program's window
    InitWindow(w, h, "Kestovar bench");
    SetExitKey(KEY_NULL);
    AppStart();
    activeTab = TAB_QUESTS; // the quest list: cards, badges and text
    quest_tab = SUBTAB_QUESTS;
    // A pointer over the content, as when the user reads a list.
    AutomationEvent move = {};
    move.type = 7; // INPUT_MOUSE_POSITION, which raylib keeps private to rcore.c
    move.params[0] = w / 2;
    move.params[1] = h / 2;
    PlayAutomationEvent(move);
    for (int i = 0; i < 10; i++) Frame();
}

static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The process's anonymous memory (what it allocated; the font files' pages it read are not counted).
static long AnonymousBytes(void) {
    FILE *f = fopen("/proc/self/smaps_rollup", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "Anonymous: %ld kB", &kb) == 1) break;
    fclose(f);
    return kb * 1024;
}

static int Frames(int w, int h, int rounds, int frames) {
    Open(w, h);
    std::vector<double> sharp, stretched;
    for (int r = 0; r < rounds; r++)
        for (bool stretch : {false, true}) {
            AppDrawStretched(stretch);
            for (int i = 0; i < 3; i++) Frame(); // the switch settles
            double t0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            for (int i = 0; i < frames; i++) Frame();
            double ms = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - t0) * 1000.0 / frames;
            (stretch ? stretched : sharp).push_back(ms);
        }
    printf("%.3f %.3f\n", Median(sharp), Median(stretched));
    return 0;
}

static int FirstCjk(void) {
    Open(1440, 960);
    static const char *const NAMES[] = {
        "\u6771\u4eac\u30bf\u30ef\u30fc\u3078\u306e\u9053", // 東京タワーへの道
        "\uc11c\uc6b8 \ud55c\uac15 \uc0b0\ucc45",           // 서울 한강 산책
    };
    CopyUtf8(quests[0].name, NAMES[0], sizeof quests[0].name);
    double t0 = Seconds(CLOCK_MONOTONIC);
    Frame();
    double first = (Seconds(CLOCK_MONOTONIC) - t0) * 1000.0;
    std::vector<double> later;
    for (int i = 0; i < 9; i++) {
        t0 = Seconds(CLOCK_MONOTONIC);
        Frame();
        later.push_back((Seconds(CLOCK_MONOTONIC) - t0) * 1000.0);
    }
    if (!UiTextHasGlyph(0x6771)) {
        fputs("no font on this system has the Japanese name's characters\n", stderr);
        return 1;
    }
    printf("%.2f %.2f\n", first, Median(later));
    return 0;
}

// One frame of one line of text at 1440 x 960.
static void TextFrame(const char *line) {
    BeginDrawing();
    ClearBackground(BLACK);
    CanvasViewBegin(1.6f, 0, 0, GetRenderWidth(), GetRenderHeight());
    DrawUiText(line, 10, 10, 15, WHITE);
    CanvasViewEnd();
    EndDrawing();
#if KV_IDLE_WAIT
    SwapScreenBuffer();
#endif
}

static int CjkMemory(int count) {
    Open(1440, 960);
    // The font opened and frames like those that follow drawn: what follows is the atlas growing.
    MeasureUiText("\u4e00", 15);
    for (int i = 0; i < 10; i++) TextFrame("Quest 1: Crystal Recovery and the Long Road Home Through the Valley");
    long before = AnonymousBytes();
    long atlasBefore = UiTextAtlasBytes();
    int glyphsBefore = UiTextGlyphsMade();
    const int PER_FRAME = 100;
    char line[PER_FRAME * 4 + 1];
    for (int first = 0; first < count; first += PER_FRAME) {
        int n = 0;
        for (int c = first; c < first + PER_FRAME && c < count; c++) n += Utf8Encode(0x4E01 + c, line + n);
        line[n] = 0;
        TextFrame(line);
    }
    printf("%ld %d %ld\n", UiTextAtlasBytes() - atlasBefore, UiTextGlyphsMade() - glyphsBefore,
           AnonymousBytes() - before);
    return 0;
}

int main(int argc, char **argv) {
    int rc = 2;
    if (argc == 6 && strcmp(argv[1], "frames") == 0)
        rc = Frames(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    else if (argc == 2 && strcmp(argv[1], "first-cjk") == 0) rc = FirstCjk();
    else if (argc == 3 && strcmp(argv[1], "cjk-memory") == 0) rc = CjkMemory(atoi(argv[2]));
    else fprintf(stderr, "usage: %s frames W H ROUNDS FRAMES | first-cjk | cjk-memory COUNT\n", argv[0]);
    if (rc != 2) {
        AppStop();
        CloseWindow();
    }
    return rc;
}
