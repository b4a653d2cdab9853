// storage: readers, the files noted in a run, the safe writer, and the number and line readers.
#include "storage.h"

#include "text.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Files known in this run
// ---------------------------------------------------------------------------------------------

// Every file the program reads or writes is known by the name it uses: a few dozen at most.
constexpr int KNOWN_MAX = 192;
constexpr int KNOWN_PATH_CAP = 160;
constexpr int KNOWN_WHAT_CAP = 192;
// Files up to this size are hashed when read, so that one whose identity changed can be compared by
// its bytes; larger ones count as changed whenever their identity does.
constexpr off_t HASH_MAX = 4 << 20;
constexpr int BACKUP_NUMBER_MAX = 9999;

enum : unsigned char {
    NOTE_UNREADABLE = 1, // there, but could not be read: never written over in this run
    NOTE_DROPPED = 2,    // its reader could not keep all of it: a backup before the first save
    NOTE_BACKED_UP = 4,
    NOTE_SWEPT = 8, // leftover temporaries of dead writers beside it removed
    NOTE_SEEN = 16, // its state on disk, as this run last read or wrote it, is below
};

struct KnownFile {
    char path[KNOWN_PATH_CAP];
    unsigned char flags;
    // With NOTE_SEEN: whether it was there, and then its identity and the hash of its bytes.
    bool exists, hashed;
    dev_t dev;
    ino_t ino;
    off_t size;
    long long mtimeNs;
    unsigned long long hash;
    char backup[KNOWN_PATH_CAP]; // with NOTE_DROPPED: the name its backup takes
    char what[KNOWN_WHAT_CAP];   // with NOTE_DROPPED: the first thing its reader said it dropped
};

static KnownFile known[KNOWN_MAX];
static int knownCount = 0;
// Set when a file could not be noted: from then on every existing file is checked for readability
// before it is replaced, so the rule still holds, only at a small cost per save. Such a file's
// outside changes go unseen.
static bool notesOverflowed = false;

static KnownFile *FindKnown(const char *path) {
    for (int i = 0; i < knownCount; i++)
        if (strcmp(known[i].path, path) == 0) return &known[i];
    return nullptr;
}

// The entry of path, made when there is none; null when the table is full or the name too long.
static KnownFile *Known(const char *path) {
    KnownFile *k = FindKnown(path);
    if (k) return k;
    if (knownCount >= KNOWN_MAX || strlen(path) >= sizeof k->path) {
        notesOverflowed = true;
        return nullptr;
    }
    k = &known[knownCount++];
    memset(k, 0, sizeof *k);
    safe_strncpy(k->path, path, sizeof k->path);
    return k;
}

static void Note(const char *path, unsigned char flag) {
    if (KnownFile *k = Known(path)) k->flags |= flag;
}

static const char *FirstNoted(unsigned char flag) {
    for (int i = 0; i < knownCount; i++)
        if (known[i].flags & flag) return known[i].path;
    return nullptr;
}

static long long MtimeNs(const struct stat *st) {
    return (long long)st->st_mtim.tv_sec * 1000000000LL + st->st_mtim.tv_nsec;
}

static bool SameIdentity(const KnownFile *k, const struct stat *st) {
    return k->dev == st->st_dev && k->ino == st->st_ino && k->size == st->st_size && k->mtimeNs == MtimeNs(st);
}

// FNV-1a, 64 bits: enough to tell an edited file from the one this run saw.
constexpr unsigned long long HASH_START = 14695981039346656037ULL;
static unsigned long long HashBytes(unsigned long long h, const char *p, size_t n) {
    for (size_t i = 0; i < n; i++) h = (h ^ (unsigned char)p[i]) * 1099511628211ULL;
    return h;
}

// The hash of an open file's bytes, read from its start without moving its offset. False on an
// error or a file larger than HASH_MAX.
static bool HashFile(int fd, off_t size, unsigned long long *out) {
    if (size > HASH_MAX) return false;
    static char chunk[65536];
    unsigned long long h = HASH_START;
    off_t at = 0;
    for (;;) {
        ssize_t n = pread(fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        h = HashBytes(h, chunk, (size_t)n);
        at += n;
    }
    *out = h;
    return true;
}

// What this run now knows of path on disk: gone (st null), or the file of identity st whose bytes
// (when they are all there and small enough) are hashed.
static void Seen(const char *path, const struct stat *st, const char *bytes, size_t len, bool whole) {
    KnownFile *k = Known(path);
    if (!k) return;
    k->flags |= NOTE_SEEN;
    k->exists = st != nullptr;
    if (!k->exists) return;
    k->dev = st->st_dev, k->ino = st->st_ino, k->size = st->st_size, k->mtimeNs = MtimeNs(st);
    k->hashed = whole && len <= (size_t)HASH_MAX;
    if (k->hashed) k->hash = HashBytes(HASH_START, bytes, len);
}

// The first free backup name of file: "<file>.bak", then "<file>.2.bak", "<file>.3.bak", ...
static bool FreeBackupName(const char *file, char *out, size_t cap) {
    for (int n = 1; n <= BACKUP_NUMBER_MAX; n++) {
        int len = n == 1 ? snprintf(out, cap, "%s.bak", file) : snprintf(out, cap, "%s.%d.bak", file, n);
        if (len < 0 || (size_t)len >= cap) return false;
        struct stat st;
        if (lstat(out, &st) != 0 && errno == ENOENT) return true;
    }
    return false;
}

void StorageNoteDropped(const char *path) {
    KnownFile *k = Known(path);
    if (!k) return;
    if (!(k->flags & NOTE_DROPPED) && !FreeBackupName(path, k->backup, sizeof k->backup)) k->backup[0] = 0;
    k->flags |= NOTE_DROPPED;
}

void StorageNoteDroppedWhat(const char *path, const char *what) {
    StorageNoteDropped(path);
    KnownFile *k = FindKnown(path);
    if (k && !k->what[0]) CopyUtf8(k->what, what, sizeof k->what);
}

const char *StorageDroppedWhat(const char *path) {
    KnownFile *k = FindKnown(path);
    return k && (k->flags & NOTE_DROPPED) && k->what[0] ? k->what : nullptr;
}

const char *StorageFirstUnreadable(void) { return FirstNoted(NOTE_UNREADABLE); }
const char *StorageFirstDropped(void) { return FirstNoted(NOTE_DROPPED); }

int StorageCountDropped(void) {
    int n = 0;
    for (int i = 0; i < knownCount; i++) n += (known[i].flags & NOTE_DROPPED) != 0;
    return n;
}

const char *StorageBackupName(const char *path) {
    KnownFile *k = FindKnown(path);
    return k && (k->flags & NOTE_DROPPED) && k->backup[0] ? k->backup : nullptr;
}

void StorageForget(void) {
    knownCount = 0;
    notesOverflowed = false;
}

OutsideChange StorageOutsideChange(const char *path) {
    KnownFile *k = FindKnown(path);
    if (!k || !(k->flags & NOTE_SEEN) || (k->flags & NOTE_UNREADABLE)) return OUTSIDE_NONE;
    struct stat st;
    if (stat(path, &st) != 0) return k->exists ? OUTSIDE_DELETED : OUTSIDE_NONE;
    if (!k->exists || !S_ISREG(st.st_mode)) return OUTSIDE_CHANGED;
    if (SameIdentity(k, &st)) return OUTSIDE_NONE;
    // Written again (a sync tool, an editor's save without an edit): the same bytes are no change.
    if (!k->hashed || st.st_size != k->size) return OUTSIDE_CHANGED;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return OUTSIDE_CHANGED;
    unsigned long long h;
    struct stat now;
    bool same = fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_size == k->size &&
                HashFile(fd, now.st_size, &h) && h == k->hash;
    if (same) k->dev = now.st_dev, k->ino = now.st_ino, k->mtimeNs = MtimeNs(&now);
    close(fd);
    return same ? OUTSIDE_NONE : OUTSIDE_CHANGED;
}

void StorageAcceptGone(const char *path) {
    KnownFile *k = FindKnown(path);
    if (k && (k->flags & NOTE_SEEN)) k->exists = false;
}

// ---------------------------------------------------------------------------------------------
// Sync tools' conflict copies
// ---------------------------------------------------------------------------------------------

// The last place needle occurs in s, or null.
static const char *LastOf(const char *s, const char *needle) {
    const char *last = nullptr;
    for (const char *p = strstr(s, needle); p; p = strstr(p + 1, needle)) last = p;
    return last;
}

static bool StartsWith(const char *s, const char *end, const char *word) {
    size_t n = strlen(word);
    return (size_t)(end - s) >= n && strncmp(s, word, n) == 0;
}

static bool Holds(const char *s, const char *end, const char *word) {
    size_t n = strlen(word);
    for (const char *p = s; p + n <= end; p++)
        if (strncmp(p, word, n) == 0) return true;
    return false;
}

// base[0..baseLen) and ext into out; false when it does not fit or base is empty.
static bool Join(const char *base, size_t baseLen, const char *ext, char *out, size_t cap) {
    size_t extLen = strlen(ext);
    if (baseLen == 0 || baseLen + extLen + 1 > cap) return false;
    memmove(out, base, baseLen);
    memmove(out + baseLen, ext, extLen + 1);
    return true;
}

// One tool's mark taken off a copy's name (out may be name itself).
static bool StripConflictMark(const char *name, char *out, size_t cap) {
    size_t n = strlen(name);
    // Syncthing puts its mark before the last extension, which it keeps: the mark holds no dot, and
    // what follows it is one extension or nothing.
    if (const char *mark = LastOf(name, ".sync-conflict-")) {
        const char *body = mark + strlen(".sync-conflict-");
        const char *ext = strchr(body, '.');
        if (!ext) ext = name + n;
        if (ext > body && (*ext == 0 || !strchr(ext + 1, '.'))) return Join(name, (size_t)(mark - name), ext, out, cap);
    }
    // The others put " (...)" before it: Dropbox "(<who>'s conflicted copy <date>)", Nextcloud
    // "(conflicted copy <date> <time>)", Unison "(conflict #<n>_on_<date>)".
    const char *close = strrchr(name, ')');
    if (!close || (close[1] && (close[1] != '.' || strchr(close + 2, '.')))) return false;
    for (const char *open = strstr(name, " ("); open && open < close; open = strstr(open + 1, " (")) {
        const char *body = open + 2;
        if (Holds(body, close, "conflicted copy") || StartsWith(body, close, "conflict #") ||
            StartsWith(body, close, "conflict on"))
            return Join(name, (size_t)(open - name), close + 1, out, cap);
    }
    return false;
}

bool ConflictCopyOriginal(const char *name, char *out, size_t cap) {
    char was[256];
    if (strlen(name) >= sizeof was || !StripConflictMark(name, was, sizeof was)) return false;
    // A copy of a copy: every mark comes off.
    for (int i = 0; i < 16 && StripConflictMark(was, was, sizeof was); i++) {
    }
    if (strlen(was) + 1 > cap) return false;
    memcpy(out, was, strlen(was) + 1);
    return true;
}

bool StorageMoveToBackup(const char *path, char *out, size_t cap) {
    // The folder first, so that what was just saved beside the file is on disk before it goes.
    char folder[SAFE_PATH_MAX];
    const char *slash = strrchr(path, '/');
    size_t folderLen = slash ? (size_t)(slash - path) : 0;
    if (folderLen + 2 > sizeof folder) return false;
    if (slash) memcpy(folder, path, folderLen), folder[folderLen] = 0;
    else safe_strncpy(folder, ".", sizeof folder);
    int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    for (int tries = 0; tries < BACKUP_NUMBER_MAX; tries++) {
        if (!FreeBackupName(path, out, cap)) return false;
        // A name taken meanwhile is never replaced: the next one is tried.
        if (renameat2(AT_FDCWD, path, AT_FDCWD, out, RENAME_NOREPLACE) == 0) return true;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system without that rename: a second name, then the first one gone.
        if (link(path, out) == 0) {
            if (unlink(path) == 0) return true;
            unlink(out);
            return false;
        }
        if (errno == EEXIST) continue;
        struct stat st;
        if (lstat(out, &st) == 0) continue;
        return rename(path, out) == 0;
    }
    return false;
}

bool FolderExists(const char *path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const char *path) {
    struct stat st;
    return stat(path, &st) == 0;
}

bool StorageEachEntry(const char *folder, void (*each)(const char *name, bool isFolder, void *ctx), void *ctx) {
    DIR *d = opendir(folder);
    if (!d) return false;
    while (const dirent *e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) each(e->d_name, S_ISDIR(st.st_mode), ctx);
    }
    closedir(d);
    return true;
}

bool StorageMakeFolder(const char *path) { return mkdir(path, 0777) == 0 || FolderExists(path); }

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

// Every reading's bytes, one more than the cap to tell a file that holds more.
static char readBuffer[FILE_BYTES_CAP + 1];

static ReadState Unreadable(const char *path) {
    Note(path, NOTE_UNREADABLE);
    return READ_UNREADABLE;
}

// Opens path for reading if it is a regular file: *fd and its identity *st, or why not.
static ReadState OpenRegular(const char *path, int *fd, struct stat *st) {
    // Look before opening: opening a pipe waits for a writer, and a device may never end.
    if (stat(path, st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return READ_MISSING; // a dangling link too
        return Unreadable(path);
    }
    if (!S_ISREG(st->st_mode)) return Unreadable(path);
    // Non-blocking, and checked again once open, in case something else was put there meanwhile.
    *fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (*fd < 0) return errno == ENOENT ? READ_MISSING : Unreadable(path);
    if (fstat(*fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(*fd);
        return Unreadable(path);
    }
    return READ_OK;
}

// Up to cap bytes of an open file into buf, through interruptions; false on a read error.
static bool ReadUpTo(int fd, char *buf, size_t cap, size_t *got) {
    size_t n = 0;
    while (n < cap) {
        ssize_t r = read(fd, buf + n, cap - n);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) break;
        n += (size_t)r;
    }
    *got = n;
    return true;
}

// Passes over a UTF-8 byte-order mark at the start of b's bytes.
static void SkipByteOrderMark(FileBytes *b) {
    const unsigned char *p = (const unsigned char *)b->data;
    if (b->len >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) b->data += 3, b->len -= 3;
}

// Reads path whole; with `remember`, what it finds is what this run has seen of the file.
static FileBytes ReadFile(const char *path, bool remember) {
    FileBytes b = {READ_MISSING, readBuffer, 0, false};
    int fd;
    struct stat st;
    b.state = OpenRegular(path, &fd, &st);
    if (b.state == READ_MISSING && remember) Seen(path, nullptr, nullptr, 0, false);
    if (b.state != READ_OK) return b;
    size_t n;
    bool read = ReadUpTo(fd, readBuffer, sizeof readBuffer, &n);
    close(fd);
    if (!read) {
        b.state = Unreadable(path);
        return b;
    }
    b.cut = n > FILE_BYTES_CAP;
    b.len = b.cut ? FILE_BYTES_CAP : n;
    if (remember) Seen(path, &st, readBuffer, b.len, !b.cut);
    SkipByteOrderMark(&b);
    return b;
}

FileBytes StorageRead(const char *path) { return ReadFile(path, true); }
FileBytes StoragePeek(const char *path) { return ReadFile(path, false); }

void StorageNoteRead(const char *path, const FileBytes &bytes, bool whole) {
    if (!whole || bytes.cut) StorageNoteDropped(path);
}

bool StorageLoad(const char *path, bool (*read)(const char *data, size_t len)) {
    FileBytes b = StorageRead(path);
    if (b.state != READ_OK) return false;
    StorageNoteRead(path, b, read(b.data, b.len));
    return true;
}

bool ReaderPeek(FileReader *r, const char *path) {
    r->f = nullptr;
    r->path = path;
    int fd;
    struct stat st;
    r->state = OpenRegular(path, &fd, &st);
    if (r->state != READ_OK) return false;
    if (!(r->f = fdopen(fd, "r"))) {
        close(fd);
        r->state = Unreadable(path);
        return false;
    }
    unsigned char mark[3];
    if (fread(mark, 1, 3, r->f) != 3 || mark[0] != 0xEF || mark[1] != 0xBB || mark[2] != 0xBF) rewind(r->f);
    return true;
}

ReadState ReaderClose(FileReader *r) {
    if (!r->f) return r->state;
    bool failed = ferror(r->f) != 0;
    fclose(r->f);
    r->f = nullptr;
    if (failed) r->state = Unreadable(r->path);
    return r->state;
}

// ---------------------------------------------------------------------------------------------
// Safe writer
// ---------------------------------------------------------------------------------------------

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

// Whether a process with this id runs on this machine.
static bool ProcessAlive(long pid) { return pid > 0 && (kill((pid_t)pid, 0) == 0 || errno != ESRCH); }

// Removes what saves of `file` cut short left beside it: "<file>.<pid>.tmp" of processes that no longer
// run (and the "<file>.tmp" of earlier versions). A writer that still runs keeps its temporary.
static void SweepTemporaries(const char *file) {
    const char *slash = strrchr(file, '/');
    char folder[SAFE_PATH_MAX];
    if (slash) snprintf(folder, sizeof folder, "%.*s", (int)(slash - file), file);
    else snprintf(folder, sizeof folder, ".");
    const char *base = slash ? slash + 1 : file;
    size_t baseLen = strlen(base);
    DIR *d = opendir(folder);
    if (!d) return;
    while (const dirent *e = readdir(d)) {
        const char *name = e->d_name;
        if (strncmp(name, base, baseLen) != 0 || name[baseLen] != '.') continue;
        const char *rest = name + baseLen + 1;
        const char *end;
        long pid = 0;
        if (strcmp(rest, "tmp") != 0) {
            pid = ParseLeadingInt(rest, &end);
            if (end == rest || *rest < '0' || *rest > '9' || strcmp(end, ".tmp") != 0 || ProcessAlive(pid)) continue;
        }
        char stale[SAFE_PATH_MAX];
        if ((size_t)snprintf(stale, sizeof stale, "%s/%s", folder, name) >= sizeof stale) continue;
        struct stat st;
        if (lstat(stale, &st) == 0 && !S_ISDIR(st.st_mode)) (void)unlink(stale);
    }
    closedir(d);
}

// Creates a temporary beside w->path that is this writer's alone: "<file>.<pid>.tmp", made with O_EXCL,
// so that no two writers ever share one. One left by an earlier process with this id is not another
// writer's (a process runs once under its id at a time) and goes; when it cannot, a numbered name follows.
static bool CreateTemp(SafeWriter *w, mode_t mode) {
    long pid = (long)getpid();
    for (int k = 0; k < 8; k++) {
        int n = k == 0 ? snprintf(w->tmpPath, sizeof w->tmpPath, "%s.%ld.tmp", w->path, pid)
                       : snprintf(w->tmpPath, sizeof w->tmpPath, "%s.%ld-%d.tmp", w->path, pid, k);
        if (n < 0 || (size_t)n >= sizeof w->tmpPath) return false;
        w->fd = open(w->tmpPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (w->fd >= 0) return true;
        if (errno != EEXIST && errno != EISDIR && errno != EACCES && errno != EPERM) return false;
        struct stat st;
        if (errno == EEXIST && lstat(w->tmpPath, &st) == 0 && !S_ISDIR(st.st_mode) && unlink(w->tmpPath) == 0) k--;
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
    int fd;
    struct stat st;
    if (OpenRegular(path, &fd, &st) != READ_OK) return false;
    close(fd);
    return true;
}

// Copies the file as it is now to a backup of its own, named as StorageBackupName says (or, when
// that name has been taken meanwhile, the next free one): created with O_EXCL, never replacing one.
static bool KeepBackup(KnownFile *k, const char *file) {
    int in;
    struct stat st;
    ReadState state = OpenRegular(file, &in, &st);
    if (state != READ_OK) return state == READ_MISSING; // nothing there to keep
    int fd = -1;
    for (int tries = 0; tries < BACKUP_NUMBER_MAX && fd < 0; tries++) {
        if (!k->backup[0] && !FreeBackupName(k->path, k->backup, sizeof k->backup)) break;
        fd = open(k->backup, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, st.st_mode & 0666);
        if (fd < 0 && errno == EEXIST) k->backup[0] = 0;
        else if (fd < 0) break;
    }
    bool ok = fd >= 0;
    if (ok) {
        char chunk[4096];
        size_t n = 0;
        bool read;
        while ((read = ReadUpTo(in, chunk, sizeof chunk, &n)) && n > 0 && (ok = WriteFully(fd, chunk, n))) {
        }
        if (!read) {
            ok = false;
            Unreadable(file);
        }
        if (ok && fsync(fd) != 0) ok = false;
    }
    close(in);
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (!ok && fd >= 0) unlink(k->backup);
    return ok;
}

bool SafeWriterOpen(SafeWriter *w, const char *path, OutsideCheck check) {
    w->fd = -1;
    w->failed = true;
    w->used = 0;
    w->mem = nullptr;
    w->tmpPath[0] = 0;
    w->hash = HASH_START;
    safe_strncpy(w->key, path, sizeof w->key);
    KnownFile *k = FindKnown(path);
    if (k && (k->flags & NOTE_UNREADABLE)) return false; // it may hold what we never saw
    // Changed outside since this run last read or wrote it: what is there now is someone's, never ours
    // to replace.
    if (check == CHECK_OUTSIDE && StorageOutsideChange(path) != OUTSIDE_NONE) return false;
    if (!ResolveLinks(path, w->path, sizeof w->path)) return false;
    struct stat st;
    bool hadOld = stat(w->path, &st) == 0;
    if (hadOld) {
        if (!S_ISREG(st.st_mode) || !MayWrite(w->path, &st)) return false;
        if (notesOverflowed && !k && !CanStillRead(w->path)) return false;
        if (k && (k->flags & NOTE_DROPPED) && !(k->flags & NOTE_BACKED_UP)) {
            if (!KeepBackup(k, w->path)) return false;
            k->flags |= NOTE_BACKED_UP;
        }
    } else if (errno != ENOENT) {
        return false;
    }
    // Once a run: only a writer that has died leaves a temporary, and this run holds the folder.
    KnownFile *entry = k ? k : Known(path);
    if (!entry || !(entry->flags & NOTE_SWEPT)) SweepTemporaries(w->path);
    if (entry) entry->flags |= NOTE_SWEPT;
    return OpenResolved(w, hadOld ? &st : nullptr);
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
    w->hash = HashBytes(w->hash, p, len);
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
    struct stat st;
    bool stated = ok && fstat(w->fd, &st) == 0;
    if (close(w->fd) != 0) ok = false;
    w->fd = -1;
    // Another writer's save may have landed while this one was syncing (a sync tool replacing the
    // file with another device's): the file is looked at once more just before it is replaced, and
    // one changed since this run last saw it is left as it is.
    if (ok && StorageOutsideChange(w->key) != OUTSIDE_NONE) ok = false;
    if (ok && rename(w->tmpPath, w->path) != 0) ok = false;
    if (!ok) {
        unlink(w->tmpPath);
        w->failed = true;
        return false;
    }
    // What is there now is what this run wrote: later saves compare the file with it.
    KnownFile *k = Known(w->key);
    if (k && stated) {
        k->flags |= NOTE_SEEN;
        k->exists = true;
        k->dev = st.st_dev, k->ino = st.st_ino, k->size = st.st_size, k->mtimeNs = MtimeNs(&st);
        k->hashed = st.st_size <= HASH_MAX;
        k->hash = w->hash;
    } else if (k) {
        k->flags &= (unsigned char)~NOTE_SEEN; // unknown: no outside check until it is read again
    }
    return true;
}

bool AppendToFile(const char *path, const void *data, size_t len) {
    KnownFile *k = FindKnown(path);
    if (k && (k->flags & NOTE_UNREADABLE)) return false;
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

int StorageOpenLockFile(const char *path, bool make) {
    const int how = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    int fd = open(path, O_RDWR | (make ? O_CREAT : 0) | how, 0644);
    if (fd < 0) fd = open(path, O_RDONLY | how);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SaveFileSafely(const char *path, const void *data, size_t len, OutsideCheck check) {
    SafeWriter w;
    if (!SafeWriterOpen(&w, path, check)) return false;
    SafeWriterWrite(&w, data, len);
    return SafeWriterCommit(&w);
}

bool SaveWith(const char *path, void (*write)(SafeWriter *w), OutsideCheck check) {
    SafeWriter w;
    if (!SafeWriterOpen(&w, path, check)) return false;
    write(&w);
    return SafeWriterCommit(&w);
}

bool StorageMapFile(const char *path, const void **data, size_t *size) {
    *data = nullptr;
    *size = 0;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    void *p = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        p = mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (p == MAP_FAILED) return false;
    *data = p;
    *size = (size_t)st.st_size;
    return true;
}

void StorageUnmapFile(const void *data, size_t size) {
    if (data) munmap(const_cast<void *>(data), size);
}
