// storage: readers, the files noted in a run, the safe writer, and the number and line readers.
#include "storage.h"

#include "text.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Files noted in this run
// ---------------------------------------------------------------------------------------------

// Only files with a problem are noted, so a handful at most; the program's own paths are short.
constexpr int NOTED_MAX = 64;
constexpr int NOTED_PATH_CAP = 160;
enum : unsigned char { NOTE_UNREADABLE = 1, NOTE_DROPPED = 2, NOTE_BACKED_UP = 4 };

struct NotedFile {
    char path[NOTED_PATH_CAP];
    unsigned char flags;
};

static NotedFile noted[NOTED_MAX];
static int notedCount = 0;
// Set when a file could not be noted: from then on every existing file is checked for readability
// before it is replaced, so the rule still holds, only at a small cost per save.
static bool notesOverflowed = false;

static NotedFile *FindNoted(const char *path) {
    for (int i = 0; i < notedCount; i++)
        if (strcmp(noted[i].path, path) == 0) return &noted[i];
    return nullptr;
}

static void Note(const char *path, unsigned char flag) {
    NotedFile *n = FindNoted(path);
    if (!n && notedCount < NOTED_MAX && strlen(path) < sizeof n->path) {
        n = &noted[notedCount++];
        safe_strncpy(n->path, path, sizeof n->path);
        n->flags = 0;
    }
    if (n) n->flags |= flag;
    else notesOverflowed = true;
}

static const char *FirstNoted(unsigned char flag) {
    for (int i = 0; i < notedCount; i++)
        if (noted[i].flags & flag) return noted[i].path;
    return nullptr;
}

void StorageNoteDropped(const char *path) { Note(path, NOTE_DROPPED); }
const char *StorageFirstUnreadable(void) { return FirstNoted(NOTE_UNREADABLE); }
const char *StorageFirstDropped(void) { return FirstNoted(NOTE_DROPPED); }

void StorageForget(void) {
    notedCount = 0;
    notesOverflowed = false;
}

bool FolderExists(const char *path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const char *path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

static bool Unreadable(FileReader *r) {
    r->state = READ_UNREADABLE;
    Note(r->path, NOTE_UNREADABLE);
    return false;
}

static const char *memoryPath = nullptr;
static const void *memoryData = nullptr;
static size_t memoryLen = 0;

void ReaderUseMemory(const char *path, const void *data, size_t len) {
    memoryPath = path;
    memoryData = data;
    memoryLen = len;
}

bool ReaderOpen(FileReader *r, const char *path) {
    r->f = nullptr;
    r->path = path;
    r->state = READ_MISSING;
    if (memoryPath && strcmp(memoryPath, path) == 0) {
        memoryPath = nullptr;
        // fmemopen wants a buffer even for nothing.
        static char nothing[1];
        r->f = fmemopen(memoryLen ? (void *)memoryData : nothing, memoryLen ? memoryLen : 1, "r");
        if (r->f && memoryLen == 0) (void)fgetc(r->f);
        r->state = r->f ? READ_OK : READ_MISSING;
        return r->f != nullptr;
    }
    // Look before opening: opening a pipe waits for a writer, and a device may never end.
    struct stat st;
    if (stat(path, &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false; // a dangling link is missing too
        return Unreadable(r);
    }
    if (!S_ISREG(st.st_mode)) return Unreadable(r);
    // Non-blocking, and checked again once open, in case something else was put there meanwhile.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? false : Unreadable(r);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(r->f = fdopen(fd, "r"))) {
        close(fd);
        return Unreadable(r);
    }
    r->state = READ_OK;
    return true;
}

ReadState ReaderClose(FileReader *r) {
    if (!r->f) return r->state;
    bool failed = ferror(r->f) != 0;
    fclose(r->f);
    r->f = nullptr;
    if (failed) Unreadable(r);
    return r->state;
}

// ---------------------------------------------------------------------------------------------
// Safe writer
// ---------------------------------------------------------------------------------------------

// Follows symbolic links from path to the name of the file they lead to, which need not exist (a
// dangling link is saved at its target). False on a loop or a name too long.
static bool ResolveLinks(const char *path, char *out, size_t cap) {
    char cur[SAFE_PATH_MAX];
    if ((size_t)snprintf(cur, sizeof cur, "%s", path) >= sizeof cur) return false;
    for (int hop = 0; hop < 40; hop++) {
        char target[SAFE_PATH_MAX];
        ssize_t n = readlink(cur, target, sizeof target - 1);
        if (n < 0) return (size_t)snprintf(out, cap, "%s", cur) < cap; // not a link (or not there)
        target[n] = 0;
        const char *slash = strrchr(cur, '/');
        char next[SAFE_PATH_MAX];
        int len = target[0] == '/' || !slash ? snprintf(next, sizeof next, "%s", target)
                                             : snprintf(next, sizeof next, "%.*s/%s", (int)(slash - cur), cur, target);
        if (len < 0 || (size_t)len >= sizeof next) return false;
        memcpy(cur, next, (size_t)len + 1);
    }
    return false;
}

// A guard the user set (chmod a-w) holds even for root, whom the permission bits do not stop.
static bool MayWrite(const char *path, const struct stat *st) {
    if (faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0) return false;
    return geteuid() != 0 || (st->st_mode & 0222) != 0;
}

// Creates a fresh temporary beside w->path. A save cut short by a crash leaves its temporary behind;
// reusing it would write through a link put there, or fail for good on one this user may not write:
// remove it, and when that is not possible (a folder, another user's file) take the next free name.
static bool CreateTemp(SafeWriter *w, mode_t mode) {
    for (int k = 0; k < 8; k++) {
        int n = k == 0 ? snprintf(w->tmpPath, sizeof w->tmpPath, "%s.tmp", w->path)
                       : snprintf(w->tmpPath, sizeof w->tmpPath, "%s.%d.tmp", w->path, k);
        if (n < 0 || (size_t)n >= sizeof w->tmpPath) return false;
        (void)unlink(w->tmpPath);
        w->fd = open(w->tmpPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (w->fd >= 0) return true;
        if (errno != EEXIST && errno != EISDIR && errno != EACCES && errno != EPERM) return false;
    }
    return false;
}

// Opens a save of w->path itself (no links followed, no rule checked): the common last step.
static bool OpenResolved(SafeWriter *w, const struct stat *old) {
    // Keep the mode and owner of the file being replaced; a new file gets the usual 0666 less umask.
    mode_t mode = old ? old->st_mode & 07777 : 0666;
    if (!CreateTemp(w, mode)) return false;
    if (old) {
        (void)fchmod(w->fd, mode);
        // A run as root must not leave the user a file only root may write.
        if (geteuid() == 0) (void)fchown(w->fd, old->st_uid, old->st_gid);
    }
    w->failed = false;
    return true;
}

static bool CanStillRead(const char *path) {
    FileReader r;
    bool ok = ReaderOpen(&r, path);
    ReaderClose(&r);
    return ok;
}

// Copies the file as it is now to "<file>.bak" (replacing an older one) through the same safe writer.
static bool KeepBackup(const char *file) {
    SafeWriter b;
    b.fd = -1;
    b.used = 0;
    b.mem = nullptr;
    if ((size_t)snprintf(b.path, sizeof b.path, "%s.bak", file) >= sizeof b.path) return false;
    FileReader r;
    if (!ReaderOpen(&r, file)) return r.state == READ_MISSING; // nothing there to keep
    struct stat st;
    bool ok = fstat(fileno(r.f), &st) == 0 && OpenResolved(&b, &st);
    if (ok) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, r.f)) > 0) SafeWriterWrite(&b, chunk, n);
    }
    if (ReaderClose(&r) != READ_OK) ok = false;
    if (!ok) {
        SafeWriterAbort(&b);
        return false;
    }
    return SafeWriterCommit(&b);
}

bool SafeWriterOpen(SafeWriter *w, const char *path) {
    w->fd = -1;
    w->failed = true;
    w->used = 0;
    w->mem = nullptr;
    w->tmpPath[0] = 0;
    NotedFile *n = FindNoted(path);
    if (n && (n->flags & NOTE_UNREADABLE)) return false; // it may hold what we never saw
    if (!ResolveLinks(path, w->path, sizeof w->path)) return false;
    struct stat st;
    bool hadOld = stat(w->path, &st) == 0;
    if (hadOld) {
        if (!S_ISREG(st.st_mode) || !MayWrite(w->path, &st)) return false;
        if (notesOverflowed && !n && !CanStillRead(w->path)) return false;
        if (n && (n->flags & NOTE_DROPPED) && !(n->flags & NOTE_BACKED_UP)) {
            if (!KeepBackup(w->path)) return false;
            n->flags |= NOTE_BACKED_UP;
        }
    } else if (errno != ENOENT) {
        return false;
    }
    return OpenResolved(w, hadOld ? &st : nullptr);
}

// Writes every byte, through interruptions; false on a short write (a full disk).
static bool WriteFully(int fd, const char *p, size_t len) {
    size_t done = 0;
    while (done < len) {
        ssize_t n = write(fd, p + done, len - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

// Hands bytes to the temporary file; a short write fails the save.
static void WriteAll(SafeWriter *w, const char *p, size_t len) {
    if (w->failed) return;
    if (w->mem) {
        if (w->memLen + len > w->memCap) w->failed = true;
        else memcpy(w->mem + w->memLen, p, len), w->memLen += len;
        return;
    }
    if (!WriteFully(w->fd, p, len)) w->failed = true;
}

static void Flush(SafeWriter *w) {
    WriteAll(w, w->buf, w->used);
    w->used = 0;
}

void SafeWriterOpenMemory(SafeWriter *w, char *mem, size_t cap) {
    w->fd = -1;
    w->failed = false;
    w->used = 0;
    w->mem = mem;
    w->memCap = cap;
    w->memLen = 0;
    w->path[0] = w->tmpPath[0] = 0;
}

size_t SafeWriterMemoryEnd(SafeWriter *w) {
    Flush(w);
    return w->failed ? (size_t)-1 : w->memLen;
}

void SafeWriterWrite(SafeWriter *w, const void *data, size_t len) {
    if (w->failed || (w->fd < 0 && !w->mem) || len == 0) return;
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
    if (w->failed || (w->fd < 0 && !w->mem)) return;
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

bool AppendToFile(const char *path, const void *data, size_t len) {
    NotedFile *n = FindNoted(path);
    if (n && (n->flags & NOTE_UNREADABLE)) return false;
    char target[SAFE_PATH_MAX];
    if (!ResolveLinks(path, target, sizeof target)) return false;
    struct stat st;
    if (stat(target, &st) == 0) {
        if (!S_ISREG(st.st_mode) || !MayWrite(target, &st)) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    int fd = open(target, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && WriteFully(fd, (const char *)data, len);
    if (close(fd) != 0) ok = false;
    return ok;
}

bool SaveFileSafely(const char *path, const void *data, size_t len) {
    SafeWriter w;
    if (!SafeWriterOpen(&w, path)) return false;
    SafeWriterWrite(&w, data, len);
    return SafeWriterCommit(&w);
}

bool SaveWith(const char *path, void (*write)(SafeWriter *w)) {
    SafeWriter w;
    if (!SafeWriterOpen(&w, path)) return false;
    write(&w);
    return SafeWriterCommit(&w);
}

// ---------------------------------------------------------------------------------------------
// Number and line readers
// ---------------------------------------------------------------------------------------------

int ReadIntFile(const char *path, int *out, int count, bool *rest) {
    if (rest) *rest = false;
    FileReader r;
    if (!ReaderOpen(&r, path)) return 0;
    FILE *f = r.f;
    int taken = 0;
    bool left = false; // content remains that was not taken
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
        if (c < '0' || c > '9') {
            left = len > 0 || c != EOF;
            break;
        }
        // Digits beyond the buffer cannot change the value: 30 digits already saturate it.
        for (; c >= '0' && c <= '9'; c = fgetc(f))
            if (len < sizeof tok - 1) tok[len++] = (char)c;
        if (c != EOF) ungetc(c, f);
        tok[len] = 0;
        out[taken++] = ParseLeadingInt(tok, nullptr);
    }
    if (rest && taken == count) {
        int c;
        do c = fgetc(f);
        while (c != EOF && IsSpace((char)c));
        left = c != EOF;
    }
    if (rest) *rest = left;
    ReaderClose(&r);
    return taken;
}

bool ReadTextLine(FILE *f, char *buf, size_t cap, bool *cut) {
    size_t n = 0;
    int c;
    bool any = false, lost = false;
    while ((c = fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (n + 1 < cap) buf[n++] = (char)c;
        else lost = true;
    }
    if (cap > 0) buf[n] = 0;
    if (cut) *cut = lost;
    return any;
}
