// commit: check, change, save, log, keep the step.
#include "commit.h"

#include "clock.h"
#include "history_log.h"
#include "outside.h"

#include <cstdio>

// ---------------------------------------------------------------------------------------------
// Constants and state
// ---------------------------------------------------------------------------------------------

// The order a change's files are saved in, which says whose words a change that fails twice shows:
// what was completed, marked or bought before the character's XP and CP, the player's file before the
// three value files.
static constexpr TrackedFile SAVE_ORDER[] = {TF_ROUTINES, TF_QUESTS,     TF_CHAINS, TF_REWARDS, TF_SETTINGS, TF_PLAYER,
                                             TF_SKILLS,   TF_ATTRIBUTES, TF_STATS,  TF_CLASSES, TF_GUILDS,   TF_LIST};
static_assert(sizeof SAVE_ORDER / sizeof SAVE_ORDER[0] == TF_COUNT, "every file has its place");

// The bytes of a change's files as their models write them: saved, then the undo step's.
static char bytes[UNDO_STEP_FILES][TRACKED_BYTES_CAP];

// ---------------------------------------------------------------------------------------------
// What a change tells
// ---------------------------------------------------------------------------------------------

HistoryLine *Change::Line(ChangeKind k, const char *name, const char *detail) {
    kind = k;
    hasLine = true;
    ChangeLabel(k, name, detail, 0, 0, label, sizeof label);
    return LogBegin(k, when);
}

void Change::Value(ChangeKind k, int index, const char *name, int from, int to) {
    if (valueCount < CHANGE_VALUES_MAX) values[valueCount++] = {k, index, from, to, name};
}

void Change::WatchList(const char *path) {
    listPath = path;
    UndoWatchList(path);
}

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// Saves the change's files (a word list its model has written already), each from the bytes its
// model writes, which *files keeps for the step. False, with *o the words of the first that could
// not be saved, when any could not; *fits false when they are more than a step holds.
static bool SaveFiles(const Change &c, UndoFiles *files, bool *fits, ActionOutcome *o) {
    bool all = true;
    *fits = true;
    files->count = 0;
    for (TrackedFile f : SAVE_ORDER) {
        if (!(c.files & FileBit(f))) continue;
        const char *b = nullptr;
        size_t n = (size_t)-1;
        if (files->count < UNDO_STEP_FILES) {
            int i = files->count++;
            n = TrackedFileBytes(f, c.listPath, bytes[i], TRACKED_BYTES_CAP);
            b = n == (size_t)-1 ? nullptr : bytes[i];
            files->file[i] = f, files->bytes[i] = b, files->len[i] = n;
        } else {
            *fits = false;
        }
        if (f == TF_LIST) continue;
        // Bytes too many for a copy are written straight from the model.
        if (SaveTracked(f, b, n)) {
            ActionsSavedFile(f);
        } else if (all) {
            all = false;
            *o = ActionOutcome{ACTION_FAILED, false, {}};
            SaveErrorText(f, nullptr, o->words, sizeof o->words);
        }
    }
    return all;
}

// The file a value of the sheet is kept in.
static TrackedFile FileOfValue(ChangeKind kind) {
    return kind == CK_STAT ? TF_STATS : kind == CK_ATTRIBUTE ? TF_ATTRIBUTES : kind == CK_SKILL ? TF_SKILLS : TF_PLAYER;
}

// Each value the keyboard moved: a step of a held key's run joins the run (and its step) on top.
static void KeepValues(const Change &c, const UndoFiles &saved) {
    for (int v = 0; v < c.valueCount; v++) {
        const auto &value = c.values[v];
        char key[UNDO_KEY_CAP];
        snprintf(key, sizeof key, "%s:%d", ChangeKindWord(value.kind), value.index);
        UndoFiles one = {};
        for (int i = 0; i < saved.count; i++)
            if (saved.file[i] == FileOfValue(value.kind)) {
                one.count = 1;
                one.file[0] = saved.file[i], one.bytes[0] = saved.bytes[i], one.len[0] = saved.len[i];
            }
        double now = ClockNow();
        bool joins = LogRunJoins(key, now) && UndoRunOnTop(key);
        char label[UNDO_LABEL_CAP];
        ChangeLabel(value.kind, value.name, nullptr, joins ? LogRunFrom() : value.from, value.to, label, sizeof label);
        if (joins) {
            UndoJoinTop(label, one);
            LogRunExtend(value.to, now);
        } else {
            LogRunStart(value.kind, key, value.index, value.name, value.from, value.to, c.when, now);
            UndoPush(value.kind, key, label, c.when, one);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

ActionOutcome CommitWith(unsigned files, ActionOutcome (*change)(Change &c, void *arg), void *arg) {
    ActionOutcome o;
    if (ActionsStale(files, &o)) return o;
    Change c = {};
    c.files = files;
    c.when = ClockWall();
    o = change(c, arg);
    if (o.result == ACTION_REFUSED) return o;
    UndoFiles saved;
    bool fits;
    if (SaveFiles(c, &saved, &fits, &o) && fits) {
        if (c.valueCount > 0) {
            KeepValues(c, saved);
            return o;
        }
        if (!c.hasLine) return o; // a keyboard step that moved no value (one at its end) wrote what was there
        if (LogWrite()) {
            UndoPush(c.kind, "", c.label, c.when, saved);
            return o;
        }
    }
    // No step: a held key's run on these files ends here, since their copies move on without one.
    LogRunEnd();
    UndoSkip(saved);
    // A save refused because its file changed outside while it was being written (another device's
    // version arriving): that version is read, as when the change is checked before it is made.
    ActionOutcome stale;
    if (o.result == ACTION_FAILED && ActionsStale(c.files, &stale)) return stale;
    return o;
}
