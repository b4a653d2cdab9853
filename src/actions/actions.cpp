// actions: outcomes, and the run's start, timed line, exit saves, undo and redo.
#include "actions.h"

#include "text.h"
#include "undo.h"

#include <cstdarg>
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// Outcomes
// ---------------------------------------------------------------------------------------------

__attribute__((format(printf, 3, 0))) static ActionOutcome Outcome(ActionResult result, bool warning, const char *fmt,
                                                                   va_list ap) {
    ActionOutcome o = {result, warning, {}};
    vsnprintf(o.words, sizeof o.words, fmt, ap);
    o.words[Utf8Fit(o.words, sizeof o.words - 1)] = 0;
    return o;
}

ActionOutcome ActionDoneF(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    ActionOutcome o = Outcome(ACTION_DONE, false, fmt, ap);
    va_end(ap);
    return o;
}

ActionOutcome ActionWarningF(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    ActionOutcome o = Outcome(ACTION_DONE, true, fmt, ap);
    va_end(ap);
    return o;
}

ActionOutcome ActionRefused(const char *words) {
    ActionOutcome o = {ACTION_REFUSED, false, {}};
    CopyUtf8(o.words, words, sizeof o.words);
    return o;
}

ActionOutcome ActionIgnored(void) { return ActionOutcome{ACTION_REFUSED, false, {}}; }

static ActionOutcome Failed(TrackedFile f, const char *path) {
    ActionOutcome o = {ACTION_FAILED, false, {}};
    SaveErrorText(f, path, o.words, sizeof o.words);
    return o;
}

ActionOutcome ActionSave(TrackedFile f) {
    return SaveTracked(f) ? ActionOutcome{ACTION_DONE, false, {}} : Failed(f, nullptr);
}

ActionOutcome ActionSaveF(TrackedFile f, const char *fmt, ...) {
    if (!SaveTracked(f)) return Failed(f, nullptr);
    va_list ap;
    va_start(ap, fmt);
    ActionOutcome o = Outcome(ACTION_DONE, false, fmt, ap);
    va_end(ap);
    return o;
}

// ---------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------

void ActionsStart(CharacterSheet *sheet) { UndoStart(sheet); }

void ActionsTick(void) { UndoTick(); }

void ActionsFlushHistory(void) { UndoFlush(); }

void ActionsExitSave(void) {
    static const TrackedFile ORDER[] = {TF_SKILLS, TF_ATTRIBUTES, TF_STATS, TF_PLAYER, TF_CLASSES, TF_GUILDS};
    ActionsFlushHistory();
    for (TrackedFile f : ORDER) SaveTracked(f);
}

static ActionOutcome UndoReport(const UndoOutcome &u, bool undo) {
    switch (u.result) {
    case UNDO_NOTHING: return ActionRefused(undo ? "Nothing to undo." : "Nothing to redo.");
    case UNDO_CHANGED_SINCE: return ActionRefused("Cannot undo: its file has changed since.");
    case UNDO_SAVE_FAILED: return Failed(u.failedFile, u.failedPath);
    case UNDO_DONE: break;
    }
    return ActionDoneF("%s: %s", undo ? "Undone" : "Redone", u.label);
}

ActionOutcome ActUndo(void) { return UndoReport(Undo(), true); }
ActionOutcome ActRedo(void) { return UndoReport(Redo(), false); }

bool ActionsHistoryUntold(void) { return UndoHistoryFailed(); }
void ActionsHistoryTold(void) { UndoHistoryTold(); }
