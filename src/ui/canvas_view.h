// canvas_view: the 900 x 600 canvas laid over the window's own pixels.
//
// Owns: where the canvas lies in the frame being drawn (its scale and its top-left pixel) and the
// drawing state that puts it there: a projection that takes canvas units to window pixels, so that
// every rectangle, line and rounded shape is rasterised at the window's resolution, and lines as
// thick as a canvas unit. Screens keep drawing in canvas units; text and clips, which must land on
// whole pixels, ask here where a canvas point falls. Outside CanvasViewBegin and CanvasViewEnd the
// canvas is the window, pixel for pixel. Depends on: raylib.
#pragma once

#include "raylib.h"

// From here to CanvasViewEnd, canvas point (x, y) is window pixel (ox + scale x, oy + scale y) of a
// framebuffer fbW x fbH pixels; ox and oy are whole pixels.
void CanvasViewBegin(float scale, int ox, int oy, int fbW, int fbH);
// Back to drawing in window pixels.
void CanvasViewEnd(void);
float CanvasViewScale(void);
// The canvas's own shift while a part is drawn moved (UiBeginOffset); taken back with the opposite.
void CanvasViewShift(float dx, float dy);

// Window pixel of a canvas coordinate, and back.
float CanvasPixelX(float x);
float CanvasPixelY(float y);
float CanvasFromPixelX(float px);
float CanvasFromPixelY(float py);
// Scissors drawing to the whole window pixels a canvas rectangle covers.
void CanvasScissor(Rectangle r);
// An opaque rectangle, outside any clip, as DrawRectangleRec draws it. On the window's pixels it is
// cleared rather than drawn: a software GL fills a large area many times faster so.
void CanvasFillOpaque(Rectangle r, Color c);
