// import_source: reading the path, and the kind of file.
#include "import_source.h"

#include "import_json.h"
#include "import_loop.h"
#include "storage.h"
#include "text.h"

#include <cerrno>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

enum ReadResult { READ_ALL, READ_CANNOT, READ_TOO_LARGE };

// Reads in 64 KB pieces and checks the cap before each append, so out never grows past cap and a
// file of exactly cap bytes still passes. On any result but READ_ALL, out may hold the beginning
// of the file.
static ReadResult ReadAll(const char *path, std::string *out, size_t cap) {
    FileReader r;
    if (!ReaderPeek(&r, path)) return READ_CANNOT;
    char buf[1 << 16];
    size_t n;
    bool large = false;
    while ((n = fread(buf, 1, sizeof buf, r.f)) > 0) {
        if (out->size() + n > cap) {
            large = true;
            break;
        }
        out->append(buf, n);
    }
    // The reader is closed on both ways out of the loop. A read stopped at the cap has not reached
    // the end, so its close result is disregarded and the file counts as too large.
    if (ReaderClose(&r) != READ_OK && !large) return READ_CANNOT;
    return large ? READ_TOO_LARGE : READ_ALL;
}

static void TooLarge(ImportPlan *p) {
    ImportRefuse(p, "The file is larger than %d MB: no export Kestovar reads is that large. Nothing was imported.",
                 (int)(IMPORT_FILE_MAX >> 20));
}

// State shared by the directory callbacks. bytes sums the files taken so far, making the size
// limit one for the whole folder, and the two flags stay set once raised, for ReadFolder to judge
// after the scan.
struct FolderScan {
    std::string root;
    std::vector<ImportFile> files;
    std::vector<std::string> folders;
    size_t bytes;
    bool tooLarge, unreadable;
};

static void TakeFile(FolderScan *s, const std::string &name) {
    ImportFile f;
    f.name = name;
    // Each file gets only what the earlier ones left: after 60 MB, the next may have 4 MB. ReadAll
    // keeps within that, so the unsigned subtraction cannot wrap.
    ReadResult got = ReadAll((s->root + "/" + name).c_str(), &f.bytes, IMPORT_FILE_MAX - s->bytes);
    if (got == READ_TOO_LARGE) s->tooLarge = true;
    if (got == READ_CANNOT) s->unreadable = true;
    // Must come before the move below, which gives the contents away.
    s->bytes += f.bytes.size();
    s->files.push_back(std::move(f));
}

static void TopEntry(const char *name, bool isFolder, void *ctx) {
    FolderScan *s = (FolderScan *)ctx;
    // Subfolders are only noted here; ReadFolder lists them once this listing is done.
    if (isFolder) s->folders.push_back(name);
    else if (strcmp(name, "Habits.csv") == 0) TakeFile(s, name);
}

struct HabitFolder {
    FolderScan *scan;
    const std::string *folder;
};

static void HabitEntry(const char *name, bool isFolder, void *ctx) {
    HabitFolder *h = (HabitFolder *)ctx;
    // The folder stays in the stored name ("folder/Checkmarks.csv"), which keeps the habits'
    // equally named files apart.
    if (!isFolder && strcmp(name, "Checkmarks.csv") == 0) TakeFile(h->scan, *h->folder + "/" + name);
}

// Loop's unpacked CSV export: Habits.csv and the Checkmarks.csv of each habit's folder.
static void ReadFolder(const char *path, long today, ImportPlan *p) {
    FolderScan s{path, {}, {}, 0, false, false};
    if (!StorageEachEntry(path, TopEntry, &s)) {
        ImportRefuse(p, "The folder cannot be read: %s. Nothing was imported.", strerror(errno));
        return;
    }
    for (const std::string &folder : s.folders) {
        HabitFolder h{&s, &folder};
        StorageEachEntry((s.root + "/" + folder).c_str(), HabitEntry, &h);
    }
    // Nothing reaches the CSV reader unless both flags are clear; size is reported first if both
    // are set.
    if (s.tooLarge) return TooLarge(p);
    if (s.unreadable) {
        ImportRefuse(p, "A file of the folder cannot be read. Nothing was imported.");
        return;
    }
    ImportLoopCsvFiles(s.files, today, p);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

const char *ImportBaseName(const char *path) {
    size_t len = strlen(path);
    while (len > 1 && path[len - 1] == '/') len--; // a folder named with its slash
    size_t start = len;
    while (start > 0 && path[start - 1] != '/') start--;
    // The result lives in this one buffer, so the next call overwrites it.
    static char name[256];
    // The size limit also ends the copy before a trailing slash: "/a/b/" gives len 4 and start 3,
    // so a size of 2 holds "b" and its terminator. The path "/" gives an empty name.
    CopyUtf8(name, path + start, Min((int)(len - start + 1), (int)sizeof name));
    return name;
}

void ImportFromBytes(const std::string &bytes, long today, ImportPlan *p) {
    const char *b = bytes.data();
    size_t n = bytes.size();
    // Sixteen bytes are the 15 characters and the literal's closing zero, which is part of
    // SQLite's header.
    if (n >= 16 && memcmp(b, "SQLite format 3", 16) == 0) return ImportLoopBackup(bytes, today, p);
    // The second signature is the end record, with which a zip without entries begins.
    if (n >= 4 && (memcmp(b, "PK\3\4", 4) == 0 || memcmp(b, "PK\5\6", 4) == 0)) return ImportLoopZip(bytes, today, p);
    static const char BOM[3] = {'\xEF', '\xBB', '\xBF'};
    // A byte order mark and leading blanks are skipped only to find the first character;
    // ImportJson still receives them.
    size_t i = n >= 3 && memcmp(b, BOM, 3) == 0 ? 3 : 0;
    while (i < n && IsSpace((unsigned char)b[i])) i++;
    if (i < n && b[i] == '{') return ImportJson(bytes, today, p);
    ImportRefuse(p, "The file is none of the kinds Kestovar imports (a Loop Habit Tracker backup or CSV export, a "
                    "Habitica data export, a Kestovar export). Nothing was imported.");
}

void ImportFromPath(const char *path, long today, ImportPlan *p) {
    if (FolderExists(path)) return ReadFolder(path, today, p);
    std::string bytes;
    switch (ReadAll(path, &bytes, IMPORT_FILE_MAX)) {
    case READ_ALL: return ImportFromBytes(bytes, today, p);
    case READ_TOO_LARGE: return TooLarge(p);
    case READ_CANNOT: break;
    }
    ImportRefuse(p, "The file cannot be read (%s). Nothing was imported.",
                 PathExists(path) ? "it is no regular file, or not readable" : "there is no such file");
}
