// actions: outcomes, and the run's start, timed line, exit saves, undo and redo.
#include "actions.h"
#include "chains.h"
#include "classes.h"
#include "guild_register.h"
#include "name_pool.h"
#include "quest_gen.h"
#include "quest_journal.h"
#include "rewards.h"
#include "routines.h"
#include "settings.h"

#include "achievement_watch.h"
#include "clock.h"
#include "history_log.h"
#include "outside.h"
#include "storage.h"
#include "undo.h"

// ---------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------

void ActionsStart(CharacterSheet *sheet) {
    UndoStart(sheet);
    LogReset();
    ActionsOutsideReset();
    AchievementWatchReset();
}

void ActionsLoadFolder(CharacterSheet *sheet) {
    StorageForget();
    ResetClasses();
    GuildRegisterClear();
    CharacterSheetDefaults(sheet);
    LoadCharacterSheet(sheet);
    QuestLoad();
    QuestGenInit();
    ChainLoad();
    LoadClassState();
    EnsureNamePool();
    GuildLoad();
    RoutinesClear();
    RoutinesLoad();
    ActionsLoadSettings();
    RewardsLoad();
    ActionsStart(sheet);
}

void ActionsLoadSettings(void) {
    SettingsLoad();
    RoutinesSetWeekStart(settings.weekFirst);
}

void ActionsTick(void) { LogTick(); }

double ActionsLineDueIn(void) { return LogRunDueIn(); }

void ActionsFlushHistory(void) { LogRunEnd(); }

void ActionsExitSave(void) {
    static const TrackedFile ORDER[] = {TF_SKILLS, TF_ATTRIBUTES, TF_STATS, TF_PLAYER, TF_CLASSES, TF_GUILDS};
    ActionsFlushHistory();
    // Only what differs from the disk is written: a file someone else changed or deleted meanwhile
    // stays theirs, and one that already holds these bytes is left alone (a sync tool sees no change).
    for (TrackedFile f : ORDER) {
        const char *path = TrackedFileOf(f).path;
        if (ActionsGoneOutside(f) || StorageOutsideChange(path) != OUTSIDE_NONE || TrackedFileMatchesDisk(f)) continue;
        SaveTracked(f); // just looked at: the writer does not look again
    }
}

static ActionOutcome UndoReport(const UndoOutcome &u, bool undo) {
    switch (u.result) {
    case UNDO_NOTHING: return ActionRefused(undo ? "Nothing to undo." : "Nothing to redo.");
    case UNDO_CHANGED_SINCE: return ActionRefused("Cannot undo: its file has changed since.");
    case UNDO_SAVE_FAILED: {
        ActionOutcome o = {ACTION_FAILED, false, {}};
        SaveErrorText(u.failedFile, u.failedPath, o.words, sizeof o.words);
        return o;
    }
    case UNDO_DONE: break;
    }
    return ActionDoneF("%s: %s", undo ? "Undone" : "Redone", u.label);
}

// What was undone (or done again) shows in the log too, once its files hold it: its kind, its label
// and the time of its own line, which names it.
static void LogStep(const UndoOutcome &u, bool undo) {
    HistoryLine *h = LogBegin(undo ? CK_UNDO : CK_REDO, ClockWall());
    HistoryText(h, "kind", ChangeKindWord(u.kind));
    HistoryText(h, "name", u.label);
    char at[HISTORY_STAMP_LEN + 1];
    HistoryStamp(u.when, at);
    HistoryText(h, "at", at);
    LogWrite();
}

// The step's files are compared with the disk, not with memory: one changed outside is read again
// (which drops the steps that touched it) and the step is not taken.
static ActionOutcome TakeStep(bool redo) {
    LogRunEnd();
    const char *listPath = nullptr;
    unsigned files = UndoNextFiles(redo, &listPath);
    bool changed = false;
    for (int i = 0; i < TF_COUNT; i++) {
        if (!(files & FileBit((TrackedFile)i))) continue;
        const char *path = i == TF_LIST ? listPath : TrackedFileOf((TrackedFile)i).path;
        if (path && StorageOutsideChange(path) != OUTSIDE_NONE) changed = true;
    }
    if (changed) {
        ActionOutcome told = ActionsNoticeOutside();
        (void)told; // the refusal below says what the user needs
        return ActionRefused("Cannot undo: its file has changed since.");
    }
    UndoOutcome u = redo ? Redo() : Undo();
    if (u.result == UNDO_DONE) LogStep(u, !redo);
    if (u.result == UNDO_DONE || u.result == UNDO_SAVE_FAILED) ActionsNoteRewritten(files);
    return UndoReport(u, !redo);
}

ActionOutcome ActUndo(void) { return TakeStep(false); }
ActionOutcome ActRedo(void) { return TakeStep(true); }

bool ActionsHistoryUntold(void) { return LogFailedUntold(); }
void ActionsHistoryTold(void) { LogTold(); }
