// Start-up bench, the program's side: everything the real start-up does (window, canvas, every data
// file) up to the first presented frame, then out, without the exit saves. With "any-language" the first
// frame also measures a name the pixel font lacks, which opens the built-in font behind it; the bytes
// of the glyph atlas the first frame made, and its glyphs, go to stdout.
#include "app.h"
#include "ui_text.h"

#include "raylib.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    SetTraceLogLevel(LOG_WARNING);
    AppOpenWindow();
    AppStart();
    bool anyLanguage = argc > 1 && strcmp(argv[1], "any-language") == 0;
    if (anyLanguage)
        MeasureUiText("\u041c\u043e\u0441\u043a\u0432\u0430 \u039f\u03b4\u03cd\u03c3\u03c3\u03b5\u03b9\u03b1", 16);
    AppFrame(1.0f / 60.0f);
    if (anyLanguage) printf("%ld %d\n", UiTextAtlasBytes(), UiTextGlyphsMade());
#if KV_IDLE_WAIT
    SwapScreenBuffer(); // this raylib leaves presenting to the program's loop
#endif
    CloseWindow();
    return 0;
}
