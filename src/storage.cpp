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

// The folder part of a path ("." when there is none), for syncing the rename.
static void FolderOf(const char *path, char *out, size_t cap) {
    const char *slash = strrchr(path, '/');
    if (!slash) {
        safe_strncpy(out, ".", cap);
        return;
    }
    size_t len = (size_t)(slash - path);
    if (len == 0) len = 1; // "/name": the root
    if (len >= cap) len = cap - 1;
    memcpy(out, path, len);
    out[len] = 0;
}

bool SafeWriterOpen(SafeWriter *w, const char *path) {
    w->f = nullptr;
    w->failed = true;
    int n1 = snprintf(w->path, sizeof w->path, "%s", path);
    int n2 = snprintf(w->tmpPath, sizeof w->tmpPath, "%s.tmp", path);
    if (n1 < 0 || n2 < 0 || (size_t)n2 >= sizeof w->tmpPath) return false;

    // Keep the mode of the file being replaced; a new file gets the usual 0666 less umask.
    mode_t mode = 0666;
    struct stat st;
    bool hadOld = stat(path, &st) == 0;
    if (hadOld) mode = st.st_mode & 07777;

    int fd = open(w->tmpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    if (hadOld) (void)fchmod(fd, mode);
    w->f = fdopen(fd, "w");
    if (!w->f) {
        close(fd);
        unlink(w->tmpPath);
        return false;
    }
    w->failed = false;
    return true;
}

void SafeWriterWrite(SafeWriter *w, const void *data, size_t len) {
    if (w->failed || !w->f || len == 0) return;
    if (fwrite(data, 1, len, w->f) != len) w->failed = true;
}

void SafeWriterPrintf(SafeWriter *w, const char *fmt, ...) {
    if (w->failed || !w->f) return;
    va_list ap;
    va_start(ap, fmt);
    int n = vfprintf(w->f, fmt, ap);
    va_end(ap);
    if (n < 0) w->failed = true;
}

void SafeWriterAbort(SafeWriter *w) {
    if (w->f) {
        fclose(w->f);
        w->f = nullptr;
        unlink(w->tmpPath);
    }
    w->failed = true;
}

bool SafeWriterCommit(SafeWriter *w) {
    if (!w->f) return false;
    bool ok = !w->failed;
    // A full disk may only show at the flush or the sync; a failed sync cannot be retried.
    if (ok && fflush(w->f) != 0) ok = false;
    if (ok && ferror(w->f)) ok = false;
    if (ok && fsync(fileno(w->f)) != 0) ok = false;
    if (fclose(w->f) != 0) ok = false;
    w->f = nullptr;
    if (ok && rename(w->tmpPath, w->path) != 0) ok = false;
    if (!ok) {
        unlink(w->tmpPath);
        w->failed = true;
        return false;
    }
    // Make the rename itself durable; the new content is in place either way.
    char dir[SAFE_PATH_MAX];
    FolderOf(w->path, dir, sizeof dir);
    int dfd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)fsync(dfd);
        close(dfd);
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
