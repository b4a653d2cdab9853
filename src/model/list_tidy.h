// list_tidy: the tidy-up of the word-list files a user may edit by hand.
//
// Owns: DedupeSortTextFile and its case-folding comparison, and the reader that takes a list file's
// entries. A list file is a leading block of blank and '#' lines, kept byte for byte, then one entry
// per line; the tidy-up trims the entries, drops blank lines and case-insensitive repeats (the first
// form wins) and sorts the rest. Both read a file's bytes. Depends on: storage, text (the byte stream).
// No raylib.
#pragma once

#include <cstddef>

constexpr int TIDY_LINE_CAP = 256;  // a physical line holds at most 255 bytes
constexpr int TIDY_ENTRY_CAP = 128; // an entry holds at most 127 bytes
constexpr int TIDY_MAX_ENTRIES = 2048;
constexpr int TIDY_HEADER_CAP = 4096; // the comment block holds at most 4095 bytes

enum TidyResult {
    TIDY_MISSING,      // could not be opened or read: nothing changed
    TIDY_UNCHANGED,    // already tidy: not rewritten
    TIDY_REWRITTEN,    // rewritten tidied
    TIDY_TOO_LARGE,    // beyond the limits above (or holding a NUL byte): left untouched
    TIDY_WRITE_FAILED, // could not be rewritten: the old file stays
};

TidyResult DedupeSortTextFile(const char *path);
// The tidy-up of a list file's bytes: TIDY_UNCHANGED, TIDY_TOO_LARGE, or TIDY_REWRITTEN when its tidy
// form differs, which TidyListWrite then writes (until the next TidyListRead).
TidyResult TidyListRead(const char *data, size_t len);
struct SafeWriter;
void TidyListWrite(SafeWriter *w);

// 'A'..'Z' to lower case; every other byte as it is.
inline unsigned char FoldAZ(unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c; }

// Reading a list's entries: every line trimmed of blanks and line ends, blank and '#' lines skipped,
// each entry cut to 47 characters, at most `capacity` entries. A line is read lineCap - 1 bytes at a
// time at most and the rest of a longer one is skipped, so its tail never becomes an entry.
constexpr int LIST_WORD_CAP = 48;
enum ListFileState {
    LIST_READ,       // opened and read to its end (or to capacity)
    LIST_MISSING,    // there is no such file
    LIST_UNREADABLE, // there, but it could not be opened or read
};
// The entries of a list file's bytes; their number.
int ListEntriesRead(const char *data, size_t len, char (*entries)[LIST_WORD_CAP], int capacity, size_t lineCap);
// ListEntriesRead of the file at path (0 entries when it cannot be opened); *state when given.
int ReadListEntries(const char *path, char (*entries)[LIST_WORD_CAP], int capacity, size_t lineCap,
                    ListFileState *state);

// Rewrites the file whole with these entries as new last lines (a line break first when the old content
// lacks its last one); made when missing. The old file stays as it was when this fails, and a file
// that is there but unreadable, or more than a reading takes, is never replaced.
bool ListFileAppend(const char *path, const char *const *entries, int count);

// Seeds a list file with its defaults: the comment block "# Kestovar <title>", "# One <what> per line.
// Lines starting with # are ignored.", "#", then one entry per line, as the tidy-up would leave them
// (sorted, repeats gone). False when it could not be written.
bool WriteDefaultListFile(const char *path, const char *title, const char *what, const char *const *entries, int count);

// Reads a list file; when it yields no entry, entries takes the defaults (at most capacity, in their
// order) and the file is seeded with them, unless it is there but unreadable: it may hold the user's entries, so it is
// never replaced. A file that cannot be written still leaves the defaults for this run. Returns the count.
int ReadListOrSeed(const char *path, const char *title, const char *what, char (*entries)[LIST_WORD_CAP], int capacity,
                   size_t lineCap, const char *const *defaults, int count);

// Byte order after folding 'A'..'Z' to lower case; a proper prefix sorts first.
int DedupeSortStrCmpCI(const char *a, const char *b);
// The same, in the form qsort takes, for rows of TIDY_ENTRY_CAP bytes.
int DedupeSortRowCmp(const void *a, const void *b);
