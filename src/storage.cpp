// storage: safe writer, bounded copy, leading-integer parser and the integer-file reader.
#include "storage.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Safe writer
// ---------------------------------------------------------------------------------------------

// Hands bytes to the temporary file; a short write (a full disk) fails the save.
static void WriteAll(SafeWriter *w, const char *p, size_t len) {
    size_t done = 0;
    while (!w->failed && done < len) {
        ssize_t n = write(w->fd, p + done, len - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) w->failed = true;
        else done += (size_t)n;
    }
}

static void Flush(SafeWriter *w) {
    WriteAll(w, w->buf, w->used);
    w->used = 0;
}

bool SafeWriterOpen(SafeWriter *w, const char *path) {
    w->fd = -1;
    w->failed = true;
    w->used = 0;
    int n1 = snprintf(w->path, sizeof w->path, "%s", path);
    int n2 = snprintf(w->tmpPath, sizeof w->tmpPath, "%s.tmp", path);
    if (n1 < 0 || n2 < 0 || (size_t)n2 >= sizeof w->tmpPath) return false;

    // Keep the mode of the file being replaced; a new file gets the usual 0666 less umask.
    mode_t mode = 0666;
    struct stat st;
    bool hadOld = stat(path, &st) == 0;
    if (hadOld) mode = st.st_mode & 07777;

    // A save cut short by a crash leaves its temporary behind. Reusing it would write through a link
    // put there, or fail for good on a leftover this user may not write (made by a run as another
    // user): remove it, and create the new one afresh.
    if (unlink(w->tmpPath) != 0 && errno != ENOENT) return false;
    w->fd = open(w->tmpPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (w->fd < 0) return false;
    if (hadOld) (void)fchmod(w->fd, mode);
    w->failed = false;
    return true;
}

void SafeWriterWrite(SafeWriter *w, const void *data, size_t len) {
    if (w->failed || w->fd < 0 || len == 0) return;
    if (w->used + len > sizeof w->buf) Flush(w);
    if (len >= sizeof w->buf) {
        WriteAll(w, (const char *)data, len); // larger than the buffer: straight through
        return;
    }
    memcpy(w->buf + w->used, data, len);
    w->used += len;
}

// Appends n bytes; short pieces, the usual case, go straight into the buffer.
static inline void Put(SafeWriter *w, const char *s, size_t n) {
    if (w->used + n <= sizeof w->buf) {
        memcpy(w->buf + w->used, s, n);
        w->used += n;
    } else {
        SafeWriterWrite(w, s, n);
    }
}

static void PutInt(SafeWriter *w, int v) {
    char out[12];
    char *e = out + sizeof out - 1;
    *e = 0;
    // In unsigned arithmetic, so the most negative int has a magnitude too.
    unsigned u = v < 0 ? 0u - (unsigned)v : (unsigned)v;
    do *--e = (char)('0' + u % 10);
    while ((u /= 10) != 0);
    if (v < 0) *--e = '-';
    Put(w, e, (size_t)(out + sizeof out - 1 - e));
}

void SafeWriterPrintf(SafeWriter *w, const char *fmt, ...) {
    if (w->failed || w->fd < 0) return;
    va_list ap;
    va_start(ap, fmt);
    const char *p = fmt;
    while (!w->failed) {
        const char *pct = strchr(p, '%');
        size_t run = pct ? (size_t)(pct - p) : strlen(p);
        Put(w, p, run);
        if (!pct) break;
        char c = pct[1];
        if (c == 'd') PutInt(w, va_arg(ap, int));
        else if (c == 's') {
            const char *str = va_arg(ap, const char *);
            Put(w, str, strlen(str));
        } else if (c == '%') Put(w, "%", 1);
        else w->failed = true; // only what the program's files need is supported
        p = pct + 2;
    }
    va_end(ap);
}

void SafeWriterAbort(SafeWriter *w) {
    if (w->fd >= 0) {
        close(w->fd);
        w->fd = -1;
        unlink(w->tmpPath);
    }
    w->failed = true;
}

bool SafeWriterCommit(SafeWriter *w) {
    if (w->fd < 0) return false;
    Flush(w);
    bool ok = !w->failed;
    // A full disk may only show at the sync; a failed sync cannot be retried. The data is on disk
    // before the rename, so whatever happens the name points at the old content or the new. The
    // folder is not synced after the rename: that would only make the new name durable sooner, and
    // it doubles the cost of the saves a held arrow makes every frame.
    if (ok && fsync(w->fd) != 0) ok = false;
    if (close(w->fd) != 0) ok = false;
    w->fd = -1;
    if (ok && rename(w->tmpPath, w->path) != 0) ok = false;
    if (!ok) {
        unlink(w->tmpPath);
        w->failed = true;
        return false;
    }
    return true;
}

bool SaveFileSafely(const char *path, const void *data, size_t len) {
    SafeWriter w;
    if (!SafeWriterOpen(&w, path)) return false;
    SafeWriterWrite(&w, data, len);
    return SafeWriterCommit(&w);
}

// ---------------------------------------------------------------------------------------------
// Strings and numbers
// ---------------------------------------------------------------------------------------------

void safe_strncpy(char *dst, const char *src, size_t n) {
    if (n == 0) return;
    // Library calls, not byte loops: the loaders copy thousands of fields per file.
    size_t len = strnlen(src, n - 1);
    memmove(dst, src, len);
    memset(dst + len, 0, n - len);
}

static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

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

int ReadIntFile(const char *path, int *out, int count) {
    FILE *f = fopen(path, "r");
    if (!f) return 0;
    int taken = 0;
    // Numbers are read the way scanf's %d reads them one after another: "5-3" is 5 and -3, "12abc"
    // is 12 and then a token that is no number, where the reading stops.
    while (taken < count) {
        int c;
        do c = fgetc(f);
        while (c != EOF && IsSpace((char)c));
        char tok[32];
        size_t len = 0;
        if (c == '+' || c == '-') {
            tok[len++] = (char)c;
            c = fgetc(f);
        }
        if (c < '0' || c > '9') break;
        // Digits beyond the buffer cannot change the value: 30 digits already saturate it.
        for (; c >= '0' && c <= '9'; c = fgetc(f))
            if (len < sizeof tok - 1) tok[len++] = (char)c;
        if (c != EOF) ungetc(c, f);
        tok[len] = 0;
        out[taken++] = ParseLeadingInt(tok, nullptr);
    }
    fclose(f);
    return taken;
}

bool ReadTextLine(FILE *f, char *buf, size_t cap) {
    size_t n = 0;
    int c;
    bool any = false;
    while ((c = fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (n + 1 < cap) buf[n++] = (char)c;
    }
    if (cap > 0) buf[n] = 0;
    return any;
}
