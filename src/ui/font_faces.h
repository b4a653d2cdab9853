// font_faces: the fonts that draw what the pixel font lacks.
//
// Owns: the FreeType library and the faces it has open: DejaVu Sans, built into the program, first;
// then, for a character none of those has, the system font fontconfig ranks best for it (Noto CJK,
// WenQuanYi, Droid, whatever is installed), opened the first time a text needs it; which face draws
// each character (and that none does); each face's measures, so that its letters stand as tall and
// as heavy as the pixel font's beside them; and the rasterising of one glyph at the size it is drawn.
// Depends on: FreeType, fontconfig, storage (font files are mapped through it). No raylib.
//
// Sizes: a text's size is the pixel font's (10 is its own), and the pixel font draws it with `g`
// screen pixels to each of its pixels. Its capitals are 7 of its pixels high and its stems one wide;
// a face's glyphs for the same text are made with capitals 7g high and stems g wide.
#pragma once

constexpr int FACE_NONE = -1;
constexpr int GLYPH_BITMAP_MAX = 256; // a glyph bitmap's largest side, in pixels

// One glyph's coverage, 0..255 a pixel, row by row, and where it lies: `left` pixels right of the pen
// and `top` pixels above the baseline.
struct GlyphBitmap {
    int w, h, left, top;
    unsigned char pixels[GLYPH_BITMAP_MAX * GLYPH_BITMAP_MAX];
};

// The face that draws a character: the built-in one, else one already open, else the system font
// fontconfig finds for it; FACE_NONE when no font has it. Remembered, so asked of fontconfig once.
int FaceFor(int codepoint);
// How far the character moves the pen in a text of that size, in the text's own units; the same at
// every window size.
float FaceAdvance(int face, int codepoint, int size);
// Rasterises the character at g screen pixels to a pixel-font pixel. False when it cannot.
bool FaceRender(int face, int codepoint, float g, GlyphBitmap *out);
// The faces loaded, the built-in one included.
int FacesOpen(void);
// Everything let go: faces, mappings, fontconfig's configuration, what was remembered.
void FacesStop(void);
