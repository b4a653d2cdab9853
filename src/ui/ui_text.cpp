// ui_text: two fonts and a box, behind DrawUiText and MeasureUiText.
#include "ui_text.h"

#include "text.h"

#include <cmath>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

// raylib's default font is 10 pixels high and draws text with a spacing of a tenth of its size.
constexpr int DEFAULT_SIZE = 10;
constexpr int LINE_SPACING = 2; // raylib's own, between the lines of a text with line breaks
// Glyphs are tabled by code point below this (every code point either font is asked for).
constexpr int TABLE_SIZE = 0x2200;
// The second font's glyphs are made at this size and scaled to the size drawn.
constexpr int FALLBACK_SIZE = 24;

// What the second font is asked for: Latin-1's neighbours (Latin Extended-A and -B), Greek, Cyrillic
// and its supplement, Latin Extended Additional, general punctuation, currency signs and letterlike
// symbols; as many as keep its atlas at 2 MiB. The loader drops what the font lacks.
static const int FALLBACK_RANGES[][2] = {
    {0x0100, 0x024F}, {0x0370, 0x03FF}, {0x0400, 0x052F}, {0x1E00, 0x1EFF},
    {0x2010, 0x205E}, {0x20A0, 0x20C0}, {0x2100, 0x214F},
};

#ifdef KV_FALLBACK_FONT
extern "C" const unsigned char kv_fallback_font[];
extern "C" const unsigned char kv_fallback_font_end[];
#endif

static short defaultGlyph[TABLE_SIZE];  // glyph index in the default font, -1 for none
static short fallbackGlyph[TABLE_SIZE]; // ... in the second font
static Font fallback;
static bool fallbackTried = false, fallbackLoaded = false;

// ---------------------------------------------------------------------------------------------
// The default font's additions
// ---------------------------------------------------------------------------------------------

// The em dash is the font's hyphen stretched to the width of an "M", drawn into the atlas's free rows
// and given the glyph slot of U+0080, a control character nothing draws.
static void AddEmDash(void) {
    const int EM_DASH = 0x2014, SPARE = 0x80, WIDTH = 7;
    Font f = GetFontDefault(); // a copy, but its glyphs and rectangles are the font's own
    if (!f.glyphs || f.texture.id == 0 || f.glyphs[GetGlyphIndex(f, EM_DASH)].value == EM_DASH) return;
    int slot = GetGlyphIndex(f, SPARE);
    const Image hyphen = f.glyphs[GetGlyphIndex(f, '-')].image;
    if (f.glyphs[slot].value != SPARE || hyphen.format != PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA || !hyphen.data) return;
    float bottom = 0;
    for (int i = 0; i < f.glyphCount; i++) bottom = fmaxf(bottom, f.recs[i].y + f.recs[i].height);
    Rectangle rec = {1, bottom + 2, (float)WIDTH, (float)hyphen.height};
    if (rec.y + rec.height > (float)f.texture.height) return;

    Image dash = GenImageColor(WIDTH, hyphen.height, BLANK);
    ImageFormat(&dash, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA);
    const unsigned char *from = (const unsigned char *)hyphen.data;
    unsigned char *to = (unsigned char *)dash.data;
    for (int y = 0; y < hyphen.height; y++) {
        bool ink = false;
        for (int x = 0; x < hyphen.width; x++) ink = ink || from[2 * (y * hyphen.width + x) + 1] != 0;
        for (int x = 0; x < WIDTH; x++) {
            to[2 * (y * WIDTH + x)] = 0xff;
            to[2 * (y * WIDTH + x) + 1] = ink ? 0xff : 0x00;
        }
    }
    UpdateTextureRec(f.texture, rec, dash.data);
    UnloadImage(f.glyphs[slot].image);
    f.glyphs[slot].image = dash;
    f.glyphs[slot].value = EM_DASH;
    f.recs[slot] = rec;
}

static void Table(const Font &f, short *table) {
    for (int i = 0; i < TABLE_SIZE; i++) table[i] = -1;
    for (int i = 0; i < f.glyphCount; i++)
        if (f.glyphs[i].value >= 0 && f.glyphs[i].value < TABLE_SIZE) table[f.glyphs[i].value] = (short)i;
}

// ---------------------------------------------------------------------------------------------
// The second font
// ---------------------------------------------------------------------------------------------

static void LoadFallback(void) {
    fallbackTried = true;
#ifdef KV_FALLBACK_FONT
    static int codepoints[TABLE_SIZE];
    int n = 0;
    for (const auto &r : FALLBACK_RANGES)
        for (int c = r[0]; c <= r[1] && n < TABLE_SIZE; c++) codepoints[n++] = c;
    int size = (int)(kv_fallback_font_end - kv_fallback_font);
    Font f = LoadFontFromMemory(".ttf", kv_fallback_font, size, FALLBACK_SIZE, codepoints, n);
    // raylib hands back its default font when the data is no font: that one is not ours to unload.
    if (f.texture.id == 0 || f.baseSize != FALLBACK_SIZE || f.glyphCount <= 0) return;
    SetTextureFilter(f.texture, TEXTURE_FILTER_BILINEAR);
    fallback = f;
    fallbackLoaded = true;
    Table(fallback, fallbackGlyph);
#endif
}

static int DefaultIndex(int c) { return c >= 0 && c < TABLE_SIZE ? defaultGlyph[c] : -1; }

static int FallbackIndex(int c) {
    if (c < 0 || c >= TABLE_SIZE) return -1;
    if (!fallbackTried) LoadFallback();
    return fallbackLoaded ? fallbackGlyph[c] : -1;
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

// The text drawn (draw) or measured, with raylib's size and spacing rules for the default font.
static int Run(const char *text, int x, int y, int size, Color color, bool draw) {
    const Font def = GetFontDefault();
    if (size < DEFAULT_SIZE) size = DEFAULT_SIZE;
    const float spacing = (float)(size / DEFAULT_SIZE);
    const float defScale = (float)size / (float)def.baseSize;
    float pen = 0, lineY = (float)y, widest = 0;
    int count = 0, widestCount = 0;
    for (const char *p = text; *p;) {
        int n;
        int c = Utf8Decode(p, &n);
        p += n;
        if (c == '\n') {
            if (pen > widest) widest = pen, widestCount = count;
            pen = 0, count = 0;
            lineY += (float)(size + LINE_SPACING);
            continue;
        }
        float advance;
        int gi = DefaultIndex(c), fi = gi < 0 ? FallbackIndex(c) : -1;
        if (gi >= 0) {
            if (draw && c != ' ' && c != '\t') DrawGlyph(def, gi, (float)x + pen, lineY, defScale, color);
            advance = draw ? DrawAdvance(def, gi, defScale) : MeasureAdvance(def, gi, defScale);
        } else if (fi >= 0) {
            float scale = (float)size / (float)fallback.baseSize;
            if (draw) DrawGlyph(fallback, fi, (float)x + pen, lineY, scale, color);
            advance = draw ? DrawAdvance(fallback, fi, scale) : MeasureAdvance(fallback, fi, scale);
        } else {
            // Neither font has it (or the byte starts no character): a box, never a silent '?'.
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
    AddEmDash();
    Table(GetFontDefault(), defaultGlyph);
}

void UiTextStop(void) {
    if (fallbackLoaded) UnloadFont(fallback);
    fallbackLoaded = fallbackTried = false;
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
    if (UiTextPlain(text)) DrawText(text, x, y, size, color);
    else Run(text, x, y, size, color, true);
}

int MeasureUiText(const char *text, int size) {
    return UiTextPlain(text) ? MeasureText(text, size) : Run(text, 0, 0, size, BLANK, false);
}

bool UiTextHasGlyph(int codepoint) { return DefaultIndex(codepoint) >= 0 || FallbackIndex(codepoint) >= 0; }

int UiTextFallbackGlyphs(void) { return fallbackLoaded ? fallback.glyphCount : 0; }

long UiTextFallbackAtlasBytes(void) {
    return fallbackLoaded ? 2L * fallback.texture.width * fallback.texture.height : 0; // grey and alpha
}
