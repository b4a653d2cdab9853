// list_tidy: trimming, de-duplication and sorting of list files.
#include "list_tidy.h"

#include "storage.h"
#include "text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// State: fixed buffers reused by every call (one thread).
// ---------------------------------------------------------------------------------------------

static char header[TIDY_HEADER_CAP];
static size_t headerLen;
static char lines[TIDY_MAX_ENTRIES][TIDY_ENTRY_CAP];
static int lineCount;
static int order[TIDY_MAX_ENTRIES];

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

int DedupeSortStrCmpCI(const char *a, const char *b) {
    const unsigned char *p = (const unsigned char *)a, *q = (const unsigned char *)b;
    for (; *p && *q; p++, q++) {
        int d = FoldAZ(*p) - FoldAZ(*q);
        if (d != 0) return d;
    }
    return (int)FoldAZ(*p) - (int)FoldAZ(*q);
}

int DedupeSortRowCmp(const void *a, const void *b) { return DedupeSortStrCmpCI((const char *)a, (const char *)b); }

// Equal names sort by file position, so the first form of a name leads its run.
static int OrderCmp(const void *a, const void *b) {
    int i = *(const int *)a, j = *(const int *)b;
    int d = DedupeSortStrCmpCI(lines[i], lines[j]);
    return d != 0 ? d : i - j;
}

// Reads one physical line into buf (line break included). *len is its length in bytes; false at end
// of file. A line that does not fit in cap - 1 bytes, or holds a NUL byte, sets *bad.
static bool ReadRawLine(ByteStream *in, char *buf, size_t cap, size_t *len, bool *bad) {
    size_t n = 0;
    int c;
    while ((c = StreamGetc(in)) >= 0) {
        if (n >= cap - 1 || c == 0) {
            *bad = true;
            break;
        }
        buf[n++] = (char)c;
        if (c == '\n') break;
    }
    buf[n] = 0;
    *len = n;
    return n > 0 || *bad;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

TidyResult TidyListRead(const char *data, size_t size) {
    ByteStream in = StreamOf(data, size);
    headerLen = 0;
    lineCount = 0;
    int &count = lineCount;
    bool inHeader = true;
    bool bad = false;
    // The file is already tidy when every entry line is trimmed, ends with a line break and sorts
    // strictly after the one before it; then there is nothing to rewrite.
    bool tidy = true;
    char buf[TIDY_LINE_CAP];
    size_t len;
    header[0] = 0;
    while (ReadRawLine(&in, buf, sizeof buf, &len, &bad) && !bad) {
        const char *p = buf;
        while (IsBlank(*p)) p++;
        if (inHeader && (*p == 0 || *p == '\n' || *p == '\r' || *p == '#')) {
            if (headerLen + len > TIDY_HEADER_CAP - 1) {
                bad = true;
                break;
            }
            memcpy(header + headerLen, buf, len + 1);
            headerLen += len;
            continue;
        }
        inHeader = false;
        size_t end = len;
        while (end > 0 && (IsBlank(buf[end - 1]) || buf[end - 1] == '\n' || buf[end - 1] == '\r')) end--;
        size_t start = (size_t)(p - buf);
        if (start >= end) {
            tidy = false; // a blank line among the entries
            continue;
        }
        size_t n = end - start;
        if (n > TIDY_ENTRY_CAP - 1 || count >= TIDY_MAX_ENTRIES) {
            bad = true;
            break;
        }
        memcpy(lines[count], buf + start, n);
        lines[count][n] = 0;
        if (start != 0 || len != n + 1 || buf[len - 1] != '\n') tidy = false;
        if (count > 0 && DedupeSortStrCmpCI(lines[count - 1], lines[count]) >= 0) tidy = false;
        count++;
    }
    if (bad) return TIDY_TOO_LARGE;
    return tidy ? TIDY_UNCHANGED : TIDY_REWRITTEN;
}

void TidyListWrite(SafeWriter *w) {
    for (int i = 0; i < lineCount; i++) order[i] = i;
    qsort(order, (size_t)lineCount, sizeof order[0], OrderCmp);
    SafeWriterWrite(w, header, headerLen);
    for (int k = 0; k < lineCount; k++) {
        // Keep the first of each run of equal names.
        if (k > 0 && DedupeSortStrCmpCI(lines[order[k - 1]], lines[order[k]]) == 0) continue;
        SafeWriterWrite(w, lines[order[k]], strlen(lines[order[k]]));
        SafeWriterWrite(w, "\n", 1);
    }
}

TidyResult DedupeSortTextFile(const char *path) {
    FileBytes b = StorageRead(path);
    if (b.state != READ_OK) return TIDY_MISSING;
    TidyResult r = b.cut ? TIDY_TOO_LARGE : TidyListRead(b.data, b.len);
    if (r != TIDY_REWRITTEN) return r;
    SafeWriter w;
    if (!SafeWriterOpen(&w, path)) return TIDY_WRITE_FAILED;
    TidyListWrite(&w);
    return SafeWriterCommit(&w) ? TIDY_REWRITTEN : TIDY_WRITE_FAILED;
}

int ListEntriesRead(const char *data, size_t size, char (*entries)[LIST_WORD_CAP], int capacity, size_t lineCap) {
    ByteStream in = StreamOf(data, size);
    int n = 0;
    char line[TIDY_LINE_CAP];
    if (lineCap > sizeof line) lineCap = sizeof line;
    while (n < capacity && ReadTextLine(&in, line, lineCap)) {
        size_t len = strlen(line);
        while (len > 0 && (IsBlank(line[len - 1]) || line[len - 1] == '\r')) line[--len] = 0;
        const char *p = line;
        while (IsBlank(*p)) p++;
        if (*p == 0 || *p == '#') continue;
        safe_strncpy(entries[n++], p, LIST_WORD_CAP);
    }
    return n;
}

int ReadListEntries(const char *path, char (*entries)[LIST_WORD_CAP], int capacity, size_t lineCap,
                    ListFileState *state) {
    FileBytes b = StorageRead(path);
    ListFileState st = b.state == READ_OK ? LIST_READ : b.state == READ_MISSING ? LIST_MISSING : LIST_UNREADABLE;
    if (state) *state = st;
    return b.state == READ_OK ? ListEntriesRead(b.data, b.len, entries, capacity, lineCap) : 0;
}

bool ListFileAppend(const char *path, const char *const *entries, int count) {
    FileBytes old = StorageRead(path);
    // There but unreadable, or more than a reading takes: never replace it.
    if ((old.state != READ_OK && old.state != READ_MISSING) || old.cut) return false;
    SafeWriter w;
    if (!SafeWriterOpen(&w, path)) return false;
    if (old.state == READ_OK) SafeWriterWrite(&w, old.data, old.len);
    if (old.state == READ_OK && old.len > 0 && old.data[old.len - 1] != '\n') SafeWriterWrite(&w, "\n", 1);
    for (int i = 0; i < count; i++) SafeWriterPrintf(&w, "%s\n", entries[i]);
    return SafeWriterCommit(&w);
}

bool WriteDefaultListFile(const char *path, const char *title, const char *what, const char *const *entries,
                          int count) {
    static char bytes[TIDY_HEADER_CAP + TIDY_MAX_ENTRIES * TIDY_ENTRY_CAP];
    SafeWriter m;
    SafeWriterOpenMemory(&m, bytes, sizeof bytes);
    SafeWriterPrintf(&m, "# Kestovar %s\n# One %s per line. Lines starting with # are ignored.\n#\n", title, what);
    for (int i = 0; i < count; i++) SafeWriterPrintf(&m, "%s\n", entries[i]);
    size_t n = SafeWriterMemoryEnd(&m);
    if (n == (size_t)-1) return false;
    SafeWriter w;
    if (!SafeWriterOpen(&w, path)) return false;
    // Written as the tidy-up leaves it, so that no later start (on this machine or another that
    // shares the folder) has anything to rewrite.
    if (TidyListRead(bytes, n) == TIDY_REWRITTEN) TidyListWrite(&w);
    else SafeWriterWrite(&w, bytes, n);
    return SafeWriterCommit(&w);
}

int ReadListOrSeed(const char *path, const char *title, const char *what, char (*entries)[LIST_WORD_CAP], int capacity,
                   size_t lineCap, const char *const *defaults, int count) {
    ListFileState state;
    int n = ReadListEntries(path, entries, capacity, lineCap, &state);
    if (n > 0) return n;
    if (state != LIST_UNREADABLE) (void)WriteDefaultListFile(path, title, what, defaults, count);
    if (count > capacity) count = capacity;
    for (int i = 0; i < count; i++) safe_strncpy(entries[i], defaults[i], LIST_WORD_CAP);
    return count;
}
