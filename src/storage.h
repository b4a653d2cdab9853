// storage: the raylib-free helpers every file reader and writer shares.
//
// Owns: the one safe writer (whole file to a temporary in the same folder, every write and the close
// checked, then renamed over the old file), the bounded copy, the one leading-integer parser and the
// line reader. Depends on: the C library and POSIX file calls only.
#pragma once

#include <cstddef>
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// Safe writer
// ---------------------------------------------------------------------------------------------

constexpr int SAFE_PATH_MAX = 512;
constexpr int SAFE_BUF_CAP = 16384;

struct SafeWriter {
    int fd; // the temporary file, -1 when none is open
    bool failed;
    size_t used; // bytes waiting in buf
    char path[SAFE_PATH_MAX];
    char tmpPath[SAFE_PATH_MAX];
    char buf[SAFE_BUF_CAP];
};

// Starts a save of `path`: creates "<path>.tmp" beside it afresh, removing one an interrupted save
// left there. False when it cannot (the folder is missing or read-only); nothing is left behind then.
bool SafeWriterOpen(SafeWriter *w, const char *path);
void SafeWriterWrite(SafeWriter *w, const void *data, size_t len);
// Formats with %d, %s and %% only (all any file of the program needs, and much cheaper than the
// C library's printf); any other conversion fails the save rather than write something wrong.
void SafeWriterPrintf(SafeWriter *w, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Flushes, syncs and closes the temporary file, then renames it over the target. On any failure the
// temporary file is removed, the old file is untouched and the result is false.
bool SafeWriterCommit(SafeWriter *w);
// Gives up a save that was opened: removes the temporary file.
void SafeWriterAbort(SafeWriter *w);

// One-call form for a prepared buffer.
bool SaveFileSafely(const char *path, const void *data, size_t len);

// ---------------------------------------------------------------------------------------------
// Strings and numbers
// ---------------------------------------------------------------------------------------------

// Copies at most n - 1 bytes of src into dst, zero-fills the rest of those bytes and terminates.
// Does nothing when n is 0.
void safe_strncpy(char *dst, const char *src, size_t n);

// atoi-like: skips leading white space, takes an optional sign and the digits that follow. Values
// beyond the 32-bit range stop at its ends instead of overflowing. *end (when given) points past the
// last digit taken, or at s when no digit was found; the result is then 0.
int ParseLeadingInt(const char *s, const char **end);

// Reads up to `count` whitespace-separated integers from `path` into out[], stopping at the first
// token that does not begin as an integer; a token such as 12abc gives 12 and ends the reading.
// Values not read keep what out[] held. A missing file changes nothing. Returns the number read.
int ReadIntFile(const char *path, int *out, int count);

// Reads one line of a text file into buf without its line break: at most cap - 1 bytes are kept and
// the rest of an overlong line is skipped, so it never comes back as a line of its own. False at the
// end of the file.
bool ReadTextLine(FILE *f, char *buf, size_t cap);
