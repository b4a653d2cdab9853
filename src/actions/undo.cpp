// undo: file copies, steps as byte differences, undo and redo.
#include "undo.h"

#include "classes.h"
#include "storage.h"
#include "text.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr size_t IMAGE_CAP = TRACKED_BYTES_CAP;
constexpr int STEP_FILES = UNDO_STEP_FILES;
static_assert(UNDO_BYTES >= 2 * IMAGE_CAP * STEP_FILES, "the largest change a step can hold fits the room");

// ---------------------------------------------------------------------------------------------
// Types and state
// ---------------------------------------------------------------------------------------------

// A file's change: equal bytes before (prefix) and after (suffix) the part that changed, and that
// part as it was and as it became, both in the step's data (`at` from the start of the step's).
struct FileDiff {
    TrackedFile file;
    size_t prefix, suffix, beforeLen, afterLen, at;
};

static_assert(UNDO_PATH_CAP >= CLASS_PATH_CAP, "room for any path a list or class file has");

struct UndoStep {
    ChangeKind kind;
    char label[UNDO_LABEL_CAP];
    char key[UNDO_KEY_CAP]; // the value a held key's run is on; empty for other changes
    char listPath[UNDO_PATH_CAP];
    time_t when;
    int diffCount;
    FileDiff diffs[STEP_FILES];
    size_t at, used; // the step's data in `room`
};

static CharacterSheet *sheet = nullptr;
// The files as the models stand; the word list last watched or changed.
static char image[TF_COUNT][IMAGE_CAP];
static size_t imageLen[TF_COUNT];
static char listImagePath[UNDO_PATH_CAP];
// Scratch for a file about to become an image, and for one rebuilt from a step.
static char scratch[IMAGE_CAP], rebuilt[IMAGE_CAP];

// Steps in a ring: `undoCount` that can be undone, then `redoCount` that can be done again. Their data
// shares one room, each step taking what it changed, where the others leave space for it.
static UndoStep steps[UNDO_STEPS];
static int firstStep = 0, undoCount = 0, redoCount = 0;
static char room[UNDO_BYTES];
static size_t roomSize = UNDO_BYTES;

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

static UndoStep *StepAt(int i) { return &steps[(firstStep + i) % UNDO_STEPS]; }
static char *DataOf(const UndoStep *s) { return room + s->at; }

static const char *PathOf(TrackedFile file, const UndoStep *s) {
    const char *path = TrackedFileOf(file).path;
    return path ? path : s ? s->listPath : listImagePath;
}

// The bytes of a file as they stand. (size_t)-1 when they do not fit.
static size_t Serialize(TrackedFile file, const char *listPath, char *out) {
    return TrackedFileBytes(file, listPath, out, IMAGE_CAP);
}

// A file's copy taken afresh from its model; empty when it does not fit.
static void TakeImage(TrackedFile file, const char *listPath) {
    size_t n = Serialize(file, listPath, image[file]);
    imageLen[file] = n == (size_t)-1 ? 0 : n;
}

// Reads the model of a file back from bytes, through its own reader.
static void LoadFrom(TrackedFile file, const char *path, const char *bytes, size_t len) {
    (void)TrackedFileOf(file).read(path, bytes, len);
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

// How `file` goes from its image to `after`: the equal ends and the lengths of the part between.
static FileDiff DiffOf(TrackedFile file, const char *after, size_t afterLen) {
    const char *before = image[file];
    size_t beforeLen = imageLen[file];
    size_t p = 0, q = 0;
    while (p < beforeLen && p < afterLen && before[p] == after[p]) p++;
    while (q < beforeLen - p && q < afterLen - p && before[beforeLen - 1 - q] == after[afterLen - 1 - q]) q++;
    return FileDiff{file, p, q, beforeLen - p - q, afterLen - p - q, 0};
}

static void DropOldestStep(void) {
    firstStep = (firstStep + 1) % UNDO_STEPS;
    undoCount--;
}

// Room for n bytes of data for the step on top (with nothing to redo): the first gap from the room's
// beginning between the other steps' data that holds them, so that the room's pages in use stay about
// as many as the data kept; while there is none, the oldest steps go. False when n is more than the
// whole room.
static bool Reserve(UndoStep *top, size_t n) {
    struct Span {
        size_t at, end;
    };
    static Span spans[UNDO_STEPS];
    if (n > roomSize) return false;
    for (;;) {
        int k = 0;
        for (int i = 0; i < undoCount - 1; i++) spans[k++] = Span{StepAt(i)->at, StepAt(i)->at + StepAt(i)->used};
        std::sort(spans, spans + k, [](const Span &a, const Span &b) { return a.at < b.at; });
        size_t at = 0;
        for (int i = 0; i < k && at + n > spans[i].at; i++) at = std::max(at, spans[i].end);
        if (at + n <= roomSize) {
            top->at = at;
            top->used = n;
            return true;
        }
        DropOldestStep();
    }
}

// A new step on top of the undo stack; the redo steps are gone, and the oldest when the ring is full.
static UndoStep *PushStep(ChangeKind kind, const char *key, const char *label, time_t when) {
    redoCount = 0;
    if (undoCount == UNDO_STEPS) DropOldestStep();
    UndoStep *s = StepAt(undoCount++);
    memset(s, 0, sizeof *s);
    s->kind = kind;
    safe_strncpy(s->key, key, sizeof s->key);
    safe_strncpy(s->label, label, sizeof s->label);
    s->when = when;
    return s;
}

static void DropTopStep(void) {
    if (undoCount > 0) undoCount--;
}

// Records the change's files into step s (the step on top) from their images, which then take the
// files' bytes (or, with s null, only takes their bytes as the images). False when a file's bytes did
// not fit its copy or the change does not fit the room.
static bool RecordFiles(UndoStep *s, const UndoFiles &files) {
    bool ok = true;
    if (s) {
        const char *after[STEP_FILES];
        size_t need = 0;
        s->diffCount = 0;
        for (int i = 0; i < files.count; i++) {
            if (files.len[i] == (size_t)-1) continue;
            FileDiff d = DiffOf(files.file[i], files.bytes[i], files.len[i]);
            if (d.beforeLen == 0 && d.afterLen == 0) continue; // unchanged
            d.at = need;
            need += d.beforeLen + d.afterLen;
            after[s->diffCount] = files.bytes[i];
            s->diffs[s->diffCount++] = d;
        }
        if (s->diffCount == 0) {
            // nothing to keep: the caller drops the step
        } else if (Reserve(s, need)) {
            char *data = DataOf(s);
            for (int i = 0; i < s->diffCount; i++) {
                const FileDiff &d = s->diffs[i];
                memcpy(data + d.at, image[d.file] + d.prefix, d.beforeLen);
                memcpy(data + d.at + d.beforeLen, after[i] + d.prefix, d.afterLen);
            }
        } else {
            s->diffCount = 0;
            ok = false;
        }
    }
    for (int i = 0; i < files.count; i++) {
        if (files.len[i] == (size_t)-1) ok = false; // its copy stays as it was
        else KeepImage(files.file[i], files.bytes[i], files.len[i]);
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

void UndoStart(CharacterSheet *s) {
    sheet = s;
    firstStep = undoCount = redoCount = 0;
    roomSize = UNDO_BYTES;
    listImagePath[0] = 0;
    TrackedFilesUse(s);
    for (int i = 0; i < TF_LIST; i++) TakeImage((TrackedFile)i, nullptr);
    imageLen[TF_LIST] = 0;
}

void UndoPush(ChangeKind kind, const char *key, const char *label, time_t when, const UndoFiles &files) {
    if (!sheet) return;
    UndoStep *s = PushStep(kind, key, label, when);
    for (int i = 0; i < files.count; i++)
        if (files.file[i] == TF_LIST) safe_strncpy(s->listPath, listImagePath, sizeof s->listPath);
    // A change too large to keep cannot be undone: it is not offered.
    if (!RecordFiles(s, files) || s->diffCount == 0) DropTopStep();
}

bool UndoRunOnTop(const char *key) {
    return sheet && undoCount > 0 && redoCount == 0 && strcmp(StepAt(undoCount - 1)->key, key) == 0;
}

void UndoJoinTop(const char *label, const UndoFiles &files) {
    if (!sheet || undoCount == 0 || redoCount != 0 || files.count != 1) return;
    // One step from the run's first value to its last: the file as it was before the run, the file as
    // it is now.
    UndoStep *s = StepAt(undoCount - 1);
    TrackedFile file = files.file[0];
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
    RecordFiles(s, files);
    if (s->diffCount == 0) DropTopStep(); // back where the run began
    safe_strncpy(s->label, label, sizeof s->label);
}

void UndoSkip(const UndoFiles &files) {
    if (!sheet) return;
    redoCount = 0;
    RecordFiles(nullptr, files);
}

void UndoWatchList(const char *path) {
    safe_strncpy(listImagePath, path, sizeof listImagePath);
    TakeImage(TF_LIST, path);
}

static bool Touches(const UndoStep *s, TrackedFile f, const char *path) {
    for (int i = 0; i < s->diffCount; i++)
        if (s->diffs[i].file == f && (f != TF_LIST || strcmp(s->listPath, path) == 0)) return true;
    return false;
}

void UndoForgetFile(TrackedFile f, const char *path) {
    // Keep the other steps in their order, undo steps first, then redo steps.
    int kept = 0, keptUndo = 0;
    for (int i = 0; i < undoCount + redoCount; i++) {
        UndoStep *s = StepAt(i);
        if (Touches(s, f, path)) continue;
        UndoStep *to = StepAt(kept);
        if (to != s) *to = *s; // its data stays where it is
        if (i < undoCount) keptUndo++;
        kept++;
    }
    redoCount = kept - keptUndo;
    undoCount = keptUndo;
    if (f != TF_LIST) {
        TakeImage(f, nullptr);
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

// Takes step s from one side of its change to the other: `back` from after to before (undo), else
// from before to after (redo).
static UndoOutcome Apply(UndoStep *s, bool back) {
    UndoOutcome out = {UNDO_DONE, TF_COUNT, {}, {}, s->kind, s->when};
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
        // The step's files were just compared with the disk (ActUndo).
        bool saved = SaveFileSafely(path, rebuilt, len, OUTSIDE_CHECKED);
        if (!saved && out.result == UNDO_DONE) {
            out.result = UNDO_SAVE_FAILED;
            out.failedFile = d.file;
            safe_strncpy(out.failedPath, path, sizeof out.failedPath);
        }
        // A word list's model is its file's: one that could not be written back stays as both are.
        if (saved || d.file != TF_LIST) LoadFrom(d.file, path, rebuilt, len);
        if (d.file != TF_LIST) KeepImage(d.file, rebuilt, len);
    }
    return out;
}

UndoOutcome Undo(void) {
    if (undoCount == 0) return UndoOutcome{UNDO_NOTHING, TF_COUNT, {}, {}, CK_UNDO, 0};
    UndoOutcome out = Apply(StepAt(undoCount - 1), true);
    if (out.result != UNDO_CHANGED_SINCE) undoCount--, redoCount++;
    return out;
}

UndoOutcome Redo(void) {
    if (redoCount == 0) return UndoOutcome{UNDO_NOTHING, TF_COUNT, {}, {}, CK_REDO, 0};
    UndoOutcome out = Apply(StepAt(undoCount), false);
    if (out.result != UNDO_CHANGED_SINCE) undoCount++, redoCount--;
    return out;
}

int UndoSteps(void) { return undoCount; }
int RedoSteps(void) { return redoCount; }

void UndoSetRoomForTests(size_t bytes) { roomSize = bytes < UNDO_BYTES ? bytes : UNDO_BYTES; }
