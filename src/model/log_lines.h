// log_lines: the change log's lines, handed over one by one from wherever they are kept.
//
// Owns: LogLines, a source of a log's lines in the log's order, and the sources there are: a file
// streamed through a fixed buffer, bytes already in memory, and every machine's log of a folder
// merged by time. Whatever reads the whole history (the History view's figures, the achievements,
// the export) reads it through a LogLines, so they all read the merged logs alike. Depends on:
// history (the longest line, the time a line says, which files are logs), storage (ReaderPeek, the
// folder's files, the names sync tools give their copies). No raylib.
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

// The log at path (nothing in it is remembered as seen: a log is only looked at). One source of files
// at a time (this or the merged logs): the buffers are shared. LogFileClose when done, which gives
// the final state.
void LogFileOpen(LogLines *src, const char *path);
ReadState LogFileClose(LogLines *src);

// Every log in folder (HistoryLogName: the machines' own, saves/history.txt of earlier versions, and
// a sync tool's copy of a log) read as one log, line by line in the order of the times they say
// (HistoryLineTime; a line without one stays after the line before it in its own log; lines of the
// same time in their logs' order: saves/history.txt first, then by name). A line that a copy of a log
// shares with its original, at the same time, is handed over once. The state: unreadable when any
// log is (or the folder cannot be listed, or holds more than LOG_FILES_MAX logs), missing when there
// is no log, else READ_OK. LogMergedClose when done, which gives the final state; LogMergedUnreadable
// names the log that made it unreadable.
constexpr int LOG_FILES_MAX = 64;
void LogMergedOpen(LogLines *src, const char *folder);
ReadState LogMergedClose(LogLines *src);
const char *LogMergedUnreadable(void);
// bytes[0..len), which must outlive the reading. Lines longer than any history line are handed over
// whole (the readers pass them over).
void LogBytesOpen(LogLines *src, const char *bytes, size_t len);
