// ui_text: the program's texts, drawn and measured in any language.
//
// Owns: raylib's default font and what the program adds to it (the em dash), a second font for the
// characters the default one lacks (DejaVu Sans, embedded when the program is built; loaded the first
// time a text needs it), and the one pair of calls every screen draws and measures text with. A text
// the default font covers is drawn by raylib's DrawText itself, pixel for pixel; in any other, each
// character comes from the default font when it has it, else from the second font, else it is drawn
// as a box (so is a byte that starts no UTF-8 character, as files of earlier versions may hold).
// Depends on: raylib, text.
#pragma once

#include "raylib.h"

// Once the window is up, and again for every new window: the em dash added to the default font,
// its glyphs tabled. The second font waits until a text needs it.
void UiTextStart(void);
// Before the window closes: the second font let go.
void UiTextStop(void);

// raylib's DrawText and MeasureText for any text.
void DrawUiText(const char *text, int x, int y, int size, Color color);
int MeasureUiText(const char *text, int size);

// Whether the default font draws every character of text (then DrawUiText is DrawText).
bool UiTextPlain(const char *text);
// Whether a character draws with a glyph of its own (from either font), not as a box.
bool UiTextHasGlyph(int codepoint);
// The second font's glyphs and the bytes of its atlas (0 until it has been loaded).
int UiTextFallbackGlyphs(void);
long UiTextFallbackAtlasBytes(void);
