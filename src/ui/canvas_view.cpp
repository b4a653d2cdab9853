// canvas_view: the canvas's projection onto the window's pixels.
#include "canvas_view.h"

#include "rlgl.h"

#include <cmath>

static float viewScale = 1.0f;
static float originX = 0.0f, originY = 0.0f; // the canvas's top-left pixel
static float shiftX = 0.0f, shiftY = 0.0f;   // UiBeginOffset's, in canvas units
static bool viewOn = false;

// rlgl draws what it has batched with the projection current when it draws: it is drawn first.
static void Project(float left, float right, float bottom, float top) {
    rlDrawRenderBatchActive();
    rlMatrixMode(RL_PROJECTION);
    rlLoadIdentity();
    rlOrtho(left, right, bottom, top, 0.0, 1.0);
    rlMatrixMode(RL_MODELVIEW);
}

void CanvasViewBegin(float scale, int ox, int oy, int fbW, int fbH) {
    viewScale = scale > 0.0f ? scale : 1.0f;
    if (fbW < 1) fbW = 1; // a minimised window
    if (fbH < 1) fbH = 1;
    originX = (float)ox, originY = (float)oy;
    shiftX = shiftY = 0.0f;
    viewOn = true;
    Project(-originX / viewScale, ((float)fbW - originX) / viewScale, ((float)fbH - originY) / viewScale,
            -originY / viewScale);
    // A line is a canvas unit thick, in whole pixels.
    rlSetLineWidth(fmaxf(1.0f, roundf(viewScale)));
}

void CanvasViewEnd(void) {
    if (!viewOn) return;
    Project(0.0f, (float)GetRenderWidth(), (float)GetRenderHeight(), 0.0f);
    rlSetLineWidth(1.0f);
    viewScale = 1.0f;
    originX = originY = shiftX = shiftY = 0.0f;
    viewOn = false;
}

float CanvasViewScale(void) { return viewScale; }

void CanvasViewShift(float dx, float dy) {
    shiftX += dx;
    shiftY += dy;
}

float CanvasPixelX(float x) { return originX + viewScale * (x + shiftX); }
float CanvasPixelY(float y) { return originY + viewScale * (y + shiftY); }
float CanvasFromPixelX(float px) { return (px - originX) / viewScale - shiftX; }
float CanvasFromPixelY(float py) { return (py - originY) / viewScale - shiftY; }

void CanvasScissor(Rectangle r) {
    int x0 = (int)roundf(CanvasPixelX(r.x)), y0 = (int)roundf(CanvasPixelY(r.y));
    int x1 = (int)roundf(CanvasPixelX(r.x + r.width)), y1 = (int)roundf(CanvasPixelY(r.y + r.height));
    int w = x1 > x0 ? x1 - x0 : 0, h = y1 > y0 ? y1 - y0 : 0;
    rlDrawRenderBatchActive();
    rlEnableScissorTest();
    // OpenGL counts the scissor box's rows from the bottom; raylib's software renderer (the headless
    // build) counts them from the top.
    if (rlGetVersion() == RL_OPENGL_SOFTWARE) rlScissor(x0, y0, w, h);
    else rlScissor(x0, GetRenderHeight() - y1, w, h);
}

void CanvasFillOpaque(Rectangle r, Color c) {
    // raylib's software renderer (the headless build) clears past the scissor box: it draws.
    if (!viewOn || c.a != 255 || rlGetVersion() == RL_OPENGL_SOFTWARE) {
        DrawRectangleRec(r, c);
        return;
    }
    CanvasScissor(r); // the pixels whose middles the rectangle covers, as a drawn one
    rlClearColor(c.r, c.g, c.b, c.a);
    rlClearScreenBuffers();
    rlDisableScissorTest();
}
