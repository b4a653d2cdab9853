// Start-up bench, the baseline: a minimal raylib program opening the same window, with the same
// canvas, and presenting one frame.
#include "raylib.h"

int main(void) {
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_WINDOW_RESIZABLE);
    InitWindow(1440, 960, "Kestovar \u2014 Character Menu");
    SetWindowMinSize(720, 480);
    SetExitKey(KEY_NULL);
    SetTargetFPS(60);
    RenderTexture2D canvas = LoadRenderTexture(900, 600);
    SetTextureFilter(canvas.texture, TEXTURE_FILTER_BILINEAR);
    BeginTextureMode(canvas);
    ClearBackground(Color{10, 10, 20, 255});
    EndTextureMode();
    BeginDrawing();
    ClearBackground(Color{4, 4, 10, 255});
    DrawTexturePro(canvas.texture, Rectangle{0, 0, 900, -600}, Rectangle{0, 0, 1440, 960}, Vector2{0, 0}, 0, WHITE);
    EndDrawing();
#if KV_IDLE_WAIT
    SwapScreenBuffer(); // this raylib leaves presenting to the program
#endif
    UnloadRenderTexture(canvas);
    CloseWindow();
    return 0;
}
