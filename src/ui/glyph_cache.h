// glyph_cache: glyphs made at the size they are drawn, kept in atlas textures.
//
// Owns: up to GLYPH_PAGES textures (grey and alpha) packed with glyphs in shelves, and the table of
// the glyphs in them by font, character and size. A glyph is made once, on its first need, and drawn
// from its page after that; when every page is full, all of them are forgotten at once and glyphs are
// made again as they are needed. Depends on: raylib, font_faces (its bitmap).
#pragma once

#include "font_faces.h"

#include "raylib.h"

constexpr int GLYPH_PAGE_SIZE = 1024;
constexpr int GLYPH_PAGES = 8;
constexpr int GLYPH_FONT_PIXEL = 255; // the font number of the pixel font's own glyphs, made larger

// Where a glyph lies in its page and where it is drawn: `left` pixels right of the pen and `top`
// pixels above the line it stands on (its font says which line).
struct CachedGlyph {
    unsigned short page, x, y, w, h;
    short left, top;
};

// The glyph kept under (font, codepoint, sizeKey), or null.
const CachedGlyph *GlyphCacheFind(int font, int codepoint, int sizeKey);
// Keeps a bitmap under that key; null when it cannot (no texture could be made). Its pixels reach the
// page at GlyphCacheUpload: a software GL finishes everything drawn so far before each change to a
// texture in use, so the glyphs a text needs are all made first and sent in one piece.
const CachedGlyph *GlyphCacheAdd(int font, int codepoint, int sizeKey, const GlyphBitmap *b);
// Sends the glyphs made since the last call to their page; before anything draws them.
void GlyphCacheUpload(void);
Texture2D GlyphCachePage(int page);
// The glyphs kept, and the bytes of the pages made so far.
int GlyphCacheGlyphs(void);
long GlyphCacheBytes(void);
// Every page unloaded (before the window closes).
void GlyphCacheStop(void);
