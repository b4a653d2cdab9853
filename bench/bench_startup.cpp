// Start-up bench, the program's side: everything the real start-up does (window, canvas, every data
// file) up to the first presented frame, then out, without the exit saves.
#include "app.h"

#include "raylib.h"

int main(void) {
    SetTraceLogLevel(LOG_WARNING);
    AppOpenWindow();
    AppStart();
    AppFrame(1.0f / 60.0f);
#if KV_IDLE_WAIT
    SwapScreenBuffer(); // this raylib leaves presenting to the program's loop
#endif
    CloseWindow();
    return 0;
}
