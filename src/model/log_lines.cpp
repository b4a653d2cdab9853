// log_lines: a file streamed line by line through a fixed buffer, and bytes in memory.
#include "log_lines.h"

#include "history.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// State of the one open file
// ---------------------------------------------------------------------------------------------

struct FileSource {
    FileReader reader;
    // The longest line there is and as much again, so that a line is always whole in it once the rest
    // moves to the front (128 KB).
    char buf[2 * HISTORY_LINE_CAP];
    size_t start, fill;
    long long bufAt; // where in the file buf begins
    bool skipping;   // in the rest of an overlong line
    bool ended;
};

static FileSource file;

struct BytesSource {
    const char *bytes;
    size_t len, pos;
};

static BytesSource bytes;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// A line as the readers take it: its CR gone (a log edited by hand elsewhere), too long for any
// history line passed over.
static void Hand(LogLine *out, const char *text, size_t len, long long at) {
    if (text && len > 0 && text[len - 1] == '\r') len--;
    out->overlong = !text || len >= (size_t)HISTORY_LINE_CAP;
    out->text = out->overlong ? nullptr : text;
    out->len = out->overlong ? 0 : len;
    out->at = at;
}

// ---------------------------------------------------------------------------------------------
// A file
// ---------------------------------------------------------------------------------------------

static bool FileNext(LogLines *src, LogLine *out) {
    FileSource *f = (FileSource *)src->self;
    if (!f->reader.f) return false;
    for (;;) {
        char *nl = (char *)memchr(f->buf + f->start, '\n', f->fill - f->start);
        if (nl) {
            size_t from = f->start, len = (size_t)(nl - f->buf) - from;
            bool skipped = f->skipping;
            f->skipping = false;
            f->start = from + len + 1;
            if (skipped) continue; // the end of a line already handed over as overlong
            Hand(out, f->buf + from, len, f->bufAt + (long long)from);
            return true;
        }
        if (f->ended) {
            if (f->fill == f->start || f->skipping) return false;
            Hand(out, f->buf + f->start, f->fill - f->start, f->bufAt + (long long)f->start); // unended
            f->start = f->fill;
            return true;
        }
        if (f->fill - f->start >= (size_t)HISTORY_LINE_CAP) {
            bool first = !f->skipping;
            f->skipping = true;
            f->start = f->fill;
            if (first) {
                Hand(out, nullptr, 0, -1);
                return true;
            }
        }
        memmove(f->buf, f->buf + f->start, f->fill - f->start);
        f->fill -= f->start;
        f->bufAt += (long long)f->start;
        f->start = 0;
        size_t n = fread(f->buf + f->fill, 1, sizeof f->buf - f->fill, f->reader.f);
        if (n == 0) f->ended = true;
        f->fill += n;
    }
}

static const char *FileAgain(LogLines *src, long long at, size_t len) {
    FileSource *f = (FileSource *)src->self;
    if (!f->reader.f || !f->ended || ferror(f->reader.f) || at < 0 || len > sizeof f->buf) return nullptr;
    if (fseek(f->reader.f, (long)at, SEEK_SET) != 0 || fread(f->buf, 1, len, f->reader.f) != len) return nullptr;
    f->start = f->fill = 0; // the buffer holds this line now, not the stream
    return f->buf;
}

void LogFileOpen(LogLines *src, const char *path) {
    file.start = file.fill = 0;
    file.skipping = file.ended = false;
    ReaderPeek(&file.reader, path);
    // Offsets are the file's: a byte-order mark the reader passed over counts.
    file.bufAt = file.reader.f ? ftell(file.reader.f) : 0;
    src->next = FileNext;
    src->again = FileAgain;
    src->state = file.reader.state;
    src->self = &file;
}

ReadState LogFileClose(LogLines *src) {
    FileSource *f = (FileSource *)src->self;
    src->state = ReaderClose(&f->reader);
    return src->state;
}

// ---------------------------------------------------------------------------------------------
// Bytes
// ---------------------------------------------------------------------------------------------

static bool BytesNext(LogLines *src, LogLine *out) {
    BytesSource *b = (BytesSource *)src->self;
    if (b->pos >= b->len) return false;
    const char *from = b->bytes + b->pos;
    const char *nl = (const char *)memchr(from, '\n', b->len - b->pos);
    size_t len = nl ? (size_t)(nl - from) : b->len - b->pos;
    Hand(out, from, len, (long long)b->pos);
    b->pos += len + (nl ? 1 : 0);
    return true;
}

static const char *BytesAgain(LogLines *src, long long at, size_t len) {
    BytesSource *b = (BytesSource *)src->self;
    if (at < 0 || (size_t)at > b->len || len > b->len - (size_t)at) return nullptr;
    return b->bytes + at;
}

void LogBytesOpen(LogLines *src, const char *data, size_t len) {
    bytes = BytesSource{data, len, 0};
    src->next = BytesNext;
    src->again = BytesAgain;
    src->state = READ_OK;
    src->self = &bytes;
}
