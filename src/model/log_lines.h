// log_lines: the change log's lines, handed over one by one from wherever they are kept.
//
// Owns: LogLines, a source of a log's lines in the log's order, and the two sources there are: a
// file streamed through one fixed buffer, and bytes already in memory. Whatever reads the whole log
// (the History view's figures, the achievements) reads it through a LogLines, so another source
// (several logs merged by time) feeds them all alike: it fills in next and again. Depends on:
// history (the longest line), storage (ReaderPeek). No raylib.
#pragma once

#include "storage.h"

#include <cstddef>

struct LogLine {
    const char *text; // without its line break; valid until the next call on the source
    size_t len;
    long long at;  // where the source finds the line again
    bool overlong; // longer than any history line: passed over whole, text null
};

struct LogLines {
    // The next line; false after the last.
    bool (*next)(LogLines *src, LogLine *out);
    // The line found at `at`, of len bytes, once more (a second look at a few lines once the last is
    // read); null when it cannot be read again.
    const char *(*again)(LogLines *src, long long at, size_t len);
    ReadState state; // READ_MISSING and READ_UNREADABLE give no line; a read error on the way: unreadable
    void *self;      // the source's own state
};

// The log at path (nothing in it is remembered as seen: a log is only looked at). One file at a time:
// the buffer is shared. LogFileClose when done, which gives the final state.
void LogFileOpen(LogLines *src, const char *path);
ReadState LogFileClose(LogLines *src);
// bytes[0..len), which must outlive the reading. Lines longer than any history line are handed over
// whole (the readers pass them over).
void LogBytesOpen(LogLines *src, const char *bytes, size_t len);
