// log_lines: a file streamed line by line through a fixed buffer, bytes in memory, and a folder's
// logs merged by time.
#include "log_lines.h"

#include "history.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// State of the open files
// ---------------------------------------------------------------------------------------------

struct FileSource {
    FileReader reader;
    // The longest line there is and room to read on, so that a line is always whole in it once the
    // rest moves to the front (80 KB). A buffer is touched only as far as its log fills it.
    char buf[HISTORY_LINE_CAP + (16 << 10)];
    size_t start, fill;
    long long bufAt; // where in the file buf begins
    bool skipping;   // in the rest of an overlong line
    bool ended;
};

// One for a log read alone, or one for each log of a folder read merged.
static FileSource files[LOG_FILES_MAX];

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

// Opens the file at path in f; its state.
static ReadState FileStart(FileSource *f, const char *path) {
    f->start = f->fill = 0;
    f->skipping = f->ended = false;
    ReaderPeek(&f->reader, path);
    // Offsets are the file's: a byte-order mark the reader passed over counts.
    f->bufAt = f->reader.f ? ftell(f->reader.f) : 0;
    return f->reader.state;
}

void LogFileOpen(LogLines *src, const char *path) {
    src->next = FileNext;
    src->again = FileAgain;
    src->state = FileStart(&files[0], path);
    src->self = &files[0];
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

// ---------------------------------------------------------------------------------------------
// A folder's logs, merged by time
// ---------------------------------------------------------------------------------------------

// A line's place in the merged log: which log, and where in it.
constexpr int LOG_AT_SHIFT = 40;   // a log of up to a terabyte
constexpr int SAME_TIME_MAX = 256; // lines of one second remembered to pass over a copy's doubles

struct MergedLog {
    char path[288]; // a plain name of up to 255 bytes while the folder is listed, then folder/name
    bool copy;      // a sync tool's copy of another log: what it shares with that one is there already
    LogLines src;
    LogLine head; // its next line, when has
    bool has;
    long long time; // the order of the head's time (of the line before it, when it says none)
};

struct SameTime {
    unsigned long long hash;
    int log;
    bool matched;
};

static struct {
    MergedLog logs[LOG_FILES_MAX];
    int count;
    int handed; // the log whose head was handed over last: it moves on at the next call
    bool anyCopy;
    bool overflow;
    long long runTime; // the time of the lines in `same`
    SameTime same[SAME_TIME_MAX];
    int sameCount;
    char unreadable[288];
} merged;

static void Advance(MergedLog *m) {
    m->has = m->src.state == READ_OK && m->src.next(&m->src, &m->head);
    long long t;
    // A log alone is handed over as it is: no time needs reading.
    if (m->has && merged.count > 1 && !m->head.overlong && HistoryLineTime(m->head.text, m->head.len, &t)) m->time = t;
}

static unsigned long long LineHash(const LogLine *l) {
    unsigned long long h = 14695981039346656037ULL;
    for (size_t i = 0; i < l->len; i++) h = (h ^ (unsigned char)l->text[i]) * 1099511628211ULL;
    return h;
}

// Whether the line of log i at the run's time is one a copy shares with another log, handed over
// already; else it is remembered for the lines after it.
static bool SeenInAnother(int i, const LogLine *l) {
    unsigned long long h = LineHash(l);
    for (int k = 0; k < merged.sameCount; k++) {
        SameTime *s = &merged.same[k];
        if (s->matched || s->log == i || s->hash != h) continue;
        if (!merged.logs[i].copy && !merged.logs[s->log].copy) continue;
        s->matched = true;
        return true;
    }
    if (merged.sameCount < SAME_TIME_MAX) merged.same[merged.sameCount++] = SameTime{h, i, false};
    return false;
}

static bool MergedNext(LogLines *src, LogLine *out) {
    if (src->state != READ_OK) return false;
    for (;;) {
        if (merged.handed >= 0) Advance(&merged.logs[merged.handed]);
        merged.handed = -1;
        int best = -1;
        for (int i = 0; i < merged.count; i++) {
            const MergedLog *m = &merged.logs[i];
            if (m->has && (best < 0 || m->time < merged.logs[best].time)) best = i;
        }
        if (best < 0) return false;
        MergedLog *m = &merged.logs[best];
        merged.handed = best;
        if (merged.anyCopy && !m->head.overlong) {
            if (m->time != merged.runTime) merged.runTime = m->time, merged.sameCount = 0;
            if (SeenInAnother(best, &m->head)) continue;
        }
        *out = m->head;
        out->at = m->head.at < 0 ? -1 : ((long long)best << LOG_AT_SHIFT) | m->head.at;
        return true;
    }
}

static const char *MergedAgain(LogLines *, long long at, size_t len) {
    if (at < 0) return nullptr;
    int i = (int)(at >> LOG_AT_SHIFT);
    if (i >= merged.count) return nullptr;
    LogLines *one = &merged.logs[i].src;
    return one->again(one, at & ((1LL << LOG_AT_SHIFT) - 1), len);
}

static void AddLog(const char *name, bool, void *) {
    if (!HistoryLogName(name)) return;
    for (int i = 0; i < merged.count; i++) // still plain names while the folder is listed
        if (strcmp(merged.logs[i].path, name) == 0) return;
    if (merged.count == LOG_FILES_MAX) {
        if (!merged.overflow) snprintf(merged.unreadable, sizeof merged.unreadable, "%s", name);
        merged.overflow = true;
        return;
    }
    MergedLog *m = &merged.logs[merged.count];
    char original[256];
    m->copy = ConflictCopyOriginal(name, original, sizeof original);
    if ((size_t)snprintf(m->path, sizeof m->path, "%s", name) >= sizeof m->path) return;
    merged.count++;
}

// saves/history.txt first, then by name: the order lines of the same time keep.
static int LogOrder(const void *a, const void *b) {
    const char *x = ((const MergedLog *)a)->path, *y = ((const MergedLog *)b)->path;
    bool oldX = strcmp(x, "history.txt") == 0, oldY = strcmp(y, "history.txt") == 0;
    if (oldX != oldY) return oldX ? -1 : 1;
    return strcmp(x, y);
}

void LogMergedOpen(LogLines *src, const char *folder) {
    merged.count = 0;
    merged.handed = -1;
    merged.anyCopy = merged.overflow = false;
    merged.runTime = LLONG_MIN;
    merged.sameCount = 0;
    merged.unreadable[0] = 0;
    src->next = MergedNext;
    src->again = MergedAgain;
    src->self = &merged;
    bool listed = StorageEachEntry(folder, AddLog, nullptr);
    // The log of earlier versions counts also when it is a link (to a synced folder, say), as it did.
    if (strcmp(folder, HISTORY_FOLDER) == 0 && PathExists(PATH_HISTORY)) AddLog("history.txt", false, nullptr);
    qsort(merged.logs, (size_t)merged.count, sizeof merged.logs[0], LogOrder);
    src->state = READ_MISSING;
    if (!listed && FolderExists(folder)) {
        snprintf(merged.unreadable, sizeof merged.unreadable, "%s", folder);
        src->state = READ_UNREADABLE;
    }
    if (merged.overflow) src->state = READ_UNREADABLE;
    for (int i = 0; i < merged.count; i++) {
        MergedLog *m = &merged.logs[i];
        char name[sizeof m->path];
        memcpy(name, m->path, sizeof name);
        int n = snprintf(m->path, sizeof m->path, "%s/%s", folder, name);
        if (n < 0 || (size_t)n >= sizeof m->path) m->path[0] = 0; // opens nothing: counted unreadable
        m->src.next = FileNext;
        m->src.again = FileAgain;
        m->src.self = &files[i];
        m->src.state = FileStart(&files[i], m->path);
        m->time = LLONG_MIN;
        m->has = false;
        merged.anyCopy = merged.anyCopy || m->copy;
        if (m->src.state == READ_UNREADABLE && src->state != READ_UNREADABLE) {
            snprintf(merged.unreadable, sizeof merged.unreadable, "%s", m->path);
            src->state = READ_UNREADABLE;
        }
        if (m->src.state == READ_OK && src->state == READ_MISSING) src->state = READ_OK;
    }
    if (src->state != READ_OK) return;
    for (int i = 0; i < merged.count; i++) Advance(&merged.logs[i]);
}

ReadState LogMergedClose(LogLines *src) {
    for (int i = 0; i < merged.count; i++) {
        MergedLog *m = &merged.logs[i];
        if (!m->src.self) continue;
        ReadState s = LogFileClose(&m->src);
        if (s == READ_UNREADABLE && src->state != READ_UNREADABLE) {
            snprintf(merged.unreadable, sizeof merged.unreadable, "%s", m->path);
            src->state = READ_UNREADABLE;
        }
    }
    return src->state;
}

const char *LogMergedUnreadable(void) { return merged.unreadable[0] ? merged.unreadable : nullptr; }
