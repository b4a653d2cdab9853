// text: bounded copies, UTF-8 boundaries and number parsing.
#include "text.h"

#include <climits>
#include <cstring>

// Copies C strings into fixed buffers, walks and builds UTF-8, turns integers into text and back,
// and reads a block of bytes as a stream. The copies work out how many bytes fit beside the
// terminator; CopyUtf8 gets that number from Utf8Fit so that no character is split. Both
// formatters build their text in a local array and let safe_strncpy cut it to the caller's
// capacity. The readers take their bytes through StreamGetc, so position and end flag live in
// ByteStream alone, and ReadInts hands the digits it collects to ParseLeadingInt.
void safe_strncpy(char *dst, const char *src, size_t n) {
    if (n == 0) return;
    // Library calls, not byte loops: the loaders copy thousands of fields per file.
    size_t len = strnlen(src, n - 1);
    memmove(dst, src, len);
    memset(dst + len, 0, n - len);
}

bool IsBlankLine(const char *s) {
    while (IsBlank(*s)) s++;
    return *s == 0;
}

const char *After(const char *line, const char *key) {
    size_t n = strlen(key);
    return strncmp(line, key, n) == 0 ? line + n : nullptr;
}

const char *AfterWord(const char *line, const char *word) {
    const char *p = After(line, word);
    // The word has to end at a blank: for the word "map", both "mapped 1" and a bare "map" give
    // nullptr.
    if (!p || !IsBlank(*p)) return nullptr;
    while (IsBlank(*p)) p++;
    return p;
}

// The length of the UTF-8 sequence that starts with byte c, or 1 when c starts none.
static size_t Utf8Length(unsigned char c) { return c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }

size_t Utf8Fit(const char *s, size_t n) {
    size_t i = 0;
    while (s[i]) {
        size_t len = Utf8Length((unsigned char)s[i]);
        // A lead byte without its continuation bytes is a character of one byte.
        for (size_t k = 1; k < len; k++)
            if (((unsigned char)s[i + k] & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        // A character that would cross n is left out whole: with "aé" (3 bytes) and n = 2, i stays
        // at 1.
        if (i + len > n) break;
        i += len;
    }
    return i;
}

void CopyUtf8(char *dst, const char *src, size_t cap) {
    if (cap == 0) return;
    size_t n = Utf8Fit(src, cap - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

bool Utf8Storable(int c) {
    return c >= 32 && c != 127 && !(c >= 128 && c <= 159) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}

int Utf8Encode(int c, char *out) {
    if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    if (c < 0x80) {
        out[0] = (char)c;
        return 1;
    }
    if (c < 0x800) {
        out[0] = (char)(0xC0 | (c >> 6));
        out[1] = (char)(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = (char)(0xE0 | (c >> 12));
        out[1] = (char)(0x80 | ((c >> 6) & 0x3F));
        out[2] = (char)(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = (char)(0xF0 | (c >> 18));
    out[1] = (char)(0x80 | ((c >> 12) & 0x3F));
    out[2] = (char)(0x80 | ((c >> 6) & 0x3F));
    out[3] = (char)(0x80 | (c & 0x3F));
    return 4;
}

int Utf8Decode(const char *s, int *length) {
    const unsigned char *u = (const unsigned char *)s;
    *length = 1;
    if (u[0] < 0x80) return u[0];
    // C0 and C1 could only begin overlong forms, and F5 and up lie past U+10FFFF, so none of them
    // counts as a lead byte.
    int n = u[0] >= 0xC2 && u[0] <= 0xDF ? 2 : u[0] >= 0xE0 && u[0] <= 0xEF ? 3 : u[0] >= 0xF0 && u[0] <= 0xF4 ? 4 : 0;
    if (n == 0) return -1;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82 AC
    // gives 2, then 130, then 8364, which is U+20AC.
    int c = u[0] & (0xFF >> (n + 1));
    for (int k = 1; k < n; k++) {
        // The terminator fails this test too, so a sequence cut off by the end of the text is
        // refused before anything behind it is read.
        if ((u[k] & 0xC0) != 0x80) return -1;
        c = (c << 6) | (u[k] & 0x3F);
    }
    // Overlong forms, surrogates and what lies past U+10FFFF are no characters.
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    *length = n;
    return c;
}

size_t Utf8Back(const char *s, size_t len) {
    if (len == 0) return 0;
    // The last character is the one that the walk from a boundary ends with.
    size_t start = len - 1;
    for (int k = 0; k < 3 && start > 0 && ((unsigned char)s[start] & 0xC0) == 0x80; k++) start--;
    int n;
    // The character found must end exactly at len. For C3 A9 the walk goes from 1 to 0 and decodes
    // 2 bytes, so 0 is returned; for a stray A9 after 'a' the decoded 'a' ends too early, and only
    // the last byte is taken.
    if (Utf8Decode(s + start, &n) >= 0 && start + (size_t)n == len) return start;
    return len - 1;
}

bool Utf8Append(char *text, size_t cap, int codepoint) {
    char bytes[4];
    int n = Utf8Storable(codepoint) ? Utf8Encode(codepoint, bytes) : 0;
    size_t len = strlen(text);
    if (n == 0 || len + (size_t)n + 1 > cap) return false;
    memcpy(text + len, bytes, (size_t)n);
    text[len + (size_t)n] = 0;
    return true;
}

bool CopyWhole(char *dst, const char *src, size_t n) {
    if (n == 0) return false;
    // A length of exactly n leaves no room for the terminator, so it counts as too long.
    bool whole = strnlen(src, n) < n;
    if (whole) safe_strncpy(dst, src, n);
    else CopyUtf8(dst, src, n);
    return whole;
}

bool KeepLine(char *buf, size_t cap, int *len, const char *line) {
    size_t n = strlen(line), used = (size_t)*len;
    // The line, its '\n' and the terminator need used + n + 2 bytes, which may be at most cap.
    if (used + n + 1 >= cap) return false;
    memcpy(buf + used, line, n);
    buf[used + n] = '\n';
    buf[used + n + 1] = 0;
    *len = (int)(used + n + 1);
    return true;
}

// The digits of a magnitude with a comma every three, after an optional minus; cut to fit cap.
static void Grouped(bool negative, unsigned long long a, char *out, size_t cap) {
    char digits[32], grouped[40];
    int n = 0;
    // Digits come out lowest first, and the do-while gives "0" for zero. A 64-bit magnitude has at
    // most 20 digits, so with 6 commas, sign and terminator it takes at most 28 of the 40 bytes in
    // grouped.
    do {
        digits[n++] = (char)('0' + a % 10);
        a /= 10;
    } while (a > 0);
    size_t o = 0;
    if (negative) grouped[o++] = '-';
    for (int i = n - 1; i >= 0; i--) {
        grouped[o++] = digits[i];
        // i is the number of digits still to come, so 1234567 gets its commas at i = 6 and i = 3.
        if (i > 0 && i % 3 == 0) grouped[o++] = ',';
    }
    grouped[o] = 0;
    safe_strncpy(out, grouped, cap);
}

static unsigned long long Magnitude(long long v) {
    // Negating in unsigned arithmetic also covers the lowest long long, whose magnitude does not
    // fit in a long long.
    return v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
}

void FormatThousands(long long v, char *out, size_t cap) { Grouped(v < 0, Magnitude(v), out, cap); }

void FormatCompact(long long v, char *out, size_t cap) {
    if (cap == 0) return;
    unsigned long long a = Magnitude(v);
    if (a < 10000ULL) {
        FormatThousands(v, out, cap);
        return;
    }
    static const char UNITS[] = "KMBTQ";
    unsigned long long unit = 1000ULL;
    int u = 0;
    while (u < 4 && a / unit >= 1000ULL) unit *= 1000ULL, u++;
    // For 2560000 the unit is 1000000: whole is 2 and tenths is 2560000 / 100000 % 10 = 5, which
    // gives "2.5M".
    unsigned long long whole = a / unit, tenths = a / (unit / 10ULL) % 10ULL;
    char text[32];
    size_t o = 0;
    if (v < 0) text[o++] = '-';
    char digits[24];
    int n = 0;
    do {
        digits[n++] = (char)('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (n > 0) text[o++] = digits[--n];
    // The digit loop has run whole down to 0, so the leading part is computed again here.
    if (a / unit < 10ULL && tenths > 0) {
        text[o++] = '.';
        text[o++] = (char)('0' + tenths);
    }
    text[o++] = UNITS[u];
    text[o] = 0;
    safe_strncpy(out, text, cap);
}

int ParseLeadingInt(const char *s, const char **end) {
    const char *p = s;
    while (IsSpace(*p)) p++;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    if (*p < '0' || *p > '9') {
        if (end) *end = s;
        return 0;
    }
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        // Past INT_MAX + 1 the value stops growing, while the loop still walks the remaining
        // digits so that *end lands behind them. The last step taken yields at most 21474836489,
        // well within long long.
        if (v <= (long long)INT_MAX + 1) v = v * 10 + (*p - '0');
    }
    if (end) *end = p;
    // The negative side reaches one further: v = 2147483648 is still exact and becomes INT_MIN.
    if (neg) return v > (long long)INT_MAX + 1 ? INT_MIN : (int)-v;
    return v > INT_MAX ? INT_MAX : (int)v;
}

bool ParseWholeInt(const char *s, int *out) {
    const char *end;
    *out = ParseLeadingInt(s, &end);
    if (end == s) return false;
    while (IsSpace(*end)) end++;
    return *end == 0;
}

bool FixedDigits(const char *s, int n, int *out) {
    int v = 0;
    for (int i = 0; i < n; i++) {
        // The terminator is no digit, so a text that is too short ends the loop here, with *out
        // untouched.
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading bytes
// ---------------------------------------------------------------------------------------------

int StreamGetc(ByteStream *s) {
    if (s->at >= s->len) {
        s->eof = true;
        return -1;
    }
    return (unsigned char)s->data[s->at++];
}

void StreamUngetc(ByteStream *s) {
    if (s->at > 0) s->at--;
    s->eof = false;
}

bool StreamGets(ByteStream *s, char *buf, size_t cap) {
    if (cap == 0) return false;
    size_t n = 0;
    int c = 0;
    while (n + 1 < cap && (c = StreamGetc(s)) >= 0) {
        buf[n++] = (char)c;
        if (c == '\n') break;
    }
    buf[n] = 0;
    return n > 0;
}

bool ReadTextLine(ByteStream *s, char *buf, size_t cap, bool *cut) {
    size_t n = 0;
    int c;
    bool any = false, lost = false;
    while ((c = StreamGetc(s)) >= 0) {
        // Set before the line break is tested, so an empty line still returns true.
        any = true;
        if (c == '\n') break;
        if (n + 1 < cap) buf[n++] = (char)c;
        else lost = true;
    }
    if (cap > 0) buf[n] = 0;
    if (cut) *cut = lost;
    return any;
}

int ReadInts(const char *data, size_t len, int *out, int count, bool *rest) {
    ByteStream s = StreamOf(data, len);
    int taken = 0;
    bool left = false; // content remains that was not taken
    // Numbers are read the way scanf's %d reads them one after another: "5-3" is 5 and -3, "12abc"
    // is 12 and then a token that is no number, where the reading stops.
    while (taken < count) {
        int c;
        do c = StreamGetc(&s);
        while (c >= 0 && IsSpace(c));
        char tok[32];
        size_t n = 0;
        if (c == '+' || c == '-') {
            tok[n++] = (char)c;
            c = StreamGetc(&s);
        }
        if (c < '0' || c > '9') {
            left = n > 0 || c >= 0;
            break;
        }
        // Digits beyond the buffer cannot change the value: 30 digits already saturate it.
        for (; c >= '0' && c <= '9'; c = StreamGetc(&s))
            if (n < sizeof tok - 1) tok[n++] = (char)c;
        // Gives back the byte that ended the number, so the '-' in "5-3" opens the next one. At
        // the end of the data no byte was taken, and stepping back would return the last digit
        // again.
        if (c >= 0) StreamUngetc(&s);
        tok[n] = 0;
        out[taken++] = ParseLeadingInt(tok, nullptr);
    }
    // With all numbers taken the loop looked no further, so white space is skipped here to see
    // whether content follows.
    if (rest && taken == count) {
        int c;
        do c = StreamGetc(&s);
        while (c >= 0 && IsSpace(c));
        left = c >= 0;
    }
    if (rest) *rest = left;
    return taken;
}
