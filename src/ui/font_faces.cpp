// font_faces: DejaVu Sans built in, the system's fonts through fontconfig, rasterised by FreeType.
#include "font_faces.h"

#include "storage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

constexpr int MAX_FACES = 8;
constexpr int CHAR_SLOTS = 4096; // characters remembered (a power of two); forgotten all at once when full
constexpr int CHARS_MOST = CHAR_SLOTS * 3 / 4;
constexpr float CAP_ROWS = 7.0f; // the pixel font's capitals, in its pixels
// A face's strokes are made heavier to match the pixel font's, but by at most this part of their own
// width, so that a character of many strokes stays open.
constexpr float EMBOLDEN_MOST = 0.6f;
constexpr int FILE_CAP = 1024;

#ifdef KV_FALLBACK_FONT
extern "C" const unsigned char kv_fallback_font[];
extern "C" const unsigned char kv_fallback_font_end[];
#endif

struct Face {
    FT_Face ft;
    const void *map; // the mapped font file; null for the built-in face
    size_t mapSize;
    char file[FILE_CAP];
    int index;
    float emPerG;    // em size in pixels for each screen pixel of a pixel-font pixel
    float stemPerEm; // a stem's width, in ems
    long sizeSet;    // the size last set, in 1/64 pixel
};

struct CharSlot {
    int codepoint; // -1: free
    signed char face;
    float advance; // pen advance for each unit of text size
};

static FT_Library library;
static bool libraryTried = false, libraryOk = false;
static Face faces[MAX_FACES];
static int faceCount = 0;
static FcConfig *fcConfig = nullptr;
static FcFontSet *fcFonts = nullptr;
static bool fcTried = false;
static CharSlot chars[CHAR_SLOTS];
static int charCount = -1; // -1: the table is not cleared yet

// ---------------------------------------------------------------------------------------------
// Opening faces
// ---------------------------------------------------------------------------------------------

// A glyph's outline size in font units, unscaled (0 when the face lacks the character).
static FT_Glyph_Metrics Unscaled(FT_Face ft, int codepoint) {
    FT_Glyph_Metrics none = {};
    FT_UInt gi = FT_Get_Char_Index(ft, (FT_ULong)codepoint);
    if (gi == 0 || FT_Load_Glyph(ft, gi, FT_LOAD_NO_SCALE) != 0) return none;
    return ft->glyph->metrics;
}

// Measures the face against the pixel font: its capital H's height and its l's stem width.
static bool AddFace(FT_Face ft, const void *map, size_t mapSize, const char *file, int index) {
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0 || faceCount == MAX_FACES) {
        FT_Done_Face(ft);
        return false;
    }
    const float upem = (float)ft->units_per_EM;
    float cap = (float)Unscaled(ft, 'H').height;
    if (cap <= 0) {
        const TT_OS2 *os2 = (const TT_OS2 *)FT_Get_Sfnt_Table(ft, FT_SFNT_OS2);
        cap = os2 && os2->version >= 2 && os2->sCapHeight > 0 ? (float)os2->sCapHeight : 0.7f * upem;
    }
    float stem = (float)Unscaled(ft, 'l').width;
    if (stem <= 0) stem = (float)Unscaled(ft, 'I').width;
    if (stem <= 0) stem = 0.1f * upem;
    Face &f = faces[faceCount++];
    f.ft = ft;
    f.map = map;
    f.mapSize = mapSize;
    snprintf(f.file, sizeof f.file, "%s", file);
    f.index = index;
    f.emPerG = CAP_ROWS * upem / cap;
    f.stemPerEm = stem / upem;
    f.sizeSet = -1;
    return true;
}

static bool Library(void) {
    if (!libraryTried) {
        libraryTried = true;
        libraryOk = FT_Init_FreeType(&library) == 0;
#ifdef KV_FALLBACK_FONT
        FT_Face ft;
        long size = (long)(kv_fallback_font_end - kv_fallback_font);
        if (libraryOk && FT_New_Memory_Face(library, kv_fallback_font, size, 0, &ft) == 0)
            AddFace(ft, nullptr, 0, "(built in)", 0);
#endif
    }
    return libraryOk;
}

static int OpenFace(const char *file, int index, int codepoint) {
    for (int i = 0; i < faceCount; i++)
        if (faces[i].index == index && strcmp(faces[i].file, file) == 0) return FACE_NONE; // it lacked it
    if (faceCount == MAX_FACES) return FACE_NONE;
    const void *map;
    size_t size;
    if (!StorageMapFile(file, &map, &size)) return FACE_NONE;
    FT_Face ft;
    if (FT_New_Memory_Face(library, (const FT_Byte *)map, (FT_Long)size, index, &ft) != 0) {
        StorageUnmapFile(map, size);
        return FACE_NONE;
    }
    // fontconfig's character set may promise what the font's own table lacks.
    if (FT_Get_Char_Index(ft, (FT_ULong)codepoint) == 0) FT_Done_Face(ft);
    else if (AddFace(ft, map, size, file, index)) return faceCount - 1;
    StorageUnmapFile(map, size);
    return FACE_NONE;
}

// The system's fonts, best first for a sans-serif text in the user's language; fonts that add no
// character to those before them are left out.
static void LoadSystemFonts(void) {
    fcTried = true;
    fcConfig = FcInitLoadConfigAndFonts();
    if (!fcConfig) return;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern) return;
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8 *)"sans-serif");
    FcConfigSubstitute(fcConfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    fcFonts = FcFontSort(fcConfig, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
}

static int SystemFaceFor(int codepoint) {
    if (!fcTried) LoadSystemFonts();
    if (!fcFonts) return FACE_NONE;
    for (int i = 0; i < fcFonts->nfont && faceCount < MAX_FACES; i++) {
        FcPattern *font = fcFonts->fonts[i];
        FcCharSet *set;
        FcBool scalable;
        FcChar8 *file;
        int index = 0;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch ||
            !FcCharSetHasChar(set, (FcChar32)codepoint))
            continue;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        int f = OpenFace((const char *)file, index, codepoint);
        if (f != FACE_NONE) return f;
    }
    return FACE_NONE;
}

// ---------------------------------------------------------------------------------------------
// Which face draws a character
// ---------------------------------------------------------------------------------------------

static void ForgetChars(void) {
    for (CharSlot &s : chars) s.codepoint = -1;
    charCount = 0;
}

static CharSlot *Slot(int codepoint) {
    unsigned h = (unsigned)codepoint * 2654435761u;
    for (int i = 0;; i++) {
        CharSlot *s = &chars[(h + (unsigned)i) & (CHAR_SLOTS - 1)];
        if (s->codepoint == codepoint || s->codepoint < 0) return s;
    }
}

static int Find(int codepoint) {
    for (int i = 0; i < faceCount; i++)
        if (FT_Get_Char_Index(faces[i].ft, (FT_ULong)codepoint) != 0) return i;
    return SystemFaceFor(codepoint);
}

// What is remembered of a character (its face, FACE_NONE included, and its advance), found out the
// first time it is asked for; null for no character at all.
static const CharSlot *Char(int codepoint) {
    if (codepoint < 0 || codepoint > 0x10FFFF || !Library()) return nullptr;
    if (charCount < 0) ForgetChars();
    CharSlot *s = Slot(codepoint);
    if (s->codepoint == codepoint) return s;
    if (charCount >= CHARS_MOST) {
        ForgetChars();
        s = Slot(codepoint);
    }
    int f = Find(codepoint);
    s->codepoint = codepoint;
    s->face = (signed char)f;
    s->advance = 0;
    if (f != FACE_NONE) {
        FT_Fixed units = 0;
        FT_UInt gi = FT_Get_Char_Index(faces[f].ft, (FT_ULong)codepoint);
        FT_Get_Advance(faces[f].ft, gi, FT_LOAD_NO_SCALE, &units);
        // At a size of 10 the pixel font draws one screen pixel to each of its pixels.
        s->advance = (float)units * faces[f].emPerG / (10.0f * (float)faces[f].ft->units_per_EM);
    }
    charCount++;
    return s;
}

int FaceFor(int codepoint) {
    const CharSlot *s = Char(codepoint);
    return s ? s->face : FACE_NONE;
}

float FaceAdvance(int face, int codepoint, int size) {
    const CharSlot *s = Char(codepoint);
    return s && s->face == face && face != FACE_NONE ? s->advance * (float)size : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Rasterising
// ---------------------------------------------------------------------------------------------

bool FaceRender(int face, int codepoint, float g, GlyphBitmap *out) {
    out->w = out->h = out->left = out->top = 0;
    if (face < 0 || face >= faceCount || g <= 0) return false;
    Face &f = faces[face];
    float em = f.emPerG * g;
    long size = lroundf(em * 64.0f);
    if (size != f.sizeSet) {
        if (FT_Set_Char_Size(f.ft, 0, (FT_F26Dot6)size, 72, 72) != 0) return false;
        f.sizeSet = size;
    }
    FT_UInt gi = FT_Get_Char_Index(f.ft, (FT_ULong)codepoint);
    if (gi == 0 || FT_Load_Glyph(f.ft, gi, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = f.ft->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Stems one pixel-font pixel wide, as the pixel font's; made wider only, so that capitals keep
        // the height the hinting gave them.
        float own = f.stemPerEm * em, more = fminf(fmaxf(g - own, 0.0f), own * EMBOLDEN_MOST);
        if (more > 0) FT_Outline_EmboldenXY(&slot->outline, (FT_Pos)lroundf(more * 64), 0);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return false;
    const FT_Bitmap &b = slot->bitmap;
    int w = (int)b.width < GLYPH_BITMAP_MAX ? (int)b.width : GLYPH_BITMAP_MAX;
    int h = (int)b.rows < GLYPH_BITMAP_MAX ? (int)b.rows : GLYPH_BITMAP_MAX;
    for (int y = 0; y < h; y++) {
        const unsigned char *row = b.buffer + (b.pitch >= 0 ? y : (int)b.rows - 1 - y) * abs(b.pitch);
        for (int x = 0; x < w; x++) {
            unsigned char v = b.pixel_mode == FT_PIXEL_MODE_MONO   ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                              : b.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x]
                                                                   : 0;
            out->pixels[y * w + x] = v;
        }
    }
    out->w = w;
    out->h = h;
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

int FacesOpen(void) { return faceCount; }

void FacesStop(void) {
    for (int i = 0; i < faceCount; i++) {
        FT_Done_Face(faces[i].ft);
        StorageUnmapFile(faces[i].map, faces[i].mapSize);
    }
    faceCount = 0;
    if (libraryOk) FT_Done_FreeType(library);
    libraryOk = libraryTried = false;
    if (fcFonts) FcFontSetDestroy(fcFonts);
    if (fcConfig) FcConfigDestroy(fcConfig);
    fcFonts = nullptr;
    fcConfig = nullptr;
    fcTried = false;
    charCount = -1;
}
