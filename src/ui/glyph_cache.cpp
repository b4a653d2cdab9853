// glyph_cache: atlas pages, shelf packing and the table of glyphs.
#include "glyph_cache.h"

#include "rlgl.h"

#include <cstdint>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

constexpr int SLOTS = 16384; // the table (a power of two), kept at most three quarters full
constexpr int GLYPHS_MOST = SLOTS * 3 / 4;
constexpr int SHELVES_MOST = 256; // a page's shelves
constexpr int GAP = 1;            // between glyphs, so that no glyph's edge reaches its neighbour's

struct Shelf {
    int y, h, x;
};

struct Page {
    Texture2D texture; // id 0 until made
    Shelf shelves[SHELVES_MOST];
    int shelfCount;
    int bottom; // the next shelf's top
};

struct Slot {
    uint64_t key; // 0: free (no key is 0: the code point is stored plus one)
    int glyph;
};

static Page pages[GLYPH_PAGES];
static int pagesMade = 0;
static int current = 0; // the page glyphs go into
static Slot slots[SLOTS];
static CachedGlyph glyphs[GLYPHS_MOST];
static int glyphCount = 0;
// Glyphs made side by side on one shelf, waiting to be sent as one rectangle (grey and alpha, a row
// GLYPH_PAGE_SIZE wide). What lies between and below them in it is never drawn from.
static unsigned char pending[GLYPH_PAGE_SIZE * GLYPH_BITMAP_MAX * 2];
static int pendingPage = -1, pendingX = 0, pendingY = 0, pendingW = 0, pendingH = 0;

// ---------------------------------------------------------------------------------------------
// Private helpers
// ---------------------------------------------------------------------------------------------

static uint64_t Key(int font, int codepoint, int sizeKey) {
    return ((uint64_t)(font & 0xFF) << 56) | ((uint64_t)(sizeKey & 0xFFFFFF) << 32) | (uint64_t)(codepoint + 1);
}

static Slot *SlotOf(uint64_t key) {
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    for (unsigned i = (unsigned)(h >> 50);; i++) {
        Slot *s = &slots[i & (SLOTS - 1)];
        if (s->key == key || s->key == 0) return s;
    }
}

// Everything forgotten; the pages stay made. What the frame has drawn so far from them is drawn first.
static void ForgetAll(void) {
    GlyphCacheUpload();
    rlDrawRenderBatchActive();
    for (Slot &s : slots) s.key = 0;
    glyphCount = 0;
    for (Page &p : pages) p.shelfCount = p.bottom = 0;
    current = 0;
}

static bool MakePage(Page *p) {
    unsigned id = rlLoadTexture(nullptr, GLYPH_PAGE_SIZE, GLYPH_PAGE_SIZE, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, 1);
    if (id == 0) return false;
    p->texture = Texture2D{id, GLYPH_PAGE_SIZE, GLYPH_PAGE_SIZE, 1, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA};
    SetTextureFilter(p->texture, TEXTURE_FILTER_POINT); // glyphs are drawn pixel for pixel
    pagesMade++;
    return true;
}

// A place w x h in page p: on a shelf about as high, else on a new shelf.
static bool Place(Page *p, int w, int h, int *x, int *y) {
    for (int i = 0; i < p->shelfCount; i++) {
        Shelf &s = p->shelves[i];
        if (s.h >= h && s.h <= h + h / 4 + 2 && s.x + w <= GLYPH_PAGE_SIZE) {
            *x = s.x, *y = s.y;
            s.x += w;
            return true;
        }
    }
    if (p->shelfCount == SHELVES_MOST || p->bottom + h > GLYPH_PAGE_SIZE) return false;
    Shelf &s = p->shelves[p->shelfCount++];
    s = Shelf{p->bottom, h, w};
    p->bottom += h;
    *x = 0, *y = s.y;
    return true;
}

// A place in the current page, else in the next one (made when new), else anywhere after forgetting
// everything.
static bool Room(int w, int h, int *page, int *x, int *y) {
    for (int tries = 0; tries < 2; tries++) {
        for (; current < GLYPH_PAGES; current++) {
            Page *p = &pages[current];
            if (p->texture.id == 0 && !MakePage(p)) return false;
            if (Place(p, w, h, x, y)) {
                *page = current;
                return true;
            }
        }
        ForgetAll();
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

const CachedGlyph *GlyphCacheFind(int font, int codepoint, int sizeKey) {
    Slot *s = SlotOf(Key(font, codepoint, sizeKey));
    return s->key ? &glyphs[s->glyph] : nullptr;
}

const CachedGlyph *GlyphCacheAdd(int font, int codepoint, int sizeKey, const GlyphBitmap *b) {
    if (glyphCount == GLYPHS_MOST) ForgetAll();
    int page = 0, x = 0, y = 0;
    if (b->w > 0 && b->h > 0 && !Room(b->w + GAP, b->h + GAP, &page, &x, &y)) return nullptr;
    CachedGlyph g = {(unsigned short)page, (unsigned short)x, (unsigned short)y, (unsigned short)b->w,
                     (unsigned short)b->h, (short)b->left,    (short)b->top};
    if (b->w > 0 && b->h > 0) {
        // Next to the glyphs waiting on the same shelf, it joins them; elsewhere they are sent first.
        if (page != pendingPage || y != pendingY || x != pendingX + pendingW) GlyphCacheUpload();
        if (pendingPage < 0) pendingPage = page, pendingX = x, pendingY = y, pendingW = pendingH = 0;
        for (int row = 0; row < b->h; row++)
            for (int col = 0; col < b->w; col++) {
                unsigned char *to = &pending[2 * (row * GLYPH_PAGE_SIZE + (x - pendingX) + col)];
                to[0] = 0xFF;
                to[1] = b->pixels[row * b->w + col];
            }
        pendingW = x + b->w + GAP - pendingX;
        if (b->h > pendingH) pendingH = b->h;
    }
    Slot *s = SlotOf(Key(font, codepoint, sizeKey)); // after Room, which may have forgotten everything
    s->key = Key(font, codepoint, sizeKey);
    s->glyph = glyphCount;
    glyphs[glyphCount] = g;
    return &glyphs[glyphCount++];
}

void GlyphCacheUpload(void) {
    if (pendingPage < 0) return;
    // The rows of the waiting rectangle are GLYPH_PAGE_SIZE apart in it: sent row by row when narrower.
    Texture2D t = pages[pendingPage].texture;
    if (pendingX + pendingW > GLYPH_PAGE_SIZE) pendingW = GLYPH_PAGE_SIZE - pendingX;
    if (pendingW == GLYPH_PAGE_SIZE) {
        UpdateTextureRec(t, Rectangle{0, (float)pendingY, (float)pendingW, (float)pendingH}, pending);
    } else {
        static unsigned char packed[GLYPH_PAGE_SIZE * GLYPH_BITMAP_MAX * 2];
        for (int row = 0; row < pendingH; row++)
            memcpy(&packed[2 * row * pendingW], &pending[2 * row * GLYPH_PAGE_SIZE], (size_t)(2 * pendingW));
        UpdateTextureRec(t, Rectangle{(float)pendingX, (float)pendingY, (float)pendingW, (float)pendingH}, packed);
    }
    pendingPage = -1;
}

Texture2D GlyphCachePage(int page) { return pages[page].texture; }

int GlyphCacheGlyphs(void) { return glyphCount; }

long GlyphCacheBytes(void) { return (long)pagesMade * GLYPH_PAGE_SIZE * GLYPH_PAGE_SIZE * 2; }

void GlyphCacheStop(void) {
    for (Page &p : pages) {
        if (p.texture.id != 0) UnloadTexture(p.texture);
        p = Page{};
    }
    for (Slot &s : slots) s.key = 0;
    pagesMade = glyphCount = current = 0;
    pendingPage = -1;
}
