// text: the small text and number helpers every layer uses.
//
// Owns: the bounded copy (safe_strncpy and its UTF-8 and whole-or-not forms), UTF-8 character
// boundaries, the one leading-integer parser, integer clamps that never wrap, blank tests, and the
// stream over a file's bytes that every reader reads them through (bytes, lines, whole numbers).
// Depends on: the C library only.
#pragma once

#include <cstddef>

// Copies at most n - 1 bytes of src into dst, zero-fills the rest of those bytes and terminates.
// Does nothing when n is 0.
void safe_strncpy(char *dst, const char *src, size_t n);

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
// A wide value stopped at the ends of the int range instead of wrapping.
inline int ClampToInt(long long v) {
    return v > 2147483647LL ? 2147483647 : v < -2147483648LL ? (-2147483647 - 1) : (int)v;
}
inline int SaturatingAdd(int a, long long b) { return ClampToInt((long long)a + b); }

inline bool IsBlank(int c) { return c == ' ' || c == '\t'; }
// White space as the C library's isspace sees it in the C locale.
inline bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
// Whether a line holds nothing but spaces and tabs.
bool IsBlankLine(const char *s);
// The rest of line after key when line starts with it, else nullptr.
const char *After(const char *line, const char *key);
// The rest of line after a word and the run of spaces and tabs that separates it from what follows,
// when line starts so; else nullptr.
const char *AfterWord(const char *line, const char *word);

// The length of the longest start of s that is at most n bytes and does not end inside a UTF-8
// character (a byte that does not start a valid sequence counts as a character of its own).
size_t Utf8Fit(const char *s, size_t n);
// safe_strncpy that cuts at a character boundary.
void CopyUtf8(char *dst, const char *src, size_t cap);

// Whether a typed character is kept by a text field: every code point from 32 up but 127, the C1
// controls 128..159, the surrogates and what lies past U+10FFFF.
bool Utf8Storable(int codepoint);
// The UTF-8 bytes of a code point into out (4 bytes); their number, 0 for one that has none.
int Utf8Encode(int codepoint, char *out);
// The code point at s and its length in bytes (1..4); a byte that starts no valid sequence is a
// character of one byte, and its code point is -1. s must not be at its end.
int Utf8Decode(const char *s, int *length);
// Where the last character of s[0..len) starts: len less one whole character (0 when len is 0).
size_t Utf8Back(const char *s, size_t len);
// Appends the UTF-8 of a storable code point to a text of cap bytes (terminator included) when the
// whole character fits; false, with nothing changed, otherwise.
bool Utf8Append(char *text, size_t cap, int codepoint);

// Copies src into dst (n bytes), a text too long cut at a character boundary, and says whether the
// whole of it fitted.
bool CopyWhole(char *dst, const char *src, size_t n);
// Appends a line and its line end to the lines kept in buf (cap bytes, *len of them used, terminated):
// what a reader keeps of a file's lines it does not know, to write them back. False, with nothing
// changed, when it does not fit.
bool KeepLine(char *buf, size_t cap, int *len, const char *line);

// A whole number with a comma between groups of three digits: "-1,234,567".
void FormatThousands(long long v, char *out, size_t cap);
// A number in a few characters: as it is below 10,000 ("9,950"), else in thousands, millions,
// billions, trillions or quadrillions with one decimal below ten ("12K", "2.5M", "-4.9K", "2B"), cut
// toward zero so that a label never claims more than there is.
void FormatCompact(long long v, char *out, size_t cap);

// atoi-like: skips leading white space, takes an optional sign and the digits that follow. Values
// beyond the 32-bit range stop at its ends instead of overflowing. *end (when given) points past the
// last digit taken, or at s when no digit was found; the result is then 0.
int ParseLeadingInt(const char *s, const char **end);
// ParseLeadingInt's value in *out; true only when s holds that number and nothing after it but blanks.
bool ParseWholeInt(const char *s, int *out);
// Exactly n decimal digits at s (no sign, no blanks), as a date's fields are written.
bool FixedDigits(const char *s, int n, int *out);

// ---------------------------------------------------------------------------------------------
// Reading bytes
// ---------------------------------------------------------------------------------------------

// A file's bytes read front to back, as stdio reads an open file: `eof` is set once a read has met
// their end, as feof would be.
struct ByteStream {
    const char *data;
    size_t len, at;
    bool eof;
};
inline ByteStream StreamOf(const char *data, size_t len) { return ByteStream{data, len, 0, false}; }
// The next byte (0..255), or -1 at the end; StreamUngetc gives back the byte just read.
int StreamGetc(ByteStream *s);
void StreamUngetc(ByteStream *s);
// As fgets: at most cap - 1 bytes, up to and with the first line break, terminated. False when no
// byte was left.
bool StreamGets(ByteStream *s, char *buf, size_t cap);
// One line into buf without its line break: at most cap - 1 bytes are kept and the rest of an
// overlong line is skipped, so it never comes back as a line of its own (*cut, when given, says so).
// False at the end.
bool ReadTextLine(ByteStream *s, char *buf, size_t cap, bool *cut = nullptr);
// Reads up to `count` whitespace-separated integers into out[], stopping at the first token that
// does not begin as an integer; a token such as 12abc gives 12 and ends the reading. Values not read
// keep what out[] held. Returns the number read; *rest (when given) says whether anything but white
// space was left unread after them.
int ReadInts(const char *data, size_t len, int *out, int count, bool *rest = nullptr);
