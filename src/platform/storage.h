// storage: the one door through which the program reads and writes its files.
//
// Owns: the rules every file of the program follows, in one place. Readers open regular files only
// (a pipe, device, socket or folder, directly or through a link, counts as there but unreadable and
// is never waited on). A file that is there but could not be read is remembered and never written
// over in this run. The safe writer writes a whole file to a temporary beside it, every write and
// the close checked, then renames it over the old one; it saves through a symbolic link to the file
// it names, leaves a file the user may not write alone, and first keeps a file whose reader had to
// drop some of its content as a backup beside it (never replacing an older one). It remembers what
// it last read or wrote of each file and never replaces one changed outside since. Readers are handed
// a file's bytes whole; only the change log is streamed. Depends on: text, the C library and POSIX
// file calls.
#pragma once

#include <cstddef>
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

enum ReadState {
    READ_OK,         // opened (and, after ReaderClose, read to the end without an error)
    READ_MISSING,    // no such file: defaults stand, and a save may create it
    READ_UNREADABLE, // there, but not a regular file or not readable: never written over in this run
};

// The most of a file a reading takes: more than any file the program writes can hold (routines
// marked for their forty years stay under it). Bytes past it are not read (FileBytes::cut).
constexpr size_t FILE_BYTES_CAP = 16u << 20;

// A file's content as a reading found it.
struct FileBytes {
    ReadState state;  // READ_OK: data holds the content
    const char *data; // storage's own buffer, valid until the next reading; a leading UTF-8 byte-order
                      // mark (some editors write one) is passed over
    size_t len;
    bool cut; // the file held more than FILE_BYTES_CAP bytes: only the first of them are here
};

// Reads a regular file whole, without ever waiting on it. Missing or unreadable: state says which,
// and an unreadable file is remembered (a read error on the way makes it so). What it finds (missing,
// or the file's identity and bytes) is what this run has seen of the file: see StorageOutsideChange.
// A model's reader takes the bytes; one that reads another file does so once it is done with them.
FileBytes StorageRead(const char *path);
// StorageRead for a look that loads no model (a copy, a comparison): what it finds is not remembered
// as seen.
FileBytes StoragePeek(const char *path);
// What a save file's reader made of its bytes: when it could not take all of them (whole is false)
// or the file was cut at the cap, the file is noted as StorageNoteDropped says.
void StorageNoteRead(const char *path, const FileBytes &bytes, bool whole);
// A save file's model loaded: StorageRead, read(its bytes) (true: it took all of them), then
// StorageNoteRead. False, with read not called, when the file is missing or unreadable.
bool StorageLoad(const char *path, bool (*read)(const char *data, size_t len));

// A look at a file too long to take whole (the change log), read as it is streamed: its FILE, opened
// as StoragePeek opens it. False when it is missing or unreadable; r->state says which.
struct FileReader {
    FILE *f; // null unless open
    ReadState state;
    const char *path;
};
bool ReaderPeek(FileReader *r, const char *path);
// Closes the file; a read error on the way makes it unreadable (remembered as above). The final state.
ReadState ReaderClose(FileReader *r);

// What readers tell storage about a save file: some of its content could not be taken into memory,
// so its first save keeps the old file as a backup beside it before replacing it.
void StorageNoteDropped(const char *path);
// The same, with what was dropped in words ("routine 'Run', line 4 ..."): the first such words of
// a file are kept for the report of what could not be read; null when none were given.
void StorageNoteDroppedWhat(const char *path, const char *what);
const char *StorageDroppedWhat(const char *path);
// The first file found unreadable / with dropped content in this run, or null; how many dropped some.
const char *StorageFirstUnreadable(void);
const char *StorageFirstDropped(void);
int StorageCountDropped(void);
// The name a file's backup takes: "<file>.bak", or "<file>.<n>.bak" with the first n from 2 free. A
// backup is never replaced. Null for a file that needs none.
const char *StorageBackupName(const char *path);
// Forgets everything noted (a new run; tests start each case with it).
void StorageForget(void);
// How the file at path stands against what this run last read or wrote of it (device, inode, size and
// modification time; its bytes when those differ): as seen, changed (or made) by someone else, or
// deleted. A file this run never read nor wrote counts as seen.
enum OutsideChange { OUTSIDE_NONE, OUTSIDE_CHANGED, OUTSIDE_DELETED };
OutsideChange StorageOutsideChange(const char *path);
// A deletion from outside has been told: from now on the file counts as seen missing, and a save
// may write it again.
void StorageAcceptGone(const char *path);
// The name of the file a sync tool kept a conflict copy of, from the copy's (plain names, no
// folder): Syncthing's "<name>.sync-conflict-<date>-<time>-<device>.<ext>", Dropbox's "<name> (<who>'s
// conflicted copy <date>).<ext>", Nextcloud's "<name> (conflicted copy <date> <time>).<ext>" and
// Unison's "<name> (conflict #<n>_on_<date>).<ext>"; a copy of a copy gives the file they were all
// kept of. False for any other name (a backup of a copy, "<copy>.bak", included).
bool ConflictCopyOriginal(const char *name, char *out, size_t cap);
// Moves the file at path out of the way to a backup beside it, named as backups are ("<file>.bak",
// "<file>.2.bak", ...), never replacing one; its path in out. What was saved in the folder before is
// made durable first. False, with the file where it was, when it could not be moved.
bool StorageMoveToBackup(const char *path, char *out, size_t cap);
// Whether path names a folder (directly or through a link).
bool FolderExists(const char *path);
// Whether anything is there (through links).
bool PathExists(const char *path);
// Calls each(name, isFolder, ctx) for the regular files and folders in a folder, never through a link
// and never for a special file. False when the folder cannot be read.
bool StorageEachEntry(const char *folder, void (*each)(const char *name, bool isFolder, void *ctx), void *ctx);
// Makes one folder (its parent must be there); true when a folder is there afterwards.
bool StorageMakeFolder(const char *path);

// ---------------------------------------------------------------------------------------------
// Safe writer
// ---------------------------------------------------------------------------------------------

constexpr int SAFE_PATH_MAX = 4096;
constexpr int SAFE_BUF_CAP = 16384;

struct SafeWriter {
    int fd; // the temporary file, -1 when none is open
    bool failed;
    char *mem; // writing into memory instead (SafeWriterOpenMemory), else null
    size_t memCap, memLen;
    size_t used;              // bytes waiting in buf
    char path[SAFE_PATH_MAX]; // the file replaced: the path given, or the file its links lead to
    char tmpPath[SAFE_PATH_MAX];
    char key[160];           // the path given, as this run knows the file
    unsigned long long hash; // of the bytes written so far
    char buf[SAFE_BUF_CAP];
};

// Whether a save looks for a change outside (StorageOutsideChange) itself, or its caller has just
// done so: the actions check a change's files once, before the change is made, and then save.
enum OutsideCheck { CHECK_OUTSIDE, OUTSIDE_CHECKED };

// Starts a save of `path`: creates a temporary of this writer's own beside the file it names
// ("<file>.<pid>.tmp", with O_EXCL; the first save of a file in a run removes those of writers that
// no longer run). False, with nothing left behind, when the file must not or cannot be replaced: it
// was unreadable in this run, it changed outside since this run read or wrote it, it is not a regular
// file, the user may not write it, its folder is missing or read-only, or its backup could not be kept.
bool SafeWriterOpen(SafeWriter *w, const char *path, OutsideCheck check = CHECK_OUTSIDE);
// The same writer into a buffer: a file's bytes as its save would write them. SafeWriterMemoryEnd
// gives their length, or (size_t)-1 when they did not fit.
void SafeWriterOpenMemory(SafeWriter *w, char *mem, size_t cap);
size_t SafeWriterMemoryEnd(SafeWriter *w);
void SafeWriterWrite(SafeWriter *w, const void *data, size_t len);
// Formats with %d, %s and %% only (all any file of the program needs, and much cheaper than the
// C library's printf); any other conversion fails the save rather than write something wrong.
void SafeWriterPrintf(SafeWriter *w, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Flushes, syncs and closes the temporary file, then renames it over the target, unless the target
// changed outside meanwhile (StorageOutsideChange, looked at just before the rename). On any failure
// the temporary file is removed, the old file is untouched and the result is false.
bool SafeWriterCommit(SafeWriter *w);
// Gives up a save that was opened: removes the temporary file.
void SafeWriterAbort(SafeWriter *w);

// One-call forms: a prepared buffer, or what a model's writer writes.
bool SaveFileSafely(const char *path, const void *data, size_t len, OutsideCheck check = CHECK_OUTSIDE);
bool SaveWith(const char *path, void (*write)(SafeWriter *w), OutsideCheck check = CHECK_OUTSIDE);

// Appends bytes to the end of a file (made when missing) in one write, through links, under the same
// rules as a save: never to a file unreadable in this run, not a regular file, or read-only. For a
// log that is only ever added to. False when not all of it was written.
bool AppendToFile(const char *path, const void *data, size_t len);

// Opens a file that is only ever locked, never read or written (made when missing and `make` is set;
// read-only where the folder may not be written, since another's lock file locks all the same): never
// through a link, never a special file, never blocking. Its descriptor, or -1.
int StorageOpenLockFile(const char *path, bool make);

// ---------------------------------------------------------------------------------------------
// Read-only mappings
// ---------------------------------------------------------------------------------------------

// A regular file's bytes mapped read-only where it lies (a font the system keeps): never a special
// file, never waited on, nothing remembered about it. False, with nothing mapped, when it is missing,
// unreadable, empty or not a regular file.
bool StorageMapFile(const char *path, const void **data, size_t *size);
void StorageUnmapFile(const void *data, size_t size);
