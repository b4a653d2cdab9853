// outside: reading again what others changed, and telling.
#include "outside.h"

#include "char_sheet.h"
#include "classes.h"
#include "clock.h"
#include "gen_lists.h"
#include "history_log.h"
#include "name_pool.h"
#include "storage.h"
#include "text.h"
#include "undo.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

static unsigned reloadedBits = 0;
static bool goneOutside[TF_COUNT];

// What one check found, for the words that tell it.
struct Found {
    int count;
    char first[CLASS_PATH_CAP];
    bool firstGone;
};

// ---------------------------------------------------------------------------------------------
// Reading a file again
// ---------------------------------------------------------------------------------------------

static void Line(ChangeKind kind, const char *path) {
    HistoryText(LogBegin(kind, ClockWall()), "file", path);
    LogWrite();
}

static void ReloadLevels(const char *) {
    if (CharacterSheet *s = TrackedSheet()) LoadLevelTable(s);
}

// Checks one file; reads it again when it changed outside. tracked: its row (TF_COUNT for a file no
// change of the user's writes); reload: its model's reader when it is not tracked.
static void Check(const char *path, TrackedFile tracked, void (*reload)(const char *), Found *found) {
    OutsideChange c = StorageOutsideChange(path);
    if (c == OUTSIDE_NONE) return;
    if (c == OUTSIDE_DELETED) {
        // What the window shows stays; only a change of the user's writes the file again.
        StorageAcceptGone(path);
        if (tracked != TF_COUNT && tracked != TF_LIST) goneOutside[tracked] = true;
    } else if (tracked != TF_COUNT) {
        TrackedFileLoad(tracked, path);
        goneOutside[tracked] = false;
        reloadedBits |= FileBit(tracked);
    } else {
        reload(path);
    }
    if (tracked != TF_COUNT) UndoForgetFile(tracked, path);
    Line(c == OUTSIDE_DELETED ? CK_FILE_DELETED : CK_FILE_RELOADED, path);
    if (found->count++ == 0) {
        safe_strncpy(found->first, path, sizeof found->first);
        found->firstGone = c == OUTSIDE_DELETED;
    }
}

// The user is told what was read again: the first file, and how many more.
static void Describe(const Found &f, const char *after, ActionOutcome *o) {
    char more[48] = "";
    if (f.count > 1) snprintf(more, sizeof more, " and %d more file%s", f.count - 1, f.count > 2 ? "s" : "");
    if (f.firstGone)
        *o = ActionWarningF("%s%s %s deleted outside Kestovar: what it held stays, and a change writes it again.%s",
                            f.first, more, f.count > 1 ? "were" : "was", after);
    else
        *o = ActionDoneF("Read %s%s again: %s changed outside Kestovar.%s", f.first, more,
                         f.count > 1 ? "they were" : "it was", after);
}

// ---------------------------------------------------------------------------------------------
// Public
// ---------------------------------------------------------------------------------------------

bool ActionsStale(unsigned files, ActionOutcome *refused) {
    Found found = {};
    for (int i = 0; i < TF_LIST; i++)
        if (files & FileBit((TrackedFile)i)) Check(TrackedFileOf((TrackedFile)i).path, (TrackedFile)i, nullptr, &found);
    if (found.count == 0) return false;
    Describe(found, " Nothing was changed: do it again.", refused);
    refused->result = ACTION_REFUSED;
    return true;
}

ActionOutcome ActionsNoticeOutside(void) {
    Found found = {};
    for (int i = 0; i < TF_LIST; i++) Check(TrackedFileOf((TrackedFile)i).path, (TrackedFile)i, nullptr, &found);
    for (int pool = 0; pool < POOL_DEFEND; pool++)
        if (const char *path = GenListPath(pool)) Check(path, TF_LIST, nullptr, &found);
    Check(PATH_GEN_TITLES, TF_LIST, nullptr, &found);
    Check(PATH_LEVELS, TF_COUNT, ReloadLevels, &found);
    Check(PATH_FIRST_NAMES, TF_LIST, nullptr, &found);
    Check(PATH_LAST_NAMES, TF_LIST, nullptr, &found);
    for (int i = 0; i < classCount; i++) {
        char path[CLASS_PATH_CAP];
        ClassLevelPath(classes[i].name, path, sizeof path);
        OutsideChange c = StorageOutsideChange(path);
        if (c == OUTSIDE_DELETED) StorageAcceptGone(path); // its requirements stay as they were read
        if (c == OUTSIDE_CHANGED) {
            ReloadClassLevels(&classes[i]);
            Line(CK_FILE_RELOADED, path);
            if (found.count++ == 0) safe_strncpy(found.first, path, sizeof found.first), found.firstGone = false;
        }
    }
    if (found.count == 0) return ActionIgnored();
    ActionOutcome o;
    Describe(found, "", &o);
    return o;
}

void ActionsNoteRewritten(unsigned files) { reloadedBits |= files; }

unsigned ActionsTakeReloaded(void) {
    unsigned bits = reloadedBits;
    reloadedBits = 0;
    return bits;
}

bool ActionsGoneOutside(TrackedFile f) { return goneOutside[f]; }
void ActionsSavedFile(TrackedFile f) { goneOutside[f] = false; }

void ActionsOutsideReset(void) {
    reloadedBits = 0;
    for (bool &g : goneOutside) g = false;
}
