// ui_text: the program's texts, drawn and measured in any language and at any window size.
//
// Owns: raylib's default font (the pixel font) and what the program adds to it (the em dash, an "ß"
// that reads as itself), and the one pair of calls every screen draws and measures text with. Each
// character comes from the pixel font when it has it, else from the fonts behind it (font_faces:
// DejaVu Sans built in, then the system's fonts), else it is drawn as a box (so is a byte that starts
// no UTF-8 character, as files of earlier versions may hold). Characters are drawn one after the other
// in the order they are stored: no joining of scripts that join their letters, no right-to-left.
//
// Sizes and places are canvas units, the same at every window size. With the canvas at its own size
// a text the pixel font covers is drawn by raylib's DrawText itself, pixel for pixel. Larger, every
// glyph is made at the size it is drawn (glyph_cache) and put on whole window pixels: the pixel
// font's pixels become whole squares of screen pixels where the scale is close to a whole number, and
// are area-sampled at the exact scale otherwise, so that an edge is never more than one pixel soft.
// Depends on: raylib, text, canvas_view, font_faces, glyph_cache.
#pragma once

#include "raylib.h"

// Once the window is up, and again for every new window: the pixel font's additions, its glyphs
// tabled. The other fonts wait until a text needs them.
void UiTextStart(void);
// Before the window closes: every glyph page and font let go.
void UiTextStop(void);

// raylib's DrawText and MeasureText for any text.
void DrawUiText(const char *text, int x, int y, int size, Color color);
int MeasureUiText(const char *text, int size);

// Whether the pixel font draws every character of text.
bool UiTextPlain(const char *text);
// Whether a character draws with a glyph of its own (from any font), not as a box.
bool UiTextHasGlyph(int codepoint);
// Screen pixels to a pixel-font pixel in a text of that size with the canvas drawn `scale` times its
// size: the whole number nearest the exact scale when it is within an eighth of it, else the exact one.
float UiTextPixelScale(int size, float scale);
// The glyphs made so far, the bytes of the pages that hold them, and the fonts open.
int UiTextGlyphsMade(void);
long UiTextAtlasBytes(void);
int UiTextFontsOpen(void);
