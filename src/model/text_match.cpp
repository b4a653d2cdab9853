// text_match: simple case folding and the "holds" test of the find fields.
#include "text_match.h"

#include "text.h"

// ---------------------------------------------------------------------------------------------
// Folding
// ---------------------------------------------------------------------------------------------

// Capitals followed by their small letter (even upper, odd lower, or the other way by `odd`).
static bool Paired(int c, int from, int to, bool oddUpper = false) {
    return c >= from && c <= to && ((c & 1) == (oddUpper ? 1 : 0));
}

static int FoldLatin(int c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0xB5) return 0x3BC;
    if (c == 0x178) return 0xFF;
    if (c == 0x17F) return 's';
    if (Paired(c, 0x100, 0x12F) || Paired(c, 0x132, 0x137) || Paired(c, 0x139, 0x148, true) ||
        Paired(c, 0x14A, 0x177) || Paired(c, 0x179, 0x17E, true) || Paired(c, 0x1CD, 0x1DC, true) ||
        Paired(c, 0x1DE, 0x1EF) || Paired(c, 0x1F8, 0x21F) || Paired(c, 0x222, 0x233) || Paired(c, 0x246, 0x24F) ||
        Paired(c, 0x1E00, 0x1E95) || Paired(c, 0x1EA0, 0x1EFF))
        return c + 1;
    switch (c) {
    case 0x1C4:
    case 0x1C5: return 0x1C6; // DŽ, Dž
    case 0x1C7:
    case 0x1C8: return 0x1C9; // LJ, Lj
    case 0x1CA:
    case 0x1CB: return 0x1CC; // NJ, Nj
    case 0x1F1:
    case 0x1F2: return 0x1F3; // DZ, Dz
    case 0x1E9E: return 0xDF; // capital sharp s
    case 0x212A: return 'k';  // Kelvin sign
    case 0x212B: return 0xE5; // Angstrom sign
    default: return c;
    }
}

static int FoldGreek(int c) {
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c == 0x3C2) return 0x3C3;  // final sigma
    if (c == 0x2126) return 0x3C9; // Ohm sign
    if (Paired(c, 0x3D8, 0x3EF)) return c + 1;
    // Polytonic capitals sit 8 above their small letters in most rows of the extended block.
    if (c >= 0x1F00 && c <= 0x1FAF && (c & 0xF) >= 8) {
        int row = (c >> 4) & 0xF, low = c & 0xF;
        if (row == 0x7) return c;
        if ((row == 0x1 || row == 0x4) && low >= 0xE) return c;
        if (row == 0x5 && (low & 1) == 0) return c;
        return c - 8;
    }
    return c;
}

static int FoldCyrillicAndMore(int c) {
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c == 0x4C0) return 0x4CF;
    if (Paired(c, 0x460, 0x481) || Paired(c, 0x48A, 0x4BF) || Paired(c, 0x4C1, 0x4CE, true) || Paired(c, 0x4D0, 0x52F))
        return c + 1;
    if (c >= 0x531 && c <= 0x556) return c + 48;                                        // Armenian
    if (c >= 0x10A0 && c <= 0x10C5) return c + 0x1C60;                                  // Georgian Asomtavruli
    if ((c >= 0x1C90 && c <= 0x1CBA) || (c >= 0x1CBD && c <= 0x1CBF)) return c - 0xBC0; // Mtavruli
    if (c >= 0x2160 && c <= 0x216F) return c + 16;                                      // Roman numerals
    if (c >= 0x24B6 && c <= 0x24CF) return c + 26;                                      // circled letters
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;                                      // fullwidth Latin
    return c;
}

int FoldCase(int c) {
    if (c < 0x370 || (c >= 0x1E00 && c < 0x1F00) || c == 0x212A || c == 0x212B) return FoldLatin(c);
    if (c < 0x400 || (c >= 0x1F00 && c < 0x2000) || c == 0x2126) return FoldGreek(c);
    return FoldCyrillicAndMore(c);
}

// ---------------------------------------------------------------------------------------------
// Matching
// ---------------------------------------------------------------------------------------------

// The folded code point at s and its length; a byte that starts no character stands for itself alone.
static int FoldedAt(const char *s, int *length) {
    int c = Utf8Decode(s, length);
    return c < 0 ? -1 - (unsigned char)s[0] : FoldCase(c);
}

static bool StartsWithFolded(const char *text, const char *find) {
    while (*find) {
        if (!*text) return false;
        int a, b;
        if (FoldedAt(text, &a) != FoldedAt(find, &b)) return false;
        text += a, find += b;
    }
    return true;
}

bool TextHolds(const char *text, const char *find) {
    if (!find || !*find) return true;
    if (!text) return false;
    for (int n; *text; text += n) {
        if (StartsWithFolded(text, find)) return true;
        Utf8Decode(text, &n);
    }
    return false;
}

int CompareFolded(const char *a, const char *b) {
    while (*a && *b) {
        int m, n, x = FoldedAt(a, &m), y = FoldedAt(b, &n);
        if (x != y) return x < y ? -1 : 1;
        a += m, b += n;
    }
    return *a ? 1 : *b ? -1 : 0;
}

bool AnyTextHolds(const char *const *texts, int count, const char *find) {
    for (int i = 0; i < count; i++)
        if (texts[i] && TextHolds(texts[i], find)) return true;
    return false;
}
