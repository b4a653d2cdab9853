// main: the entry point. Everything it runs lives in app; this is only the loop.
#include "app.h"

#include "raylib.h"

int main(void) {
    AppOpenWindow();
    AppStart();
    while (!WindowShouldClose()) AppFrame(GetFrameTime());
    AppStop();
    CloseWindow();
    return 0;
}
