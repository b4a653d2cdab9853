// undo: file copies, steps as byte differences, undo and redo, and the pending history line.
#include "undo.h"

#include "chains.h"
#include "classes.h"
#include "guild_register.h"
#include "quest_journal.h"
#include "storage.h"
#include "text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

// Room for any file the models can write: a full journal, chain file or register is well under it.
constexpr size_t IMAGE_CAP = 1u << 20;
// Room for what one step changed, before and after: a whole chain or guild twice over.
constexpr size_t STEP_BYTES = 1u << 16;
constexpr int STEP_FILES = 4;
constexpr double COALESCE_SECONDS = 2.0;

// ---------------------------------------------------------------------------------------------
// Types and state
// ---------------------------------------------------------------------------------------------

// A file's change: equal bytes before (prefix) and after (suffix) the part that changed, and that
// part as it was and as it became, both in the step's data.
struct FileDiff {
    TrackedFile file;
    size_t prefix, suffix, beforeLen, afterLen, at;
};

static_assert(UNDO_PATH_CAP >= CLASS_PATH_CAP, "room for any path a list or class file has");

struct UndoStep {
    ChangeKind kind;
    char label[UNDO_LABEL_CAP];
    char key[40]; // the value a run of steps coalesces on; empty for other changes
    char listPath[UNDO_PATH_CAP];
    time_t when;
    int diffCount;
    FileDiff diffs[STEP_FILES];
    size_t used;
};

static CharacterSheet *sheet = nullptr;
// The files as the models stand; the word list last watched or changed.
static char image[TF_COUNT][IMAGE_CAP];
static size_t imageLen[TF_COUNT];
static char listImagePath[UNDO_PATH_CAP];
// Scratch for a file about to become an image, and for one rebuilt from a step.
static char scratch[IMAGE_CAP], rebuilt[IMAGE_CAP];

// Steps in a ring: `undoCount` that can be undone, then `redoCount` that can be done again.
static UndoStep steps[UNDO_STEPS];
static char stepData[UNDO_STEPS][STEP_BYTES];
static int firstStep = 0, undoCount = 0, redoCount = 0;

// The line a run of steps on one value becomes, written when the run ends.
static struct {
    bool open;
    ChangeKind kind;
    TrackedFile file;
    char key[40], name[48];
    int index, from, to;
    time_t when;
    double last;
} pending;
// The last save of each file failed: what changed it is in memory only.
static bool saveFailed[TF_COUNT];

static HistoryLine line;
static ChangeKind changeKind; // of the line ChangeBegin started
// Its time: an undo line names its change by it, so the step keeps the same second.
static time_t changeWhen;
static bool historyFailed = false, historyFailReported = false;
static double (*clockFn)(void) = nullptr;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static double Now(void) {
    if (clockFn) return clockFn();
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static UndoStep *StepAt(int i) { return &steps[(firstStep + i) % UNDO_STEPS]; }
static char *DataOf(const UndoStep *s) { return stepData[s - steps]; }

static const char *PathOf(TrackedFile file, const UndoStep *s) {
    const char *path = TrackedFileOf(file).path;
    return path ? path : s ? s->listPath : listImagePath;
}

// The bytes of a file as they stand: its model written into memory, or for a word list the file.
// (size_t)-1 when they do not fit.
static size_t Serialize(TrackedFile file, const char *listPath, char *out) {
    const TrackedFileRow &row = TrackedFileOf(file);
    if (!row.write) {
        FileReader r;
        if (!ReaderPeek(&r, listPath)) return r.state == READ_MISSING ? 0 : (size_t)-1;
        size_t n = fread(out, 1, IMAGE_CAP, r.f);
        bool read = ReaderClose(&r) == READ_OK;
        return read && n < IMAGE_CAP ? n : (size_t)-1;
    }
    SafeWriter w;
    SafeWriterOpenMemory(&w, out, IMAGE_CAP);
    row.write(&w);
    return SafeWriterMemoryEnd(&w);
}

// Reads the model of a file back from bytes, through its own reader. A word list has just been
// written back whole and is read from its file.
static void LoadFrom(TrackedFile file, const char *path, const char *bytes, size_t len) {
    const TrackedFileRow &row = TrackedFileOf(file);
    if (row.write) ReaderUseMemory(path, bytes, len);
    row.read(path);
    ReaderUseMemory(nullptr, nullptr, 0);
}

static void KeepImage(TrackedFile file, const char *bytes, size_t len) {
    memcpy(image[file], bytes, len);
    imageLen[file] = len;
}

// `base` (a file on one side of d) with the changed part replaced by `mid`, into `rebuilt`.
static size_t Splice(const char *base, size_t baseLen, const FileDiff &d, const char *mid, size_t midLen) {
    memcpy(rebuilt, base, d.prefix);
    memcpy(rebuilt + d.prefix, mid, midLen);
    memcpy(rebuilt + d.prefix + midLen, base + baseLen - d.suffix, d.suffix);
    return d.prefix + midLen + d.suffix;
}

static void AppendLine(HistoryLine *l) {
    if (!HistoryAppend(l)) historyFailed = true;
}

// Whether the last save of any of these files failed: the change is then in memory only, and the log
// does not say it was made.
static bool SaveFailedIn(unsigned files) {
    for (int i = 0; i < TF_COUNT; i++)
        if ((files & FileBit((TrackedFile)i)) && saveFailed[i]) return true;
    return false;
}

static void FlushPending(void) {
    if (!pending.open) return;
    pending.open = false;
    HistoryBegin(&line, pending.when, ChangeKindWord(pending.kind));
    if (pending.index >= 0) {
        HistoryInt(&line, "index", pending.index);
        HistoryText(&line, "name", pending.name);
    }
    HistoryInt(&line, "from", pending.from);
    HistoryInt(&line, "to", pending.to);
    if (!SaveFailedIn(FileBit(pending.file))) AppendLine(&line);
}

// Stores how `file` went from its image to `after` in step s; the image becomes `after`. False when
// the change does not fit the step.
static bool AddDiff(UndoStep *s, TrackedFile file, const char *after, size_t afterLen) {
    const char *before = image[file];
    size_t beforeLen = imageLen[file];
    size_t p = 0, q = 0;
    while (p < beforeLen && p < afterLen && before[p] == after[p]) p++;
    while (q < beforeLen - p && q < afterLen - p && before[beforeLen - 1 - q] == after[afterLen - 1 - q]) q++;
    size_t mb = beforeLen - p - q, ma = afterLen - p - q;
    bool kept = true;
    if (mb == 0 && ma == 0) {
        // unchanged
    } else if (s->diffCount >= STEP_FILES || s->used + mb + ma > STEP_BYTES) {
        kept = false;
    } else {
        FileDiff *d = &s->diffs[s->diffCount++];
        *d = FileDiff{file, p, q, mb, ma, s->used};
        char *data = DataOf(s);
        memcpy(data + s->used, before + p, mb);
        memcpy(data + s->used + mb, after + p, ma);
        s->used += mb + ma;
    }
    KeepImage(file, after, afterLen);
    return kept;
}

// A new step on top of the undo stack; the redo steps are gone, and the oldest when the ring is full.
static UndoStep *PushStep(ChangeKind kind, const char *key) {
    redoCount = 0;
    if (undoCount == UNDO_STEPS) {
        firstStep = (firstStep + 1) % UNDO_STEPS;
        undoCount--;
    }
    UndoStep *s = StepAt(undoCount++);
    memset(s, 0, sizeof *s);
    s->kind = kind;
    safe_strncpy(s->key, key, sizeof s->key);
    s->when = time(nullptr);
    return s;
}

static void DropTopStep(void) {
    if (undoCount > 0) undoCount--;
}

// Records the files of `mask` into step s from their images.
static bool RecordFiles(UndoStep *s, unsigned mask, const char *listPath) {
    bool ok = true;
    for (int i = 0; i < TF_COUNT; i++) {
        TrackedFile f = (TrackedFile)i;
        if (!(mask & FileBit(f))) continue;
        size_t n = Serialize(f, listPath, scratch);
        if (n == (size_t)-1) {
            ok = false;
            continue;
        }
        if (!AddDiff(s, f, scratch, n)) ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

static char recordText[IMAGE_CAP];

template <typename T> static const char *Record(void (*write)(SafeWriter *, const T *), const T *item) {
    SafeWriter w;
    SafeWriterOpenMemory(&w, recordText, sizeof recordText - 1);
    write(&w, item);
    size_t n = SafeWriterMemoryEnd(&w);
    recordText[n == (size_t)-1 ? 0 : n] = 0;
    return recordText;
}

const char *QuestRecord(const Quest *q) { return Record(QuestWriteBlock, q); }
const char *ChainRecord(const ChainQuest *c) { return Record(ChainWriteBlock, c); }
const char *ChainNodeRecord(const ChainNode *n) { return Record(ChainWriteNode, n); }
const char *GuildRecord(const Guild *g) { return Record(GuildWriteBlock, g); }
const char *ClassRecord(const ClassEntry *c) { return Record(ClassWriteLine, c); }

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void UndoStart(CharacterSheet *s) {
    sheet = s;
    firstStep = undoCount = redoCount = 0;
    pending.open = false;
    historyFailed = historyFailReported = false;
    for (bool &f : saveFailed) f = false;
    listImagePath[0] = 0;
    TrackedFilesUse(s);
    for (int i = 0; i < TF_LIST; i++) {
        size_t n = Serialize((TrackedFile)i, nullptr, image[i]);
        imageLen[i] = n == (size_t)-1 ? 0 : n;
    }
    imageLen[TF_LIST] = 0;
}

void UndoRecordValue(ChangeKind kind, int index, const char *name, int from, int to) {
    if (!sheet) return;
    char key[40];
    snprintf(key, sizeof key, "%s:%d", ChangeKindWord(kind), index);
    TrackedFile file = kind == CK_STAT        ? TF_STATS
                       : kind == CK_ATTRIBUTE ? TF_ATTRIBUTES
                       : kind == CK_SKILL     ? TF_SKILLS
                                              : TF_PLAYER;
    double now = Now();
    bool sameRun = pending.open && strcmp(pending.key, key) == 0 && now - pending.last <= COALESCE_SECONDS &&
                   undoCount > 0 && redoCount == 0 && strcmp(StepAt(undoCount - 1)->key, key) == 0;
    if (sameRun) {
        // One step from the run's first value to its last: the file as it was before the run, the
        // file as it is now.
        UndoStep *s = StepAt(undoCount - 1);
        const char *first = image[file];
        size_t firstLen = imageLen[file];
        if (s->diffCount == 1) {
            const FileDiff &d = s->diffs[0];
            firstLen = Splice(image[file], imageLen[file], d, DataOf(s) + d.at, d.beforeLen);
            first = rebuilt;
        }
        KeepImage(file, first, firstLen);
        s->diffCount = 0;
        s->used = 0;
        RecordFiles(s, FileBit(file), nullptr);
        if (s->diffCount == 0) DropTopStep(); // back where the run began
        ChangeLabel(kind, name, nullptr, pending.from, to, s->label, sizeof s->label);
        pending.to = to;
        pending.last = now;
        return;
    }
    FlushPending();
    UndoStep *s = PushStep(kind, key);
    ChangeLabel(kind, name, nullptr, from, to, s->label, sizeof s->label);
    if (!RecordFiles(s, FileBit(file), nullptr) || s->diffCount == 0) DropTopStep();
    pending.open = true;
    pending.file = file;
    safe_strncpy(pending.key, key, sizeof pending.key);
    pending.kind = kind;
    safe_strncpy(pending.name, name ? name : "", sizeof pending.name);
    pending.index = index;
    pending.from = from;
    pending.to = to;
    pending.when = s->when;
    pending.last = now;
}

void UndoSaveResult(TrackedFile f, bool saved) { saveFailed[f] = !saved; }

HistoryLine *ChangeBegin(ChangeKind kind) {
    FlushPending();
    changeKind = kind;
    changeWhen = time(nullptr);
    HistoryBegin(&line, changeWhen, ChangeKindWord(kind));
    return &line;
}

void ChangeEnd(unsigned files, const char *name, const char *detail) {
    if (!SaveFailedIn(files)) AppendLine(&line);
    if (!sheet) return;
    UndoStep *s = PushStep(changeKind, "");
    s->when = changeWhen;
    ChangeLabel(changeKind, name, detail, 0, 0, s->label, sizeof s->label);
    if (files & FileBit(TF_LIST)) safe_strncpy(s->listPath, listImagePath, sizeof s->listPath);
    // A change too large to keep cannot be undone: it is not offered.
    if (!RecordFiles(s, files, listImagePath) || s->diffCount == 0) DropTopStep();
}

void ChangeEndLineOnly(void) { AppendLine(&line); }

void UndoWatchList(const char *path) {
    safe_strncpy(listImagePath, path, sizeof listImagePath);
    size_t n = Serialize(TF_LIST, path, image[TF_LIST]);
    imageLen[TF_LIST] = n == (size_t)-1 ? 0 : n;
}

static bool Touches(const UndoStep *s, TrackedFile f, const char *path) {
    for (int i = 0; i < s->diffCount; i++)
        if (s->diffs[i].file == f && (f != TF_LIST || strcmp(s->listPath, path) == 0)) return true;
    return false;
}

void UndoForgetFile(TrackedFile f, const char *path) {
    FlushPending();
    // Keep the other steps in their order, undo steps first, then redo steps.
    int kept = 0, keptUndo = 0;
    for (int i = 0; i < undoCount + redoCount; i++) {
        UndoStep *s = StepAt(i);
        if (Touches(s, f, path)) continue;
        UndoStep *to = StepAt(kept);
        if (to != s) {
            memcpy(DataOf(to), DataOf(s), s->used);
            *to = *s;
        }
        if (i < undoCount) keptUndo++;
        kept++;
    }
    redoCount = kept - keptUndo;
    undoCount = keptUndo;
    if (f != TF_LIST) {
        size_t n = Serialize(f, nullptr, image[f]);
        imageLen[f] = n == (size_t)-1 ? 0 : n;
    } else if (strcmp(listImagePath, path) == 0) {
        UndoWatchList(path);
    }
}

unsigned UndoNextFiles(bool redo, const char **listPath) {
    if (redo ? redoCount == 0 : undoCount == 0) return 0;
    const UndoStep *s = StepAt(redo ? undoCount : undoCount - 1);
    unsigned files = 0;
    for (int i = 0; i < s->diffCount; i++) files |= FileBit(s->diffs[i].file);
    if (listPath) *listPath = s->listPath;
    return files;
}

double UndoPendingDueIn(void) {
    if (!pending.open) return -1.0;
    double in = pending.last + COALESCE_SECONDS - Now();
    return in > 0.0 ? in : 0.0;
}

void UndoTick(void) {
    if (pending.open && Now() - pending.last > COALESCE_SECONDS) FlushPending();
}

void UndoFlush(void) { FlushPending(); }

// Takes step s from one side of its change to the other: `back` from after to before (undo), else
// from before to after (redo).
static UndoOutcome Apply(UndoStep *s, bool back) {
    UndoOutcome out = {UNDO_DONE, TF_COUNT, {}, {}};
    if (back) ChangeUndoneWords(s->kind, s->label, out.label, sizeof out.label);
    else safe_strncpy(out.label, s->label, sizeof out.label);
    // First check every file still holds what the step left, so nothing is half done.
    for (int i = 0; i < s->diffCount; i++) {
        const FileDiff &d = s->diffs[i];
        const char *path = PathOf(d.file, s);
        size_t n = Serialize(d.file, path, scratch);
        size_t have = back ? d.afterLen : d.beforeLen;
        const char *mid = DataOf(s) + d.at + (back ? d.beforeLen : 0);
        if (n == (size_t)-1 || n != d.prefix + have + d.suffix || memcmp(scratch + d.prefix, mid, have) != 0) {
            out.result = UNDO_CHANGED_SINCE;
            return out;
        }
    }
    for (int i = s->diffCount - 1; i >= 0; i--) {
        const FileDiff &d = s->diffs[i];
        const char *path = PathOf(d.file, s);
        size_t n = Serialize(d.file, path, scratch);
        const char *mid = DataOf(s) + d.at + (back ? 0 : d.beforeLen);
        size_t len = Splice(scratch, n, d, mid, back ? d.beforeLen : d.afterLen);
        bool saved = SaveFileSafely(path, rebuilt, len);
        if (d.file != TF_LIST) saveFailed[d.file] = !saved;
        if (!saved && out.result == UNDO_DONE) {
            out.result = UNDO_SAVE_FAILED;
            out.failedFile = d.file;
            safe_strncpy(out.failedPath, path, sizeof out.failedPath);
        }
        LoadFrom(d.file, path, rebuilt, len);
        if (d.file != TF_LIST) KeepImage(d.file, rebuilt, len);
    }
    // What was done again (or undone) shows in the log too, once its files hold it.
    if (out.result != UNDO_DONE) return out;
    HistoryBegin(&line, time(nullptr), ChangeKindWord(back ? CK_UNDO : CK_REDO));
    HistoryText(&line, "kind", ChangeKindWord(s->kind));
    HistoryText(&line, "name", s->label);
    char at[HISTORY_STAMP_LEN + 1];
    HistoryStamp(s->when, at);
    HistoryText(&line, "at", at);
    AppendLine(&line);
    return out;
}

UndoOutcome Undo(void) {
    FlushPending();
    if (undoCount == 0) return UndoOutcome{UNDO_NOTHING, TF_COUNT, {}, {}};
    UndoOutcome out = Apply(StepAt(undoCount - 1), true);
    if (out.result != UNDO_CHANGED_SINCE) undoCount--, redoCount++;
    return out;
}

UndoOutcome Redo(void) {
    FlushPending();
    if (redoCount == 0) return UndoOutcome{UNDO_NOTHING, TF_COUNT, {}, {}};
    UndoOutcome out = Apply(StepAt(undoCount), false);
    if (out.result != UNDO_CHANGED_SINCE) undoCount++, redoCount--;
    return out;
}

int UndoSteps(void) { return undoCount; }
int RedoSteps(void) { return redoCount; }

bool UndoHistoryFailed(void) { return historyFailed && !historyFailReported; }
void UndoHistoryTold(void) { historyFailReported = true; }

void UndoSetClock(double (*now)(void)) { clockFn = now; }
