// text: bounded copies, UTF-8 boundaries and number parsing.
#include "text.h"

#include <climits>
#include <cstring>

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

bool CopyWhole(char *dst, const char *src, size_t n) {
    safe_strncpy(dst, src, n);
    return n > 0 && strnlen(src, n) < n;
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
        if (v <= (long long)INT_MAX + 1) v = v * 10 + (*p - '0');
    }
    if (end) *end = p;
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
