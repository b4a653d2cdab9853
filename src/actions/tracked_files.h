// tracked_files: the files a user's change can touch, one row each.
//
// Owns: TrackedFile and its row: the path, how the file's bytes are written from its model, how the
// model is read from them (undo's bytes, or the file's own when it is read again), and the toast of a
// failed save. Every save of a change, of an undo and of the exit goes through a row, so the checks
// before a write live in one place. Depends on: the models and storage. No raylib.
//
// A new save file is one enum value and one row.
#pragma once

#include "char_sheet.h"

#include <cstddef>

enum TrackedFile {
    TF_PLAYER,
    TF_STATS,
    TF_ATTRIBUTES,
    TF_SKILLS,
    TF_CLASSES,
    TF_QUESTS,
    TF_CHAINS,
    TF_GUILDS,
    TF_ROUTINES,
    TF_SETTINGS,
    TF_REWARDS,
    TF_LIST, // one of the generator's word lists: the change names which
    TF_COUNT
};
constexpr unsigned FileBit(TrackedFile f) { return 1u << f; }

// Room for the bytes of any file a model writes: a full journal, chain file or register is well
// under it (the routines of a heavy user's decades may not be: those are saved all the same).
constexpr size_t TRACKED_BYTES_CAP = 1u << 20;

struct SafeWriter;

struct TrackedFileRow {
    TrackedFile file;
    const char *path; // null for TF_LIST: the list's own path goes with each change
    // The file's bytes as its model writes them; null for TF_LIST, whose bytes are the file's own
    // (comments and all) and which its model rewrites itself.
    void (*write)(SafeWriter *w);
    // The model read from bytes of the file at path (a word list's own path; the others ignore it):
    // undo hands it the bytes it wrote back, a reading again after a change outside the file's.
    // False when some of them could not be taken.
    bool (*read)(const char *path, const char *data, size_t len);
    // The toast of a failed save; null: "ERROR: Could not save <path>!".
    const char *saveError;
};

// The sheet whose values the four character files hold. Set once the sheet is loaded.
void TrackedFilesUse(CharacterSheet *sheet);
CharacterSheet *TrackedSheet(void);
const TrackedFileRow &TrackedFileOf(TrackedFile f);
// The bytes of f as they stand, into out (cap bytes): what its model writes, or for a word list what
// its file at listPath holds (0 bytes when it is missing). (size_t)-1 when they do not fit or cannot
// be read.
size_t TrackedFileBytes(TrackedFile f, const char *listPath, char *out, size_t cap);
// Writes the whole file with the safe writer: these bytes of its model's (TrackedFileBytes), or, when
// bytes is null, what its model writes. The caller has just looked for a change outside (the commit
// step, the exit saves), so the writer does not look again. False when it could not be written (the
// old file stays); never for TF_LIST.
bool SaveTracked(TrackedFile f, const char *bytes = nullptr, size_t len = 0);
// The model of f read again from its file at path (the row's, or a word list's), as after a change
// outside: false, with the model as it was, when the file is missing or unreadable.
bool TrackedFileLoad(TrackedFile f, const char *path);
// Whether the file on disk holds exactly the bytes its model writes (false for a missing file, or
// one that cannot be read or compared; never true for TF_LIST).
bool TrackedFileMatchesDisk(TrackedFile f);
// The toast of a failed save of f, at path (TF_LIST's path; null: the row's).
void SaveErrorText(TrackedFile f, const char *path, char *out, size_t cap);
