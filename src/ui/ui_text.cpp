// ui_text: the pixel font, the fonts behind it and a box, behind DrawUiText and MeasureUiText.
#include "ui_text.h"

#include "canvas_view.h"
#include "font_faces.h"
#include "glyph_cache.h"
#include "text.h"

#include <cmath>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

// raylib's default font is 10 pixels high and draws text with a spacing of a tenth of its size.
constexpr int DEFAULT_SIZE = 10;
constexpr int LINE_SPACING = 2; // raylib's own, between the lines of a text with line breaks
// The pixel font's capitals stand on this row of its 10, and fill the 7 above it.
constexpr float BASELINE_ROW = 8.0f;
constexpr float CAP_MIDDLE = 4.5f; // the middle of its capitals, in rows from its top
// A scale within this part of a whole number is drawn as that whole number.
constexpr float WHOLE_PIXEL_SLACK = 0.125f;
// Glyphs are tabled by code point below this (every code point the pixel font has).
constexpr int TABLE_SIZE = 0x2200;

static short defaultGlyph[TABLE_SIZE]; // glyph index in the default font, -1 for none
static GlyphBitmap bitmap;             // the glyph being made

// ---------------------------------------------------------------------------------------------
// The default font's additions
// ---------------------------------------------------------------------------------------------

// Gives glyph slot `slot` of the default font a new image (rows of '#' and '.', 10 of them) at rec in
// its atlas, and the code point `value`.
static void SetGlyph(Font f, int slot, int value, Rectangle rec, const char *const rows[DEFAULT_SIZE]) {
    const int w = (int)rec.width, h = DEFAULT_SIZE;
    Image img = GenImageColor(w, h, BLANK);
    ImageFormat(&img, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA);
    unsigned char *to = (unsigned char *)img.data;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            to[2 * (y * w + x)] = 0xff;
            to[2 * (y * w + x) + 1] = rows[y][x] == '#' ? 0xff : 0x00;
        }
    UpdateTextureRec(f.texture, rec, img.data);
    UnloadImage(f.glyphs[slot].image);
    f.glyphs[slot].image = img;
    f.glyphs[slot].value = value;
    f.recs[slot] = rec;
}

// The em dash is the font's hyphen stretched to the width of an "M", drawn into the atlas's free rows
// and given the glyph slot of U+0080, a control character nothing draws.
static void AddEmDash(Font f) {
    const int EM_DASH = 0x2014, SPARE = 0x80, WIDTH = 7;
    if (f.glyphs[GetGlyphIndex(f, EM_DASH)].value == EM_DASH) return;
    int slot = GetGlyphIndex(f, SPARE);
    const Image hyphen = f.glyphs[GetGlyphIndex(f, '-')].image;
    if (f.glyphs[slot].value != SPARE || hyphen.format != PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA || !hyphen.data ||
        hyphen.height != DEFAULT_SIZE)
        return;
    float bottom = 0;
    for (int i = 0; i < f.glyphCount; i++) bottom = fmaxf(bottom, f.recs[i].y + f.recs[i].height);
    Rectangle rec = {1, bottom + 2, (float)WIDTH, (float)DEFAULT_SIZE};
    if (rec.y + rec.height > (float)f.texture.height) return;
    const unsigned char *from = (const unsigned char *)hyphen.data;
    static char lines[DEFAULT_SIZE][WIDTH + 1];
    const char *rows[DEFAULT_SIZE];
    for (int y = 0; y < DEFAULT_SIZE; y++) {
        bool ink = false;
        for (int x = 0; x < hyphen.width; x++) ink = ink || from[2 * (y * hyphen.width + x) + 1] != 0;
        for (int x = 0; x < WIDTH; x++) lines[y][x] = ink ? '#' : '.';
        rows[y] = lines[y];
    }
    SetGlyph(f, slot, EM_DASH, rec, rows);
}

// The font's own "ß" is its "B" with one pixel moved, and reads as one. This one has the long s's
// stem reaching below the line and two open bowls.
static void MendSharpS(Font f) {
    static const char *const SHARP_S[DEFAULT_SIZE] = {
        ".....", "###..", "#..#.", "#..#.", "#.##.", "#...#", "#...#", "#.##.", "#....", ".....",
    };
    int slot = GetGlyphIndex(f, 0xDF);
    if (f.glyphs[slot].value != 0xDF || f.recs[slot].width < 5 || f.recs[slot].height != DEFAULT_SIZE) return;
    Rectangle rec = f.recs[slot];
    rec.width = 5;
    SetGlyph(f, slot, 0xDF, rec, SHARP_S);
}

static void Table(const Font &f, short *table) {
    for (int i = 0; i < TABLE_SIZE; i++) table[i] = -1;
    for (int i = 0; i < f.glyphCount; i++)
        if (f.glyphs[i].value >= 0 && f.glyphs[i].value < TABLE_SIZE) table[f.glyphs[i].value] = (short)i;
}

static int DefaultIndex(int c) { return c >= 0 && c < TABLE_SIZE ? defaultGlyph[c] : -1; }

// ---------------------------------------------------------------------------------------------
// Glyphs made at the size they are drawn
// ---------------------------------------------------------------------------------------------

// The pixel font's glyph with g screen pixels to each of its pixels, each screen pixel inked by the
// part of it the glyph's pixels cover.
static void ScalePixelGlyph(const Image &img, float g, GlyphBitmap *out) {
    const unsigned char *ink = (const unsigned char *)img.data;
    int w = (int)ceilf((float)img.width * g - 1e-3f), h = (int)ceilf((float)img.height * g - 1e-3f);
    out->w = w < GLYPH_BITMAP_MAX ? w : GLYPH_BITMAP_MAX;
    out->h = h < GLYPH_BITMAP_MAX ? h : GLYPH_BITMAP_MAX;
    out->left = out->top = 0;
    for (int j = 0; j < out->h; j++)
        for (int i = 0; i < out->w; i++) {
            float cover = 0;
            for (int v = (int)((float)j / g); v < img.height && (float)v * g < (float)(j + 1); v++) {
                float dy = fminf((float)(j + 1), (float)(v + 1) * g) - fmaxf((float)j, (float)v * g);
                for (int u = (int)((float)i / g); u < img.width && (float)u * g < (float)(i + 1); u++) {
                    if (ink[2 * (v * img.width + u) + 1] == 0) continue;
                    cover += dy * (fminf((float)(i + 1), (float)(u + 1) * g) - fmaxf((float)i, (float)u * g));
                }
            }
            out->pixels[j * out->w + i] = (unsigned char)lroundf(fminf(cover, 1.0f) * 255.0f);
        }
}

static int SizeKey(float g) { return (int)lroundf(g * 64.0f); }

// A glyph made when missing. One that is about to be drawn is sent at once: it is missing only when
// the glyphs made for its text did not all fit and the first were forgotten.
static const CachedGlyph *PixelGlyph(const Font &def, int gi, float g, bool drawing) {
    int c = def.glyphs[gi].value;
    const CachedGlyph *cg = GlyphCacheFind(GLYPH_FONT_PIXEL, c, SizeKey(g));
    if (cg) return cg;
    ScalePixelGlyph(def.glyphs[gi].image, (float)SizeKey(g) / 64.0f, &bitmap);
    cg = GlyphCacheAdd(GLYPH_FONT_PIXEL, c, SizeKey(g), &bitmap);
    if (drawing) GlyphCacheUpload();
    return cg;
}

static const CachedGlyph *FaceGlyph(int face, int c, float g, bool drawing) {
    const CachedGlyph *cg = GlyphCacheFind(face, c, SizeKey(g));
    if (cg) return cg;
    if (!FaceRender(face, c, (float)SizeKey(g) / 64.0f, &bitmap)) bitmap.w = bitmap.h = 0;
    cg = GlyphCacheAdd(face, c, SizeKey(g), &bitmap);
    if (drawing) GlyphCacheUpload();
    return cg;
}

// A glyph from its page with its top-left corner on window pixel (px, py), pixel for pixel.
static void DrawCached(const CachedGlyph *cg, float px, float py, Color color) {
    if (!cg || cg->w == 0 || cg->h == 0) return;
    const float s = CanvasViewScale();
    Rectangle src = {(float)cg->x, (float)cg->y, (float)cg->w, (float)cg->h};
    Rectangle dst = {CanvasFromPixelX(px), CanvasFromPixelY(py), (float)cg->w / s, (float)cg->h / s};
    DrawTexturePro(GlyphCachePage(cg->page), src, dst, Vector2{0, 0}, 0.0f, color);
}

// ---------------------------------------------------------------------------------------------
// Drawing and measuring, character by character
// ---------------------------------------------------------------------------------------------

// A glyph of font f at (x, y), `scale` times its size, as raylib's DrawTextCodepoint places it.
static void DrawGlyph(const Font &f, int i, float x, float y, float scale, Color color) {
    float pad = (float)f.glyphPadding;
    Rectangle src = {f.recs[i].x - pad, f.recs[i].y - pad, f.recs[i].width + 2 * pad, f.recs[i].height + 2 * pad};
    Rectangle dst = {x + ((float)f.glyphs[i].offsetX - pad) * scale, y + ((float)f.glyphs[i].offsetY - pad) * scale,
                     src.width * scale, src.height * scale};
    DrawTexturePro(f.texture, src, dst, Vector2{0, 0}, 0.0f, color);
}

// How far a glyph moves the pen when drawn (raylib's DrawTextEx) and when measured (MeasureTextEx).
static float DrawAdvance(const Font &f, int i, float scale) {
    return f.glyphs[i].advanceX == 0 ? f.recs[i].width * scale : (float)f.glyphs[i].advanceX * scale;
}
static float MeasureAdvance(const Font &f, int i, float scale) {
    return f.glyphs[i].advanceX > 0 ? (float)f.glyphs[i].advanceX * scale
                                    : (f.recs[i].width + (float)f.glyphs[i].offsetX) * scale;
}

static float BoxWidth(int size) { return roundf(0.6f * (float)size); }

// How one line of a text is laid on the window's pixels: the pixel font's pixel (exact and as
// drawn), the top of its glyphs and the line the other fonts' glyphs stand on.
struct LineLook {
    float f, g;
    float top, baseline;
};

static LineLook Look(int size, float lineY) {
    const float s = CanvasViewScale();
    LineLook k;
    k.f = (float)size / (float)DEFAULT_SIZE * s;
    k.g = s == 1.0f ? k.f : UiTextPixelScale(size, s);
    // Whole pixels a little smaller or larger than the exact scale keep the capitals' middle in place.
    k.top = roundf(CanvasPixelY(lineY) + CAP_MIDDLE * (k.f - k.g));
    k.baseline = roundf(k.top + BASELINE_ROW * k.g);
    return k;
}

// Every glyph a text needs, made and sent to its page before any of them is drawn (GlyphCacheUpload).
static void MakeGlyphs(const Font &def, const char *text, float g, bool pixelGlyphs) {
    for (const char *p = text; *p;) {
        int n;
        int c = Utf8Decode(p, &n);
        p += n;
        if (c == '\n' || c == ' ' || c == '\t') continue;
        int gi = DefaultIndex(c), face = gi < 0 ? FaceFor(c) : FACE_NONE;
        if (gi >= 0 && pixelGlyphs) PixelGlyph(def, gi, g, false);
        else if (face != FACE_NONE) FaceGlyph(face, c, g, false);
    }
    GlyphCacheUpload();
}

// The text drawn (draw) or measured, with raylib's size and spacing rules for the default font.
static int Run(const char *text, int x, int y, int size, Color color, bool draw) {
    const Font def = GetFontDefault();
    if (size < DEFAULT_SIZE) size = DEFAULT_SIZE;
    const float spacing = (float)(size / DEFAULT_SIZE);
    const float defScale = (float)size / (float)def.baseSize;
    // At the canvas's own size the pixel font is raylib's; larger, its glyphs are made to measure.
    const bool made = CanvasViewScale() != 1.0f;
    float pen = 0, lineY = (float)y, widest = 0;
    int count = 0, widestCount = 0;
    LineLook look = draw ? Look(size, lineY) : LineLook{};
    if (draw) MakeGlyphs(def, text, look.g, made);
    for (const char *p = text; *p;) {
        int n;
        int c = Utf8Decode(p, &n);
        p += n;
        if (c == '\n') {
            if (pen > widest) widest = pen, widestCount = count;
            pen = 0, count = 0;
            lineY += (float)(size + LINE_SPACING);
            if (draw) look = Look(size, lineY);
            continue;
        }
        float advance;
        int gi = DefaultIndex(c), face = gi < 0 ? FaceFor(c) : FACE_NONE;
        if (gi >= 0) {
            advance = draw ? DrawAdvance(def, gi, defScale) : MeasureAdvance(def, gi, defScale);
            if (draw && c != ' ' && c != '\t') {
                if (!made) {
                    DrawGlyph(def, gi, (float)x + pen, lineY, defScale, color);
                } else {
                    // Centred in the cell the exact scale gives it.
                    float cell = def.recs[gi].width * look.f, drawn = def.recs[gi].width * look.g;
                    float px = roundf(CanvasPixelX((float)x + pen) + (cell - drawn) * 0.5f);
                    DrawCached(PixelGlyph(def, gi, look.g, true), px, look.top, color);
                }
            }
        } else if (face != FACE_NONE) {
            advance = FaceAdvance(face, c, size);
            if (draw) {
                const CachedGlyph *cg = FaceGlyph(face, c, look.g, true);
                if (cg)
                    DrawCached(cg, roundf(CanvasPixelX((float)x + pen)) + (float)cg->left,
                               look.baseline - (float)cg->top, color);
            }
        } else {
            // No font has it (or the byte starts no character): a box, never a silent '?'.
            advance = BoxWidth(size);
            if (draw)
                DrawRectangleLinesEx(Rectangle{(float)x + pen + 1, lineY + 1, advance - 2, (float)size - 2}, 1.0f,
                                     color);
        }
        pen += draw ? advance + spacing : advance;
        count++;
    }
    if (pen > widest) widest = pen, widestCount = count;
    return draw ? 0 : (int)(widest + (float)(widestCount > 0 ? widestCount - 1 : 0) * spacing);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void UiTextStart(void) {
    Font f = GetFontDefault(); // a copy, but its glyphs and rectangles are the font's own
    if (f.glyphs && f.texture.id != 0) {
        AddEmDash(f);
        MendSharpS(f);
    }
    Table(GetFontDefault(), defaultGlyph);
}

void UiTextStop(void) {
    GlyphCacheStop();
    FacesStop();
}

float UiTextPixelScale(int size, float scale) {
    float f = (float)(size < DEFAULT_SIZE ? DEFAULT_SIZE : size) / (float)DEFAULT_SIZE * scale;
    float k = roundf(f);
    return k >= 1.0f && fabsf(k - f) <= WHOLE_PIXEL_SLACK * f ? k : f;
}

bool UiTextPlain(const char *text) {
    for (const unsigned char *p = (const unsigned char *)text; *p;) {
        if (*p < 0x80) {
            p++;
            continue;
        }
        int n;
        int c = Utf8Decode((const char *)p, &n);
        if (DefaultIndex(c) < 0) return false;
        p += n;
    }
    return true;
}

void DrawUiText(const char *text, int x, int y, int size, Color color) {
    if (CanvasViewScale() == 1.0f && UiTextPlain(text)) DrawText(text, x, y, size, color);
    else Run(text, x, y, size, color, true);
}

int MeasureUiText(const char *text, int size) {
    return UiTextPlain(text) ? MeasureText(text, size) : Run(text, 0, 0, size, BLANK, false);
}

bool UiTextHasGlyph(int codepoint) { return DefaultIndex(codepoint) >= 0 || FaceFor(codepoint) != FACE_NONE; }

int UiTextGlyphsMade(void) { return GlyphCacheGlyphs(); }
long UiTextAtlasBytes(void) { return GlyphCacheBytes(); }
int UiTextFontsOpen(void) { return FacesOpen(); }
